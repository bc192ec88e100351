/*
 * Runs the form on which an employee's data, password and access rights are edited. The rights
 * live in two byte blocks, m_allowment and m_stockAllowment: LoadRecord fills them from the Empl
 * row, RightsToGrids shows them as ticks in four grids, GridsToRights turns the ticks back into
 * bytes, and SaveRecord passes them to hidden fields for the base class to store. Grid rows are
 * matched to bytes through m_positions, so BuildRightsGrids has to run before ticks can be shown
 * or read. The password stays typed text only until SaveRecord replaces it with its hash.
 */
#include "shell/EmplDlg.h"

#include "account/CreateMDB.h"
#include "account/Password.h"
#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "forms/DbObject.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"
#include "ui/controls/RelationGridCtrl.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CEmplDlg, CDataInputViewExEx)

BEGIN_MESSAGE_MAP(CEmplDlg, CDataInputViewExEx)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(CEmplDlg::kAllRightsCmd, OnAllRights)
ON_COMMAND(CEmplDlg::kClearRightsCmd, OnClearRights)
END_MESSAGE_MAP()

namespace
{

constexpr const char* kTitle = "Employee Allowment";
constexpr const char* kAdminCode = "admin";
constexpr int kCellSize = 12;

// The tables whose EmplCode names an employee, in the order they are
// rewritten on a rename.
constexpr const char* kEmplCodeTables[] = {
    "Cust", "Gathering", "RevInit", "Payment",      "PayInit", "Supp",         "SuppRev",
    "PO",   "Purc",      "Sale",    "ProduceOrder", "InOut",   "ProduceFinish"};

// Switches a cell on or off, whatever byte it held.
void SetCell(CRelationGridCtrl& grid, int nColumn, int nRow, bool bOn)
{
    // A cell counts as on only when IsLinked says so; a cell may also hold a nonzero byte that is
    // not linked. Switching on is therefore one toggle at most.
    if (bOn)
    {
        if (!grid.IsLinked(nColumn, nRow)) grid.ToggleCell(nColumn, nRow);
        return;
    }
    if (grid.GetCell(nColumn, nRow) == 0) return;
    // A nonzero cell that is not linked is first toggled to linked, so that the second toggle ends
    // at off. A cell already linked needs just the one toggle below.
    if (!grid.IsLinked(nColumn, nRow)) grid.ToggleCell(nColumn, nRow);
    grid.ToggleCell(nColumn, nRow);
}

void ClearGrid(CRelationGridCtrl& grid)
{
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            SetCell(grid, c, r, false);
}

} // namespace

CEmplDlg::CEmplDlg()
{
    m_strTableName = "Empl";
    m_strFormTitle = kTitle;
    m_strKeyFieldName = "Code";
    m_strTypeFieldName = "TypeCode";
    m_strTypeValue = "0";
    m_nRightsByte = RightsByte::System;
    m_allowment.fill(0);
}

void CEmplDlg::InitTypeValue()
{
    m_strTypeValue = "0";
}

// The names and the type value are set before the base class creates the form, and the grids are
// filled after it, when their windows can be found. Returning -1 makes the creation of the window
// fail.
int CEmplDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_strTypeFieldName = "TypeCode";
    InitTypeValue();
    m_strKeyFieldName = "Code";
    if (CDataInputViewExEx::OnCreate(lpCreateStruct) == -1) return -1;
    return BuildRightsGrids() ? 0 : -1;
}

void CEmplDlg::OnDestroy()
{
    CDataInputViewExEx::OnDestroy();
    // These pointers were only looked up in the form, not owned, so none may be used after the
    // base class has handled the destruction.
    m_pPassword = m_pConfirm = m_pAllowment = m_pStockAllowment = nullptr;
    m_pAllButton = m_pClearButton = nullptr;
    m_pSystemGrid = m_pBasicGrid = m_pPagesGrid = m_pStockGrid = nullptr;
}

// Looks the controls up afresh instead of relying on old pointers, because CreateHeadCtrls can
// make them again while the form is open. Any result may be null when the layout lacks the object,
// so the users of these pointers test them.
void CEmplDlg::FindRightsCtrls()
{
    m_pPassword = FindDbObjectByID(kPasswordId);
    m_pConfirm = FindDbObjectByID(kConfirmId);
    m_pAllowment = FindDbObjectByID(kAllowmentId);
    m_pStockAllowment = FindDbObjectByID(kStockAllowmentId);
    auto wndOf = [this](int nID) -> CWnd*
    {
        CDbObject* pObj = FindDbObjectByID(nID);
        CWnd* pWnd = pObj ? pObj->GetCtrlWnd() : nullptr;
        // An object whose window does not exist yet counts as absent.
        return pWnd && pWnd->m_hWnd ? pWnd : nullptr;
    };
    m_pAllButton = wndOf(static_cast<int>(kAllRightsCmd));
    m_pClearButton = wndOf(static_cast<int>(kClearRightsCmd));
    // The cast gives null when the object with this id is not a relation grid.
    m_pSystemGrid = dynamic_cast<CRelationGridCtrl*>(wndOf(kSystemGridId));
    m_pBasicGrid = dynamic_cast<CRelationGridCtrl*>(wndOf(kBasicGridId));
    m_pPagesGrid = dynamic_cast<CRelationGridCtrl*>(wndOf(kPagesGridId));
    m_pStockGrid = dynamic_cast<CRelationGridCtrl*>(wndOf(kStockGridId));
}

// Fills the label and position lists from RightsLayout::kRows, then gives empty grids their rows.
// The list is cut into three ranges: System up to kFirstBasicRow, Basic up to kFirstPagesRow,
// Pages up to kRowCount. Fails only without an application object.
BOOL CEmplDlg::BuildRightsGrids()
{
    if (!GetDBApp()) return FALSE;
    FindRightsCtrls();
    // Emptied first, since a repeated call would otherwise append the rows a second time and shift
    // nothing back to its index.
    m_labels.clear();
    m_positions.clear();
    for (const RightsLayout::Row& row : RightsLayout::kRows)
    {
        m_labels.push_back(TranslateText(row.pszLabel));
        m_positions.push_back(row.nByte);
    }
    // A grid keeps what it was filled with: only a new, empty grid gets its
    // rows and columns.
    auto isEmpty = [](const CRelationGridCtrl* pGrid)
    { return pGrid && pGrid->GetColumnCount() == 0 && pGrid->GetRowCount() == 0; };
    auto fillBits = [this](CRelationGridCtrl& grid, int nFirst, int nLast)
    {
        grid.SetCellSize(kCellSize);
        for (const char* pszColumn : RightsLayout::kBitColumns)
            grid.AddColumn(TranslateText(pszColumn));
        for (int i = nFirst; i < nLast; ++i)
            grid.AddRow(m_labels[i]);
        grid.UpdateScrollBars();
    };
    if (isEmpty(m_pSystemGrid))
    {
        m_pSystemGrid->SetCellSize(kCellSize);
        m_pSystemGrid->AddColumn(TranslateText(RightsLayout::kSystemColumn));
        for (int i = 0; i < RightsLayout::kFirstBasicRow; ++i)
            m_pSystemGrid->AddRow(m_labels[i]);
        m_pSystemGrid->UpdateScrollBars();
    }
    if (isEmpty(m_pBasicGrid))
        fillBits(*m_pBasicGrid, RightsLayout::kFirstBasicRow, RightsLayout::kFirstPagesRow);
    if (isEmpty(m_pPagesGrid))
        fillBits(*m_pPagesGrid, RightsLayout::kFirstPagesRow, RightsLayout::kRowCount);
    if (isEmpty(m_pStockGrid))
    {
        m_pStockGrid->SetCellSize(kCellSize);
        for (const char* pszColumn : RightsLayout::kStockColumns)
            m_pStockGrid->AddColumn(TranslateText(pszColumn));
        // The stock block has a byte for each of the first 256 stocks.
        RecordsetPtr pSet = OpenSet(RightsLayout::kStockRowsQuery);
        // Grid row n stands for byte n of m_stockAllowment, so the order of kStockRowsQuery
        // decides which stock a byte belongs to. A failed query leaves the grid with columns but
        // no rows.
        for (int n = 0; pSet && !pSet->IsEOF() && n < RightsLayout::kStockAllowmentSize;
             pSet->MoveNext(), ++n)
            m_pStockGrid->AddRow(GetFieldString(pSet, "Name"));
        CloseSet(pSet);
        m_pStockGrid->UpdateScrollBars();
    }
    // New grids start without ticks, so the blocks held now are shown at once.
    RightsToGrids();
    return TRUE;
}

void CEmplDlg::RightsToGrids()
{
    FindRightsCtrls();
    // Without positions no row can be matched to its byte yet; BuildRightsGrids calls this again
    // at its end.
    if (m_positions.empty()) return;
    if (m_pSystemGrid)
    {
        ClearGrid(*m_pSystemGrid);
        // The smaller count keeps the index inside both the grid and this range of m_positions
        // when a grid kept rows from an earlier fill.
        const int nRows = std::min(m_pSystemGrid->GetRowCount(), RightsLayout::kFirstBasicRow);
        // A System right is a single tick taken from bit 0, while GridsToRights writes the whole
        // byte: a stored 0x01 shows as on and comes back as 0xFF.
        for (int r = 0; r < nRows; ++r)
            if (m_allowment[m_positions[r]] & 0x01) SetCell(*m_pSystemGrid, 0, r, true);
    }
    auto showBits = [this](CRelationGridCtrl* pGrid, int nFirst, int nLast)
    {
        if (!pGrid) return;
        ClearGrid(*pGrid);
        const int nRows = std::min(pGrid->GetRowCount(), nLast - nFirst);
        const int nColumns = std::min(pGrid->GetColumnCount(), RightsLayout::kBitCount);
        // Column c shows bit c, so a byte of 0x05 ticks columns 0 and 2. The row is counted from
        // the start of its range, hence nFirst + r.
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nColumns; ++c)
                if (m_allowment[m_positions[nFirst + r]] & (1 << c)) SetCell(*pGrid, c, r, true);
    };
    showBits(m_pBasicGrid, RightsLayout::kFirstBasicRow, RightsLayout::kFirstPagesRow);
    showBits(m_pPagesGrid, RightsLayout::kFirstPagesRow, RightsLayout::kRowCount);
    if (m_pStockGrid)
    {
        ClearGrid(*m_pStockGrid);
        const int nRows = std::min(m_pStockGrid->GetRowCount(), RightsLayout::kStockAllowmentSize);
        const int nColumns = std::min(m_pStockGrid->GetColumnCount(), RightsLayout::kStockBitCount);
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nColumns; ++c)
                if (m_stockAllowment[r] & (1 << c)) SetCell(*m_pStockGrid, c, r, true);
    }
}

void CEmplDlg::GridsToRights()
{
    FindRightsCtrls();
    // Starts from zero because the loops below only set bits; a tick that was removed would
    // otherwise survive.
    m_allowment.fill(0);
    if (!m_pSystemGrid || m_positions.empty()) return;
    const int nSystemRows = std::min(m_pSystemGrid->GetRowCount(), RightsLayout::kFirstBasicRow);
    for (int r = 0; r < nSystemRows; ++r)
        if (m_pSystemGrid->IsLinked(0, r)) m_allowment[m_positions[r]] = 0xFF;
    auto takeBits = [this](CRelationGridCtrl* pGrid, int nFirst, int nLast)
    {
        if (!pGrid) return;
        const int nRows = std::min(pGrid->GetRowCount(), nLast - nFirst);
        const int nColumns = std::min(pGrid->GetColumnCount(), RightsLayout::kBitCount);
        // The reverse of showBits: ticks in columns 0 and 3 add 0x01 and 0x08 and give 0x09. Only
        // linked cells count, not other nonzero ones.
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nColumns; ++c)
                if (pGrid->IsLinked(c, r)) m_allowment[m_positions[nFirst + r]] |= BYTE(1 << c);
    };
    takeBits(m_pBasicGrid, RightsLayout::kFirstBasicRow, RightsLayout::kFirstPagesRow);
    takeBits(m_pPagesGrid, RightsLayout::kFirstPagesRow, RightsLayout::kRowCount);
    m_stockAllowment.fill(0);
    if (!m_pStockGrid) return;
    const int nRows = std::min(m_pStockGrid->GetRowCount(), RightsLayout::kStockAllowmentSize);
    const int nColumns = std::min(m_pStockGrid->GetColumnCount(), RightsLayout::kStockBitCount);
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nColumns; ++c)
            if (m_pStockGrid->IsLinked(c, r)) m_stockAllowment[r] |= BYTE(1 << c);
}

int CEmplDlg::LoadRecord(const CString& strCode)
{
    if (!CDataInputViewExEx::LoadRecord(strCode)) return 0;
    // The two rights blocks are read here as raw bytes, apart from the form fields the base class
    // has just loaded.
    RecordsetPtr pSet = OpenSet("Select * from Empl where Code=" + SqlQuote(strCode));
    if (pSet && !pSet->IsEOF())
    {
        try
        {
            LoadRightsBlock(pSet->GetCollect("Allowment"), m_allowment.data(), m_allowment.size());
            LoadRightsBlock(pSet->GetCollect("StockAllowment"), m_stockAllowment.data(),
                            m_stockAllowment.size());
        }
        catch (const _com_error&)
        {
            // A column that cannot be read leaves the blocks as they were.
        }
    }
    // The administrator's page always shows every right.
    if (strCode == kAdminCode)
    {
        // Done after the read, so that it overrides whatever the row holds.
        m_allowment.fill(0xFF);
        m_stockAllowment.fill(0xFF);
    }
    CloseSet(pSet);
    return 1;
}

void CEmplDlg::OnRecordLoaded()
{
    CDataInputViewExEx::OnRecordLoaded();
    FindRightsCtrls();
    // The confirmation agrees with the stored password while neither is
    // edited.
    if (m_pConfirm && m_pPassword)
    {
        m_pConfirm->SetFieldValueStr(m_pPassword->GetFieldValueStr());
        // SaveRecord takes a modified confirmation for a new password, so the flag has to be
        // cleared after the text is set by code.
        m_pConfirm->SetModify(0);
    }
    RightsToGrids();
}

void CEmplDlg::OnInitialUpdate()
{
    CDataInputViewExEx::OnInitialUpdate();
    FindRightsCtrls();
    // Editing needs both a writable form and the Read bit of the System right. Otherwise the grids
    // stay visible but disabled, and the password edits are hidden as well.
    if (!IsReadOnly() && HasAllowment(RightsByte::System, RightsBit::Read)) return;
    for (CWnd* pWnd : {m_pAllButton, m_pClearButton, static_cast<CWnd*>(m_pSystemGrid),
                       static_cast<CWnd*>(m_pBasicGrid), static_cast<CWnd*>(m_pPagesGrid),
                       static_cast<CWnd*>(m_pStockGrid)})
        if (pWnd) pWnd->EnableWindow(FALSE);
    for (CDbObject* pObj : {m_pPassword, m_pConfirm})
    {
        if (!pObj || !pObj->GetCtrlWnd()) continue;
        pObj->GetCtrlWnd()->EnableWindow(FALSE);
        pObj->GetCtrlWnd()->ShowWindow(SW_HIDE);
    }
}

// Sets the blocks first and lets the grids follow, then marks the record as changed, as no field
// was edited that would do so.
void CEmplDlg::OnAllRights()
{
    m_allowment.fill(0xFF);
    m_stockAllowment.fill(0xFF);
    RightsToGrids();
    SetRecordModified(TRUE);
}

void CEmplDlg::OnClearRights()
{
    m_allowment.fill(0);
    m_stockAllowment.fill(0);
    RightsToGrids();
    SetRecordModified(TRUE);
}

void CEmplDlg::UpdateCodeFromKeyField()
{
    CDataInputViewExEx::UpdateCodeFromKeyField();
    // The ticks are copied into the blocks here. SaveRecord encodes the blocks without reading the
    // grids itself.
    GridsToRights();
}

BOOL CEmplDlg::SaveRecord()
{
    // Design mode saves the layout only.
    if (IsDesignMode()) return CDataInputViewExEx::SaveRecord();
    FindRightsCtrls();

    // The typed texts, kept to be given back when the save is refused.
    struct Typed
    {
        CDbObject* pObj;
        CString strText;
        int bModified;
    };
    std::vector<Typed> typed;
    // A new employee's password is always encoded, even when untouched. For an existing one an
    // unmodified edit holds the stored hash, and encoding that again would make the password
    // unusable.
    const bool bNewPassword = IsAddNewMode() || (m_pPassword && m_pPassword->GetModify()) ||
                              (m_pConfirm && m_pConfirm->GetModify());
    if (bNewPassword)
    {
        const CString strPassword = m_pPassword ? m_pPassword->GetFieldValueStr() : CString();
        const CString strConfirm = m_pConfirm ? m_pConfirm->GetFieldValueStr() : CString();
        if (strPassword != strConfirm)
        {
            AfxMessageBox(TranslateText("New password is different to the password confirm!"));
            return FALSE;
        }
        // Taken before the hash replaces the text, together with the modified flags, so that a
        // refused save can restore both.
        for (CDbObject* pObj : {m_pPassword, m_pConfirm})
            if (pObj) typed.push_back({pObj, pObj->GetFieldValueStr(), pObj->GetModify()});
        if (m_pPassword)
        {
            m_pPassword->SetFieldValueStr(EncodePassword(strPassword));
            // Marks the field as changed, also when only the confirmation was edited.
            m_pPassword->SetModify(1);
        }
    }
    // The rights fields are hidden and no user input marks them, so both blocks are written out
    // and flagged at each save.
    if (m_pAllowment)
    {
        m_pAllowment->SetFieldValueStr(
            BytesToHexLiteral(m_allowment.data(), static_cast<int>(m_allowment.size())));
        m_pAllowment->SetModify(1);
    }
    if (m_pStockAllowment)
    {
        m_pStockAllowment->SetFieldValueStr(
            BytesToHexLiteral(m_stockAllowment.data(), static_cast<int>(m_stockAllowment.size())));
        m_pStockAllowment->SetModify(1);
    }

    const BOOL bSaved = CDataInputViewExEx::SaveRecord();
    if (!bSaved)
    {
        // A refused save keeps what the user typed, so the next save
        // encodes the typed password again and not its hash.
        for (const Typed& t : typed)
        {
            t.pObj->SetFieldValueStr(t.strText);
            t.pObj->SetModify(t.bModified);
        }
        return bSaved;
    }
    // Both edits hold the stored hash now, as after a load.
    if (bNewPassword && m_pPassword && m_pConfirm)
    {
        m_pConfirm->SetFieldValueStr(m_pPassword->GetFieldValueStr());
        m_pConfirm->SetModify(0);
    }
    // When the logged-in user's own record was saved, the rights held by the program are read
    // again so that they match the row.
    if (CDBWinApp* pApp = GetDBApp(); pApp && GetCode() == pApp->GetUserCode())
        ReloadUserAllowment(GetCode());
    return bSaved;
}

BOOL CEmplDlg::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    RenameEmplCode(strNewCode, strOldCode);
    return TRUE;
}

// Moves the references to an employee over to the new code, table by table. Empl itself is not in
// the list. A further table with an EmplCode column has to be added to kEmplCodeTables, or its
// rows keep the old code.
void CEmplDlg::RenameEmplCode(const CString& strNewCode, const CString& strOldCode)
{
    for (const char* pszTable : kEmplCodeTables)
        RenameCodeColumn(pszTable, "EmplCode", strOldCode, strNewCode);
}

// Builds the default layout. Each position is left and top in percent of the form, while most
// widths and heights are pixels; only the grid bodies are sized in percent too.
void CEmplDlg::CreateHeadCtrls()
{
    const CRuntimeClass* pEdit = RUNTIME_CLASS(CPrintEdit);
    const CRuntimeClass* pPassword = RUNTIME_CLASS(CPasswordEdit);
    const CRuntimeClass* pButton = RUNTIME_CLASS(CPrintButton);
    const CRuntimeClass* pGrid = RUNTIME_CLASS(CRelationGridCtrl);
    // Values only: never shown.
    auto hidden = [&](int nID, LPCTSTR pszCaption, LPCTSTR pszField, int nType, LPCTSTR pszDefault)
    {
        AddDbObject(pEdit, nID, pszCaption, pszField, nType, 1, "0.0000%", "0.0000%", "142", "16",
                    "0.0000%", "0.0000%", "142", "16", 0, 0, pszDefault, "", "", 0, 0, -1, 0);
    };
    // A caption and its edit; bRight puts the pair in the right column.
    auto field = [&](const CRuntimeClass* pClass, int nID, LPCTSTR pszCaption, LPCTSTR pszField,
                     bool bRight, LPCTSTR y1, LPCTSTR y2)
    {
        // The first four position texts place the caption, the next four the edit. Captions sit
        // 0.2 percent lower than their edits, 17.2 against 17.0 in the first line.
        AddDbObject(pClass, nID, pszCaption, pszField, kFieldString, 1,
                    bRight ? "57.4975%" : "10.4270%", y1, bRight ? "90" : "75", "20",
                    bRight ? "67.9975%" : "20.5520%", y2, "175", "18", -1, -1, "", "", "", 0, 0, -1,
                    0);
    };
    auto button = [&](UINT nID, LPCTSTR pszCaption, LPCTSTR x)
    {
        AddDbObject(pButton, static_cast<int>(nID), pszCaption, "", kFieldString, 1, x, "11.0000%",
                    "90", "24", x, "11.0000%", "90", "24", 0, -1, pszCaption, "", "", 0, 0, -1, 0);
    };
    // The four grids are the pages of tab group 0 below the fields.
    auto grid = [&](int nID, LPCTSTR pszCaption, LPCTSTR x, LPCTSTR w, int nPage)
    {
        // All four bodies share one rectangle, and only the page number at the end tells them
        // apart; the caption's x and width differ for each page.
        AddDbObject(pGrid, nID, pszCaption, "", kFieldString, 1, x, "35.0000%", w, "16", "2.5000%",
                    "40.5000%", "95.0000%", "52.5000%", -1, -1, "", "", "", 0, 0, 0, nPage);
    };

    button(kAllRightsCmd, "All", "10.4270%");
    hidden(kTypeId, "Type", "TypeCode", kFieldString, "0");
    button(kClearRightsCmd, "Clear", "22.4270%");
    hidden(kActiveId, "Active", "Active", kFieldNumber, "1");
    field(pEdit, kCodeId, "编号", "Code", false, "17.2000%", "17.0000%");
    field(pEdit, kNameId, "Empl Name", "Name", true, "17.2000%", "17.0000%");
    field(pPassword, kPasswordId, "Password", "EmplPass", false, "23.2000%", "23.0000%");
    // The confirmation names no table field: it exists for the comparison in SaveRecord.
    field(pPassword, kConfirmId, "Confirm", "", true, "23.2000%", "23.0000%");
    field(pEdit, kNotesId, "Notes", "Notes", false, "29.2000%", "29.0000%");
    grid(kSystemGridId, "System", "2.5000%", "56", 0);
    // The page number and not the order of these calls fixes a grid's place: Pages is made second
    // but is page 2, to the right of Basic.
    grid(kPagesGridId, "Pages", "19.6250%", "48", 2);
    grid(kBasicGridId, "Basic", "11.7500%", "45", 1);
    grid(kStockGridId, "Stock", "27.8750%", "45", 3);
    // These two carry the rights blocks to the database; SaveRecord puts the encoded bytes into
    // them.
    hidden(kAllowmentId, "Allowment", "Allowment", kFieldBinary, "");
    hidden(kStockAllowmentId, "Stock Allowment", "StockAllowment", kFieldBinary, "");

    // Made again by restore-default: the new grids are filled at once.
    if (m_hWnd) BuildRightsGrids();
}
