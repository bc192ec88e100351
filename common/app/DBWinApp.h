// CDBWinApp: the application object both programs build on. It holds for
// the whole run the program's one database connection, the settings file,
// the connection settings of the current account, the logged-in employee
// and the employee's two rights blocks. Code reaches it through GetDBApp.
#pragma once

#include "common/IniFile.h"
#include "common/app/WinAppEx.h"
#include "common/db/ADODatabase.h"

#include <array>

class CFindReplaceDialog;

class CDBWinApp : public CWinAppEx
{
    DECLARE_DYNCREATE(CDBWinApp)
public:
    static constexpr int kAllowmentSize = 64;
    static constexpr int kStockAllowmentSize = 256;

    // The connection is created, not opened; every text is empty and both
    // rights blocks are zero.
    explicit CDBWinApp(LPCTSTR lpszAppName = nullptr);
    // Closes the connection.
    ~CDBWinApp() override;

    // Takes the station name, then opens the settings file (the program
    // title and ".ini" in the per-user folder) and reads the settings of the
    // last account from section "Login". FALSE when the class library's
    // start-up fails.
    BOOL InitInstance() override;

    // The program's one connection, and its shared connection object (empty
    // when there is none) for recordsets and provider calls.
    CADODatabase& GetDatabase() { return m_db; }
    ConnectionPtr GetConnection() const { return m_db.GetConnection(); }
    CIniFile& GetIniFile() { return m_iniFile; }

    // Connection settings: "ACCESS" or "SQLSERVER"; server (or the folder of
    // an account file), server account, server password (kept in memory
    // only, never in the settings file), database name.
    CString GetDBType() const { return m_strDBType; }
    void SetDBType(CString strDBType) { m_strDBType = std::move(strDBType); }
    CString GetServerName() const { return m_strServerName; }
    void SetServerName(CString str) { m_strServerName = std::move(str); }
    CString GetServerAcc() const { return m_strServerAcc; }
    void SetServerAcc(CString str) { m_strServerAcc = std::move(str); }
    CString GetServerPass() const { return m_strServerPass; }
    void SetServerPass(CString str) { m_strServerPass = std::move(str); }
    CString GetDBName() const { return m_strDBName; }
    void SetDBName(CString str) { m_strDBName = std::move(str); }

    // The logged-in employee.
    CString GetUserCode() const { return m_strUserCode; }
    void SetUserCode(CString str) { m_strUserCode = std::move(str); }
    CString GetUserName() const { return m_strUserName; }
    void SetUserName(CString str) { m_strUserName = std::move(str); }

    // This computer's name, taken at start-up; the numbering service reads it.
    CString GetStation() const { return m_strStation; }
    void SetStation(CString str) { m_strStation = std::move(str); }
    // The holder this running program reserves document numbers under: the
    // station name with the process number, so that two programs on one
    // computer never hold the same number. Fits kStationNameBytes.
    CString GetNumberingHolder() const;
    // The client tag and the version style written into a new account.
    CString GetAppName() const { return m_strAppName; }
    void SetAppName(CString str) { m_strAppName = std::move(str); }
    CString GetVersionStyle() const { return m_strVersionStyle; }
    void SetVersionStyle(CString str) { m_strVersionStyle = std::move(str); }

    // The rights blocks, written in place by login, logout and reload.
    int GetAllowmentSize() const { return kAllowmentSize; }
    int GetStockAllowmentSize() const { return kStockAllowmentSize; }
    BYTE* GetAllowment() { return m_allowment.data(); }
    BYTE* GetStockAllowment() { return m_stockAllowment.data(); }
    // Non-zero when bit nBit (0-7) of byte nByte (0-63) of the rights block
    // is set; 0 for any index out of range.
    int HasAllowment(int nByte, int nBit) const;
    // The same over the stock rights block (byte 0-255).
    int HasStockAllowment(int nByte, int nBit) const;

    // The program's one Find dialog (modeless), shared by all grids; null
    // while there is none. The grid that made it clears it when the dialog
    // reports that it closes.
    CFindReplaceDialog* GetFindDialog() const { return m_pFindDialog; }
    void SetFindDialog(CFindReplaceDialog* pDlg) { m_pFindDialog = pDlg; }

    // The decimals the database grid formats prices and quantities with.
    int GetPriceDot() const { return m_nPriceDot; }
    void SetPriceDot(int n) { m_nPriceDot = n; }
    int GetQtyDot() const { return m_nQtyDot; }
    void SetQtyDot(int n) { m_nQtyDot = n; }

private:
    CFindReplaceDialog* m_pFindDialog = nullptr;
    CIniFile m_iniFile;
    CString m_strAppName;
    CString m_strVersionStyle;
    CADODatabase m_db;
    CString m_strDBType;
    CString m_strServerName;
    CString m_strServerAcc;
    CString m_strServerPass;
    CString m_strDBName;
    CString m_strUserCode;
    CString m_strUserName;
    CString m_strStation;
    std::array<BYTE, kAllowmentSize> m_allowment{};
    std::array<BYTE, kStockAllowmentSize> m_stockAllowment{};
    int m_nPriceDot = 4;
    int m_nQtyDot = 4;
};

// The current application as a CDBWinApp; null when it is not one.
CDBWinApp* GetDBApp();

// TRUE when the application is a CDBWinApp and its connection is open.
BOOL IsDBOpen();

// The width of the station name in the account (NextNewCode.Station), in
// GBK bytes.
constexpr int kStationNameBytes = 50;

// This computer's name, cut to kStationNameBytes (counted as the account's columns
// count them, never splitting a character). When the computer has no name,
// shows "This station have no name!" and returns the empty text.
CString GetStationName();
