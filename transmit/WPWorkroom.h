// The workroom a produce order's work procedure is done in, for the pages
// generated for it: the routing's workroom of the procedure, or the order's
// own workroom where the routing names none.
#pragma once

#include "platform/base/String.h"

// The order's WorkRoomCode (empty for none or no order). FALSE when it
// cannot be read (shown by the data layer).
BOOL ReadOrderWorkroom(const CString& strOrderCode, CString& strWorkroom);

// Shows the one message for a work procedure that neither the routing nor
// the order gives a workroom: it names the order and the field to fill, and
// that the (checked) order must be unchecked first.
void ShowNoWPWorkroom(const CString& strOrderCode, const CString& strWP);

// strWorkroom: strRoutingWorkroom, or the order's workroom when that is
// empty. FALSE after ShowNoWPWorkroom when both are empty, or after a
// failed read (shown).
BOOL ResolveWPWorkroom(const CString& strOrderCode, const CString& strWP,
                       const CString& strRoutingWorkroom, CString& strWorkroom);
