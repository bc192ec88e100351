// The holds of this program's windows by table and code, and the names
// held for them on the application's connection.
#include "common/business/CodeHold.h"

#include "common/app/DBWinApp.h"
#include "common/db/DatabaseError.h"
#include "common/db/SqlExec.h"

#include <map>
#include <string>

#include <unistd.h>

namespace
{

struct CHolds
{
    std::map<std::string, const void*> owners; // by HoldName
    pid_t pid = 0;                             // the process that took them
};

// The holds of this process; a child process holds none of its parent's.
std::map<std::string, const void*>& Owners()
{
    static CHolds holds;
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
    if (!pApp || !pApp->GetDatabase().IsOpen()) return nullptr;
    return pApp->GetConnection();
}

} // namespace

CString CodeHoldName(const CString& strTable, const CString& strCode)
{
    CString strName = "code " + strTable + " " + strCode;
    strName.MakeLower();
    return strName;
}

CodeHold HoldCode(const void* pOwner, const CString& strTable, const CString& strCode)
{
    const std::string name = HoldName(strTable, strCode);
    auto& owners = Owners();
    if (const auto it = owners.find(name); it != owners.end())
        return it->second == pOwner ? CodeHold::Kept : CodeHold::Refused;
    const ConnectionPtr pConnection = HoldConnection();
    if (!pConnection) return CodeHold::Failed;
    try
    {
        if (!pConnection->HoldName(CString(name.c_str()))) return CodeHold::Refused;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "HoldCode", "");
        return CodeHold::Failed;
    }
    owners[name] = pOwner;
    return CodeHold::Taken;
}

BOOL HoldsCode(const void* pOwner, const CString& strTable, const CString& strCode)
{
    const auto& owners = Owners();
    const auto it = owners.find(HoldName(strTable, strCode));
    return it != owners.end() && it->second == pOwner;
}

void ReleaseCodes(const void* pOwner)
{
    auto& owners = Owners();
    const ConnectionPtr pConnection = HoldConnection();
    for (auto it = owners.begin(); it != owners.end();)
    {
        if (it->second != pOwner)
        {
            ++it;
            continue;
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
    try
    {
        const CString strName(name.c_str());
        if (!pConnection->HoldName(strName)) return TRUE;
        pConnection->ReleaseName(strName);
        return FALSE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "IsCodeHeld", "");
        return FALSE;
    }
}
