// Message-map lookup and command dispatch of CCmdTarget.
#include "platform/base/CmdTarget.h"

#include "platform/base/WaitCursor.h"
#include "platform/base/WinApp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The one entry is the terminator: both lookups stop at a null pfnThunk, so a table without it
    // would be read past its end.
    static const AFX_MSGMAP_ENTRY entries[] = {
        {0, 0, 0, 0, nullptr, AfxEntryKind::Message, nullptr}};
    // The null base getter ends the walk up the chain of maps.
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage)
{
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfnThunk; ++e)
        {
            if (e->kind != AfxEntryKind::Message) continue;
            const UINT nEntryMessage = e->pnRegistered ? *e->pnRegistered : e->nMessage;
            // A registered message whose registration has not run yet has
            // number 0 and matches nothing.
            if (nEntryMessage != 0 && nEntryMessage == nMessage) return e;
        }
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode,
                                            UINT nID)
{
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
    {
        // Ranges include both ends: an entry for 100 to 110 takes id 110 but not 111. Where
        // entries of one table overlap, the one listed first wins.
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfnThunk; ++e)
        {
            if (e->kind == AfxEntryKind::Command && e->nMessage == nMessage && e->nCode == nCode &&
                nID >= e->nID && nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Updates keep their code whole; everything else may carry a message
    // number in the high word (notifications, reflected messages).
    UINT nMsg = 0;
    UINT nPlainCode = static_cast<UINT>(nCode);
    // CN_UPDATE_COMMAND_UI is 0xFFFFFFFF. Split in two it would become message 0xFFFF with code
    // 0xFFFF, and update entries, which store the code whole, would not match.
    if (nPlainCode != CN_UPDATE_COMMAND_UI)
    {
        nMsg = HIWORD(nPlainCode);
        nPlainCode = LOWORD(nPlainCode);
    }
    // A plain command (code 0) has a zero high word and is looked up as 0x0111, the number its map
    // entries carry; updates arrive here with 0 too.
    if (nMsg == 0) nMsg = kAfxCommandMessage;

    const AFX_MSGMAP_ENTRY* pEntry = AfxFindCommandEntry(GetMessageMap(), nMsg, nPlainCode, nID);
    if (!pEntry) return FALSE;
    // The caller asks who would handle the command, so the thunk must not run.
    if (pHandlerInfo)
    {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = pEntry;
        return TRUE;
    }
    AFX_MSGCALL call;
    call.nMessage = nMsg;
    call.nID = nID;
    call.nCode = nPlainCode;
    call.pExtra = pExtra;
    // The thunk decides the result: an ON_COMMAND_EX handler that returns FALSE has run, yet the
    // command counts as not handled.
    return pEntry->pfnThunk(this, call);
}

// Begin and end pass 1 and -1, restore passes 0; without an application object the free function
// takes the call.
void CCmdTarget::BeginWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
    else
        AfxDoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
    else
        AfxDoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(0);
    else
        AfxDoWaitCursor(0);
}
