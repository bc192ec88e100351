// Owning handle of a libpq result.
#pragma once

#include <libpq-fe.h>

#include <memory>

struct PgResultDeleter
{
    void operator()(PGresult* p) const { PQclear(p); }
};
using PgResultPtr = std::unique_ptr<PGresult, PgResultDeleter>;
