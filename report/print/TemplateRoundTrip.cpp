// A stored template edited in the designer and stored back.
#include "report/print/TemplateRoundTrip.h"

#include "common/Blob.h"
#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADORecordset.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/data/SqlQuote.h"
#include "report/model/Report.h"
#include "report/print/DesignerLauncher.h"
#include "report/print/TemplateBackup.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace
{

// The text is translated before the detail goes in, so the lookup sees the fixed wording with its
// %s still in place. With an empty detail the text skips Format altogether and is shown as
// translated.
void ShowMessage(LPCTSTR lpszText, const CString& strDetail = CString())
{
    CString strText = TranslateText(lpszText);
    if (!strDetail.IsEmpty())
    {
        CString strFormatted;
        strFormatted.Format(strText.GetString(), strDetail.GetString());
        strText = strFormatted;
    }
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

// Writes the bytes to the file, created or truncated; the system's reason
// in strError otherwise.
BOOL WriteTemplateFile(const CString& strPath, const BYTE* pBytes, long nBytes, CString& strError)
{
    // Binary mode keeps the template's bytes as they are, with no line-end conversion on any
    // platform.
    FILE* pFile = std::fopen(strPath, "wb");
    if (!pFile)
    {
        strError = std::strerror(errno);
        return FALSE;
    }
    const size_t nWritten = std::fwrite(pBytes, 1, static_cast<size_t>(nBytes), pFile);
    // Saved at once, because the fclose below may overwrite errno even when it succeeds.
    const int nWriteErrno = errno;
    // fwrite may leave bytes in the stream's buffer, so a full disk can show up only when fclose
    // flushes them. The close result therefore counts as much as the number of bytes written.
    const bool bClosed = std::fclose(pFile) == 0;
    if (nWritten != static_cast<size_t>(nBytes) || !bClosed)
    {
        strError = std::strerror(nWritten != static_cast<size_t>(nBytes) ? nWriteErrno : errno);
        return FALSE;
    }
    return TRUE;
}

// FALSE when the file cannot be opened. An empty file gives TRUE and an empty vector;
// IsReadableTemplate then turns it down by its size.
BOOL ReadWholeFile(const CString& strPath, std::vector<BYTE>& bytes)
{
    std::ifstream in(strPath.GetString(), std::ios::binary);
    if (!in) return FALSE;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// The parts are joined without adding separators, so each one before the last has to bring its own
// trailing slash.
CString GetTemplateEditFolder(BOOL bCustom)
{
    CLanguageTable& table = GetLangTable();
    return AfxGetUserFolder() + table.GetLangRoot() + table.GetLangSubFolder() +
           (bCustom ? "ExtReport/" : "Report/");
}

// Tries the bytes by loading them into a report that is then thrown away; the outcome is whether a
// CException came up on the way. Close stands inside the try so that an exception from it counts
// too.
BOOL IsReadableTemplate(const BYTE* pBytes, size_t nBytes)
{
    if (!pBytes || nBytes == 0) return FALSE;
    // CMemFile takes a writable buffer, and the caller's bytes are const. The copy is declared
    // before the file and the archive, so it outlives both.
    std::vector<BYTE> copy(pBytes, pBytes + nBytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CReport report;
    try
    {
        CArchive ar(&file, CArchive::load);
        report.Serialize(ar);
        ar.Close();
    }
    catch (const CException&)
    {
        return FALSE;
    }
    return TRUE;
}

namespace
{

BOOL IsStoredCustomTemplate(const CString& strTitle)
{
    CString strSql;
    strSql.Format("SELECT Title FROM %s WHERE Title=%s", kCustomTemplateTable,
                  SqlQuote(strTitle).GetString());
    CADORecordset rs;
    const BOOL bListed = rs.Open(strSql, FALSE) && !rs.IsEOF();
    rs.Close();
    return bListed;
}

// The .rpt files of a folder with their size and time of last writing:
// what the designer saved is what is new or changed afterwards.
using FolderState = std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>;

// Looks at the folder itself, not at its subfolders, and compares the extension exactly: "A.RPT"
// is left out. Errors arrive as codes, not exceptions, so a folder that does not exist gives an
// empty state.
FolderState ReadFolderState(const CString& strFolder)
{
    FolderState state;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(strFolder.GetString(), ec), end; !ec && it != end;
         it.increment(ec))
    {
        // Kept apart from ec, which ends the loop: a file whose size or time cannot be read is
        // skipped and the rest are still listed.
        std::error_code ecEntry;
        if (!it->is_regular_file(ecEntry) || it->path().extension() != ".rpt") continue;
        const auto size = it->file_size(ecEntry);
        if (ecEntry) continue;
        const auto time = it->last_write_time(ecEntry);
        if (ecEntry) continue;
        state[it->path().filename().string()] = {size, time};
    }
    return state;
}

} // namespace

// Tries the bare title first, then the numbered ones. If New.rpt is a file in the folder and New1
// is a stored title, n = 0 and n = 1 are passed over and New2.rpt is returned. The file is not
// created here, so the name is free only at the time of the call. strFolder must end with a slash.
CString FreeNewTemplatePath(const CString& strFolder, const CString& strFileName)
{
    const std::filesystem::path name(strFileName.GetString());
    const CString strTitle = name.stem().string().c_str();
    const CString strExt = name.extension().string().c_str();
    for (int n = 0;; ++n)
    {
        CString strCandidate = strTitle;
        if (n > 0) strCandidate.AppendFormat("%d", n);
        const CString strPath = strFolder + strCandidate + strExt;
        if (!FileExists(strPath) && !IsStoredCustomTemplate(strCandidate)) return strPath;
    }
}

TemplateEditResult MakeNewTemplate(const CString& strPath, const CString& strFolder,
                                   const CDesignerAccount& account)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return TemplateEditResult::NoTemplate;
    // Taken before the designer starts; afterwards its files could not be told from those already
    // there.
    const FolderState before = ReadFolderState(strFolder);

    // Starts as a failure, so a code that was never filled in cannot pass for a normal end.
    int nExitCode = -1;
    if (!CDesignerLauncher::RunAndWait(strPath, strFolder, account, nExitCode))
        return TemplateEditResult::NotStarted;
    if (nExitCode != 0)
    {
        CString strCode;
        strCode.Format("%d", nExitCode);
        ShowMessage("The designer ended with code %s; the template was not stored.", strCode);
        return TemplateEditResult::DesignerFailed;
    }
    // Every template file the designer wrote in the folder during the round,
    // the one it was started on and those saved with Save As under other
    // names, is stored under its own name.
    const std::string strProposed = std::filesystem::path(strPath.GetString()).filename().string();
    std::vector<std::string> saved;
    for (const auto& [name, entry] : ReadFolderState(strFolder))
    {
        // A file counts as saved when its name is new or its size or time differs. One rewritten
        // at the same length is still caught by its time.
        const auto it = before.find(name);
        if (it != before.end() && it->second == entry) continue;
        // The proposed file goes to the front; the others follow in the map's name order.
        if (name == strProposed)
            saved.insert(saved.begin(), name);
        else
            saved.push_back(name);
    }
    // Closed without saving.
    if (saved.empty()) return TemplateEditResult::Unchanged;
    // One result stands for several files. Stored outranks StoreFailed, which outranks Damaged: a
    // damaged file followed by a stored one gives Stored, a failed store followed by a damaged
    // file gives StoreFailed. A No to replacing leaves the result as it was, so refusing every
    // file ends as Unchanged.
    TemplateEditResult result = TemplateEditResult::Unchanged;
    for (const std::string& name : saved)
    {
        const CString strFile = strFolder + name.c_str();
        std::vector<BYTE> bytes;
        if (!ReadWholeFile(strFile, bytes) || !IsReadableTemplate(bytes.data(), bytes.size()))
        {
            ShowMessage(name == strProposed ? "The edited template cannot be read; it was not stored."
                                            : "The template file %s cannot be read; it was not stored.",
                        strFile);
            if (result == TemplateEditResult::Unchanged) result = TemplateEditResult::Damaged;
            continue;
        }
        // A template stored already is replaced only after the user's Yes.
        const CString strTitle = std::filesystem::path(name).stem().string().c_str();
        if (IsStoredCustomTemplate(strTitle))
        {
            CString strAsk;
            strAsk.Format(TranslateText("A template named \"%s\" is stored already. Replace it with the "
                                        "one saved in the designer?")
                              .GetString(),
                          strTitle.GetString());
            // No is the default button, so pressing Enter without reading does not replace the
            // stored template.
            if (AfxMessageBox(strAsk, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) continue;
        }
        // The list holds a single file, so a count of 1 means that this file was stored.
        if (ImportTemplatesInto(kCustomTemplateTable, {strFile}, TRUE) == 1)
            result = TemplateEditResult::Stored;
        else if (result != TemplateEditResult::Stored)
            result = TemplateEditResult::StoreFailed;
    }
    return result;
}

TemplateEditResult EditStoredTemplate(const CString& strTitle, BOOL bCustom)
{
    return EditStoredTemplate(strTitle, bCustom, GetTemplateEditFolder(bCustom),
                              GetCurrentDesignerAccount());
}

TemplateEditResult EditStoredTemplate(const CString& strTitle, BOOL bCustom,
                                      const CString& strFolder, const CDesignerAccount& account)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return TemplateEditResult::NoTemplate;
    // Checked before anything else uses the title, because it becomes part of a file path below.
    if (!IsReportFileName(strTitle))
    {
        ShowMessage("The report name \"%s\" cannot name a template file.", strTitle);
        return TemplateEditResult::BadName;
    }
    const CString strTable = bCustom ? kCustomTemplateTable : kBuiltInTemplateTable;

    CString strSql;
    strSql.Format("SELECT %s FROM %s WHERE Title=%s", "LayOut", strTable.GetString(),
                  SqlQuote(strTitle).GetString());
    long nBytes = 0;
    std::unique_ptr<BYTE[]> pBuffer;
    // The loaded bytes stay in pBuffer until the end of the round, as the original that the edited
    // file is compared with.
    if (!LoadBLOB2File(pApp->GetDatabase(), strSql, "LayOut", nBytes, pBuffer) || nBytes <= 0)
        return TemplateEditResult::NoTemplate;

    // fopen does not create folders, so this has to come before the write.
    CreateFolderPath(strFolder);
    // A file left here by an earlier edit of the same title is overwritten with the row's current
    // bytes.
    const CString strPath = strFolder + strTitle + ".rpt";
    CString strError;
    if (!WriteTemplateFile(strPath, pBuffer.get(), nBytes, strError))
    {
        // The reason is appended to the translated text, which has no %s for ShowMessage to fill.
        AfxMessageBox(TranslateText("The data file Error because of this error: ") + strError,
                      MB_OK | MB_ICONEXCLAMATION);
        return TemplateEditResult::FileError;
    }

    int nExitCode = -1;
    if (!CDesignerLauncher::RunAndWait(strPath, strFolder, account, nExitCode))
        return TemplateEditResult::NotStarted;
    if (nExitCode != 0)
    {
        CString strCode;
        strCode.Format("%d", nExitCode);
        ShowMessage("The designer ended with code %s; the template was not stored.", strCode);
        return TemplateEditResult::DesignerFailed;
    }
    std::vector<BYTE> edited;
    if (!ReadWholeFile(strPath, edited))
    {
        ShowMessage("The edited template cannot be read; it was not stored.");
        return TemplateEditResult::Damaged;
    }
    // The sizes are compared first, so memcmp runs only on equal lengths and cannot read past
    // pBuffer. A file grown from 5000 to 5001 bytes counts as changed without it.
    if (edited.size() == static_cast<size_t>(nBytes) &&
        std::memcmp(edited.data(), pBuffer.get(), edited.size()) == 0)
    {
        ShowMessage("The template was not changed; nothing was stored.");
        return TemplateEditResult::Unchanged;
    }
    // The last check before the row is touched; returning here leaves the stored template as it
    // was.
    if (!IsReadableTemplate(edited.data(), edited.size()))
    {
        ShowMessage("The edited template cannot be read; it was not stored.");
        return TemplateEditResult::Damaged;
    }
    strSql.Format("SELECT * FROM %s WHERE Title=%s", strTable.GetString(),
                  SqlQuote(strTitle).GetString());
    // The store is given the file's path, not the bytes in edited, so the file must still be in
    // place at this point.
    if (!VQSaveBLOB2DB(pApp->GetDatabase(), strSql, "LayOut", strPath))
        return TemplateEditResult::StoreFailed;
    return TemplateEditResult::Stored;
}
