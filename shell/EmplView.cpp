/*
 * Shows the Empl table as a list whose editor is CEmplDlg, and adds copying of selected rows and
 * an import from Excel. SetupList describes the grid once, and the commands then work on that same
 * grid: the copy command takes its key column and its selected rows from it, and the import fills
 * it. Copying hands each selected key to CopyRecordAsNew and remembers the last new code, so that
 * the page can be opened on it afterwards through the main frame. The import reloads the list when
 * it is done.
 */
#include "shell/EmplView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "forms/DataImport.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "lists/ListViewShared.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "shell/EmplDlg.h"
#include "ui/frames/MultiViewFrame.h"

IMPLEMENT_DYNCREATE(CEmplView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CEmplView, CBasicListViewEx)
ON_COMMAND(CEmplView::kCopyAsAnotherCmd, OnCopyAsAnother)
ON_COMMAND(CEmplView::kImportCmd, OnImport)
ON_UPDATE_COMMAND_UI(CEmplView::kImportCmd, OnUpdateImport)
END_MESSAGE_MAP()

namespace
{

constexpr const char* kListTitle = "Employee Allowment List";
constexpr const char* kPageTitle = "Employee Allowment";

} // namespace

const CRuntimeClass* CEmplView::SetupPageKind()
{
    return RUNTIME_CLASS(CEmplDlg);
}

void CEmplView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = "Select * from Empl";
    g.TableName = "Empl";
    g.SetTitle(kListTitle);
    static const ListColumnSpec kColumns[] = {{"Code", "", "EmplCode", GridFieldString, 75},
                                              {"Name", "", "EmplName", GridFieldString, 75},
                                              {"Notes", "", "Notes", GridFieldNotes, 75},
                                              {"CreateDate", "", "CreateDate", GridFieldDate, 75}};
    AddListColumns(g, kColumns);
    // The index refers to the columns added just above, so this has to come after AddListColumns.
    // Column 0 is Code, bound to EmplCode; if another column is put in front of it, this number
    // must change too.
    g.AddKeyField(0);
    m_sTypeField = "TypeCode";
    SetTypeValue(0, FALSE);
    g.EditorClass = SetupPageKind();
    m_nAllowmentNo = RightsByte::System;
}

void CEmplView::BuildContextMenu(CMenu* pMenu)
{
    CBasicListViewEx::BuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING, kCopyAsAnotherCmd, TranslateText("->Copy As Another"));
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CEmplView::OnCopyAsAnother()
{
    CDLDBGrid* pGrid = m_pGrid.get();
    if (!pGrid) return;
    // A negative column gives an empty field name, so the test below stops the command before
    // GetCellText could be asked for a column that does not exist.
    const int nKeyCol = pGrid->GetKeyColumn();
    const CString strKeyField = nKeyCol >= 0 ? pGrid->GetFieldName(nKeyCol) : CString();
    if (pGrid->TableName.IsEmpty() || strKeyField.IsEmpty())
    {
        AfxMessageBox(ListViewShared::StringText(IDS_NO_TABLE_OR_KEY,
                                                 "Table Name or Key field name can't be null!"));
        return;
    }
    auto refreshAndFocus = [this, pGrid]()
    {
        OnRefresh();
        if (pGrid->m_hWnd) pGrid->SetFocus();
    };
    int nRow = pGrid->GetFirstSelectedRow();
    if (nRow < 0)
    {
        AfxMessageBox(ListViewShared::StringText(IDS_SELECT_A_ROW, "You must select a row!"));
        refreshAndFocus();
        return;
    }
    // Holds the code of the last successful copy. Empty means nothing has been copied yet, which
    // decides how a failure in the loop is treated.
    CString strLastCode;
    for (; nRow >= 0; nRow = pGrid->GetNextSelectedRow(nRow))
    {
        const CString strKey = pGrid->GetCellText(nRow, nKeyCol);
        CString strNewCode;
        if (!CopyRecordAsNew("Empl", strKey, CString(), "Code", CString(), nullptr, strNewCode,
                             CString()))
        {
            // The first failure ends the loop, but copies already made stay. With three rows
            // selected and the second failing, the first copy remains, the third row is not tried,
            // and the question below is still asked for the first copy.
            if (strLastCode.IsEmpty())
            {
                refreshAndFocus();
                return;
            }
            break;
        }
        strLastCode = strNewCode;
    }
    if (!HasAllowment(RightsByte::System, RightsBit::Read)) return;
    if (AfxMessageBox(TranslateText("CopyRecords Success! Turn to the new page now?"), MB_YESNO) !=
        IDYES)
        return;
    // The page opens over this list and walks it.
    CWinApp* pApp = AfxGetApp();
    CWnd* pMain = pApp ? pApp->m_pMainWnd : nullptr;
    auto* pFrame = pMain ? DYNAMIC_DOWNCAST(CMultiViewFrame, pMain) : nullptr;
    if (pFrame) pFrame->ActiveView(RUNTIME_CLASS(CEmplDlg), kPageTitle, strLastCode, 0, this);
}

void CEmplView::OnImport()
{
    CDataImport import;
    import.ImportFromExcel(m_pGrid.get());
    OnRefresh();
}

void CEmplView::OnUpdateImport(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::System, RightsBit::Read));
}
