// The built-in report templates of a program folder in the tests: where the
// template of a title lies for a language, and a template file stored into
// the account's template table the way a new account loads it.
#pragma once

#include "common/Blob.h"
#include "common/db/ADODatabase.h"
#include "platform/data/SqlQuote.h"

#include <filesystem>
#include <string>

// pszProgramFolder ends with a slash.
inline std::string BuiltInTemplatePath(const char* pszProgramFolder, const char* pszLang,
                                       const CString& strTitle)
{
    return std::string(pszProgramFolder) + "Langs/" + pszLang + "/Report/" + strTitle.GetString() +
           ".rpt";
}

// Makes the template row of strTitle anew, its LayOut the file at path;
// FALSE when the file is missing or storing failed.
inline BOOL RptStoreTemplateFile(CADODatabase& db, const CString& strTitle, const std::string& path)
{
    if (!std::filesystem::is_regular_file(path)) return FALSE;
    const CString strWhere = " WHERE Title=" + SqlQuote(strTitle);
    return db.Execute("DELETE FROM _vqys_ReportTemplateList" + strWhere) &&
           db.Execute("INSERT INTO _vqys_ReportTemplateList (Title) VALUES (?)",
                      {_variant_t(strTitle)}) &&
           VQSaveBLOB2DB(db, "SELECT * FROM _vqys_ReportTemplateList" + strWhere, "LayOut",
                         path.c_str());
}

// The account holds the program folder's template of strTitle in one
// language, as a new account made in that language loads it.
inline BOOL RptStoreBuiltInTemplate(CADODatabase& db, const char* pszProgramFolder,
                                    const char* pszLang, const CString& strTitle)
{
    return RptStoreTemplateFile(db, strTitle,
                                BuiltInTemplatePath(pszProgramFolder, pszLang, strTitle));
}
