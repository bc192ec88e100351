// Password hashing with libsodium's Argon2id.
#include "account/Password.h"

#include "platform/base/Exceptions.h"

#include <sodium.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace
{
// The limits of a hash computed while the user waits: Argon2id with two
// passes over 19 MiB and one lane (the OWASP recommendation), some tens of
// milliseconds at a login, yet costly for guessing many passwords. The
// limits are stored in each hash and verifying reads them from there, so
// hashes made with other limits (the earlier 64 MiB ones) still verify.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = size_t{19} * 1024 * 1024;
static_assert(kOpsLimit >= crypto_pwhash_OPSLIMIT_MIN && kMemLimit >= crypto_pwhash_MEMLIMIT_MIN);

void InitSodium()
{
    static std::once_flag s_once;
    std::call_once(s_once,
                   []
                   {
                       if (sodium_init() < 0) AfxThrowMemoryException();
                   });
}

// The password with ASCII letters in lower case: the letters of a password
// are not case-sensitive. Other bytes (the UTF-8 of other scripts) stay.
std::string Folded(const CString& strPassword)
{
    std::string folded = strPassword.str();
    for (char& ch : folded)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return folded;
}
} // namespace

CString EncodePassword(const CString& strPassword)
{
    InitSodium();
    std::string folded = Folded(strPassword);
    char hash[crypto_pwhash_STRBYTES] = {};
    const int rc = crypto_pwhash_str_alg(hash, folded.data(), folded.size(), kOpsLimit, kMemLimit,
                                         crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(folded.data(), folded.size());
    if (rc != 0) AfxThrowMemoryException();
    return CString(hash);
}

BOOL VerifyPassword(const CString& strStored, const CString& strTyped)
{
    InitSodium();
    // The stored text must fit the hash buffer with its terminating zero.
    if (strStored.IsEmpty() || static_cast<size_t>(strStored.GetLength()) >= crypto_pwhash_STRBYTES)
        return FALSE;
    char stored[crypto_pwhash_STRBYTES] = {};
    std::copy_n(strStored.GetString(), strStored.GetLength(), stored);
    std::string folded = Folded(strTyped);
    const int rc = crypto_pwhash_str_verify(stored, folded.data(), folded.size());
    sodium_memzero(folded.data(), folded.size());
    return rc == 0 ? TRUE : FALSE;
}
