/*
 * Edits the rows of the code tables and carries a changed code into the columns of other tables
 * that hold it. A page takes its table, titles and rights number from its kind when it is
 * constructed, and the field settings that its creation relies on are made before the base class
 * builds the window. When a code changes, the rename follows the kind's fixed list first and then
 * the columns found in the account's catalogue. The stock page adds a length check ahead of the
 * normal save.
 */
#include "modules/masterdata/MasterRecordPage.h"

#include "common/LanguageTable.h"
#include "common/business/CodeColumns.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "modules/masterdata/MasterRecordKinds.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "ui/controls/PrintEdit.h"

IMPLEMENT_DYNAMIC(CCodePage, CMultiMainSubViewEx)
IMPLEMENT_DYNAMIC(CMasterRecordPage, CCodePage)
IMPLEMENT_DYNCREATE(CStkNameDlg, CMasterRecordPage)
IMPLEMENT_DYNCREATE(CDepartmentDlg, CMasterRecordPage)
IMPLEMENT_DYNCREATE(CWorkProcedureDlg, CMasterRecordPage)

BEGIN_MESSAGE_MAP(CCodePage, CMultiMainSubViewEx)
ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWorkProcedureDlg, CMasterRecordPage)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace
{

// Whether a stock page names the stock as its source or destination; TRUE
// also when the question could not be asked, so no save goes past it.
bool StockPagesNameStock(const CString& strCode)
{
    // Each question mark takes its own parameter, so the code is passed twice.
    RecordsetPtr pSet =
        OpenSet("SELECT COUNT(*) AS N FROM InOut WHERE InStock=? OR OutStock=?",
                {_variant_t(strCode.GetString()), _variant_t(strCode.GetString())});
    if (!pSet) return true;
    // A count query that gives no row counts as named too, which keeps the answer on the refusing
    // side.
    const bool bNamed = pSet->IsEOF() || GetFieldDouble(pSet, "N") > 0;
    CloseSet(pSet);
    return bNamed;
}

} // namespace

int CCodePage::CodePageOnCreate(LPCREATESTRUCT lpCreateStruct)
{
    SetKeyFieldName("Code");
    return CMultiMainSubViewEx::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

int CCodePage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CodePageOnCreate(lpCreateStruct);
}

// The page keeps a reference to the kind, not a copy, so the kind must outlive it; the kinds are
// constants that last as long as the program.
CMasterRecordPage::CMasterRecordPage(const MasterRecordKind& kind) : m_kind(kind)
{
    m_strTableName = kind.pszTable;
    m_strTitle = kind.pszPageTitle;
    m_strFormTitle = kind.pszFormTitle;
    m_nRightsByte = kind.nAllowmentNo;
}

BOOL CMasterRecordPage::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    for (const MasterCodeColumn& c : m_kind.renames)
        if (!RenameCodeColumn(c.pszTable, c.pszColumn, strOldCode, strNewCode)) return FALSE;
    // A kind without a column test, such as the department, is finished after its fixed list.
    if (!m_kind.pfnHoldsCode) return TRUE;
    // Picks the columns only; the extra condition it receives is dropped here and asked for again
    // when each column is written.
    const auto holdsCode = [this](const CString& strTable, const CString& strColumn)
    {
        CString strAlso;
        return m_kind.pfnHoldsCode(strTable, strColumn, strAlso);
    };
    std::vector<CodeColumn> columns;
    if (!ListCodeColumns(holdsCode, columns, "CMasterRecordPage::OnRenameCode")) return FALSE;
    for (const auto& [strTable, strColumn] : columns)
    {
        // Declared inside the loop so that it starts empty for each column: the test fills it for
        // some tables only, and a leftover condition would narrow the next table's update.
        CString strAlso;
        m_kind.pfnHoldsCode(strTable, strColumn, strAlso);
        CString strSql;
        strSql.Format("Update %s Set %s=%s Where %s=%s", strTable.GetString(),
                      strColumn.GetString(), SqlQuote(strNewCode).GetString(),
                      strColumn.GetString(), SqlQuote(strOldCode).GetString());
        // For a workroom column of ProduceOrder changed from A1 to B2 this gives Where
        // Workroom='A1' AND the condition on TypeCode.
        if (!strAlso.IsEmpty()) strSql += " AND " + strAlso;
        if (!ExecuteSQL(strSql)) return FALSE;
    }
    return TRUE;
}

CStkNameDlg::CStkNameDlg() : CMasterRecordPage(kStockKind) {}

int CStkNameDlg::UpdateRecord()
{
    // The limit counts bytes, not characters: seven Chinese characters take 14 and pass, eight
    // take 16 and are refused if a stock page names the old code. An unchanged code is never
    // refused, and the query runs only for a changed code that is too long.
    if (m_sCode != m_strOldCode && GbkByteLength(m_sCode) > kStockPageCodeBytes &&
        StockPagesNameStock(m_strOldCode))
    {
        CString strMessage;
        strMessage.Format(TranslateText("Stock pages use this stock: its code can hold at most %d "
                                        "bytes (%d Chinese characters)!"),
                          kStockPageCodeBytes, kStockPageCodeBytes / 2);
        AfxMessageBox(strMessage);
        return 0;
    }
    return CMasterRecordPage::UpdateRecord();
}

CDepartmentDlg::CDepartmentDlg() : CMasterRecordPage(kDepartmentKind) {}

CWorkProcedureDlg::CWorkProcedureDlg() : CMasterRecordPage(kWorkProcedureKind) {}

int CWorkProcedureDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Set before the creation below, because the form is built during it.
    m_strTypeFieldName.Empty();
    m_strTypeValue = "-1";
    return CodePageOnCreate(lpCreateStruct);
}

void CWorkProcedureDlg::CreateHeadCtrls()
{
    CMasterRecordPage::CreateHeadCtrls();
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 248, "编号", "Code", kFieldString, 1, "17.5879%",
                "10.7306%", "40", "18", "25.7538%", "10.7306%", "189", "18", 1, 1, "", "", "", 0,
                0, -1, -1);
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 251, "Name", "Name", kFieldString, 1, PixelToPercentX(197),
                PixelToPercentY(82), "66", "15", PixelToPercentX(197), PixelToPercentY(104), "205",
                "16", 1, 1, "", "", "", 0, 0, -1, -1);
    AddDbObject(RUNTIME_CLASS(CNotesEdit), 261, "Notes", "Notes", kFieldString, 1, "21.8627%",
                "24.6326%", "33", "16", "21.8627%", "29.7397%", "61.2745%", "6.7891%", 1, 1, "", "",
                "", 0, 0, -1, -1);
}
