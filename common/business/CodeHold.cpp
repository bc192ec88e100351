// The holds of this program's windows by table and code, and the names
// held for them on the application's connection.
#include "common/business/CodeHold.h"

#include "common/app/DBWinApp.h"
#include "common/business/PageLines.h"
#include "common/db/DatabaseError.h"
#include "common/db/SqlExec.h"

#include <map>
#include <string>

#include <unistd.h>

namespace
{

// The owner is only compared as an address, never followed. Table and code are kept beside the
// map's key because the key is lower-cased and joined, and ReleaseCodes needs them apart to forget
// the note.
struct CHold
{
    const void* pOwner = nullptr;
    CString strTable, strCode; // as the window named them
    bool bNoted = false;       // NoteLinesBeforePage wrote its note
};

struct CHolds
{
    std::map<std::string, CHold> owners; // by HoldName
    pid_t pid = 0;                       // the process that took them
};

// The holds of this process; a child process holds none of its parent's.
std::map<std::string, CHold>& Owners()
{
    static CHolds holds;
    // A forked child inherits a copy of the map, but its process id differs from the stored one,
    // so the copied entries are dropped before use. The first call in a process takes this branch
    // too, as the stored id starts at 0.
    if (holds.pid != ::getpid())
    {
        holds.owners.clear();
        holds.pid = ::getpid();
    }
    return holds.owners;
}

std::string HoldName(const CString& strTable, const CString& strCode)
{
    return CodeHoldName(strTable, strCode).str();
}

ConnectionPtr HoldConnection()
{
    CDBWinApp* pApp = GetDBApp();
    // With no open database there is nothing to hold a name on; HoldCode then reports Failed and
    // NoteLinesBeforePage returns FALSE.
    if (!pApp || !pApp->GetDatabase().IsOpen()) return nullptr;
    return pApp->GetConnection();
}

} // namespace

CString CodeHoldName(const CString& strTable, const CString& strCode)
{
    CString strName = "code " + strTable + " " + strCode;
    // Lower case makes spellings that differ only in case share one hold: table InOut with code
    // A12 and table INOUT with code a12 both give "code inout a12".
    strName.MakeLower();
    return strName;
}

CodeHold HoldCode(const void* pOwner, const CString& strTable, const CString& strCode,
                  HoldFailure failure)
{
    const std::string name = HoldName(strTable, strCode);
    auto& owners = Owners();
    // This program's windows share one connection, so the name held there cannot tell which window
    // has it. The map can, and it is asked first.
    if (const auto it = owners.find(name); it != owners.end())
        return it->second.pOwner == pOwner ? CodeHold::Kept : CodeHold::Refused;
    const ConnectionPtr pConnection = HoldConnection();
    if (!pConnection) return CodeHold::Failed;
    try
    {
        if (!pConnection->HoldName(CString(name.c_str()))) return CodeHold::Refused;
    }
    catch (const _com_error& e)
    {
        if (failure == HoldFailure::Shown)
            ReportComError(e, "HoldCode", "");
        else
            LogDatabaseError(e, "HoldCode", "");
        return CodeHold::Failed;
    }
    // The entry is written only once the connection has the name, so a refused or failed attempt
    // leaves nothing to release.
    owners[name] = CHold{pOwner, strTable, strCode, false};
    return CodeHold::Taken;
}

BOOL NoteLinesBeforePage(const void* pOwner, const CString& strTable, const CString& strCode)
{
    auto& owners = Owners();
    const auto it = owners.find(HoldName(strTable, strCode));
    const ConnectionPtr pConnection = HoldConnection();
    // Only the window that holds the code may note it, so HoldCode must have returned Taken or
    // Kept before this call.
    if (it == owners.end() || it->second.pOwner != pOwner || !pConnection) return FALSE;
    try
    {
        NotePendingPage(pConnection, strTable, strCode);
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "NoteLinesBeforePage", "");
        return FALSE;
    }
    // Set only after the note was written; ReleaseCodes skips the forgetting for codes without it.
    it->second.bNoted = true;
    return TRUE;
}

BOOL HoldsCode(const void* pOwner, const CString& strTable, const CString& strCode)
{
    const auto& owners = Owners();
    const auto it = owners.find(HoldName(strTable, strCode));
    return it != owners.end() && it->second.pOwner == pOwner;
}

void ReleaseCodes(const void* pOwner)
{
    auto& owners = Owners();
    const ConnectionPtr pConnection = HoldConnection();
    // The loop header has no step because erase already returns the next entry; only entries of
    // other windows are stepped over.
    for (auto it = owners.begin(); it != owners.end();)
    {
        if (it->second.pOwner != pOwner)
        {
            ++it;
            continue;
        }
        // The note goes while the code is still held: no other window
        // writes under it meanwhile.
        if (pConnection && it->second.bNoted)
        {
            try
            {
                ForgetPendingPage(pConnection, it->second.strTable, it->second.strCode);
            }
            catch (const _com_error& e)
            {
                LogDatabaseError(e, "ReleaseCodes", "");
            }
        }
        if (pConnection)
        {
            try
            {
                pConnection->ReleaseName(CString(it->first.c_str()));
            }
            catch (const _com_error& e)
            {
                // Held on until the program ends: no other window takes the
                // code meanwhile, which is the safe side.
                LogDatabaseError(e, "ReleaseCodes", "");
            }
        }
        // The entry goes even without a connection or after a failed release. If it stayed, a
        // later window created at the same address would pass for the owner.
        it = owners.erase(it);
    }
}

BOOL IsCodeHeld(const CString& strTable, const CString& strCode,
                const ConnectionPtr& pOnConnection)
{
    const std::string name = HoldName(strTable, strCode);
    if (Owners().count(name)) return TRUE;
    const ConnectionPtr pConnection = pOnConnection ? pOnConnection : HoldConnection();
    if (!pConnection) return FALSE;
    const CString strName(name.c_str());
    // The question is asked by trying to take the name: a refusal means another program has it. A
    // name that was free is given back at once, or the test itself would leave a hold no window
    // owns. The answer is true only for that moment; a window that wants the code must still call
    // HoldCode.
    if (!pConnection->HoldName(strName)) return TRUE;
    pConnection->ReleaseName(strName);
    return FALSE;
}
