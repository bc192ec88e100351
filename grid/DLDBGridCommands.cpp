// CDLDBGrid: the list commands the record lists route to their grid
// (opening a record's editor, deleting the selected records, the filter)
// and the context-menu extras Show Image, SQL and Transfer.
#include "grid/CodeNameDataInputDialog.h"
#include "grid/DLDBGrid.h"
#include "grid/FilterDlg.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/business/OpenAmount.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/win/WindowHelpers.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/res/Menu.h"
#include "ui/controls/DLImgCtrl.h"
#include "ui/frames/MultiViewFrame.h"

namespace
{

// The string-table entry, else the English text, translated.
CString StringText(UINT nID, const char* pszEnglish)
{
    // LoadString returns zero when the entry is missing, and only then is the English text used.
    // Both go through TranslateText.
    CString str;
    if (!str.LoadString(nID)) str = pszEnglish;
    return TranslateText(str);
}

// Null when there is no main window or it is of another class, so each caller tests the result
// before using it.
CMultiViewFrame* MainFrame()
{
    return DYNAMIC_DOWNCAST(CMultiViewFrame, AfxGetMainWnd());
}

// Guards table and field names before they are put unquoted into SQL text. Key values take the
// other route, through SqlQuote.
BOOL IsPlainName(const CString& str)
{
    return SqlIsPlainName(str.GetString());
}

} // namespace

// ------------------------------------------------------ the owner's delete

BOOL IGridListOwner::DeleteRecord(int, const CString& strTable, const CString& strKeyField,
                                  const CString& strKey)
{
    // Names can't be quoted like values, so a name that is not plain makes the delete fail before
    // any SQL is built.
    if (!IsPlainName(strTable) || !IsPlainName(strKeyField)) return FALSE;
    CString strSql;
    strSql.Format("DELETE FROM %s WHERE %s=%s ", strTable.GetString(), strKeyField.GetString(),
                  SqlQuote(strKey).GetString());
    return ExecuteSQL(strSql, FALSE);
}

// The default for a list that has nothing further to delete with its records: it does nothing and
// reports success.
BOOL IGridListOwner::DeleteRelated(int, const CString&, const CString&, const CString&)
{
    return TRUE;
}

// ---------------------------------------------------------------- editors

CView* CDLDBGrid::GetEditorListView() const
{
    // GetParent needs a live window, hence the handle test. The result is also null when the grid
    // sits in something other than a view.
    return m_hWnd ? DYNAMIC_DOWNCAST(CView, GetParent()) : nullptr;
}

CWnd* CDLDBGrid::GetEditorLinkCombo() const
{
    // The owner interface is separate from the window class, so it is found by dynamic_cast; a
    // parent that doesn't implement it simply gives no combo.
    auto* pOwner = m_hWnd ? dynamic_cast<IGridLinkComboOwner*>(GetParent()) : nullptr;
    return pOwner ? pOwner->GetLinkCombo() : nullptr;
}

// Edits the record in the plain code and name dialog. The key is set only when editing, and the
// list is queried again only after OK, so Cancel leaves it as it was.
void CDLDBGrid::RunCodeNameDialog(BOOL bAdd, const CString& key)
{
    CCodeNameDataInputDialog dlg(TableName, GetTitle(), 0, "", "Code", TRUE, "", "Name", 4);
    dlg.SetAddMode(bAdd);
    if (!bAdd) dlg.SetKeyValue(key);
    if (dlg.DoModal() == IDOK) Requery();
}

// Picks the first editor that is configured: the view class, then the named input dialog, then the
// code and name dialog. With none of them set the command does nothing.
void CDLDBGrid::OnNewRecord()
{
    if (EditorClass)
    {
        if (CMultiViewFrame* pFrame = MainFrame())
            RememberView(pFrame->ActiveView(EditorClass, nullptr, nullptr, 0, GetEditorListView(),
                                            GetEditorLinkCombo()));
    }
    else if (!DataInputDlg.IsEmpty())
    {
        // SendMessage returns only after the frame has handled the message, so the pointer to the
        // dialog name stays valid throughout. The zero last argument means no key is passed, where
        // EditRecord passes one.
        if (CMultiViewFrame* pFrame = MainFrame())
            pFrame->SendMessage(WM_MAINFRAME_NOTIFY,
                                reinterpret_cast<WPARAM>(DataInputDlg.GetString()), 0);
    }
    else if (CodeNameFallback)
        RunCodeNameDialog(TRUE, CString());
}

void CDLDBGrid::OnEditRecord()
{
    if (!IsValidRow(m_nCurRow))
    {
        AfxMessageBox(StringText(IDS_SELECT_A_ROW, "You must select a row!"));
        return;
    }
    // A grid without a key column still opens the editor, with an empty key.
    const int nKeyCol = GetKeyColumn();
    EditRecord(nKeyCol >= 0 ? GetCellText(m_nCurRow, nKeyCol) : CString());
}

// Uses the same order of editors as OnNewRecord, but hands over the key of the record. The key
// travels as a raw pointer, so the message must be sent and not posted.
void CDLDBGrid::EditRecord(const CString& key)
{
    CMultiViewFrame* pFrame = MainFrame();
    if (!pFrame) return;
    if (EditorClass)
        RememberView(pFrame->ActiveView(EditorClass, nullptr, key, 0, GetEditorListView(),
                                        GetEditorLinkCombo()));
    else if (!DataInputDlg.IsEmpty())
        pFrame->SendMessage(WM_MAINFRAME_NOTIFY, reinterpret_cast<WPARAM>(DataInputDlg.GetString()),
                            reinterpret_cast<LPARAM>(key.GetString()));
    else if (CodeNameFallback)
        RunCodeNameDialog(FALSE, key);
}

// Viewing uses the same path as editing, but only for lists that have an editor view class; the
// dialogs are not used for it.
void CDLDBGrid::OnViewRecord()
{
    if (!EditorClass) return;
    OnEditRecord();
}

// ------------------------------------------------------------------ delete

BOOL CDLDBGrid::MayDeletePage(const CString& strKeyField, const CString& key)
{
    // The row is locked first, so its state cannot change before the
    // delete commits.
    if (!LockRowForUpdate(TableName, strKeyField, key)) return FALSE;
    CString strSql;
    strSql.Format("Select * from %s where %s=%s", TableName.GetString(), strKeyField.GetString(),
                  SqlQuote(key).GetString());
    // If the record can't be read its state is unknown, so the delete is refused.
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    // Only page tables have a page state; the others are never refused.
    int nChecked = 0;
    if (pSet->GetFields().Find("Checked") >= 0) nChecked = GetFieldInt(pSet, "Checked");
    CloseSet(pSet);
    // Stays null when the state does not forbid the delete. For example, 2 selects the FINISHED
    // message and refuses, while 0 passes on to the payment test.
    const char* pszFormat = nullptr;
    if (nChecked == 1)
        pszFormat = "Page %s is be CHECKED, can't delete it!";
    else if (nChecked == -1)
        pszFormat = "Page %s is be STOPED, can't delete it!";
    else if (nChecked == 2)
        pszFormat = "Page %s is be FINISHED, can't delete it!";
    CString strText;
    if (pszFormat)
    {
        // The format is translated before the key is filled in, so the lookup sees the fixed text
        // and not one that differs for each page.
        strText.Format(TranslateText(pszFormat).GetString(), key.GetString());
        AfxMessageBox(strText);
        return FALSE;
    }
    // A stock page that a checked receipt or payment pays stays: its lines
    // would be gone while the money page still counts them paid.
    if (TableName.CompareNoCase("InOut") != 0) return TRUE;
    CString strMoneyPage;
    // Zero means no paying page was found. A positive result refuses and names the page in the
    // message; a negative one refuses with no message from here.
    const int nPaid = FindPayingMoneyPage(key, strMoneyPage);
    if (nPaid == 0) return TRUE;
    if (nPaid > 0)
    {
        strText.Format(TranslateText("Page %s is paid by %s, can't delete it!").GetString(),
                       key.GetString(), strMoneyPage.GetString());
        AfxMessageBox(strText);
    }
    return FALSE;
}

// Deletes the selected rows one by one, each in its own transaction. A refused record is skipped
// and the loop goes on; a failed delete or commit ends the loop, but records committed before it
// stay deleted.
void CDLDBGrid::DeleteSelectedRecords()
{
    const int nKeyCol = GetKeyColumn();
    if (TableName.IsEmpty() || KeyFieldList.GetSize() == 0 || nKeyCol < 0 ||
        m_fields[nKeyCol].FieldName.IsEmpty())
        return;
    const CString strKeyField = m_fields[nKeyCol].FieldName;
    if (!IsPlainName(TableName) || !IsPlainName(strKeyField))
    {
        AfxMessageBox(TranslateText("The table name or the key field name is not valid!"), MB_OK);
        return;
    }
    int nRow = GetFirstSelectedRow();
    if (nRow < 0)
    {
        AfxMessageBox(StringText(IDS_SELECT_A_ROW, "You must select a row!"));
        return;
    }
    // No is the default button, so pressing Enter by habit deletes nothing.
    if (AfxMessageBox(
            StringText(IDS_CONFIRM_DELETE_SELECTED, "Are you sure to DELETE All Selected items?"),
            MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;

    WaitFind(); // a running find uses the recordset
    auto* pList = m_hWnd ? dynamic_cast<IGridListOwner*>(GetParent()) : nullptr;
    CDBWinApp* pApp = GetDBApp();
    const CString strDetail = TableName + "Dtl";
    // Looked up once before the loop, as the answer is the same for each row.
    const BOOL bHasDetail = pApp && IsTableExist(pApp->GetDatabase(), strDetail);
    for (; nRow >= 0; nRow = GetNextSelectedRow(nRow))
    {
        if (!pList) continue;
        const CString key = GetCellText(nRow, nKeyCol);
        // Each record goes in one transaction: its row is locked and its
        // state read under the lock, and the record, its lines and what
        // the list deletes with it go together or not at all.
        const long nLevel = BeginTrans();
        if (nLevel == 0) break; // shown; nothing deleted
        if (!MayDeletePage(strKeyField, key))
        {
            // Ends this record's transaction before the next row begins its own; the level from
            // BeginTrans says how far to roll back.
            RollbackTransTo(nLevel);
            continue;
        }
        BOOL bDeleted = pList->DeleteRecord(nRow, TableName, strKeyField, key);
        // The lines of the record, in the detail table named after the
        // table by the foreign key the list names (SaleDtl by SaleCode). A
        // table without one has no lines to delete.
        const CString strLink = pList->GetDetailLinkField(TableName, strKeyField);
        if (bDeleted && bHasDetail && IsPlainName(strLink))
        {
            CString strSql;
            strSql.Format("Delete from %s where %s=%s", strDetail.GetString(),
                          strLink.GetString(), SqlQuote(key).GetString());
            bDeleted = ExecuteSQL(strSql);
        }
        if (bDeleted) pList->DeleteRelated(nRow, TableName, strKeyField, key);
        if (!bDeleted)
        {
            RollbackTransTo(nLevel);
            break;
        }
        if (FAILED(CommitTrans())) break; // shown and rolled back
        // The row leaves the grid only after the commit, so a record that was rolled back keeps
        // its row.
        DeleteRow(nRow);
    }
    // Runs after an early break too, so the list shows what the database really holds.
    Requery();
    if (m_hWnd) SetFocus();
}

// ------------------------------------------------------------------ filter

void CDLDBGrid::OnFilter()
{
    // The condition replaces the old filter only on OK; Cancel keeps the current filter and does
    // not query again.
    CFilterDlg dlg(this);
    if (dlg.DoModal() == IDOK)
    {
        FilterText = dlg.GetConditionText();
        Requery();
    }
    if (m_hWnd) SetFocus();
}

void CDLDBGrid::ClearFilter()
{
    FilterText.Empty();
    Requery();
    if (m_hWnd) SetFocus();
}

// ------------------------------------------------------- context-menu extras

void CDLDBGrid::OnShowImage()
{
    int nImageCol = -1;
    // Takes the first image column; the loop ends as soon as the index is set.
    for (int i = 0; i < GetFieldCount() && nImageCol < 0; ++i)
        if (m_fields[i].FieldType == GridFieldImage) nImageCol = i;
    if (nImageCol < 0) return;

    // One image window is kept per grid, so the previous one is destroyed before its object is
    // released.
    if (ImageWnd && ImageWnd->m_hWnd) ImageWnd->DestroyWindow();
    ImageWnd.reset();
    // Held locally until the end: if Create fails, the early return frees it and ImageWnd stays
    // empty.
    auto pImage = std::make_unique<CDLImgCtrl>();
    if (!pImage->Create(CRect(100, 100, 106, 126), nullptr, 0,
                        WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX))
        return;
    const CDLGridField& field = m_fields[nImageCol];
    const int nKeyCol = GetKeyColumn();
    // With no valid current row the key is empty, and the query below then looks for an empty
    // code.
    const CString key =
        nKeyCol >= 0 && IsValidRow(m_nCurRow) ? GetCellText(m_nCurRow, nKeyCol) : CString();
    if (IsPlainName(field.FieldName) && IsPlainName(field.TableName))
    {
        CString strSql;
        strSql.Format("SELECT %s FROM %s WHERE %s=%s ", field.FieldName.GetString(),
                      field.TableName.GetString(), "Code", SqlQuote(key).GetString());
        pImage->LoadFromDB(strSql, field.FieldName);
    }
    CPicture* pPicture = pImage->GetPicture();
    // When nothing was loaded, the window still opens, at 100 by 100.
    const BOOL bLoaded = pPicture && pPicture->IsLoaded();
    const int cx = bLoaded ? static_cast<int>(pPicture->m_Width) : 100;
    const int cy = bLoaded ? static_cast<int>(pPicture->m_Height) : 100;
    pImage->MoveWindow(100, 100, cx, cy);
    // Centring depends on the window's size, so it comes after the resize.
    pImage->CenterWindow();
    ImageWnd = std::move(pImage);
}

void CDLDBGrid::OnCopySQL()
{
    CopyTextToClipboard(SQLText);
}

void CDLDBGrid::OnTransfer()
{
    // The grid does no transfer itself; it forwards the command to its parent as if chosen from a
    // menu there.
    if (CWnd* pParent = m_hWnd ? GetParent() : nullptr)
        pParent->SendMessage(WM_COMMAND, ID_LIST_TRANSFER, 0);
}

void CDLDBGrid::OnBuildContextMenu(CMenu* pMenu)
{
    // The base class adds its items first, so the extras follow them below a separator.
    CDLGrid::OnBuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING, ID_GRID_SHOW_IMAGE, TranslateText("Show Image"));
    // The command copies the list's query to the clipboard: its text says so.
    pMenu->AppendMenu(MF_STRING, ID_GRID_COPY_SQL, TranslateText("Copy the List's Query"));
}
