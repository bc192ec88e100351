/*
 * Builds the exception for a damaged object list, with an empty path when the archive has no file.
 */
#include "report/model/RptArchiveIO.h"

#include "platform/base/File.h"

void RptArchiveIO::ThrowDamagedList(CArchive& ar, const char* pszWhat)
{
    CFile* pFile = ar.GetFile();
    throw CArchiveException(CArchiveException::badIndex, pFile ? pFile->GetFilePath() : CString(),
                            CString("(") + pszWhat + ")");
}
