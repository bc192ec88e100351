#include "designer/TablovexDoc.h"

#include "designer/GB2BIG5Dlg.h"
#include "designer/TablovexApp.h"
#include "designer/TablovexView.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Path.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/DocTemplate.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/print/DevMode.h"
#include "report/model/RptServices.h"
#include "resources/designer/DesignerResource.h"

#include <unistd.h>

IMPLEMENT_DYNCREATE(CTablovexDoc, CDocument)

BEGIN_MESSAGE_MAP(CTablovexDoc, CDocument)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_COMMAND(ID_TOOLS_GB2BIG5, OnToolsGB2Big5)
ON_UPDATE_COMMAND_UI(ID_TOOLS_GB2BIG5, OnUpdateToolsGB2Big5)
END_MESSAGE_MAP()

CTablovexDoc::CTablovexDoc() : m_pReport(new CReportEx) {}

CTablovexDoc::~CTablovexDoc()
{
    delete m_pReport;
}

void CTablovexDoc::Serialize(CArchive& ar)
{
    m_pReport->Serialize(ar);
    if (ar.IsStoring()) return;
    ApplyPaperToPrinter();
    AttachViews();
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (auto* pView = dynamic_cast<CExtScrollView*>(GetNextView(pos)); pView && pView->m_hWnd)
            pView->UpdatePageLayout();
}

void CTablovexDoc::ApplyPaperToPrinter()
{
    CWinApp* pApp = AfxGetApp();
    PRINTDLG pd{};
    if (!pApp || !pApp->GetPrinterDeviceDefaults(&pd) || !pd.hDevMode) return;
    if (auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode)))
    {
        dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        dm->dmOrientation = m_pReport->m_nOrientation;
        dm->dmPaperSize = m_pReport->m_nPaperSize;
        dm->dmPaperLength = m_pReport->m_nPaperLength;
        dm->dmPaperWidth = m_pReport->m_nPaperWidth;
        GlobalUnlock(pd.hDevMode);
    }
}

void CTablovexDoc::AttachViews()
{
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (auto* pView = dynamic_cast<CTablovexView*>(GetNextView(pos)))
            pView->AttachReport(m_pReport);
}

void CTablovexDoc::DeleteContents()
{
    // A fresh template: a failed load must not leave a half-read one behind,
    // and no view keeps the deleted one.
    delete m_pReport;
    m_pReport = new CReportEx;
    AttachViews();
    CDocument::DeleteContents();
}

void CTablovexDoc::ApplyStartupConnection()
{
    CTablovexApp* pApp = GetTablovexApp();
    if (!pApp) return;
    CRptDBSetting& setting = m_pReport->GetDBSetting();
    setting.SetServerName(pApp->GetArgServerName());
    setting.SetServerAcc(pApp->GetArgServerAcc());
    setting.SetServerPwd(pApp->GetArgServerPwd());
    setting.SetDBName(pApp->GetArgDBName());
    if (!pApp->GetArgDBType().IsEmpty()) setting.SetDBType(pApp->GetArgDBType());
}

BOOL CTablovexDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument()) return FALSE;
    // The first new document takes the template path of the command line,
    // so that Save writes where the caller waits for the file.
    if (CTablovexApp* pApp = GetTablovexApp(); pApp && !pApp->GetTemplatePath().IsEmpty())
    {
        // The file does not exist until it is saved: the recent-file list
        // takes it then, not now.
        SetPathName(pApp->GetTemplatePath(), FALSE);
        pApp->SetTemplatePath("");
    }
    ApplyStartupConnection();
    AttachViews();
    return TRUE;
}

BOOL CTablovexDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // A failure names the file and says whether it is missing or unreadable.
    const CString strPath = lpszPathName ? lpszPathName : "";
    CString strText;
    if (strPath.IsEmpty() || ::access(strPath, F_OK) != 0)
        strText.Format(TranslateText("The template %s was not found.").GetString(),
                       strPath.GetString());
    else if (!LoadQuietly(strPath))
        strText.Format(
            TranslateText("The template %s could not be read: it is damaged or not a template.")
                .GetString(),
            strPath.GetString());
    if (!strText.IsEmpty())
    {
        AfxMessageBox(strText, MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CTablovexDoc::OnFileSave()
{
    // An unnamed template asks for its name as Save As does.
    if (GetPathName().IsEmpty())
        OnFileSaveAs();
    else
        DoFileSave();
}

void CTablovexDoc::OnFileSaveAs()
{
    // The full file dialog, as the picture tool has it, with the template's
    // file type; Cancel leaves the template where it was.
    // The type's name is translated here, in the language shown now: the
    // document template read its strings in the language of the start.
    const CString strFilter = "Report 文件 (*.rpt)";
    CString strExt = ".rpt";
    if (CDocTemplate* pTemplate = GetDocTemplate())
        pTemplate->GetDocString(strExt, CDocTemplate::filterExt);
    const CString strPattern = "*" + strExt;
    const CString strFilters = TranslateText(strFilter) + "|" + strPattern + "|" +
                               TranslateText("All files(*.*)") + "|*.*||";
    CString strName = GetPathName();
    if (strName.IsEmpty()) strName = GetTitle();
    // The dialog keeps pointers to these texts until it has run.
    const CString strDefExt = strExt.Mid(1);
    CFileDialog dlg(FALSE, strDefExt, strName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strFilters,
                    AfxGetMainWnd());
    if (dlg.DoModal() != IDOK) return;
    DoSave(dlg.GetPathName());
}

void CTablovexDoc::OnUpdateToolsGB2Big5(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

BOOL CTablovexDoc::LoadQuietly(const CString& strPath)
{
    DeleteContents();
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
    try
    {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        file.Close();
    }
    catch (const CException&)
    {
        file.Abort();
        DeleteContents();
        return FALSE;
    }
    ApplyStartupConnection();
    return TRUE;
}

BOOL CTablovexDoc::SaveQuietly(const CString& strPath)
{
    return WriteDocumentFile(strPath);
}

void CTablovexDoc::ConvertFolderToBig5(const CString& strSource, const CString& strTarget,
                                       CStringArray& failed)
{
    CStringArray files;
    FindFilesByExt(strSource, "*.rpt", files, TRUE, FALSE);
    if (files.GetSize() == 0) return;
    const BOOL bOldFlag = g_bLoadAsBig5;
    g_bLoadAsBig5 = TRUE;
    CString strLast;
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
    {
        const CString& strPath = files[i];
        if (!LoadQuietly(strPath))
        {
            failed.Add(strPath);
            continue;
        }
        CString strOut = strTarget;
        if (!strOut.IsEmpty() && strOut[strOut.GetLength() - 1] != '/') strOut += "/";
        strOut += PathFileName(strPath);
        if (!SaveQuietly(strOut))
        {
            failed.Add(strPath);
            continue;
        }
        strLast = strOut;
    }
    g_bLoadAsBig5 = bOldFlag;
    // The document shows the last converted template under its new name,
    // or an empty template when none could be converted.
    if (strLast.IsEmpty() || !LoadQuietly(strLast))
    {
        DeleteContents();
        SetModifiedFlag(FALSE);
        UpdateAllViews(nullptr);
        return;
    }
    SetPathName(strLast, FALSE);
    SetModifiedFlag(FALSE);
    UpdateAllViews(nullptr);
}

void CTablovexDoc::OnToolsGB2Big5()
{
    CGB2BIG5Dlg dlg;
    if (dlg.DoModal() != IDOK) return;
    // The conversion replaces what this document holds: its changes are
    // offered for saving first.
    if (!SaveModified()) return;
    CStringArray failed;
    ConvertFolderToBig5(dlg.m_strSource, dlg.m_strTarget, failed);
    if (failed.GetSize() == 0) return;
    CString strText = TranslateText("These templates could not be converted:");
    for (INT_PTR i = 0; i < failed.GetSize(); ++i)
        strText += "\n" + failed[i];
    AfxMessageBox(strText, MB_ICONEXCLAMATION);
}
