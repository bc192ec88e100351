/*
 * Picks the engine for a new session by provider name, without regard to case, and throws when
 * neither name fits. It also holds what an engine inherits when it overrides nothing. There the
 * text calls turn their values into variants and hand them to the engine's own Execute or Query,
 * so both ways of binding run the same code, and a backup to a file is refused.
 */
#include "platform/data/Provider.h"

#include "platform/data/DataError.h"
#include "platform/data/postgres/PostgresProvider.h"
#include "platform/data/sqlite/SqliteProvider.h"

std::unique_ptr<ProviderSession> OpenProviderSession(const ConnectionParams& params, bool bCreate)
{
    if (params.provider.CompareNoCase(kSqliteProviderName) == 0)
        return OpenSqliteSession(params, bCreate);
    if (params.provider.CompareNoCase(kPostgresProviderName) == 0)
        return OpenPostgresSession(params, bCreate);
    throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                    CString("Provider cannot be found: \"") + params.provider + "\".");
}

void ProviderSession::BackupToFile(const CString&)
{
    throw DataError(ADO_E_INVALIDARGUMENT, DataErrorKind::Refused,
                    "This database is not kept in a file and cannot be copied to one.");
}

std::vector<_variant_t> TextVariants(TextValues values)
{
    std::vector<_variant_t> variants;
    variants.reserve(values.size());
    // A null pointer is bound as an empty text, not as a database NULL.
    for (const char* pszText : values)
        variants.emplace_back(pszText ? pszText : "");
    return variants;
}

long ProviderSession::ExecuteTexts(ProviderStatement& statement, TextValues values)
{
    return Execute(statement, TextVariants(values));
}

void ProviderSession::QueryTexts(ProviderStatement& statement, TextValues values, RowSet& out,
                                 RowLock lock)
{
    Query(statement, TextVariants(values), out, lock);
}
