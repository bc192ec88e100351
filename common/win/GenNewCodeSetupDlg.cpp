// The numbering setup dialog.
#include "common/win/GenNewCodeSetupDlg.h"

#include "common/LanguageTable.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/common/CommonResource.h"

namespace
{

// The captions, in the order of the label objects.
constexpr int kLabelIds[] = {
    IDC_GENNEWCODE_ITEMS_LABEL,           IDC_GENNEWCODE_AUTOCODE_LABEL,
    IDC_GENNEWCODE_INCLUDETYPECODE_LABEL, IDC_GENNEWCODE_INCLUDELOGO_LABEL,
    IDC_GENNEWCODE_LOGONAME_LABEL,        IDC_GENNEWCODE_SPACER1_LABEL,
    IDC_GENNEWCODE_SPACER2_LABEL,         IDC_GENNEWCODE_INCLUDEYEARMONTH_LABEL,
    IDC_GENNEWCODE_SPACER3_LABEL,         IDC_GENNEWCODE_ORDERLEN_LABEL,
    IDC_GENNEWCODE_INCLUDEBKLOGO_LABEL,   IDC_GENNEWCODE_BKLOGONAME_LABEL,
    IDC_GENNEWCODE_SPACER4_LABEL,         IDC_GENNEWCODE_ISRECRUIT_LABEL,
};

// Any non-zero value becomes 1, because a check box takes 0 or 1 and the same number is written
// back by SaveSetup. The start value of 0 makes a field that yields no value read as unticked.
int ReadFlag(CADORecordset& rs, LPCTSTR lpszField)
{
    int nValue = 0;
    rs.GetFieldValue(lpszField, nValue, FALSE);
    return nValue != 0 ? 1 : 0;
}

CString ReadText(CADORecordset& rs, LPCTSTR lpszField)
{
    CString strValue;
    rs.GetFieldValue(lpszField, strValue, "", FALSE);
    return strValue;
}

} // namespace

IMPLEMENT_DYNAMIC(CGenNewCodeSetupDlg, CDialog)

BEGIN_MESSAGE_MAP(CGenNewCodeSetupDlg, CDialog)
ON_CONTROL(CBN_SELENDOK, IDC_GENNEWCODE_ITEMS, OnSelectItem)
END_MESSAGE_MAP()

CGenNewCodeSetupDlg::CGenNewCodeSetupDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Runs in both directions: UpdateData(FALSE) copies the members to the controls, UpdateData(TRUE)
// copies them back. The labels are matched by position, so m_labels must not have more elements
// than kLabelIds, and a new caption has to take the same place in both.
void CGenNewCodeSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (size_t i = 0; i < m_labels.size(); ++i)
        DDX_Control(pDX, kLabelIds[i], m_labels[i]);
    DDX_Control(pDX, IDC_GENNEWCODE_ITEMS, m_cmbItems);
    DDX_Control(pDX, IDOK, m_btnSave);
    DDX_Control(pDX, IDCANCEL, m_btnClose);
    DDX_Check(pDX, IDC_GENNEWCODE_AUTOCODE, m_bAutoCode);
    DDX_Check(pDX, IDC_GENNEWCODE_INCLUDETYPECODE, m_bIncludeTypeCode);
    DDX_Check(pDX, IDC_GENNEWCODE_INCLUDELOGO, m_bIncludeLogo);
    DDX_Text(pDX, IDC_GENNEWCODE_LOGONAME, m_sLogoName);
    DDX_Text(pDX, IDC_GENNEWCODE_SPACER1, m_sSpacer1);
    DDX_Text(pDX, IDC_GENNEWCODE_SPACER2, m_sSpacer2);
    DDX_Check(pDX, IDC_GENNEWCODE_INCLUDEYEARMONTH, m_bIncludeYearMonth);
    DDX_Text(pDX, IDC_GENNEWCODE_SPACER3, m_sSpacer3);
    DDX_Text(pDX, IDC_GENNEWCODE_ORDERLEN, m_nOrderLen);
    DDX_Check(pDX, IDC_GENNEWCODE_INCLUDEBKLOGO, m_bIncludeBkLogo);
    DDX_Text(pDX, IDC_GENNEWCODE_BKLOGONAME, m_sBkLogoName);
    DDX_Text(pDX, IDC_GENNEWCODE_SPACER4, m_sSpacer4);
    DDX_Check(pDX, IDC_GENNEWCODE_ISRECRUIT, m_bIsRecruit);
}

BOOL CGenNewCodeSetupDlg::OnInitDialog()
{
    // The base call comes first because it runs the first data exchange, which attaches the combo
    // box and the labels to their windows; they cannot be filled or translated before that.
    CDialog::OnInitDialog();
    TranslateDialog(this);

    // The three arrays run in parallel, one entry per row, and the selected combo box index is
    // used directly as the index into them. The list must therefore keep the order in which items
    // are added; a sorted one would pair a title with another row's keys.
    m_titles.RemoveAll();
    m_tableNames.RemoveAll();
    m_typeCodes.RemoveAll();
    CADORecordset rs;
    if (rs.Open("SELECT * FROM GenNewCodeSetup ORDER BY ID", FALSE))
    {
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            // Only the title is translated. The table name and type code stay as stored, because
            // EntryCondition uses them to find the row again.
            m_titles.Add(TranslateText(ReadText(rs, "sTitle")));
            m_tableNames.Add(ReadText(rs, "sTableName"));
            m_typeCodes.Add(ReadText(rs, "TypeCode"));
        }
        rs.Close();
    }

    FillItemList();
    if (m_cmbItems.GetCount() > 0)
    {
        m_cmbItems.SetCurSel(0);
        // Selecting an item from code sends no CBN_SELENDOK, so OnSelectItem does not run and the
        // first entry has to be loaded here.
        LoadSetup(0);
    }
    return TRUE;
}

void CGenNewCodeSetupDlg::FillItemList()
{
    m_cmbItems.ResetContent();
    for (INT_PTR i = 0; i < m_titles.GetSize(); ++i)
        m_cmbItems.AddString(m_titles[i]);
}

// Builds the condition that picks out one entry by its table name and type code, for example "
// WHERE sTableName='Sale' AND TypeCode='01'". It begins with a blank so that it can be appended to
// a statement as it is. The index is not checked here; LoadSetup and SaveSetup call IsEntry first.
CString CGenNewCodeSetupDlg::EntryCondition(int nIndex) const
{
    return " WHERE sTableName=" + SqlQuote(m_tableNames[nIndex]) +
           " AND TypeCode=" + SqlQuote(m_typeCodes[nIndex]);
}

// Reads the entry afresh from the database at each call, so the dialog shows stored values and not
// a copy kept since it opened. FALSE means a bad index, a failed query or no matching row; in the
// last case the members keep what they held.
BOOL CGenNewCodeSetupDlg::LoadSetup(int nIndex)
{
    if (!IsEntry(nIndex)) return FALSE;
    CADORecordset rs;
    if (!rs.Open("SELECT * FROM GenNewCodeSetup" + EntryCondition(nIndex), FALSE)) return FALSE;
    const BOOL bFound = !rs.IsEOF();
    if (bFound)
    {
        m_bAutoCode = ReadFlag(rs, "bAutoCode");
        m_bIncludeLogo = ReadFlag(rs, "bIncludeLogo");
        m_sLogoName = ReadText(rs, "sLogoName");
        m_sSpacer1 = ReadText(rs, "sSpacer1");
        m_bIncludeTypeCode = ReadFlag(rs, "bIncludeTypeCode");
        m_sSpacer2 = ReadText(rs, "sSpacer2");
        m_bIncludeYearMonth = ReadFlag(rs, "bIncludeYearMonth");
        m_sSpacer3 = ReadText(rs, "sSpacer3");
        rs.GetFieldValue("nOrderLen", m_nOrderLen, FALSE);
        m_bIncludeBkLogo = ReadFlag(rs, "bIncludeBkLogo");
        m_sBkLogoName = ReadText(rs, "sBkLogoName");
        m_sSpacer4 = ReadText(rs, "sSpacer4");
        m_bIsRecruit = ReadFlag(rs, "bIsRecruit");
    }
    rs.Close();
    // The fields above only fill members; this call brings them to the screen.
    UpdateData(FALSE);
    return bFound;
}

BOOL CGenNewCodeSetupDlg::SaveSetup(int nIndex)
{
    if (!IsEntry(nIndex)) return FALSE;
    // Fetches what is on the screen before the statement is built. If the exchange fails, for
    // instance on an order length that is not a number, nothing is written.
    if (!UpdateData(TRUE)) return FALSE;
    CString strSql;
    // Format matches arguments by position alone, so their order must follow the columns in the
    // text; a new column needs its placeholder and its argument at the same place. GetString is
    // needed because a CString object cannot be passed for %s, and the quoted temporaries live
    // until the call ends. SqlQuote supplies the quotes, which is why the placeholders have none.
    strSql.Format("UPDATE GenNewCodeSetup SET bIncludeLogo=%d,sLogoName=%s,bIncludeYearMonth=%d,"
                  "nOrderLen=%d , bAutoCode=%d,sSpacer1=%s,bIncludeTypeCode=%d,sSpacer2=%s,"
                  "sSpacer3=%s,bIncludeBkLogo=%d,sBkLogoName=%s,sSpacer4=%s,bIsRecruit=%d ",
                  m_bIncludeLogo, SqlQuote(m_sLogoName).GetString(), m_bIncludeYearMonth,
                  m_nOrderLen, m_bAutoCode, SqlQuote(m_sSpacer1).GetString(), m_bIncludeTypeCode,
                  SqlQuote(m_sSpacer2).GetString(), SqlQuote(m_sSpacer3).GetString(),
                  m_bIncludeBkLogo, SqlQuote(m_sBkLogoName).GetString(),
                  SqlQuote(m_sSpacer4).GetString(), m_bIsRecruit);
    return ExecuteSQL(strSql + EntryCondition(nIndex), TRUE);
}

// Saves without calling the base OnOK, so the dialog stays open and further entries can be edited.
// GetCurSel gives a negative index when nothing is selected, and then nothing is saved.
void CGenNewCodeSetupDlg::OnOK()
{
    const int nIndex = m_cmbItems.GetCurSel();
    if (nIndex >= 0) SaveSetup(nIndex);
}

// Loading replaces the values on the screen without saving them first, so edits to the previous
// entry are kept only if they were saved before the selection changed.
void CGenNewCodeSetupDlg::OnSelectItem()
{
    const int nIndex = m_cmbItems.GetCurSel();
    if (nIndex >= 0) LoadSetup(nIndex);
}
