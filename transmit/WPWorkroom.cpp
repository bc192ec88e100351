/*
 * Finds the workroom for a work procedure of a produce order: the routing's own value wins, else
 * the order's WorkRoomCode is read, and when both are empty the user is told and the caller gets
 * FALSE.
 */
#include "transmit/WPWorkroom.h"

#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"

BOOL ReadOrderWorkroom(const CString& strOrderCode, CString& strWorkroom)
{
    // Emptied first, so TRUE with an empty text means that the order is missing or names no
    // workroom, while FALSE means that the query failed.
    strWorkroom.Empty();
    RecordsetPtr pSet =
        OpenSet("SELECT WorkRoomCode FROM ProduceOrder WHERE Code=" + SqlQuote(strOrderCode));
    if (!pSet) return FALSE;
    if (!pSet->IsEOF()) strWorkroom = GetFieldString(pSet, "WorkRoomCode");
    CloseSet(pSet);
    return TRUE;
}

void ShowNoWPWorkroom(const CString& strOrderCode, const CString& strWP)
{
    // Pages are generated from checked orders only, and a checked order's
    // fields cannot be changed: the user is told to uncheck it first.
    CString strText;
    strText.Format(TranslateText("Produce order %s names no Workroom, and its routing names none "
                                 "for work procedure %s. Uncheck the order, fill in its "
                                 "Workroom, and check it again.")
                       .GetString(),
                   strOrderCode.GetString(), strWP.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

BOOL ResolveWPWorkroom(const CString& strOrderCode, const CString& strWP,
                       const CString& strRoutingWorkroom, CString& strWorkroom)
{
    strWorkroom = strRoutingWorkroom;
    if (!strWorkroom.IsEmpty()) return TRUE;
    // A failed query returns without the message below, which would blame the order's data for it.
    if (!ReadOrderWorkroom(strOrderCode, strWorkroom)) return FALSE;
    if (!strWorkroom.IsEmpty()) return TRUE;
    ShowNoWPWorkroom(strOrderCode, strWP);
    return FALSE;
}
