#include "designer/TablovexDoc.h"

#include "designer/TablovexApp.h"
#include "platform/base/Archive.h"

IMPLEMENT_DYNCREATE(CTablovexDoc, CDocument)

CTablovexDoc::CTablovexDoc() : m_pReport(new CReportEx) {}

CTablovexDoc::~CTablovexDoc()
{
    delete m_pReport;
}

void CTablovexDoc::Serialize(CArchive& ar)
{
    m_pReport->Serialize(ar);
}

void CTablovexDoc::DeleteContents()
{
    // A fresh template: a failed load must not leave a half-read one behind.
    delete m_pReport;
    m_pReport = new CReportEx;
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
    ApplyStartupConnection();
    // The first new document takes the template path of the command line,
    // so that Save writes where the caller waits for the file.
    if (CTablovexApp* pApp = GetTablovexApp(); pApp && !pApp->GetTemplatePath().IsEmpty())
    {
        SetPathName(pApp->GetTemplatePath(), FALSE);
        pApp->SetTemplatePath("");
    }
    return TRUE;
}

BOOL CTablovexDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CDocument::OnOpenDocument(lpszPathName)) return FALSE;
    ApplyStartupConnection();
    return TRUE;
}
