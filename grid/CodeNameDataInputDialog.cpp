/*
 * Builds the INSERT and UPDATE for one row of a lookup table and runs a modal dialog that edits
 * that row. When the dialog opens, ShowRecord either takes a new number or loads the row, then
 * copies the members into the controls. Save goes the other way: the controls are read into the
 * members, Record packs them, a builder turns them into SQL text and RunStatement executes it. An
 * empty SQL text is the signal for "refused, message already shown". The mode and the key value
 * have to be set before DoModal, because opening the dialog acts on them.
 */
#include "grid/CodeNameDataInputDialog.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/business/Numbering.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/framework/DCWindow.h"

#include <algorithm>

// ------------------------------------------------------------ the SQL

namespace
{

// The value as SQL text: quoted for a text code, a plain number for a
// numeric one.
bool CodeValue(const CString& strValue, int nCodeType, CString& strOut, CString& strError)
{
    // Only type 1 is numeric; any other value is treated as text and keeps its blanks. For type 1
    // the text " 12 " goes in as 12, without quotes, so IsNumeric is what keeps other text out of
    // the statement.
    if (nCodeType != 1)
    {
        strOut = SqlQuote(strValue);
        return true;
    }
    CString str = strValue;
    str.Trim();
    if (!IsNumeric(str))
    {
        // The message quotes the value as it was entered, not the trimmed copy, and strOut is left
        // alone.
        strError.Format(TranslateText("Invalid number: %s").GetString(), strValue.GetString());
        return false;
    }
    strOut = str;
    return true;
}

bool NamesArePlain(const CCodeNameRecord& rec, bool bParent, CString& strError)
{
    // Names cannot be quoted like values, so they are checked before they are formatted into the
    // SQL. The name and parent fields are checked only when the statement will use them; an unused
    // one may be empty.
    bool bPlain = SqlIsPlainName(rec.strTable) && SqlIsPlainName(rec.strCodeField) &&
                  (!rec.bHasName || SqlIsPlainName(rec.strNameField)) &&
                  (!bParent || SqlIsPlainName(rec.strParentField));
    if (!bPlain) strError = TranslateText("The table name or the key field name is not valid!");
    return bPlain;
}

} // namespace

BOOL BuildCodeNameInsert(const CCodeNameRecord& rec, CString& strSql, CString& strError)
{
    strSql.Empty();
    strError.Empty();
    // The parent column is written only when there is a parent code, so an empty code leaves the
    // column out of the INSERT altogether.
    const bool bParent = !rec.strParentCode.IsEmpty();
    if (!NamesArePlain(rec, bParent, strError)) return FALSE;
    CString strCode, strParent;
    if (!CodeValue(rec.strCode, rec.nCodeType, strCode, strError)) return FALSE;
    if (bParent && !CodeValue(rec.strParentCode, rec.nCodeType, strParent, strError)) return FALSE;

    // The field list and the value list grow side by side and must stay in the same order. With
    // code 7 of type 1, a name and no parent, table FromType gives INSERT INTO FromType(Code,
    // Name) VALUES(7, followed by the quoted name.
    CString strFields = rec.strCodeField;
    CString strValues = strCode;
    if (rec.bHasName)
    {
        strFields += ", " + rec.strNameField;
        strValues += "," + SqlQuote(rec.strName);
    }
    if (bParent)
    {
        strFields += ", " + rec.strParentField;
        strValues += "," + strParent;
    }
    strSql.Format("INSERT INTO %s(%s) VALUES(%s)", rec.strTable.GetString(), strFields.GetString(),
                  strValues.GetString());
    return TRUE;
}

BOOL BuildCodeNameUpdate(const CCodeNameRecord& rec, CString& strSql, CString& strError)
{
    strSql.Empty();
    strError.Empty();
    // The parent field is not checked because an UPDATE never writes it, even when the record
    // carries a parent code.
    if (!NamesArePlain(rec, false, strError)) return FALSE;
    CString strCode, strOld;
    // Both codes are converted by the same rule, since the new one goes into SET and the old one
    // into WHERE. Changing numeric code 7 to 8 gives SET Code=8 ... WHERE Code = 7, which is how a
    // row's code can be renamed.
    if (!CodeValue(rec.strCode, rec.nCodeType, strCode, strError) ||
        !CodeValue(rec.strOldCode, rec.nCodeType, strOld, strError))
        return FALSE;
    CString strSet;
    strSet.Format("%s=%s", rec.strCodeField.GetString(), strCode.GetString());
    if (rec.bHasName) strSet += "," + rec.strNameField + "=" + SqlQuote(rec.strName);
    strSql.Format("UPDATE %s SET %s WHERE %s = %s", rec.strTable.GetString(), strSet.GetString(),
                  rec.strCodeField.GetString(), strOld.GetString());
    return TRUE;
}

// ------------------------------------------------------ the dialog frame

namespace
{

// WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT
constexpr DWORD kCaptionStyle = 0x50020002;
// WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL
constexpr DWORD kEditStyle = 0x50810080;
// WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_FLAT
constexpr DWORD kButtonStyle = 0x50018000;

// kButtonGap runs from the left edge of Save to the left edge of Cancel, not between the buttons:
// 120 less the width of 80 leaves 40 pixels free. The pair is therefore 120 + 80 = 200 wide, the
// 200 used wherever the buttons are centred; change them together.
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 120;

// Null and empty text both select the default. Only the default goes through TranslateText; a text
// given by the caller is used as it is.
CString OrDefault(LPCTSTR psz, const char* pszDefault)
{
    const CString str = psz ? psz : "";
    return str.IsEmpty() ? TranslateText(pszDefault) : str;
}

} // namespace

IMPLEMENT_DYNAMIC(CDataInputDialog, CEBBaseDialog)

BEGIN_MESSAGE_MAP(CDataInputDialog, CEBBaseDialog)
ON_WM_CREATE()
END_MESSAGE_MAP()

CDataInputDialog::CDataInputDialog() = default;

// The code controls are made while the window is being created, so they exist by the time
// OnInitDialog gives them their font. Returning -1 stops the creation of the window.
int CDataInputDialog::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CEBBaseDialog::OnCreate(lpCreateStruct) == -1) return -1;
    m_codeCaption.Create(TranslateText("Code"), kCaptionStyle, CRect(10, 16, 110, 37), this,
                         kCodeCaptionId);
    m_codeEdit.Create(kEditStyle, CRect(114, 16, 264, 37), this, kCodeEditId);
    return 0;
}

BOOL CDataInputDialog::OnInitDialog()
{
    if (!CEBBaseDialog::OnInitDialog()) return FALSE;
    CenterWindow(CWnd::GetDesktopWindow());

    CRect rcClient;
    GetClientRect(&rcClient);
    // In a client area 300 wide x is 50, which puts Save at 50 to 130 and Cancel at 170 to 250.
    // The top is 32 above the bottom edge, leaving 8 pixels under a button 24 high.
    const int x = (rcClient.Width() - 200) / 2;
    const int top = rcClient.bottom - 32;
    m_btnSave.Create(TranslateText("保存(&S)"), kButtonStyle,
                     CRect(x, top, x + kButtonWidth, top + kButtonHeight), this, IDOK);
    m_btnCancel.Create(
        TranslateText("放弃(&C)"), kButtonStyle,
        CRect(x + kButtonGap, top, x + kButtonGap + kButtonWidth, top + kButtonHeight), this,
        IDCANCEL);

    // The size is in tenths of a point, so 90 means 9 point. The controls only refer to the font
    // and do not own it, which is why it is a member that lives as long as they do. Derived
    // dialogs set it on their own controls after this method has returned.
    m_font.CreatePointFont(90, GetLangFontName());
    for (CWnd* pWnd : {static_cast<CWnd*>(&m_codeCaption), static_cast<CWnd*>(&m_codeEdit),
                       static_cast<CWnd*>(&m_btnSave), static_cast<CWnd*>(&m_btnCancel)})
        if (pWnd->m_hWnd) pWnd->SetFont(&m_font);
    return TRUE;
}

// Called by the derived dialog once its own controls exist, since ShowData can fill only those
// that have a window. The add mode decides whether the key value is replaced by NewRecord or used
// to find the row.
void CDataInputDialog::ShowRecord()
{
    SetWindowText(m_strTitle);
    if (m_bAddMode)
        NewRecord();
    else
        LoadRecord(m_strKeyValue);
    ShowData();
    if (m_bAddMode && m_codeEdit.m_hWnd) GotoDlgCtrl(&m_codeEdit);
}

int CDataInputDialog::CheckAndSave()
{
    if (m_strKeyValue.IsEmpty())
    {
        AfxMessageBox(TranslateText("KEY field(as code) can't be empty!"), MB_ICONEXCLAMATION);
        return 0;
    }
    if (m_bAddMode)
    {
        // A failed insert leaves m_bReserved set, so the number is still held for another Save or
        // for Cancel to give back. After a successful one the flag is cleared, and OnCancel can no
        // longer return a number that is in use.
        if (!InsertRecord()) return 0;
        if (m_bReserved) ReleaseNewCode(m_strTableName);
        m_bReserved = FALSE;
        return 1;
    }
    return UpdateRecord();
}

int CDataInputDialog::RunStatement(const CString& strSql)
{
    // The builder has already told the user why it refused, so no second message is shown; the 0
    // keeps the dialog open.
    if (strSql.IsEmpty()) return 0;
    return ExecuteSQL(strSql) ? 1 : 0;
}

int CDataInputDialog::UpdateRecord()
{
    // The controls must be read before the SQL is built, because Record takes its values from the
    // members.
    ReadData();
    return RunStatement(BuildUpdateSQL());
}

int CDataInputDialog::InsertRecord()
{
    ReadData();
    return RunStatement(BuildInsertSQL());
}

// The reservation and the key value are settled before the base class closes the dialog. In edit
// mode the caller then gets the loaded code from GetKeyValue, whatever was typed.
void CDataInputDialog::OnCancel()
{
    // Only a number this dialog took is given back: the station may hold
    // others of the table for open editors.
    if (m_bReserved) CancelNewCode(m_strTableName);
    m_bReserved = FALSE;
    // A code typed into a save that failed was not written: the caller
    // reads the row's own code back.
    if (!m_bAddMode) m_strKeyValue = m_strOldCode;
    CEBBaseDialog::OnCancel();
}

// ------------------------------------------------------ the code/name dialog

IMPLEMENT_DYNAMIC(CCodeNameDataInputDialog, CDataInputDialog)

CCodeNameDataInputDialog::CCodeNameDataInputDialog()
{
    m_dlgTempl.x = 36;
    m_dlgTempl.y = 15;
    m_dlgTempl.cx = 160;
    m_dlgTempl.cy = 80;
}

CCodeNameDataInputDialog::CCodeNameDataInputDialog(LPCTSTR lpszTable, LPCTSTR lpszCaption,
                                                   int nCodeType, LPCTSTR lpszCodeCaption,
                                                   LPCTSTR lpszCodeField, BOOL bHasName,
                                                   LPCTSTR lpszNameCaption, LPCTSTR lpszNameField,
                                                   int nOrderLen)
{
    SetSettings(lpszTable, lpszCaption, nCodeType, lpszCodeCaption, lpszCodeField, bHasName,
                lpszNameCaption, lpszNameField, nOrderLen);
    m_dlgTempl.x = 36;
    m_dlgTempl.y = 15;
    m_dlgTempl.cx = 200;
    m_dlgTempl.cy = 80;
}

// Null pointers are accepted and stored as empty text. All texts are copied into members, so the
// caller's strings need not outlive the call. A table or field name left empty here is not
// reported until SQL is built from it.
void CCodeNameDataInputDialog::SetSettings(LPCTSTR lpszTable, LPCTSTR lpszCaption, int nCodeType,
                                           LPCTSTR lpszCodeCaption, LPCTSTR lpszCodeField,
                                           BOOL bHasName, LPCTSTR lpszNameCaption,
                                           LPCTSTR lpszNameField, int nOrderLen)
{
    m_strTableName = lpszTable ? lpszTable : "";
    m_strTitle = OrDefault(lpszCaption, "Card");
    m_nCodeType = nCodeType;
    m_strCodeCaption = OrDefault(lpszCodeCaption, "Code");
    m_strCodeField = lpszCodeField ? lpszCodeField : "";
    m_bHasName = bHasName;
    m_strNameCaption = bHasName ? OrDefault(lpszNameCaption, "Name")
                                : CString(lpszNameCaption ? lpszNameCaption : "");
    m_strNameField = lpszNameField ? lpszNameField : "";
    m_nOrderLen = nOrderLen;
}

// The order matters: the base class makes the font and the code controls, the name controls
// follow, and only then can ShowRecord fill them. ArrangeCtrls comes last and replaces the
// rectangles given at creation, measuring the captions from the settings.
BOOL CCodeNameDataInputDialog::OnInitDialog()
{
    if (!CDataInputDialog::OnInitDialog()) return FALSE;
    if (m_bHasName)
    {
        m_nameCaption.Create(m_strNameCaption, kCaptionStyle, CRect(10, 43, 110, 64), this,
                             kNameCaptionId);
        m_nameEdit.Create(kEditStyle, CRect(114, 43, 264, 64), this, kNameEditId);
        m_nameCaption.SetFont(&m_font);
        m_nameEdit.SetFont(&m_font);
    }
    ShowRecord();
    if (m_codeCaption.m_hWnd) m_codeCaption.SetWindowText(m_strCodeCaption);
    ArrangeCtrls();
    // With a name the focus goes there even in add mode, where ShowRecord had put it on the code,
    // because the code has normally been filled in by NewRecord.
    if (m_bHasName && m_nameEdit.m_hWnd) GotoDlgCtrl(&m_nameEdit);
    return FALSE; // the focus was set above
}

void CCodeNameDataInputDialog::ShowData()
{
    if (m_codeEdit.m_hWnd) m_codeEdit.SetWindowText(m_strKeyValue);
    if (m_nameEdit.m_hWnd) m_nameEdit.SetWindowText(m_strNameValue);
}

// Without a name there is no name window, so m_strNameValue stays as it was.
void CCodeNameDataInputDialog::ReadData()
{
    if (m_codeEdit.m_hWnd) m_codeEdit.GetWindowText(m_strKeyValue);
    if (m_nameEdit.m_hWnd) m_nameEdit.GetWindowText(m_strNameValue);
}

int CCodeNameDataInputDialog::LoadRecord(const CString& strCode)
{
    // strCode may be m_strKeyValue itself, as ShowRecord passes it, so the member must not be
    // emptied before strCode has been used. m_strOldCode remembers the loaded code for the WHERE
    // of the update and for Cancel.
    m_strKeyValue = strCode;
    m_strOldCode = strCode;
    m_strNameValue.Empty();
    if (!m_bHasName) return 1;
    CString strValue, strError;
    if (!SqlIsPlainName(m_strTableName) || !SqlIsPlainName(m_strCodeField))
        strError = TranslateText("The table name or the key field name is not valid!");
    else
        CodeValue(strCode, m_nCodeType, strValue, strError);
    if (!strError.IsEmpty())
    {
        AfxMessageBox(strError, MB_ICONEXCLAMATION);
        return 1;
    }
    CString strSql;
    strSql.Format("SELECT * FROM %s where %s=%s ", m_strTableName.GetString(),
                  m_strCodeField.GetString(), strValue.GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    // The name stays empty when the set cannot be opened or holds no row; otherwise the first row
    // supplies it.
    if (pSet && !pSet->IsEOF()) m_strNameValue = GetFieldString(pSet, m_strNameField, FALSE);
    CloseSet(pSet);
    return 1;
}

void CCodeNameDataInputDialog::NewRecord()
{
    CDataInputDialog::NewRecord();
    m_strKeyValue.Empty();
    m_strOldCode.Empty();
    // Only tables with a name get a proposed number. Without one the code starts empty and the
    // user types it.
    if (m_bHasName && m_bAddMode)
    {
        CNewCodeLayout layout;
        layout.bAutoCode = TRUE;
        layout.nOrderLen = m_nOrderLen;
        m_strKeyValue = GetNewCode(m_strTableName, layout, "", "", m_strCodeField, "",
                                   m_nCodeType == 1 ? CodeKeyKind::Number : CodeKeyKind::Text);
        // An empty code means that no number was obtained, so there is nothing for Cancel to give
        // back.
        m_bReserved = !m_strKeyValue.IsEmpty();
    }
    m_strNameValue.Empty();
}

CCodeNameRecord CCodeNameDataInputDialog::Record() const
{
    CCodeNameRecord rec;
    rec.strTable = m_strTableName;
    rec.strCodeField = m_strCodeField;
    rec.strNameField = m_strNameField;
    rec.strParentField = m_strParentField;
    rec.nCodeType = m_nCodeType;
    rec.bHasName = m_bHasName;
    rec.strCode = m_strKeyValue;
    rec.strName = m_strNameValue;
    rec.strParentCode = m_strParentCode;
    rec.strOldCode = m_strOldCode;
    return rec;
}

// The builder empties strSql before its checks, so a refusal returns empty text and RunStatement
// fails without touching the database.
CString CCodeNameDataInputDialog::BuildInsertSQL()
{
    CString strSql, strError;
    if (!BuildCodeNameInsert(Record(), strSql, strError))
        AfxMessageBox(strError, MB_ICONEXCLAMATION);
    return strSql;
}

CString CCodeNameDataInputDialog::BuildUpdateSQL()
{
    CString strSql, strError;
    if (!BuildCodeNameUpdate(Record(), strSql, strError))
        AfxMessageBox(strError, MB_ICONEXCLAMATION);
    return strSql;
}

void CCodeNameDataInputDialog::ArrangeCtrls()
{
    CRect rc;
    GetClientRect(&rc);
    const int cx = rc.Width();
    const int cy = rc.Height();
    const int xButton = (cx - 200) / 2;
    const int yButton = cy - 34;
    if (m_btnSave.m_hWnd) m_btnSave.MoveWindow(xButton, yButton, kButtonWidth, kButtonHeight);
    if (m_btnCancel.m_hWnd)
        m_btnCancel.MoveWindow(xButton + kButtonGap, yButton, kButtonWidth, kButtonHeight);

    constexpr int kEditWidth = 120;
    constexpr int kEditHeight = 24;
    constexpr int kGap = 6;
    // A caption is 6 pixels per GBK byte of its text, the width of the
    // dialog font's half-width letters; it grows when the font drawn here
    // is wider, so that the text is never cut or wrapped.
    CClientDC dc(this);
    // Text is measured in the font the captions are drawn with; otherwise the widths would not
    // fit. The old font goes back into the DC before either layout branch can return.
    CFont* pOldFont = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    // A caption of 4 bytes gets 24 pixels; if the font draws it 30 wide, it gets 30 + 2 = 32
    // instead.
    const auto captionWidth = [&dc](const CString& str)
    { return std::max(6 * GbkByteLength(str), static_cast<int>(dc.GetTextExtent(str).cx) + 2); };
    const int nCodeCaption = captionWidth(m_strCodeCaption);
    const int nNameCaption = m_bHasName ? captionWidth(m_strNameCaption) : 0;
    if (pOldFont) dc.SelectObject(pOldFont);
    if (!m_bHasName)
    {
        // Caption, gap and edit are centred as one block. With cx 320 and a caption of 24 the
        // block is 24 + 6 + 120 = 150, so the caption starts at 85 and the edit at 115.
        const int nBlock = nCodeCaption + kGap + kEditWidth;
        const int x = (cx - nBlock) / 2;
        const int y = (yButton - kEditHeight) / 2;
        if (m_codeCaption.m_hWnd) m_codeCaption.MoveWindow(x, y + 1, nCodeCaption, 22);
        if (m_codeEdit.m_hWnd)
            m_codeEdit.MoveWindow(x + nCodeCaption + kGap, y, kEditWidth, kEditHeight);
        return;
    }
    constexpr int kRowStep = 34;
    // The wider caption sets the block, so both edits share one left edge and each caption ends 6
    // pixels before it. With cx 320 and captions of 24 and 48 the block is 174 and xEdit is 73 +
    // 48 + 6 = 127; the captions start at 97 and 73.
    const int nCaption = std::max(nCodeCaption, nNameCaption);
    const int nBlock = nCaption + kGap + kEditWidth;
    const int xEdit = (cx - nBlock) / 2 + nCaption + kGap;
    // Two rows take 34 + 24 = 58 pixels. With yButton at 100 the first row starts at 21 and the
    // second at 55, leaving 21 free above and below.
    const int y = (yButton - (kRowStep + kEditHeight)) / 2;
    const auto place = [&](CStatic& caption, CEdit& edit, int nWidth, int top)
    {
        if (caption.m_hWnd) caption.MoveWindow(xEdit - kGap - nWidth, top + 1, nWidth, 22);
        if (edit.m_hWnd) edit.MoveWindow(xEdit, top, kEditWidth, kEditHeight);
    };
    place(m_codeCaption, m_codeEdit, nCodeCaption, y);
    place(m_nameCaption, m_nameEdit, nNameCaption, y + kRowStep);
}
