// Employee passwords as the account stores them.
//
// A password is never stored or compared as typed. EncodePassword turns it
// into a salted slow hash (Argon2id, in the self-describing text form that
// holds the algorithm, its limits, the salt and the hash); VerifyPassword
// tests a typed password against such a text. Letters are compared without
// regard to case: both fold ASCII letters to lower case before hashing, so
// "Secret" and "SECRET" are the same password. Every place that stores a
// password (account creation, the employee page, the employee import, the
// password change) stores EncodePassword's text, and every place that checks
// one calls VerifyPassword.
#pragma once

#include "platform/base/String.h"

// The stored form of the password: a new salt each call, so encoding the
// same password twice gives two different texts that both verify. The text
// is at most 127 bytes of printable ASCII. Throws CMemoryException when the
// hash cannot be computed (its working memory cannot be had).
CString EncodePassword(const CString& strPassword);

// TRUE when the typed password matches the stored text. A stored text that
// is not such a hash (empty, NULL read as empty, a code of another form)
// matches nothing.
BOOL VerifyPassword(const CString& strStored, const CString& strTyped);
