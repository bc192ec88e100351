// The file-name question of Open and Save As: a small dialog with one edit
// field, run through the modal-dialog point like every dialog, so that
// tests answer it with the dialog script.
#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/docview/DocTemplate.h"
#include "platform/win/docview/Document.h"
#include "platform/win/framework/WindowMessageBox.h"

#include <cstring>
#include <vector>

namespace
{

// Builds a dialog template in memory, runs it as a modal dialog and hands back the name typed. The
// Put helpers append to one byte block in the order the dialog manager reads it, so the calls in
// BuildTemplate must keep their order. AfxPromptFileName changes the caller's string only on
// success.
constexpr int kLabelId = 1090;

void PutWord(std::vector<BYTE>& block, WORD w)
{
    // Low byte first: 0x0082 is stored as 82 00.
    block.push_back(static_cast<BYTE>(w & 0xFF));
    block.push_back(static_cast<BYTE>(w >> 8));
}

void PutText(std::vector<BYTE>& block, const char* pszUtf8)
{
    for (char16_t ch : Utf8ToUtf16(pszUtf8, std::strlen(pszUtf8)))
        PutWord(block, ch);
    // The terminator is written even for empty text, which therefore takes one zero word.
    PutWord(block, 0);
}

template <typename T> void PutStruct(std::vector<BYTE>& block, const T& value)
{
    // Copies the raw bytes, so T must be trivially copyable and laid out exactly as the template
    // format expects.
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    block.insert(block.end(), p, p + sizeof(T));
}

void PutItem(std::vector<BYTE>& block, DWORD style, short x, short y, short cx, short cy, WORD id,
             WORD classOrdinal, const char* pszText)
{
    // Each item must start on a four-byte boundary: a block of 50 bytes gets two zeros and the
    // item begins at 52.
    while (block.size() % 4)
        block.push_back(0);
    PutStruct(block, DLGITEMTEMPLATE{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id});
    // 0xFFFF says that a class ordinal follows instead of a class name.
    PutWord(block, 0xFFFF);
    PutWord(block, classOrdinal);
    PutText(block, pszText);
    // No creation data follows the item.
    PutWord(block, 0);
}

std::vector<BYTE> BuildTemplate(const CString& strCaption)
{
    std::vector<BYTE> block;
    // The 4 is the item count and must match the number of PutItem calls below.
    PutStruct(block, DLGTEMPLATE{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME |
                                     DS_SETFONT | DS_CENTER,
                                 0, 4, 0, 0, 260, 58});
    PutWord(block, 0); // no menu
    PutWord(block, 0); // the dialog class
    PutText(block, strCaption);
    // Point size and typeface are present because DS_SETFONT is set; without that style they must
    // go too.
    PutWord(block, 9);
    PutText(block, "MS Shell Dlg");
    const CString strLabel = AfxTranslateFrameworkText("File &name:");
    // The label comes directly before the edit so that its mnemonic moves the focus there.
    PutItem(block, SS_LEFT, 7, 9, 50, 10, kLabelId, 0x82, strLabel);
    PutItem(block, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 60, 7, 193, 13,
            AFX_IDC_FILE_NAME, 0x81, "");
    PutItem(block, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 146, 36, 50, 14, IDOK, 0x80,
            AfxTranslateFrameworkText("OK"));
    PutItem(block, BS_PUSHBUTTON | WS_TABSTOP, 203, 36, 50, 14, IDCANCEL, 0x80,
            AfxTranslateFrameworkText("Cancel"));
    return block;
}

class CFileNameDialog : public CDialog
{
public:
    CString m_strFileName;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, AFX_IDC_FILE_NAME, m_strFileName);
    }
};

} // namespace

BOOL AfxPromptFileName(CString& rFileName, BOOL bOpen, CDocTemplate* pTemplate)
{
    const CString strCaption = AfxTranslateFrameworkText(bOpen ? "Open" : "Save As");
    // This block must outlive DoModal, which reads the template through the pointer.
    const std::vector<BYTE> tmpl = BuildTemplate(strCaption);
    CFileNameDialog dlg;
    dlg.m_strFileName = rFileName;
    dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()));
    if (dlg.DoModal() != IDOK) return FALSE;
    CString strName = dlg.m_strFileName;
    strName.Trim();
    if (strName.IsEmpty()) return FALSE;
    // A name without an extension gets the document type's.
    CString strExt;
    // With ".txt" as the type's extension, "report" becomes "report.txt" while "report.doc" stays.
    if (!bOpen && pTemplate && PathExtension(strName).IsEmpty() &&
        pTemplate->GetDocString(strExt, CDocTemplate::filterExt) && strExt[0] == '.')
        strName += strExt;
    rFileName = strName;
    return TRUE;
}
