// CDataInputView: the field objects, loading, showing and saving a record.
#include "forms/DataInputView.h"

#include "common/Allowment.h"
#include "common/DateText.h"
#include "account/AccountSchema.h"
#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/Rights.h"
#include "common/Shell.h"
#include "common/app/DBWinApp.h"
#include "common/business/AccountSettings.h"
#include "common/business/Numbering.h"
#include "common/business/RowLock.h"
#include "common/db/ADORecordset.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBGrid.h"
#include "grid/DLLookupCombo.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuote.h"
#include "ui/controls/DLImgCtrl.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/GroupBoxMC.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"
#include "ui/controls/RelationGridCtrl.h"
#include "ui/frames/MultiViewFrame.h"

#include <charconv>
#include <cstdio>
#include <exception>

// Ties a form's controls to the columns of one table row: it loads the row into field objects,
// tracks edits and writes them back. ShowRecord either loads the row for m_sCode or prepares a
// blank one; change messages then set m_bRecordModified, without which SaveRecord writes nothing.
// A typed code reaches m_sCode through UpdateCodeFromKeyField, which has to run before SaveRecord.
// m_sCode is the code wanted and m_strOldCode the code stored or proposed, so a difference between
// them on a stored record means a rename. Saving checks the code first, then writes row, pictures
// and rename inside one transaction.
IMPLEMENT_DYNAMIC(CDataInputView, CEBBaseView)

namespace
{
// Drops the change messages queued for the window and its descendants.
void DropQueuedFieldChanges(HWND hWnd)
{
    // The messages are taken off the queue without being dispatched, so OnFieldChanged does not
    // run for them and cannot set m_bRecordModified again after a save.
    MSG msg;
    while (::PeekMessage(&msg, hWnd, WM_FIELDCHANGED, WM_FIELDCHANGED, PM_REMOVE))
    {
    }
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        DropQueuedFieldChanges(hChild);
}

void ShowTranslated(LPCTSTR pszText)
{
    AfxMessageBox(TranslateText(pszText));
}

// Whether the field type is written by the statements.
bool IsWrittenType(int nType)
{
    // Picture fields are not in this list: their data cannot go into the statement text, so
    // SaveImages stores them after the row has been written.
    switch (nType)
    {
    case kFieldNumber:
    case kFieldBool:
    case kFieldString:
    case kFieldDate:
    case kFieldBinary:
    case kFieldMoney:
    case kFieldDouble:
        return true;
    default:
        return false;
    }
}

// The number written back in the C locale, as short as reads back exactly.
CString NumberSql(double d)
{
    // to_chars adds no terminator, so one byte of the buffer is held back for it. The shortest
    // form of a double is far below 63 characters, and the decimal sign is a point whatever the
    // user's locale: 12.5 gives "12.5".
    char sz[64];
    auto [ptr, ec] = std::to_chars(sz, sz + sizeof sz - 1, d);
    *ptr = '\0';
    return CString(sz);
}

// A text that passes goes into the statement without quotes, which is why each character after the
// prefix is tested. "0x1F" passes; "1F" and "0xG1" fail and are then tried as numbers by
// SqlValueOf.
bool IsHexLiteral(const CString& str)
{
    if (str.GetLength() < 2 || str[0] != '0' || (str[1] != 'x' && str[1] != 'X')) return false;
    for (int i = 2; i < str.GetLength(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(str[i]))) return false;
    return true;
}

// The column default the account's table script declares for a field
// (any case); empty when it declares none or the table is not one the
// script makes.
CString ColumnDefault(const std::vector<SqlColumnDefault>& defaults, const CString& strField)
{
    for (const SqlColumnDefault& d : defaults)
        if (d.column.CompareNoCase(strField) == 0) return d.value;
    return CString();
}

} // namespace

CDataInputView::CDataInputView() = default;

CDataInputView::~CDataInputView()
{
    DestroyAllDbObj();
}

void CDataInputView::OnOpenTitle(const CString& strTitle)
{
    // The first title given stays: a later call cannot replace a title that is already set.
    if (m_strFormTitle.IsEmpty()) m_strFormTitle = strTitle;
}

void CDataInputView::SetLinkCombo(CWnd* pCombo)
{
    m_pLinkCombo = dynamic_cast<CDLLookupCombo*>(pCombo);
}

// Creates a field object with its controls and adds it to m_arrDbObj, which owns it from then on.
// The result is null when the controls cannot be made or an exception is caught, so callers must
// test it.
CDbObject* CDataInputView::AddDbObject(const CRuntimeClass* pCtrlClass, int nID, LPCTSTR Caption,
                                       LPCTSTR FieldName, int FieldType, int LayoutAlign,
                                       LPCTSTR X1, LPCTSTR Y1, LPCTSTR W1, LPCTSTR H1, LPCTSTR X2,
                                       LPCTSTR Y2, LPCTSTR W2, LPCTSTR H2, int bStatic, int bObjWnd,
                                       LPCTSTR DefFieldValue, LPCTSTR Font1, LPCTSTR Font2, int bg1,
                                       int bg2, int nTabGroup, int nTabGroupIndex)
{
    try
    {
        auto* pObj = new CDbObject(pCtrlClass, nID, Caption, FieldName, FieldType, LayoutAlign, X1,
                                   Y1, W1, H1, X2, Y2, W2, H2, bStatic, bObjWnd, Font1, Font2, bg1,
                                   bg2, nTabGroup, nTabGroupIndex);
        pObj->DefFieldValue = DefFieldValue ? DefFieldValue : "";
        if (!pObj->CreateCtrls(this))
        {
            // The caption may already exist and be anchored when a later control fails. Its anchor
            // is removed while the window handle can still be read, before the delete.
            if (CWnd* p = pObj->GetCaptionWnd(); p && p->m_hWnd) RemoveAnchor(p->m_hWnd);
            delete pObj;
            return nullptr;
        }
        m_arrDbObj.push_back(pObj);
        pObj->SetCaptionFont(&m_fontCaption);
        pObj->SetCtrlFont(&m_fontField);
        // The default is set only after the controls exist, since the value goes into them.
        if (!pObj->DefFieldValue.IsEmpty()) pObj->SetFieldValueStr(pObj->DefFieldValue);
        return pObj;
    }
    catch (const std::exception&)
    {
        ShowLastError("CDataInputView::AddDbObject Error!\n\n");
        return nullptr;
    }
}

CDbObject* CDataInputView::FindDbObjectByID(int nID) const
{
    for (CDbObject* pObj : m_arrDbObj)
        if (pObj->ID == nID) return pObj;
    return nullptr;
}

// Takes the object out of the view and destroys its controls, but leaves the object itself to the
// caller. An object that is not in the list is left alone.
void CDataInputView::RemoveDbObject(CDbObject* pObj)
{
    auto it = std::find(m_arrDbObj.begin(), m_arrDbObj.end(), pObj);
    if (it == m_arrDbObj.end()) return;
    // Both anchors go before DestroyCtrls, because they are looked up by window handles that are
    // gone afterwards.
    if (CWnd* p = pObj->GetCaptionWnd(); p && p->m_hWnd) RemoveAnchor(p->m_hWnd);
    if (CWnd* p = pObj->GetCtrlWnd(); p && p->m_hWnd) RemoveAnchor(p->m_hWnd);
    pObj->DestroyCtrls();
    m_arrDbObj.erase(it);
    // The caller deletes the object: no tab group may keep it.
    std::erase(m_arrTabGroupMembers, pObj);
    OnDbObjectRemoved();
}

void CDataInputView::DestroyAllDbObj()
{
    for (CDbObject* pObj : m_arrDbObj)
        delete pObj;
    m_arrDbObj.clear();
    // The anchors refer to windows of the objects just deleted, so the list and its count are
    // reset together with the objects.
    m_arrAnchors.RemoveAll();
    m_nAnchorCount = 0;
}

// Gives a pixel distance as a share of the client width, so a layout can follow the window size.
// With no window or an empty client area it reckons with a width of 800, which also avoids a
// division by zero: 200 pixels give "25.0000%".
CString CDataInputView::PixelToPercentX(int nPixels)
{
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    const int nWidth = rc.Width() < 1 ? 800 : rc.Width();
    CString str;
    str.Format("%.4f%%", nPixels * 100.0 / nWidth);
    return str;
}

// Works as PixelToPercentX does, with a fallback height of 560: 140 pixels give "25.0000%".
CString CDataInputView::PixelToPercentY(int nPixels)
{
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    const int nHeight = rc.Height() < 1 ? 560 : rc.Height();
    CString str;
    str.Format("%.4f%%", nPixels * 100.0 / nHeight);
    return str;
}

// The result is null when there is no list view, when it does not offer IRecordListParts or when
// its grid is of another class. Callers test it before use.
CDLDBGrid* CDataInputView::GetListGrid() const
{
    auto* pParts = dynamic_cast<IRecordListParts*>(m_pListView);
    return pParts ? dynamic_cast<CDLDBGrid*>(pParts->GetListGridWnd()) : nullptr;
}

CWnd* CDataInputView::GetListTree() const
{
    auto* pParts = dynamic_cast<IRecordListParts*>(m_pListView);
    return pParts ? pParts->GetListTreeWnd() : nullptr;
}

// Makes the given code both the current and the stored one, so the next save does not take it for
// a rename. Before the window exists only the codes are set; with bShow FALSE the fields keep what
// they show.
void CDataInputView::SetCode(LPCTSTR pszCode, BOOL bShow)
{
    m_sCode = pszCode ? pszCode : "";
    m_strOldCode = m_sCode;
    m_strFreeCode.Empty();
    if (!m_hWnd) return;
    if (bShow) ShowRecord();
    OnCodeChanged(m_sCode, m_strOldCode);
}

void CDataInputView::SetAddNewMode(BOOL bOn)
{
    m_bAddNew = bOn;
    if (m_hWnd)
        if (CWnd* pKey = GetDlgItem(kKeyFieldCtrlId)) pKey->EnableWindow(bOn);
}

void CDataInputView::SetFrameTitle(const CString& strTitle)
{
    if (auto* pFrame = dynamic_cast<CMultiViewFrame*>(GetParent()))
        pFrame->SetActiveViewCode(strTitle);
}

void CDataInputView::OnCodeChanged(const CString& strNewCode, const CString& strOldCode)
{
    if (strNewCode != strOldCode) SetFrameTitle(strNewCode);
}

BOOL CDataInputView::OnRenameCode(const CString&, const CString&)
{
    return TRUE;
}

// A record can be edited only when the rights are known (not negative), the right for the present
// mode is held (Add for a new record, Edit for a stored one) and Checked is none of 1, 2 and -1.
// Those are the same three states that LockStoredRecord refuses.
int CDataInputView::RecordEditable() const
{
    if (m_nRightsByte < 0) return FALSE;
    if (!HasAllowment(m_nRightsByte, m_bAddNew ? RightsBit::Add : RightsBit::Edit)) return FALSE;
    return m_nChecked != 1 && m_nChecked != 2 && m_nChecked != -1;
}

// Fills the form for m_sCode and then sets limits, read-only state and focus. When the row cannot
// be loaded the form is locked and the later steps, OnRecordLoaded and OnRecordShown among them,
// do not run.
void CDataInputView::ShowRecord()
{
    if (m_hWnd) SetWindowText(TranslateText(m_strFormTitle));
    m_strOldCode = m_sCode;
    m_strFreeCode.Empty();
    m_strReportedCode.Empty();
    // An empty code outside add mode also comes here and gives a blank form, without a new code
    // being drawn.
    if (m_bAddNew || m_sCode.IsEmpty())
        PrepareNewRecord();
    else if (!LoadRecord(m_sCode))
    {
        SetReadOnly(TRUE);
        return;
    }
    OnRecordLoaded();
    if (m_hWnd)
        if (CWnd* pKey = GetDlgItem(kKeyFieldCtrlId)) pKey->EnableWindow(TRUE);
    ApplyFieldLengths();
    // This has to follow the load, because RecordEditable looks at the m_nChecked that LoadRecord
    // or PrepareNewRecord has just set.
    SetReadOnly(!RecordEditable());
    if (m_hWnd)
    {
        UpdateWindow();
        NextFocusField(nullptr, FALSE);
    }
    OnRecordShown();
}

// Table and type column names are joined into SQL as they stand, since SqlQuote serves values and
// not names. The methods that build statements from them call this first and give up when it
// fails. An empty type column name is allowed and means the table has no type condition.
BOOL CDataInputView::NamesArePlain()
{
    if (!SqlIsPlainName(m_strTableName) ||
        (!m_strTypeFieldName.IsEmpty() && !SqlIsPlainName(m_strTypeFieldName)))
        return FALSE;
    return TRUE;
}

// With a type column set, both code and type value must match, so records of several types can
// share one table. bQualified puts the table name before Code.
CString CDataInputView::WhereByCode(const CString& strCode, BOOL bQualified) const
{
    CString str;
    const CString strKey = bQualified ? m_strTableName + ".Code" : CString("Code");
    if (m_strTypeFieldName.IsEmpty())
        str.Format(" WHERE %s=%s ", strKey.GetString(), SqlQuote(strCode).GetString());
    else
        str.Format(" WHERE %s=%s And %s=%s ", strKey.GetString(), SqlQuote(strCode).GetString(),
                   m_strTypeFieldName.GetString(), SqlQuote(m_strTypeValue).GetString());
    return str;
}

// Reads the row and hands each column to its field object. It returns 0 when the names are
// refused, the query fails or no row is found; the fields are then untouched, though m_sCode and
// m_strOldCode already hold the new code.
int CDataInputView::LoadRecord(const CString& strCode)
{
    m_sCode = strCode;
    m_strOldCode = strCode;
    m_strFreeCode.Empty();
    if (!NamesArePlain()) return 0;
    const CString strSql = "Select * From " + m_strTableName + " " + WhereByCode(strCode, TRUE);
    CADORecordset rs;
    if (!rs.Open(strSql, FALSE)) return 0;
    if (rs.IsEOF())
    {
        CString strMsg;
        strMsg.Format(TranslateText("Can't find the record(%s) in %s!"), strCode.GetString(),
                      TranslateText(m_strFormTitle).GetString());
        AfxMessageBox(strMsg);
        return 0;
    }
    for (CDbObject* pObj : m_arrDbObj)
    {
        if (pObj->FieldName.IsEmpty()) continue;
        if (pObj->FieldType == kFieldImage)
        {
            // A picture control reads its own data with the same query. A picture field whose
            // control is of another class falls through and is loaded as text.
            if (auto* pImg = dynamic_cast<CDLImgCtrl*>(pObj->GetCtrlWnd()))
            {
                pImg->LoadFromDB(strSql, pObj->FieldName);
                continue;
            }
        }
        CString strValue;
        // When the column cannot be read, the field keeps the value it had.
        if (rs.GetFieldValue(pObj->FieldName, strValue, "", FALSE))
            pObj->SetFieldValueStr(strValue);
    }
    int nChecked = 0;
    // A table whose Checked column cannot be read counts as open, with state 0.
    if (!rs.GetFieldValue("Checked", nChecked, FALSE)) nChecked = 0;
    m_nChecked = nChecked;
    if (m_hWnd) Invalidate();
    rs.Close();
    return 1;
}

// Chooses a start value for each field in a fixed order: the key gets the new code, a date control
// in add mode gets the proposed date, then come the layout default and the column default, and a
// field with none of these is cleared. A date control therefore ignores its layout default while a
// record is being added.
void CDataInputView::PrepareNewRecord()
{
    m_sCode.Empty();
    m_strOldCode.Empty();
    m_strFreeCode.Empty();
    m_nChecked = 0;
    // The code is drawn before the loop below, which copies m_sCode into the key field.
    if (m_bAddNew) GetNewCode();
    if (m_strKeyFieldName.IsEmpty())
    {
        ShowTranslated("KeyFieldName can't be empty!");
        return;
    }
    // New pages propose a date in the open period, so they can be checked.
    const CString strToday = ProposedPageDate();
    // A field without a layout default starts from its column's default, so
    // that the insert, which writes every field, keeps what the table gives.
    const std::vector<SqlColumnDefault> columnDefaults =
        SqlParseDefaults(CAccountSchema::TableSql(m_strTableName).str());
    for (CDbObject* pObj : m_arrDbObj)
    {
        if (pObj->FieldName == m_strKeyFieldName)
            pObj->SetFieldValueStr(m_sCode);
        else if (m_bAddNew && dynamic_cast<CDateTimeMC*>(pObj->GetCtrlWnd()))
            pObj->SetFieldValueStr(strToday);
        else if (!pObj->DefFieldValue.IsEmpty())
            pObj->SetFieldValueStr(pObj->DefFieldValue);
        else if (const CString strColumn = pObj->FieldName.IsEmpty()
                                               ? CString()
                                               : ColumnDefault(columnDefaults, pObj->FieldName);
                 !strColumn.IsEmpty())
            pObj->SetFieldValueStr(strColumn);
        else
            pObj->ClearValue();
    }
    if (m_hWnd) Invalidate();
}

// Draws a new code by the numbering row set up for this table and type, and shows it in the key
// control. With no such row the code stays empty and m_bNewCodeFailed stays FALSE, so the user
// enters one; the flag is set only when a row exists and still no code came out.
CString CDataInputView::GetNewCode()
{
    CString strCode;
    m_bNewCodeFailed = FALSE;
    if (NamesArePlain())
    {
        CString strSql =
            "Select * from GenNewCodeSetup Where sTableName=" + SqlQuote(m_strTableName);
        if (!m_strTypeFieldName.IsEmpty())
            strSql += " And " + m_strTypeFieldName + "=" + SqlQuote(m_strTypeValue);
        RecordsetPtr pSet = OpenSet(strSql);
        if (pSet && !pSet->IsEOF())
        {
            CString strStyle;
            // The style chosen in the form, if it has such a combo, is passed to the numbering;
            // without one the style is empty.
            if (m_hWnd)
                if (auto* pStyle = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kStyleCodeCtrlId)))
                    strStyle = pStyle->GetCode();
            const CNewCodeLayout layout = CNewCodeLayout::FromSetupRow(pSet);
            strCode = ::GetNewCode(m_strTableName, layout, m_strTypeFieldName, m_strTypeValue,
                                   "Code", strStyle);
            m_bNewCodeFailed = strCode.IsEmpty();
        }
        CloseSet(pSet);
    }
    m_sCode = strCode;
    // The proposed code is kept here too, and SaveRecord later compares the saved code with it to
    // settle the reserved number.
    m_strOldCode = strCode;
    m_strFreeCode.Empty();
    if (m_hWnd)
        if (CWnd* pKey = GetDlgItem(kKeyFieldCtrlId)) pKey->SetWindowText(strCode);
    OnCodeChanged(m_sCode, m_strOldCode);
    return strCode;
}

void CDataInputView::UpdateCodeFromKeyField()
{
    m_sCode.Empty();
    if (CDbObject* pKey = FindKeyObject())
    {
        // Blanks around a code are never part of it: "A01 " would be a
        // second code that looks like "A01".
        const CString strTyped = pKey->GetFieldValueStr();
        m_sCode = strTyped;
        m_sCode.Trim();
        if (m_sCode != strTyped)
        {
            // The modified flag is kept across the trimming, because BuildUpdateSQL writes only
            // fields that carry it. Cutting blanks must neither mark the key as edited nor lose an
            // edit.
            const int bModified = pKey->GetModify();
            pKey->SetFieldValueStr(m_sCode);
            pKey->SetModify(bModified);
        }
    }
    // An empty code is told by the save that refuses it, once.
}

// Turns a field's text into the SQL literal for its type. On refusal it shows a message, sets
// m_bBuildRefused and returns FALSE, and the caller must then drop the whole statement.
BOOL CDataInputView::SqlValueOf(CDbObject* pObj, CString& strSql)
{
    const CString strValue = pObj->GetFieldValueStr();
    auto refuse = [&](LPCTSTR pszWhy)
    {
        CString strMsg;
        strMsg.Format(TranslateText(pszWhy), TranslateText(pObj->Caption).GetString());
        AfxMessageBox(strMsg);
        m_bBuildRefused = TRUE;
        return FALSE;
    };
    if (!SqlIsPlainName(pObj->FieldName)) return refuse("The field '%s' has no valid column name!");
    switch (pObj->FieldType)
    {
    case kFieldString:
    {
        auto it = m_mapFieldLimits.find(pObj->ID);
        // The limit is counted in GBK bytes, not characters: two Chinese characters take four
        // bytes and do not fit a limit of 3. A field with no entry in the map is not checked.
        if (it != m_mapFieldLimits.end() && it->second > 0 && GbkByteLength(strValue) > it->second)
            return refuse("The value of '%s' is too long!");
        strSql = SqlQuote(strValue);
        return TRUE;
    }
    case kFieldDate:
        // An empty date is stored as NULL, whereas an empty number or binary field below becomes
        // 0.
        strSql = strValue.IsEmpty() ? CString("NULL") : SqlQuote(strValue);
        return TRUE;
    case kFieldBinary:
        if (strValue.IsEmpty())
        {
            strSql = "0";
            return TRUE;
        }
        if (IsHexLiteral(strValue))
        {
            strSql = strValue;
            return TRUE;
        }
        // Binary text that is neither empty nor hexadecimal is read as a plain number, with the
        // same refusal if it is none.
        [[fallthrough]];
    default:
    {
        if (strValue.IsEmpty())
        {
            strSql = "0";
            return TRUE;
        }
        double d = 0;
        if (!ReadNumberText(strValue, d)) return refuse("The value of '%s' is not a number!");
        // The parsed number is written out afresh instead of the typed text, so nothing the user
        // typed gets into the statement unquoted.
        strSql = NumberSql(d);
        return TRUE;
    }
    }
}

// Builds the column list and the value list side by side, so each column must add exactly one
// value in the same turn. The result is empty when a name or value is refused, with
// m_bBuildRefused set.
CString CDataInputView::BuildInsertSQL()
{
    m_bBuildRefused = FALSE;
    if (!NamesArePlain())
    {
        m_bBuildRefused = TRUE;
        return CString();
    }
    CString strColumns = "INSERT INTO " + m_strTableName + " (CreateDate,";
    CString strValues = " Values (" + SqlQuote(DateTextFromToday(0)) + ",";
    for (CDbObject* pObj : m_arrDbObj)
    {
        if (!IsWrittenType(pObj->FieldType)) continue;
        if (pObj->FieldName.IsEmpty())
        {
            pObj->GetFieldValueStr();
            continue;
        }
        CString strValue;
        if (!SqlValueOf(pObj, strValue)) return CString();
        strColumns += pObj->FieldName + ",";
        strValues += strValue + ",";
    }
    // Both lists start with the CreateDate entry and end in a comma, so there is a last comma to
    // turn into the closing bracket even if no field was added.
    strColumns.SetAt(strColumns.GetLength() - 1, ')');
    strValues.SetAt(strValues.GetLength() - 1, ')');
    return strColumns + strValues;
}

// Writes only the fields marked as modified. An empty result has two meanings: with
// m_bBuildRefused set a value was refused, otherwise no field has changed and there is nothing to
// execute.
CString CDataInputView::BuildUpdateSQL()
{
    m_bBuildRefused = FALSE;
    if (!NamesArePlain())
    {
        m_bBuildRefused = TRUE;
        return CString();
    }
    CString strSql = "Update " + m_strTableName + " Set ";
    bool bAny = false;
    for (CDbObject* pObj : m_arrDbObj)
    {
        if (pObj->FieldName.IsEmpty() || !IsWrittenType(pObj->FieldType) || !pObj->GetModify())
            continue;
        CString strValue;
        if (!SqlValueOf(pObj, strValue)) return CString();
        strSql += pObj->FieldName + "=" + strValue + ",";
        bAny = true;
    }
    if (!bAny) return CString();
    strSql.SetAt(strSql.GetLength() - 1, ' ');
    // The row is looked up by its old code, since a rename changes Code in this very statement.
    return strSql + WhereByCode(m_strOldCode, TRUE);
}

// Must run after the insert or update: it finds the row by m_sCode, which the row carries only
// once that statement has been executed. A result of 0 makes SaveRecord roll back the row as well.
int CDataInputView::SaveImages()
{
    if (!NamesArePlain()) return 0;
    const CString strSql = "SELECT * FROM " + m_strTableName + " " + WhereByCode(m_sCode, FALSE);
    for (CDbObject* pObj : m_arrDbObj)
    {
        if (pObj->FieldType != kFieldImage) continue;
        if (auto* pImg = dynamic_cast<CDLImgCtrl*>(pObj->GetCtrlWnd()))
            if (SqlIsPlainName(pObj->FieldName) && !pImg->Save2DB(strSql, pObj->FieldName))
                return 0;
    }
    return 1;
}

// Decides whether lines may be written under strLink. If the stored record is A01, a link of A01
// needs only the lock on that record; a link of A02 must also be a code that no row has and no
// other window holds. m_bLinkHeld and m_nClosedState are reset here and tell
// LockRecordForLineWrite why it was refused.
BOOL CDataInputView::LockRecordForLines(const CString& strLink)
{
    m_bLinkHeld = FALSE;
    m_nClosedState = 0;
    // During SaveRecord the row is already held, so lines written by the save itself pass without
    // a second check.
    if (m_bRecordHeld) return TRUE;
    const BOOL bStored = !m_bAddNew && !m_strOldCode.IsEmpty();
    if (bStored && !LockStoredRecord()) return FALSE;
    if (bStored && strLink == m_strOldCode) return TRUE;
    // The lines go under a code this record does not hold (yet): no other
    // record may hold it, or they would become that record's lines; nor
    // may another window that makes a record under it.
    if (!NamesArePlain() || !LockRowForUpdate(m_strTableName, "Code", strLink)) return FALSE;
    RecordsetPtr pSet = OpenSet("SELECT COUNT(*) AS CountOfRec FROM " + m_strTableName +
                                    " WHERE Code=?",
                                {_variant_t(strLink)});
    if (!pSet) return FALSE; // shown
    const int nHeld = GetFieldInt(pSet, "CountOfRec");
    CloseSet(pSet);
    CString strMsg;
    if (nHeld == 0)
    {
        const LinesCode code = HoldCodeForLines(strLink);
        if (code == LinesCode::Free) return NoteLinesBeforeRecord(strLink);
        // Any other answer has already been shown to the user, so no second message follows.
        if (code != LinesCode::HeldElsewhere) return FALSE;
        m_bLinkHeld = TRUE;
        if (m_strFreeCode == strLink) m_strFreeCode.Empty();
        strMsg = CodeHeldElsewhereText(strLink, FreeCode());
    }
    else
    {
        m_bLinkHeld = TRUE;
        // A free code another station has taken since is free no longer.
        if (m_strFreeCode == strLink) m_strFreeCode.Empty();
        strMsg.Format(TranslateText("The code %s belongs to another record; nothing was written "
                                    "under it. This page keeps its code %s."),
                      strLink.GetString(), FreeCode().GetString());
    }
    AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// Takes no hold and finds each code free. Callers show a message for HeldElsewhere themselves and
// treat answers other than Free and HeldElsewhere as already told.
CDataInputView::LinesCode CDataInputView::HoldCodeForLines(const CString&)
{
    return LinesCode::Free;
}

CString CDataInputView::CodeHeldElsewhereText(const CString& strCode, const CString& strOwn)
{
    CString strMsg;
    if (strCode.IsEmpty())
        strMsg.Format(TranslateText("Another window is making a new page without a code; nothing "
                                    "was written. Give this page its code first."));
    else
        strMsg.Format(TranslateText("Another window is making a new page under the code %s; "
                                    "nothing was written under it. This page keeps its code %s."),
                      strCode.GetString(), strOwn.GetString());
    return strMsg;
}

// Wraps LockRecordForLines and brings the form in line with a refusal. A link that is taken puts
// the key field back to its free code; a closed page is shown as closed; other failures change
// nothing here.
BOOL CDataInputView::LockRecordForLineWrite(const CString& strLink)
{
    if (LockRecordForLines(strLink)) return TRUE;
    if (m_bLinkHeld)
    {
        RestoreFreeCode();
        return FALSE;
    }
    if (m_nClosedState == 0) return FALSE;
    ShowClosedState();
    // If a written field still holds an edit, the record stays marked as modified. Only when none
    // does is the mark taken off, since the refused lines alone do not count as unsaved.
    for (CDbObject* pObj : m_arrDbObj)
        if (!pObj->FieldName.IsEmpty() && IsWrittenType(pObj->FieldType) && pObj->GetModify())
            return FALSE;
    m_bRecordModified = FALSE;
    return FALSE;
}

void CDataInputView::ShowClosedState()
{
    if (m_nClosedState == 0) return;
    // Taking over the stored state also makes RecordEditable answer FALSE until another record is
    // shown.
    m_nChecked = m_nClosedState;
    SetReadOnly(TRUE);
    if (m_hWnd) Invalidate();
}

// Locks the row first and then reads it, so the decision rests on the row as stored now. If the
// caller passes pbFound, a missing row is no refusal: the result is TRUE and the flag says FALSE.
// Without pbFound a missing row is refused with a message.
BOOL CDataInputView::LockStoredRecord(const CString& strCode, BOOL* pbFound, RefusalTell tell)
{
    m_nClosedState = 0;
    if (pbFound) *pbFound = FALSE;
    if (!NamesArePlain()) return FALSE;
    if (!LockRowForUpdate(m_strTableName, "Code", strCode)) return FALSE;
    RecordsetPtr pSet =
        OpenSet("Select * From " + m_strTableName + " " + WhereByCode(strCode, FALSE));
    if (!pSet) return FALSE;
    if (pbFound) *pbFound = !pSet->IsEOF();
    const char* pszRefusal = nullptr;
    if (pSet->IsEOF())
    {
        if (!pbFound)
            pszRefusal = "The record %s has been deleted since it was opened; nothing was saved.";
    }
    else if (pSet->GetFields().Find("Checked") >= 0)
    {
        // Only an open page may change: a checked page's lines are posted
        // stock, and a stopped or finished one is closed.
        const int nState = GetFieldInt(pSet, "Checked");
        if (nState == 1 || nState == 2 || nState == -1) m_nClosedState = nState;
        switch (nState)
        {
        case 1:
            pszRefusal = "Page %s has been checked since it was opened; nothing was saved.";
            break;
        case -1:
            pszRefusal = "Page %s has been stopped since it was opened; nothing was saved.";
            break;
        case 2:
            pszRefusal = "Page %s has been finished since it was opened; nothing was saved.";
            break;
        default:
            break;
        }
    }
    CloseSet(pSet);
    if (!pszRefusal) return TRUE;
    // The caller may ask to tell of a closed page itself and finds the state in m_nClosedState. A
    // deleted row is still reported here.
    if (tell == RefusalTell::Caller && m_nClosedState != 0) return FALSE;
    CString strMsg;
    strMsg.Format(TranslateText(pszRefusal), strCode.GetString());
    AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

int CDataInputView::InsertRecord()
{
    if (m_sCode.IsEmpty())
    {
        ShowTranslated("Code can't be empty!");
        return 0;
    }
    const CString strSql = BuildInsertSQL();
    if (m_bBuildRefused || !ExecuteSQL(strSql)) return 0;
    if (!SaveImages()) return 0;
    // Cleared before the commit; if the commit then fails, the rollback in SaveRecord sets the
    // mark again.
    m_bRecordModified = FALSE;
    return 1;
}

int CDataInputView::UpdateRecord()
{
    const CString strSql = BuildUpdateSQL();
    if (m_bBuildRefused) return 0;
    // An empty statement is no failure: perhaps only pictures or lines have changed, and
    // SaveImages still has to run.
    if (!strSql.IsEmpty() && !ExecuteSQL(strSql)) return 0;
    if (!SaveImages()) return 0;
    m_bRecordModified = FALSE;
    return 1;
}

// Returns 1 only after a commit; 0 stands both for a failure and for a record with nothing to
// save. The steps before the transaction refuse an empty or taken code, so their message boxes
// appear while no transaction of this save is open.
BOOL CDataInputView::SaveRecord()
{
    if (m_sCode.IsEmpty())
    {
        // The field is named as the form shows it, so the user knows which
        // one to fill in.
        const CDbObject* pKey = FindKeyObject();
        CString strName = pKey ? TranslateText(pKey->Caption) : CString();
        strName.Trim();
        if (strName.IsEmpty()) strName = m_strKeyFieldName;
        CString strMsg;
        strMsg.Format(TranslateText("%s can't be empty. Enter a code."), strName.GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (!m_bRecordModified) return 0;
    // A code another row holds is refused before anything is written.
    if (RefuseTakenCode()) return 0;
    SetFrameTitle(m_sCode);

    // The row, its pictures and a rename are written together or not at
    // all; a failure leaves the record modified and the number reserved.
    // Without a transaction nothing is written.
    const long nLevel = BeginTrans();
    auto rollBack = [&]()
    {
        RollbackTransTo(nLevel);
        m_bRecordModified = TRUE;
        return 0;
    };
    if (nLevel == 0) return rollBack();
    if (m_bAddNew)
    {
        // The lines the insert writes belong to the row it has just written.
        m_bRecordHeld = TRUE;
        const BOOL bInserted = InsertRecord();
        m_bRecordHeld = FALSE;
        if (!bInserted) return rollBack();
        if (FAILED(CommitTrans())) return rollBack();
        // m_strOldCode still holds the proposed code here, so this must come before it is
        // overwritten. The comparison is by text: with A005 proposed, saving as A005 or A007
        // releases the number, while saving as A003 cancels it.
        if (m_sCode.Compare(m_strOldCode) >= 0)
            ReleaseNewCode(m_strTableName);
        else
            CancelNewCode(m_strTableName);
        m_strOldCode = m_sCode;
        m_strFreeCode.Empty();
        // From here on the record counts as stored, so the next save updates it instead of
        // inserting it again.
        SetAddNewMode(FALSE);
        if (CDLDBGrid* pGrid = GetListGrid()) pGrid->RequeryAndLocate(m_sCode);
    }
    else
    {
        // The row as stored now decides, not the state it was loaded in;
        // a page closed meanwhile shows itself closed.
        if (!LockStoredRecord())
        {
            // The rollback comes first, so the transaction is over before the form is changed to
            // show the closed state.
            rollBack();
            ShowClosedState();
            return 0;
        }
        // The lines the update writes find the record held already, under
        // whichever code it has by then.
        m_bRecordHeld = TRUE;
        // OnRenameCode runs only when the row was written and its code differs. It is still inside
        // the transaction, so a FALSE from it undoes the row too.
        const BOOL bUpdated = UpdateRecord() &&
                              (m_sCode == m_strOldCode || OnRenameCode(m_sCode, m_strOldCode));
        m_bRecordHeld = FALSE;
        if (!bUpdated) return rollBack();
        if (FAILED(CommitTrans())) return rollBack();
        m_strOldCode = m_sCode;
        m_strFreeCode.Empty();
        if (CDLDBGrid* pGrid = GetListGrid()) pGrid->LocateRecord(m_sCode);
    }
    if (m_pLinkCombo && m_pLinkCombo->m_hWnd)
    {
        m_pLinkCombo->SetCode(m_sCode);
        m_pLinkCombo->SetModified(1);
        // The message is posted, not sent, so the parent handles it after this save has finished.
        // It carries the combo's pointer and its control id.
        if (CWnd* pParent = m_pLinkCombo->GetParent())
            pParent->PostMessage(kLinkComboSavedMsg, reinterpret_cast<WPARAM>(m_pLinkCombo),
                                 m_pLinkCombo->GetDlgCtrlID());
    }
    // Without this the next BuildUpdateSQL would write the same fields once more.
    for (CDbObject* pObj : m_arrDbObj)
        pObj->SetModify(0);
    // The fields and grids told their changes before the save wrote them,
    // by posted messages (a grid's editor tells the grid, the grid the
    // view), also for the cell the save itself left: those changes are
    // saved, so what is still queued of them marks nothing changed.
    if (m_hWnd) DropQueuedFieldChanges(m_hWnd);
    return 1;
}

// Reads the column sizes from a query whose condition is false for every row, so it brings the
// column definitions and no data. SqlValueOf uses the limits gathered here.
void CDataInputView::ApplyFieldLengths()
{
    m_mapFieldLimits.clear();
    if (!SqlIsPlainName(m_strTableName)) return;
    RecordsetPtr pSet = OpenSet("Select * from " + m_strTableName + " where 1=0");
    if (!pSet) return;
    Fields& fields = pSet->GetFields();
    for (CDbObject* pObj : m_arrDbObj)
    {
        if (pObj->FieldType != kFieldString || pObj->FieldName.IsEmpty()) continue;
        for (long i = 0; i < fields.GetCount(); ++i)
        {
            Field& field = fields.GetItem(i);
            if (field.GetName() != pObj->FieldName) continue;
            const long nSize = field.GetDefinedSize();
            // Sizes of zero or less, or at the largest int value, set no limit.
            if (nSize > 0 && nSize < 0x7FFFFFFF)
            {
                m_mapFieldLimits[pObj->ID] = static_cast<int>(nSize);
                // This stops only typing and pasting in the edit; text set by the program is not
                // cut, so SqlValueOf tests the length again.
                if (CWnd* pWnd = dynamic_cast<CPrintEdit*>(pObj->GetCtrlWnd()))
                    pWnd->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nSize));
            }
            break;
        }
    }
    CloseSet(pSet);
}

// Switches the view's direct child controls, each class in its own way. Controls of classes not
// named here, such as buttons, keep their state.
void CDataInputView::SetReadOnly(BOOL bReadOnly)
{
    m_bReadOnly = bReadOnly;
    if (!m_hWnd) return;
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
    {
        // Only a permanent CWnd is the real control object. A temporary wrapper would match none
        // of the class tests below.
        CWnd* p = CWnd::FromHandlePermanent(pChild->m_hWnd);
        if (!p) continue;
        // Tested before the plain edit, so such a field stays read-only even when the record is
        // editable.
        if (dynamic_cast<CReadOnlyEdit*>(p))
            p->SendMessage(EM_SETREADONLY, 1);
        else if (dynamic_cast<CPrintEdit*>(p))
            p->SendMessage(EM_SETREADONLY, bReadOnly ? 1 : 0);
        else if (dynamic_cast<CComboBoxMC*>(p))
            p->EnableWindow(!bReadOnly);
        else if (auto* pLookup = dynamic_cast<CDLLookupCombo*>(p))
            pLookup->SetReadOnly(bReadOnly);
        else if (auto* pGrid = dynamic_cast<CDLGrid*>(p))
            pGrid->SetReadOnly(bReadOnly);
        else if (auto* pImg = dynamic_cast<CDLImgCtrl*>(p))
            pImg->SetReadOnly(bReadOnly);
        else if (dynamic_cast<CDateTimeMC*>(p) || dynamic_cast<CPrintCheck*>(p))
            p->EnableWindow(!bReadOnly);
    }
}

// Marks the record as modified when the message comes from a known kind of input control that
// really holds a change. For the key field it also passes the new code to OnCodeChanged, which
// puts it in the frame title while it is being typed.
LRESULT CDataInputView::OnFieldChanged(WPARAM, LPARAM lParam)
{
    // The control is found by its id; the pointer in wParam may be gone.
    CWnd* pWnd = GetDlgItem(static_cast<int>(lParam));
    if (!pWnd) return 0;
    CWnd* p = CWnd::FromHandlePermanent(pWnd->m_hWnd);
    if (!p) return 0;
    if (dynamic_cast<CPrintEdit*>(p))
    {
        // An edit whose modify flag is not set was filled by the program, so its message does not
        // count as a change.
        if (!p->SendMessage(EM_GETMODIFY)) return 0;
    }
    // A grid's change arrives posted: one whose line write a page no longer
    // open refused since has dropped its edits and shows what is stored, so
    // it holds nothing unsaved (LockRecordForLineWrite).
    else if (const auto* pGrid = dynamic_cast<CDLDBGrid*>(p);
             pGrid && pGrid->WasRefusedByPage() && !pGrid->IsModified())
        return 0;
    else if (!(dynamic_cast<CComboBoxMC*>(p) || dynamic_cast<CDLLookupCombo*>(p) ||
               dynamic_cast<CDateTimeMC*>(p) || dynamic_cast<CDLGrid*>(p) ||
               dynamic_cast<CDLImgCtrl*>(p) || dynamic_cast<CRelationGridCtrl*>(p) ||
               dynamic_cast<CPrintCheck*>(p)))
        return 0;
    m_bRecordModified = TRUE;
    for (CDbObject* pObj : m_arrDbObj)
        if (pObj->GetCtrlWnd() == p && pObj->FieldName == m_strKeyFieldName)
        {
            // Once the text differs from the code last reported, that report is forgotten, so
            // typing the same taken code again is told again.
            if (pObj->GetFieldValueStr() != m_strReportedCode) m_strReportedCode.Empty();
            OnCodeChanged(pObj->GetFieldValueStr(), m_strOldCode);
        }
    return 0;
}

void CDataInputView::OnDateChanged(UINT nID, NMHDR*, LRESULT* pResult)
{
    if (auto* pDate = dynamic_cast<CDateTimeMC*>(CWnd::FromHandlePermanent(
            GetDlgItem(static_cast<int>(nID)) ? GetDlgItem(static_cast<int>(nID))->m_hWnd
                                              : nullptr)))
        pDate->SetModify(TRUE);
    m_bRecordModified = TRUE;
    if (pResult) *pResult = 0;
}

// Returns -1 when the names are refused or the query fails, so that this differs from a count of
// 0. The type column is not part of the test: the same code under another type value counts as
// well.
int CDataInputView::CountRowsWithCode(const CString& strCode)
{
    if (!NamesArePlain() || !SqlIsPlainName(m_strKeyFieldName)) return -1;
    CADORecordset rs;
    if (!rs.Open("SELECT COUNT(*) AS CountOfRec FROM " + m_strTableName + " WHERE " +
                     m_strKeyFieldName + "=" + SqlQuote(strCode) + " ",
                 FALSE))
        return -1;
    int nCount = 0;
    rs.GetFieldValue("CountOfRec", nCount, FALSE);
    rs.Close();
    return nCount;
}

BOOL CDataInputView::IsCodeTaken(const CString& strCode)
{
    const int nCount = CountRowsWithCode(strCode);
    if (nCount < 0) return FALSE;
    // A new or renamed record has no row under this code yet, so a single row means taken. A
    // stored record with its code unchanged finds its own row, so only a second one counts: 1 is
    // free, 2 is taken.
    if (m_bAddNew || strCode != m_strOldCode) return nCount > 0;
    return nCount > 1;
}

// Compares the column name without regard to case and returns null when no field object holds the
// key.
CDbObject* CDataInputView::FindKeyObject() const
{
    for (CDbObject* pObj : m_arrDbObj)
        if (pObj->FieldName.CompareNoCase(m_strKeyFieldName) == 0) return pObj;
    return nullptr;
}

// TRUE means the save must stop and the user has been told. A stored record that keeps its code is
// not checked.
BOOL CDataInputView::RefuseTakenCode()
{
    if (!(m_bAddNew || m_sCode != m_strOldCode)) return FALSE;
    if (IsCodeTaken(m_sCode))
    {
        ReportDuplicateCode(m_sCode);
        return TRUE;
    }
    switch (HoldCodeForLines(m_sCode))
    {
    case LinesCode::Free:
        return FALSE;
    case LinesCode::HeldElsewhere:
        ReportCodeHeldElsewhere(m_sCode);
        return TRUE;
    default:
        return TRUE; // shown
    }
}

void CDataInputView::ReportDuplicateCode(const CString& strCode)
{
    CString strMsg;
    strMsg.Format(
        TranslateText("It has an item '%s' EXIST! You can't change the code from '%s' to '%s'!"),
        strCode.GetString(), m_strOldCode.GetString(), strCode.GetString());
    ReportRefusedCode(strCode, strMsg);
}

void CDataInputView::ReportCodeHeldElsewhere(const CString& strCode)
{
    // The refused code is forgotten before FreeCode is asked, so the message does not offer it as
    // the code the page keeps.
    if (m_strFreeCode == strCode) m_strFreeCode.Empty();
    ReportRefusedCode(strCode, CodeHeldElsewhereText(strCode, FreeCode()));
}

void CDataInputView::ReportRefusedCode(const CString& strCode, const CString& strMsg)
{
    // The box takes the focus from the edit and gives it back; the check
    // that this starts again must not show the same message once more.
    m_strReportedCode = strCode;
    // The box runs its own message loop, in which a posted duplicate check can arrive;
    // OnCheckDuplicateCode returns at once while this flag is set.
    m_bReportingCode = TRUE;
    AfxMessageBox(strMsg);
    m_bReportingCode = FALSE;
    RestoreFreeCode();
    CDbObject* pKey = FindKeyObject();
    if (CWnd* pEdit = pKey ? dynamic_cast<CPrintEdit*>(pKey->GetCtrlWnd()) : nullptr;
        pEdit && pEdit->m_hWnd)
    {
        pEdit->SetFocus();
        // The restored code is selected as a whole, so the next key typed replaces it.
        pEdit->SendMessage(EM_SETSEL, 0, -1);
        pEdit->SendMessage(EM_SCROLLCARET);
    }
}

// Checks the key field's code before any save. A code that proves free is remembered in
// m_strFreeCode, to be put back if a later one is refused; a taken one is reported and replaced.
// An edit that is unmodified or not the key field is ignored.
LRESULT CDataInputView::OnCheckDuplicateCode(WPARAM, LPARAM lParam)
{
    if (m_bReportingCode) return 0;
    CWnd* pWnd = GetDlgItem(static_cast<int>(lParam));
    if (!pWnd) return 0;
    auto* pEdit = dynamic_cast<CPrintEdit*>(CWnd::FromHandlePermanent(pWnd->m_hWnd));
    if (!pEdit || !pEdit->SendMessage(EM_GETMODIFY)) return 0;
    CDbObject* pKey = nullptr;
    for (CDbObject* pObj : m_arrDbObj)
        if (pObj->GetCtrlWnd() == pEdit && pObj->FieldName == m_strKeyFieldName) pKey = pObj;
    if (!pKey) return 0;
    const CString strCode = pKey->GetFieldValueStr();
    // Told once: the same code is not reported again until it is changed.
    if (!m_strReportedCode.IsEmpty() && strCode == m_strReportedCode) return 0;
    CString strFree = strCode;
    strFree.Trim();
    if (IsCodeTaken(strFree))
        ReportDuplicateCode(strFree);
    else if (!strFree.IsEmpty() && (!m_bAddNew && strFree == m_strOldCode))
        m_strFreeCode = strFree;
    else if (!strFree.IsEmpty())
    {
        // A code another window makes a record under is refused as the
        // field is left, before a line goes there.
        switch (HoldCodeForLines(strFree))
        {
        case LinesCode::Free:
            m_strFreeCode = strFree;
            break;
        case LinesCode::HeldElsewhere:
            ReportCodeHeldElsewhere(strFree);
            break;
        default:
            break; // shown
        }
    }
    return 0;
}

// Puts the key field, m_sCode and, if the code differs from the stored one, the frame title back
// to the free code. Clearing m_strReportedCode lets the refused code be reported again if the user
// types it anew.
void CDataInputView::RestoreFreeCode()
{
    const CString strFree = FreeCode();
    if (CDbObject* pKey = FindKeyObject())
    {
        // Put back as the program's own text: the edit reports no change.
        pKey->SetFieldValueStr(strFree);
        pKey->SetModify(0);
    }
    m_sCode = strFree;
    m_strReportedCode.Empty();
    OnCodeChanged(m_sCode, m_strOldCode);
}
