#include "modules/masterdata/MasterRecordView.h"

#include "account/CreateMDB.h"
#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/business/OnHand.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "forms/DataInputView.h"
#include "forms/DataImport.h"
#include "grid/DLDBGrid.h"
#include "modules/masterdata/DeleteGuard.h"
#include "modules/masterdata/MasterRecordKinds.h"
#include "platform/data/SqlQuote.h"

#include <algorithm>
#include <array>
#include <vector>

IMPLEMENT_DYNAMIC(CMasterRecordView, CBasicListViewEx)
IMPLEMENT_DYNCREATE(CStkNameView, CMasterRecordView)
IMPLEMENT_DYNCREATE(CDepartmentView, CMasterRecordView)
IMPLEMENT_DYNCREATE(CWorkProcedureView, CMasterRecordView)

BEGIN_MESSAGE_MAP(CMasterRecordView, CBasicListViewEx)
ON_COMMAND(CMasterRecordView::kImportCmd, OnImport)
ON_UPDATE_COMMAND_UI(CMasterRecordView::kImportCmd, OnUpdateImport)
END_MESSAGE_MAP()

CMasterRecordView::CMasterRecordView(const MasterRecordKind& kind) : m_kind(kind)
{
    m_nAllowmentNo = kind.nAllowmentNo;
}

CStkNameView::CStkNameView() : CMasterRecordView(kStockKind) {}

namespace
{

// Where the books still name a stock: the query (%s the quoted code) whose
// Found column names the row found, and the refusal naming the stock and
// that row.
struct StockUse
{
    const char* pszQuery;
    const char* pszRefusal;
};

constexpr const char* kStockOnPage = "Stock %s is on page %s, can't delete it!";

constexpr StockUse kStockUses[] = {
    {"SELECT MateCode AS Found FROM OnHand WHERE StockCode=%s AND ",
     "Stock %s still holds %s, can't delete it!"},
    {"SELECT Code AS Found FROM InOut WHERE InStock=%s", kStockOnPage},
    {"SELECT Code AS Found FROM InOut WHERE OutStock=%s", kStockOnPage},
    {"SELECT InOutCode AS Found FROM StockInOutTrans WHERE StockCode=%s",
     "Stock %s has journal rows of page %s, can't delete it!"},
};

// FALSE after the refusal (or a failed read, shown) when the books still
// name the stock.
BOOL MayDeleteStock(const CString& strCode)
{
    std::vector<CRecordUse> uses;
    for (const StockUse& use : kStockUses)
    {
        CString strSql;
        strSql.Format(use.pszQuery, SqlQuote(strCode).GetString());
        if (strSql.Right(5) == " AND ") strSql += kOnHandHoldsStockSql;
        uses.push_back({strSql, use.pszRefusal});
    }
    return MayDeleteRecord(strCode, uses);
}

// The stock's place among the stocks in ID order: the byte of the stock
// rights block that belongs to it. -1 when it cannot be read (shown) or
// has no row.
int StockRightsByte(const CString& strCode)
{
    RecordsetPtr pRow = OpenSet("SELECT ID FROM StockWorkroom WHERE Code=" + SqlQuote(strCode));
    if (!pRow) return -1;
    const bool bExists = !pRow->IsEOF();
    const int nID = bExists ? GetFieldInt(pRow, "ID") : 0;
    CloseSet(pRow);
    if (!bExists) return -1;
    CString strSql;
    strSql.Format("SELECT COUNT(*) AS Before FROM StockWorkroom WHERE ID<%d", nID);
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return -1;
    const int nBefore = GetFieldInt(pSet, "Before");
    CloseSet(pSet);
    return nBefore;
}

// Every employee's stock rights without the byte of a deleted stock: the
// bytes after it move one down and the last becomes 0. Each employee's row
// is held while its block is read and written. FALSE when a statement
// failed (shown).
BOOL DropStockRightsByte(int nByte)
{
    if (nByte < 0 || nByte >= CDBWinApp::kStockAllowmentSize) return TRUE;
    std::vector<CString> codes;
    {
        RecordsetPtr pSet = OpenSet("SELECT Code FROM Empl ORDER BY Code");
        if (!pSet) return FALSE;
        for (; !pSet->IsEOF(); pSet->MoveNext())
            codes.push_back(GetFieldString(pSet, "Code"));
        CloseSet(pSet);
    }
    for (const CString& strCode : codes)
    {
        if (!LockRowForUpdate("Empl", "Code", strCode)) return FALSE;
        RecordsetPtr pSet =
            OpenSet("SELECT StockAllowment FROM Empl WHERE Code=" + SqlQuote(strCode));
        if (!pSet) return FALSE;
        std::array<BYTE, CDBWinApp::kStockAllowmentSize> block{};
        if (!pSet->IsEOF())
            LoadRightsBlock(pSet->GetCollect("StockAllowment"), block.data(), block.size());
        CloseSet(pSet);
        std::copy(block.begin() + nByte + 1, block.end(), block.begin() + nByte);
        block.back() = 0;
        if (!ExecuteSQL("UPDATE Empl SET StockAllowment=" +
                        BytesToHexLiteral(block.data(), static_cast<int>(block.size())) +
                        " WHERE Code=" + SqlQuote(strCode)))
            return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL CStkNameView::DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                                const CString& strKey)
{
    if (strTable.CompareNoCase("StockWorkroom") != 0 || strKeyField.CompareNoCase("Code") != 0)
        return CMasterRecordView::DeleteRecord(nRow, strTable, strKeyField, strKey);
    // The stock's row is held while the books are read; the grid holds the
    // transaction, so a failure below keeps the stock and every block.
    if (!LockRowForUpdate("StockWorkroom", "Code", strKey) || !MayDeleteStock(strKey)) return FALSE;
    const int nByte = StockRightsByte(strKey);
    if (nByte < 0) return FALSE;
    if (!ExecuteSQL("DELETE FROM StockWorkroom WHERE Code=" + SqlQuote(strKey)) ||
        !ExecuteSQL("DELETE FROM OnHand WHERE StockCode=" + SqlQuote(strKey)) ||
        !DropStockRightsByte(nByte))
        return FALSE;
    // The logged-in employee's rights as they now stand.
    CDBWinApp* pApp = GetDBApp();
    return !pApp || pApp->GetUserCode().IsEmpty() || ReloadUserAllowment(pApp->GetUserCode());
}
CDepartmentView::CDepartmentView() : CMasterRecordView(kDepartmentKind) {}
CWorkProcedureView::CWorkProcedureView() : CMasterRecordView(kWorkProcedureKind) {}

const CRuntimeClass* CMasterRecordView::SetupPageKind()
{
    m_pGrid->SetTitle(m_kind.pszListTitle);
    return m_kind.pEditorClass;
}

void CMasterRecordView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = m_kind.pszListSql;
    g.TableName = m_kind.pszTable;
    g.EditorClass = SetupPageKind();
    AddListColumns(g, MasterListColumns());
    g.AddKeyField(0);
}

void CMasterRecordView::OnImport()
{
    CDataImport import;
    import.ImportFromExcel(m_pGrid.get());
    OnRefresh();
}

void CMasterRecordView::OnUpdateImport(CCmdUI* pCmdUI)
{
    m_kind.pfnUpdateImport(pCmdUI);
}
