// Moving the bytes of a file (a report template) into and out of a long
// binary column of the row that an SQL text selects.
#pragma once

#include "platform/base/String.h"

#include <memory>

class CADODatabase;

// Stores the file's bytes in the column of the first row the SQL text
// selects (the row must exist: callers insert it first), on the database's
// connection. An empty file leaves the column as it was. FALSE after a
// message: "ERROR: Src:%s sSQL:%s sFieldName:%s" for an empty SQL text or
// column, "Open file fail!" or "Read file fail!" (translated) for the file, the
// provider's error for the row; FALSE without a message for an empty path.
BOOL VQSaveBLOB2DB(CADODatabase& db, const CString& strSQL, const CString& strFieldName,
                   const CString& strFilePath);

// Reads the column of the first row the SQL text selects into a new buffer
// of nBytes + 1 bytes (the last one 0), which the caller owns. nBytes and
// the buffer are emptied first; nBytes is the number of bytes read, 0 when
// the column is NULL, empty or not binary. FALSE for an empty SQL text or
// column, a statement that cannot be opened (after the recordset's error
// box), and, silently, for no row or a provider error while reading.
BOOL LoadBLOB2File(CADODatabase& db, const CString& strSQL, const CString& strFieldName,
                   long& nBytes, std::unique_ptr<BYTE[]>& pBuffer);
