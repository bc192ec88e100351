// The application object, the way to it, and the station name.
#include "common/app/DBWinApp.h"

#include "common/LanguageTable.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"

#include <unistd.h>

// Fills the application object at start-up and answers the checks made on it during the run.
// InitInstance takes the station name, starts the base class and then loads the login settings; a
// failing base start leaves those settings unread. GetNumberingHolder relies on the station name
// stored there.
IMPLEMENT_DYNCREATE(CDBWinApp, CWinAppEx)

CDBWinApp::CDBWinApp(LPCTSTR lpszAppName) : CWinAppEx(lpszAppName) {}

CDBWinApp::~CDBWinApp() = default;

BOOL CDBWinApp::InitInstance()
{
    m_strStation = GetStationName();
    if (!CWinAppEx::InitInstance()) return FALSE;

    // A missing settings file gives empty settings.
    m_iniFile.Open(AfxGetUserFolder() + GetExeTitle() + ".ini");
    m_strDBType = m_iniFile.GetString("Login", "DBType", "");
    m_strDBType.MakeUpper();
    // The stored type is compared in upper case, so "access" matches too. Any other type, the
    // empty one included, reads the SQLSERVER keys.
    if (m_strDBType == "ACCESS")
    {
        m_strDBName = m_iniFile.GetString("Login", "ACCESS_DBName", "");
        m_strUserCode = m_iniFile.GetString("Login", "ACCESS_UserCode", "");
        m_strUserName = m_iniFile.GetString("Login", "ACCESS_UserName", "");
    }
    else
    {
        m_strServerName = m_iniFile.GetString("Login", "SQLSERVER_ServerName", "");
        m_strServerAcc = m_iniFile.GetString("Login", "SQLSERVER_ServerAcc", "");
        m_strDBName = m_iniFile.GetString("Login", "SQLSERVER_DBName", "");
        m_strUserCode = m_iniFile.GetString("Login", "SQLSERVER_UserCode", "");
        m_strUserName = m_iniFile.GetString("Login", "SQLSERVER_UserName", "");
    }
    return TRUE;
}

int CDBWinApp::HasAllowment(int nByte, int nBit) const
{
    // Both indexes are checked before the array access and the shift. With 0x02 in byte 39, bit 1
    // gives (0x02 >> 1) & 1 = 1 and bit 0 gives 0.
    if (nByte < 0 || nByte >= kAllowmentSize || nBit < 0 || nBit > 7) return 0;
    return (m_allowment[static_cast<size_t>(nByte)] >> nBit) & 1;
}

int CDBWinApp::HasStockAllowment(int nByte, int nBit) const
{
    if (nByte < 0 || nByte >= kStockAllowmentSize || nBit < 0 || nBit > 7) return 0;
    return (m_stockAllowment[static_cast<size_t>(nByte)] >> nBit) & 1;
}

CString CDBWinApp::GetNumberingHolder() const
{
    CString strProcess;
    strProcess.Format("#%ld", static_cast<long>(getpid()));
    // The station gives way, never the process number: "#12345" takes 6 bytes, which leaves 44 of
    // the 50 for the name.
    return CutToGbkBytes(m_strStation, kStationNameBytes - strProcess.GetLength()) + strProcess;
}

CDBWinApp* GetDBApp()
{
    return DYNAMIC_DOWNCAST(CDBWinApp, AfxGetApp());
}

BOOL IsDBOpen()
{
    CDBWinApp* pApp = GetDBApp();
    return pApp && pApp->GetDatabase().IsOpen();
}

CString GetStationName()
{
    char szName[256] = {};
    // The last byte of the zeroed buffer is never offered, so a name that fills the rest still
    // ends in a zero.
    if (gethostname(szName, sizeof(szName) - 1) != 0 || !szName[0])
    {
        AfxMessageBox(TranslateText("This station have no name!"), MB_OK);
        return CString();
    }
    return CutToGbkBytes(szName, kStationNameBytes);
}
