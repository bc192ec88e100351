// The document manager and the document host the application reaches it
// through: templates, File New and Open, the recent files and the shell
// command.
#include "platform/win/docview/DocManager.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/win/docview/DocTemplate.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/RecentFileList.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/print/Printers.h"
#include "resources/framework/AfxRes.h"

namespace
{

// Connects the windowless application to its document templates. Calls from CWinApp arrive at one
// stateless host object, which works on the manager and recent-file list stored in the
// application. The manager is created when the first template is added, and without it most calls
// answer with a harmless default. Opening a file asks the templates in turn how well they match,
// then activates the document already open or lets the best template open the path. Manager and
// list belong to the application until ReleaseApp deletes them.
constexpr UINT kMaxRecentFiles = ID_FILE_MRU_FILE16 - ID_FILE_MRU_FILE1 + 1;

// Answers null for a document without views, so callers test the result before they activate the
// frame or send it a command.
CFrameWnd* FirstFrame(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos ? pDoc->GetNextView(pos)->GetParentFrame() : nullptr;
}

class CDocManagerHost : public CWinAppDocHost
{
public:
    // Creates the manager on first use. Only AddDocTemplate comes through here; the other calls
    // test m_pDocManager themselves, so an application without templates does not get a manager
    // merely by being asked.
    static CDocManager* Manager(CWinApp& app)
    {
        if (!app.m_pDocManager) app.m_pDocManager = new CDocManager;
        return app.m_pDocManager;
    }

    void AddDocTemplate(CWinApp& app, CDocTemplate* pTemplate) override
    {
        Manager(app)->AddDocTemplate(pTemplate);
    }
    CDocument* OpenDocumentFile(CWinApp& app, LPCTSTR lpszFileName) override
    {
        return app.m_pDocManager ? app.m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
    }
    void OnFileNew(CWinApp& app) override
    {
        if (app.m_pDocManager) app.m_pDocManager->OnFileNew();
    }
    void OnFileOpen(CWinApp& app) override
    {
        if (app.m_pDocManager) app.m_pDocManager->OnFileOpen();
    }

    // TRUE lets the program go on starting and FALSE stops it, so the print commands answer FALSE
    // even when printing went well.
    BOOL ProcessShellCommand(CWinApp& app, CCommandLineInfo& rCmdInfo) override
    {
        switch (rCmdInfo.m_nShellCommand)
        {
        case CCommandLineInfo::FileNew:
            // The command route gets the first chance, so a handler for ID_FILE_NEW takes
            // precedence over the application's OnFileNew. Neither reports whether a document was
            // made, so the existence of a main window serves as the result.
            if (!app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) app.OnFileNew();
            return app.m_pMainWnd != nullptr;
        case CCommandLineInfo::FileOpen:
            return app.OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
        case CCommandLineInfo::FilePrint:
        case CCommandLineInfo::FilePrintTo:
        {
            // Print the file and stop: the program has nothing more to do.
            // "Print to" names the printer, which becomes the application's;
            // one that does not exist stops with the print prompt.
            if (rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo)
            {
                HGLOBAL hDevMode = nullptr, hDevNames = nullptr;
                if (!GetPrinterHandles(rCmdInfo.m_strPrinterName, &hDevMode, &hDevNames))
                {
                    AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
                    return FALSE;
                }
                // The handles go in as names, then mode, the reverse of the order
                // GetPrinterHandles fills them. The printer is chosen before the document opens,
                // so the print command below finds it in place.
                app.SelectPrinter(hDevNames, hDevMode);
            }
            CDocument* pDoc = app.OpenDocumentFile(rCmdInfo.m_strFileName);
            if (!pDoc) return FALSE;
            // SendMessage returns only after the frame has handled the command, so FALSE does not
            // end the program before the handler has run.
            if (CFrameWnd* pFrame = FirstFrame(pDoc))
                pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
            return FALSE;
        }
        case CCommandLineInfo::AppUnregister:
            return FALSE; // nothing is registered at run time; the program does not start
        default:
            return TRUE; // FileDDE (there is no DDE), FileNothing
        }
    }

    void LoadRecentFileList(CWinApp& app, UINT nMaxMRU) override
    {
        // The old list is deleted and its pointer cleared before the size is looked at, so a size
        // of 0 leaves the application with no list at all. Larger sizes are cut to the number of
        // menu ids, because OnCmdMsg cannot reach an entry beyond the last id.
        delete app.m_pRecentFileList;
        app.m_pRecentFileList = nullptr;
        if (nMaxMRU == 0) return;
        if (nMaxMRU > kMaxRecentFiles) nMaxMRU = kMaxRecentFiles;
        app.m_pRecentFileList =
            new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
        app.m_pRecentFileList->ReadList();
    }
    void SaveRecentFileList(CWinApp& app) override
    {
        if (app.m_pRecentFileList) app.m_pRecentFileList->WriteList();
    }
    void AddToRecentFileList(CWinApp& app, LPCTSTR lpszPathName) override
    {
        if (app.m_pRecentFileList) app.m_pRecentFileList->Add(lpszPathName);
    }

    // Handles the recent-file ids only. FALSE means not handled here, which lets the command route
    // go on looking.
    BOOL OnCmdMsg(CWinApp& app, UINT nID, int nCode, void* pExtra,
                  AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID < ID_FILE_MRU_FILE1 || nID > ID_FILE_MRU_FILE16) return FALSE;
        CRecentFileList* pList = app.m_pRecentFileList;
        // The distance from the first id is the list index: ID_FILE_MRU_FILE1 gives 0, and the id
        // 4 above it gives 4, which a list of size 4 refuses below.
        const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
        {
            // The list is updated once, through the item with the first id; the other ids are left
            // unhandled. With no list that first item is disabled.
            if (nID != ID_FILE_MRU_FILE1) return FALSE;
            auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
            if (pList)
                pList->UpdateMenu(pCmdUI);
            else
                pCmdUI->Enable(FALSE);
            return TRUE;
        }
        if (nCode != CN_COMMAND || !pList || nIndex >= pList->GetSize() ||
            (*pList)[nIndex].IsEmpty())
            return FALSE;
        // A caller passing pHandlerInfo only asks who would handle the command, so the target is
        // filled in and no file is opened.
        if (pHandlerInfo)
        {
            pHandlerInfo->pTarget = &app;
            return TRUE;
        }
        // A file that no longer opens leaves the list.
        const CString strPath = (*pList)[nIndex];
        // Opening can reorder the list or replace it. So strPath is a copy, the list pointer is
        // compared again before use, and the entry is looked up by path instead of by nIndex.
        if (!app.OpenDocumentFile(strPath) && app.m_pRecentFileList == pList)
            for (int i = 0; i < pList->GetSize(); ++i)
                if ((*pList)[i] == strPath)
                {
                    pList->Remove(i);
                    break;
                }
        return TRUE;
    }

    BOOL SaveAllModified(CWinApp& app) override
    {
        // With no manager there are no documents to save, so TRUE lets the caller carry on.
        return app.m_pDocManager ? app.m_pDocManager->SaveAllModified() : TRUE;
    }
    void CloseAllDocuments(CWinApp& app, BOOL bEndSession) override
    {
        if (app.m_pDocManager) app.m_pDocManager->CloseAllDocuments(bEndSession);
    }
    int GetOpenDocumentCount(CWinApp& app) override
    {
        return app.m_pDocManager ? app.m_pDocManager->GetOpenDocumentCount() : 0;
    }
    void ReleaseApp(CWinApp& app) override
    {
        delete app.m_pDocManager;
        app.m_pDocManager = nullptr;
        delete app.m_pRecentFileList;
        app.m_pRecentFileList = nullptr;
    }
};

// Defined ahead of g_bInstalled because objects in one source file are initialized in order of
// definition; the host is complete before it is installed.
CDocManagerHost g_docHost;

// The application finds the document layer as soon as it is linked in.
const bool g_bInstalled = (AfxInstallDocManagerHost(), true);

} // namespace

void AfxInstallDocManagerHost()
{
    if (AfxGetWinAppDocHost() != &g_docHost) AfxSetWinAppDocHost(&g_docHost);
}

CDocManager::~CDocManager()
{
    // The manager owns its templates, so they must be allocated with new. GetNext moves pos on
    // before the template is deleted.
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;)
        delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // A template added twice is kept once; a second entry would make the destructor delete it
    // twice.
    if (pTemplate && !m_templateList.Find(pTemplate)) m_templateList.AddTail(pTemplate);
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

int CDocManager::GetOpenDocumentCount() const
{
    int nCount = 0;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
    {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        for (POSITION docPos = pTemplate->GetFirstDocPosition(); docPos;)
        {
            // Called only to advance docPos; the document itself is not needed for the count.
            pTemplate->GetNextDoc(docPos);
            ++nCount;
        }
    }
    return nCount;
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty())
    {
        AfxMessageBox(AfxTranslateFrameworkText("Failed to create empty document."),
                      MB_ICONEXCLAMATION);
        return;
    }
    // The null path tells the template to start an empty document instead of reading a file.
    static_cast<CDocTemplate*>(m_templateList.GetHead())->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString strName;
    if (!DoPromptFileName(strName, TRUE, nullptr)) return;
    // Uses the application's entry point, as the command line and recent files do, and turns to
    // the manager directly only when there is no application.
    if (CWinApp* pApp = AfxGetApp())
        pApp->OpenDocumentFile(strName);
    else
        OpenDocumentFile(strName);
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (!lpszFileName || !*lpszFileName) return nullptr;
    CDocTemplate* pBest = nullptr;
    CDocument* pOpen = nullptr;
    CDocTemplate::Confidence best = CDocTemplate::noAttempt;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
    {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pMatch = nullptr;
        const CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pMatch);
        // Only a strictly better match replaces the current one, so on a tie the template added
        // first wins. If two templates both answer yesAttemptForeign, the first opens the file; a
        // later yesAttemptNative would displace it.
        if (match > best)
        {
            best = match;
            pBest = pTemplate;
        }
        if (match == CDocTemplate::yesAlreadyOpen)
        {
            pOpen = pMatch;
            break;
        }
    }
    // An open document is returned without being read again, so its unsaved changes stay. One
    // without a frame is still returned, just not activated.
    if (pOpen)
    {
        if (CFrameWnd* pFrame = FirstFrame(pOpen)) pFrame->ActivateFrame();
        return pOpen;
    }
    if (!pBest)
    {
        AfxMessageBox(AfxTranslateFrameworkText("Failed to open document."), MB_ICONEXCLAMATION);
        return nullptr;
    }
    return pBest->OpenDocumentFile(lpszFileName);
}

BOOL CDocManager::DoPromptFileName(CString& fileName, BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    return AfxPromptFileName(fileName, bOpenFileDialog, pTemplate);
}

BOOL CDocManager::SaveAllModified()
{
    // Stops at the first refusal. Documents saved before that point stay saved, but nothing has
    // been closed.
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    // Does not call SaveAllModified; a caller that wants the user asked first must make that call
    // itself.
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}
