// Codes held for records still being made. A window that writes lines
// under a code no record holds yet (a new page's proposed code, a code typed
// over a page's own) holds that code for itself first, and keeps it until
// its record is saved or its lines are put back: meanwhile no other window,
// in this program or another, writes lines under that code, takes it for
// another record or counts the lines under it as left over.
//
// A hold is the name "code <table> <code>" held on the program's connection
// (Connection::HoldName): it ends when released, and with the program, also
// when the program is killed or its computer stops. Lines under a code that
// no record and no window holds were left by a program that ended before
// its page was saved: they belong to no page. A hold that cannot be taken or
// asked about (the holds cannot be read) is never taken for granted: the
// window writes nothing, and no line is counted as left over.
//
// A code under which a window writes lines before its page is saved is
// noted in the account (NoteLinesBeforePage) until the window lets it go
// with its page saved or its lines put back: the login looks for left lines
// only under the codes noted (RemoveLinesWithoutPage).
#pragma once

#include "platform/base/String.h"
#include "platform/data/Connection.h"

enum class CodeHold
{
    Taken,   // held now, and no window held it before: the lines under it are nobody's
    Kept,    // this window held it already
    Refused, // another window, here or in another program, holds it
    Failed,  // it could not be asked (shown or logged)
};

// What HoldCode does with a failure to ask.
enum class HoldFailure
{
    Shown,  // the short message to the user, the details to the log
    Logged, // the log only
};

// The name a code is held under on a connection (Connection::HoldName).
CString CodeHoldName(const CString& strTable, const CString& strCode);
// Holds the code of the table for the window pOwner.
CodeHold HoldCode(const void* pOwner, const CString& strTable, const CString& strCode,
                  HoldFailure failure = HoldFailure::Shown);
// Inside the caller's transaction, before the window pOwner, which holds the
// code, writes lines under it while no record holds it: notes the code in
// the account until ReleaseCodes. FALSE (shown) after a failed statement.
BOOL NoteLinesBeforePage(const void* pOwner, const CString& strTable, const CString& strCode);
// Whether the window holds the code of the table.
BOOL HoldsCode(const void* pOwner, const CString& strTable, const CString& strCode);
// Ends every hold of the window. A code it noted (NoteLinesBeforePage) is
// forgotten first when its record is stored or no line stands under it; a
// failure is logged and the note stays for the next login.
void ReleaseCodes(const void* pOwner);
// Whether any window, here or in another program, holds the code; another
// program's hold is asked on pConnection (the application's connection
// when none is given). Throws DataError when it cannot be asked.
BOOL IsCodeHeld(const CString& strTable, const CString& strCode,
                const ConnectionPtr& pConnection = nullptr);
