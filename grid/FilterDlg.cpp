/*
 * Lets the user pick up to five conditions on a grid's columns and turns them into one SQL
 * condition. OnInitDialog creates the controls and fills the field lists; choosing a field refills
 * that row's operators and values to suit the column's type. ReadData copies the controls into
 * arrays, CollectRows joins these with the grid's field data, and CheckData passes the rows to
 * BuildFilterCondition, so ReadData has to run before CheckData. The lists show translated words
 * while the builder compares untranslated ones, so the words are turned back on the way.
 */
#include "grid/FilterDlg.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/app/DBWinApp.h"
#include "common/win/LanguageWin.h"
#include "grid/DLDBGrid.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Variant.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>
#include <array>
#include <cstring>

// ------------------------------------------------------- the builder

namespace
{

// How a column is filtered. The kind picks the operator list, the words offered as values and the
// way RowTerm writes a value: numbers bare, dates delimited, text quoted.
enum class FilterKind
{
    Numeric,
    Bool,
    ThreeState,
    Date,
    Text
};

// A type not listed here counts as text, so its values are quoted. A new numeric type needs a case
// of its own to be compared as a number.
FilterKind KindOf(int nFieldType)
{
    switch (nFieldType)
    {
    case GridFieldNumber:
    case GridFieldMoney:
    case GridFieldTotalMoney:
    case GridFieldDouble:
        return FilterKind::Numeric;
    case GridFieldBool:
        return FilterKind::Bool;
    case GridField3State:
        return FilterKind::ThreeState;
    case GridFieldDate:
        return FilterKind::Date;
    default:
        return FilterKind::Text;
    }
}

// The operators each kind offers, in the order of the operator list.
const std::vector<const char*>& OperatorsOf(FilterKind kind)
{
    // Static, so the returned reference stays valid after the call. The same lists fill the
    // operator combo and check the operator in RowTerm. A new operator therefore has to be handled
    // in RowTerm as well, and a new word operator also in IsTranslatedWord and in ReadData's word
    // list.
    static const std::vector<const char*> numeric{"=", "<>", ">", ">=", "<", "<=", "within"};
    static const std::vector<const char*> boolean{"=", "<>"};
    static const std::vector<const char*> threeState{"="};
    static const std::vector<const char*> text{"=", "<>", ">=", "<", "<=", "Like", "NOT Like"};
    switch (kind)
    {
    case FilterKind::Numeric:
    case FilterKind::Date:
        return numeric;
    case FilterKind::Bool:
        return boolean;
    case FilterKind::ThreeState:
        return threeState;
    default:
        return text;
    }
}

// Symbols such as ">=" are shown as they are; these three words are shown translated, and ReadData
// turns them back.
bool IsTranslatedWord(const char* pszWord)
{
    return std::strcmp(pszWord, "within") == 0 || std::strcmp(pszWord, "Like") == 0 ||
           std::strcmp(pszWord, "NOT Like") == 0;
}

// Order matters: RowTerm takes index 0 as true.
constexpr std::array<const char*, 2> kBoolWords{"True", "False"};
// The 3State words in list order and the state each stands for.
constexpr std::array<const char*, 4> kStateWords{"Not Checked", "Checked", "Finished", "Stoped"};
// Paired with kStateWords by index: "Finished" is at index 2 and gives "2", "Stoped" is at index 3
// and gives "-1". Reordering one array means reordering the other.
constexpr std::array<const char*, 4> kStateValues{"0", "1", "2", "-1"};

// The format must hold exactly one %s, and so must each translation of it, because a single string
// argument is passed.
CString Refusal(const char* pszFormat, const CString& strValue)
{
    CString str;
    str.Format(TranslateText(pszFormat).GetString(), strValue.GetString());
    return str;
}

// A number as SQL text: the trimmed text when it is a plain decimal number.
bool NumberValue(const CString& strValue, CString& strOut, CString& strError)
{
    CString str = strValue;
    str.Trim();
    // The number is written into the SQL without quotes, so this test must pass before strOut is
    // set. The message names the text as typed, with its spaces.
    if (!IsNumeric(str))
    {
        strError = Refusal("Invalid number: %s", strValue);
        return false;
    }
    strOut = str;
    return true;
}

// A date as SQL text: ISO between quotes, or between '#' for Jet accounts.
bool DateValue(const CString& strValue, bool bAccessDates, CString& strOut, CString& strError)
{
    DATE dt = 0;
    if (!ParseIsoDateText(strValue.GetString(), dt))
    {
        strError = Refusal("Invalid date: %s", strValue);
        return false;
    }
    // The date is written from the parsed value and not from the typed text, so the condition has
    // one date form whatever was entered.
    const CString strIso = FormatIsoDateText(dt);
    strOut = bAccessDates ? "#" + strIso + "#" : SqlQuote(strIso);
    return true;
}

// The term of one row; empty (and true) for a row without a field.
bool RowTerm(const CFilterRow& row, bool bAccessDates, CString& strTerm, CString& strError)
{
    strTerm.Empty();
    // A row without a field is skipped before its operator and value are looked at, so whatever
    // they hold raises no error.
    if (!row.bHasField || row.strField.IsEmpty()) return true;
    const FilterKind kind = KindOf(row.nFieldType);
    const auto& ops = OperatorsOf(kind);
    // The match is exact and case-sensitive against the untranslated operators of this kind.
    // "Like" on a numeric column, for example, is refused here, so the cases below meet only
    // operators from their own list.
    if (std::find_if(ops.begin(), ops.end(), [&](const char* p) { return row.strOperator == p; }) ==
        ops.end())
    {
        strError = Refusal("Invalid operator: %s", row.strOperator);
        return false;
    }
    const CString& f = row.strField;
    const CString& op = row.strOperator;
    const bool bWithin = op == "within";

    switch (kind)
    {
    case FilterKind::Bool:
        // Bit columns hold -1 or 1 for true, so truth is "not zero".
        for (size_t i = 0; i < kBoolWords.size(); ++i)
            if (row.strValue == kBoolWords[i])
            {
                // True when the row asks for true values: "= True" or "<> False". So "<> False"
                // gives (f<>0), while "<> True" gives (f=0).
                const bool bTrue = (i == 0) == (op == "=");
                strTerm.Format("(%s%s0)", f.GetString(), bTrue ? "<>" : "=");
                return true;
            }
        // A BOOL value that is neither word is tried as a number, so a typed 1 with "=" gives (f =
        // 1).
        [[fallthrough]];
    case FilterKind::ThreeState:
    {
        CString strValue = row.strValue;
        // The kind is tested because BOOL rows also come through here; for them a state word stays
        // as it is and is then refused as a number.
        for (size_t i = 0; i < kStateWords.size(); ++i)
            if (kind == FilterKind::ThreeState && row.strValue == kStateWords[i])
                strValue = kStateValues[i];
        CString strNumber;
        if (!NumberValue(strValue, strNumber, strError)) return false;
        strTerm.Format("(%s %s %s)", f.GetString(), op.GetString(), strNumber.GetString());
        return true;
    }
    case FilterKind::Numeric:
    case FilterKind::Date:
    {
        CString v1, v2;
        // Converts either bound by the column's kind and fills strError when it fails, so "within"
        // checks both of its values alike.
        const auto convert = [&](const CString& s, CString& out)
        {
            return kind == FilterKind::Numeric ? NumberValue(s, out, strError)
                                               : DateValue(s, bAccessDates, out, strError);
        };
        if (!convert(row.strValue, v1)) return false;
        // Both ends are included: within 10 and 20 gives (f>=10 AND f<=20). The second value is
        // read for this operator alone; other operators ignore what it holds.
        if (bWithin)
        {
            if (!convert(row.strValue2, v2)) return false;
            strTerm.Format("(%s>=%s AND %s<=%s)", f.GetString(), v1.GetString(), f.GetString(),
                           v2.GetString());
        }
        else
            strTerm.Format("(%s %s %s)", f.GetString(), op.GetString(), v1.GetString());
        return true;
    }
    default:
    {
        CString strOp = op;
        strOp.MakeLower();
        // LIKE keeps '%' and '_' of the value as wildcards.
        const bool bLike = op == "Like" || op == "NOT Like";
        // With Like, the value ab becomes '%ab%' and matches anywhere in the text; with the other
        // operators it is quoted as it stands. The wildcards are added before quoting so that they
        // end up inside the quotes.
        const CString strQuoted = SqlQuote(bLike ? "%" + row.strValue + "%" : row.strValue);
        strTerm.Format("(%s %s %s)", f.GetString(), strOp.GetString(), strQuoted.GetString());
        return true;
    }
    }
}

} // namespace

// Works on a local string and hands it over at the end, so a row that fails leaves no partial
// condition behind. Each term has its own brackets but the joined whole has none, so SQL's
// precedence applies: a OR b AND c reads as a OR (b AND c).
BOOL BuildFilterCondition(const std::vector<CFilterRow>& rows, bool bAccessDates,
                          CString& strResult, CString& strError)
{
    strResult.Empty();
    strError.Empty();
    CString strBuilt;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        CString strTerm;
        if (!RowTerm(rows[i], bAccessDates, strTerm, strError)) return FALSE;
        if (strTerm.IsEmpty()) continue;
        // Past the first term i is at least 1, so rows[i - 1] exists. The connector comes from the
        // row directly above, even a blank one: with terms in rows 0 and 2 and row 1 blank, row
        // 1's connector joins them.
        if (strBuilt.IsEmpty())
            strBuilt = strTerm;
        else
            strBuilt += (rows[i - 1].bAnd ? " AND " : " OR ") + strTerm;
    }
    strResult = strBuilt;
    return TRUE;
}

// ------------------------------------------------------- the dialog

namespace
{

// Positions in client pixels. FitToControls takes the window's size from the last connector and
// the buttons, so moving those resizes the dialog.
constexpr int kRowTop = 28;
constexpr int kRowStep = 40;
constexpr int kDropHeight = 200;
constexpr int kButtonTop = 228;
constexpr int kButtonBottom = 264;

struct Span
{
    int left, right;
};
constexpr Span kFieldSpan{14, 100};
constexpr Span kOperatorSpan{108, 164};
constexpr Span kValueSpan{171, 289};
constexpr Span kValue2Span{295, 413};
constexpr Span kConnectorSpan{419, 475};

// A combo box's height at creation includes its dropped list, hence kDropHeight. Row 2 starts at
// 28 + 40 * 2 = 108 and its rectangle ends at 308, overlapping the rows below only while the list
// is open.
CRect ComboRect(Span span, int nRow)
{
    const int top = kRowTop + kRowStep * nRow;
    return CRect(span.left, top, span.right, top + kDropHeight);
}

CString ComboText(const CComboBox& combo)
{
    CString str;
    combo.GetWindowText(str);
    return str;
}

} // namespace

// One handler serves the field combos of all rows, ids 350 to 354. The id blocks lie five apart,
// so raising kRows would make them overlap unless they are spread out too.
BEGIN_MESSAGE_MAP(CFilterDlg, CEBBaseDialog)
ON_CONTROL_RANGE(CBN_SELCHANGE, CFilterDlg::kFieldId, CFilterDlg::kFieldId + CFilterDlg::kRows - 1,
                 OnFieldChange)
END_MESSAGE_MAP()

CFilterDlg::CFilterDlg(CDLDBGrid* pGrid) : m_pGrid(pGrid)
{
    m_strTitle = TranslateText("Filter");
    m_dlgTempl.x = 147;
    m_dlgTempl.y = 107;
    m_dlgTempl.cx = 370;
    m_dlgTempl.cy = 180;
    // -1 means no field chosen, since 0 is the first column. Until ReadData has run, CollectRows
    // therefore gives rows without a field.
    std::fill(std::begin(m_nFieldSel), std::end(m_nFieldSel), -1);
}

BOOL CFilterDlg::OnInitDialog()
{
    if (!CEBBaseDialog::OnInitDialog()) return FALSE;
    if (!dynamic_cast<CDBWinApp*>(AfxGetApp())) return FALSE;

    // ReadData assigns these arrays by index, so they need their full size first.
    m_arrField.SetSize(kRows);
    m_arrOperator.SetSize(kRows);
    m_arrValue.SetSize(kRows);
    m_arrValue2.SetSize(kRows);
    m_arrConnector.SetSize(kRows);

    // A member because the controls use the font without owning it; it must last as long as they
    // do.
    m_font.CreatePointFont(90, GetLangFontName());
    const DWORD dwChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    for (int i = 0; i < kRows; ++i)
    {
        struct ComboSpec
        {
            CComboBox& combo;
            DWORD dwStyle;
            Span span;
            int nID;
        };
        // Within a row the combos are created in this order, which is also the order Tab moves
        // through them. The value combos are CBS_DROPDOWN so that text can be typed; the others
        // allow a choice from the list only.
        const ComboSpec specs[] = {
            {m_field[i], CBS_DROPDOWNLIST | WS_VSCROLL, kFieldSpan, kFieldId + i},
            {m_operator[i], CBS_DROPDOWNLIST, kOperatorSpan, kOperatorId + i},
            {m_value[i], CBS_DROPDOWN, kValueSpan, kValueId + i},
            {m_value2[i], CBS_DROPDOWN, kValue2Span, kValue2Id + i},
            {m_connector[i], CBS_DROPDOWNLIST, kConnectorSpan, kConnectorId + i},
        };
        for (const ComboSpec& spec : specs)
        {
            if (!spec.combo.Create(dwChild | spec.dwStyle, ComboRect(spec.span, i), this,
                                   static_cast<UINT>(spec.nID)))
                return FALSE;
            spec.combo.SetFont(&m_font);
        }
    }
    if (!m_btnFilter.Create(TranslateText("&Filter"), dwChild | BS_PUSHBUTTON,
                            CRect(76, kButtonTop, 156, kButtonBottom), this, IDOK) ||
        !m_btnCancel.Create(TranslateText("&Cancel"), dwChild | BS_PUSHBUTTON,
                            CRect(206, kButtonTop, 296, kButtonBottom), this, IDCANCEL))
        return FALSE;
    m_btnFilter.SetFont(&m_font);
    m_btnCancel.SetFont(&m_font);
    FitToControls();

    const int nFields = m_pGrid ? m_pGrid->GetFieldCount() : 0;
    for (int i = 0; i < kRows; ++i)
    {
        // Captions are added in column order, so a list index is also the grid's column number,
        // which OnFieldChange and CollectRows rely on. Sorting the list would break that.
        for (int nCol = 0; nCol < nFields; ++nCol)
            m_field[i].AddString(m_pGrid->GetFieldCaption(nCol));
        m_connector[i].AddString(TranslateText("And"));
        m_connector[i].AddString(TranslateText("Or"));
        // Every row starts on And: a connector nobody touched joins with it.
        m_connector[i].SetCurSel(0);
    }
    if (nFields > 0)
    {
        m_field[0].SetCurSel(0);
        // SetCurSel sends no CBN_SELCHANGE, so row 0's operators and values are filled by hand.
        // The other rows stay without a field until the user picks one.
        OnFieldChange(kFieldId);
    }

    SetWindowText(m_strTitle);
    TranslateDialog(this);
    return TRUE;
}

void CFilterDlg::FitToControls()
{
    // The template's size in dialog units comes out larger than the rows
    // in pixels: the client area ends a margin after the last connector
    // and below the buttons, the margin the rows keep on the left.
    CRect rc(0, 0, kConnectorSpan.right + kFieldSpan.left, kButtonBottom + kFieldSpan.left);
    ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    // The adjustment moves the left and top edges below zero, so the outer size is Width and
    // Height, not right and bottom. The client area held is 489 by 278 pixels: 475 + 14 and 264 +
    // 14.
    SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
}

void CFilterDlg::OnFieldChange(UINT nID)
{
    // The control id gives the row: 352 - 350 is row 2.
    const int i = static_cast<int>(nID) - kFieldId;
    if (i < 0 || i >= kRows || !m_pGrid) return;
    const int nCol = m_field[i].GetCurSel();
    const FilterKind kind = KindOf(m_pGrid->GetFieldInfo(nCol).FieldType);

    m_operator[i].ResetContent();
    for (const char* pszOp : OperatorsOf(kind))
        m_operator[i].AddString(IsTranslatedWord(pszOp) ? TranslateText(pszOp) : CString(pszOp));
    m_operator[i].SetCurSel(0);

    // Clears typed text as well as the list, so a value entered for the former field does not
    // carry over to the new one.
    m_value[i].ResetContent();
    m_value2[i].ResetContent();
    if (kind == FilterKind::Bool)
        for (const char* pszWord : kBoolWords)
            m_value[i].AddString(TranslateText(pszWord));
    else if (kind == FilterKind::ThreeState)
        for (const char* pszWord : kStateWords)
            m_value[i].AddString(TranslateText(pszWord));
    // Selects the first word for BOOL and 3State columns. For other kinds the list is empty,
    // nothing is selected and the box stays blank.
    m_value[i].SetCurSel(0);
}

void CFilterDlg::ReadData()
{
    for (int i = 0; i < kRows; ++i)
    {
        m_nFieldSel[i] = m_field[i].GetCurSel();
        m_nConnectorSel[i] = m_connector[i].GetCurSel();
        m_arrField[i] = ComboText(m_field[i]);
        CString strOp = ComboText(m_operator[i]);
        // Compares with the same translations that OnFieldChange put in the list. The builder
        // knows only the untranslated words, so an operator left translated would be refused.
        for (const char* pszWord : {"Like", "NOT Like", "within"})
            if (strOp == TranslateText(pszWord)) strOp = pszWord;
        m_arrOperator[i] = strOp;
        m_arrValue[i] = ComboText(m_value[i]);
        m_arrValue2[i] = ComboText(m_value2[i]);
        m_arrConnector[i] = ComboText(m_connector[i]);
    }
}

std::vector<CFilterRow> CFilterDlg::CollectRows() const
{
    std::vector<CFilterRow> rows(kRows);
    for (int i = 0; i < kRows; ++i)
    {
        CFilterRow& row = rows[static_cast<size_t>(i)];
        // Set before the row can be skipped, because the connector of a row without a field still
        // joins the next term.
        row.bAnd = m_nConnectorSel[i] == 0;
        const int nCol = m_nFieldSel[i];
        if (nCol < 0 || !m_pGrid || nCol >= m_pGrid->GetFieldCount()) continue;
        const CDLGridField field = m_pGrid->GetFieldInfo(nCol);
        row.bHasField = true;
        row.nFieldType = field.FieldType;
        // Takes the full name if the column has one, else qualifies the field with the grid's
        // table: table Orders and field Price give Orders.Price. The bare field name is the last
        // resort.
        if (!field.FullFieldName.IsEmpty())
            row.strField = field.FullFieldName;
        else if (!m_pGrid->TableName.IsEmpty())
            row.strField = m_pGrid->TableName + "." + field.FieldName;
        else
            row.strField = field.FieldName;
        row.strOperator = m_arrOperator[i];
        // The words of the value lists go to the builder untranslated.
        CString strValue = m_arrValue[i];
        const auto untranslate = [&strValue](const char* pszWord)
        {
            if (strValue == TranslateText(pszWord)) strValue = pszWord;
        };
        // Done by column type so that text typed for another kind of column is kept, even if it
        // equals a translated word.
        if (field.FieldType == GridFieldBool)
            for (const char* pszWord : kBoolWords)
                untranslate(pszWord);
        else if (field.FieldType == GridField3State)
            for (const char* pszWord : kStateWords)
                untranslate(pszWord);
        row.strValue = strValue;
        row.strValue2 = m_arrValue2[i];
    }
    return rows;
}

BOOL CFilterDlg::CheckData()
{
    const auto* pApp = dynamic_cast<CDBWinApp*>(AfxGetApp());
    // Selects '#' around dates instead of quotes. Without a CDBWinApp the quoted form is used.
    const bool bAccess = pApp && pApp->GetDBType() == "ACCESS";
    CString strError;
    // On failure m_strResult is already empty, so GetConditionText does not return the condition
    // of an earlier attempt.
    if (!BuildFilterCondition(CollectRows(), bAccess, m_strResult, strError))
    {
        AfxMessageBox(strError, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
