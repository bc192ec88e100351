/*
 * Builds grids of page lines filtered by due date and answers, for the reminders, whether such a
 * grid would show a line. Both take the same path: DueCondition turns the kind's window, today and
 * N into SQL text, which SetupList gives the grid as ExtraCondition and HasPendingRowsOf puts into
 * the WHERE clause of the first-line query. A change to DueCondition therefore moves a list and
 * its reminder together. N must be read before the condition and the title are made from it.
 */
#include "lists/DueListView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/SqlText.h"
#include "common/business/AccountSettings.h"
#include "common/business/RecordCopy.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "platform/win/framework/CmdUI.h"
#include "ui/frames/NamedActions.h"

#include <vector>

namespace
{

constexpr int kDueLeft = 0;
constexpr int kDueRight = 1;

bool IsNextDays(const DueListKind& kind)
{
    // An undated kind holds an empty optional, which never equals a value, so the answer for it is
    // false.
    return kind.window == DueWindow::NextDays;
}

} // namespace

IMPLEMENT_DYNAMIC(CDueListView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CDueListView, CBasicListViewEx)
ON_COMMAND(ID_LIST_NEW, OnNoWrite)
ON_COMMAND(ID_LIST_DELETE, OnNoWrite)
ON_UPDATE_COMMAND_UI(ID_LIST_NEW, OnUpdateNoWrite)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNoWrite)
END_MESSAGE_MAP()

CDueListView::CDueListView(const DueListKind& kind) : m_kind(kind)
{
    // The view keeps a reference to the kind, and the kind a pointer to its lines, so both must
    // outlive the view.
    SetAllowmentNo(kind.pLines->nRights);
}

void CDueListView::OnUpdateNoWrite(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

CString CDueListView::DueCondition(const DueListKind& kind, const CString& strToday, int nDays)
{
    if (!kind.window) return "";
    const DueLines& lines = *kind.pLines;
    // The parts are glued as they stand, so the text from pfnOpenLines must end in a way that "And
    // " can follow directly.
    return lines.pfnOpenLines() + "And " +
           DueDateCondition(lines.pszDueDate, *kind.window, strToday, nDays) + " ";
}

int CDueListView::ReadRecentDays(const DueLines& lines)
{
    int nDays = 0;
    GetUserInfoInt(lines.pszRecentDaysKey, nDays);
    return nDays;
}

void CDueListView::SetupList()
{
    const DueLines& lines = *m_kind.pLines;
    if (IsNextDays(m_kind)) m_nDays = ReadRecentDays(lines);
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = lines.pszListSql;
    g.ExtraCondition = DueCondition(m_kind, DateTextFromToday(0), m_nDays);
    g.TableName = lines.pszTableName;

    CString strTitle = m_kind.pszTitle;
    // Only this title goes through Format: with N = 7 a "%d" in it becomes 7. Other titles are
    // used unformatted.
    if (IsNextDays(m_kind)) strTitle.Format(m_kind.pszTitle, m_nDays);
    m_pGrid->SetTitle(strTitle);
    m_sTypeField = lines.pszTypeField;
    SetTypeValue(lines.nTypeCode, FALSE);
    g.EditorClass = lines.pEditor;

    AddColumns(g);
    // The key is looked up among the columns just added, so AddColumns must have added one named
    // pszKeyField.
    g.AddKeyField(g.GetFieldIndex(lines.pszKeyField));
}

void CDueListView::GetReportFilter(CString& strFilter)
{
    CBasicListViewEx::GetReportFilter(strFilter);
    strFilter = JoinAnd(strFilter, m_pGrid->ExtraCondition, "");
}

int CDueListView::HasPendingRowsOf(const DueListKind& kind, int nDays)
{
    const DueLines& lines = *kind.pLines;
    CString strType;
    // Repeats as text the type filter that SetupList sets through SetTypeValue; the two must
    // agree.
    strType.Format("%s='%d'", lines.pszTypeField, lines.nTypeCode);
    const CString strWhere = JoinAnd(strType, DueCondition(kind, DateTextFromToday(0), nDays), "");
    return QueryGivesRow(AddWhereClause(lines.pszFirstLineSql, strWhere));
}

int CDueListView::HasPendingRowsToday(const DueListKind& kind)
{
    return HasPendingRowsOf(kind, IsNextDays(kind) ? ReadRecentDays(*kind.pLines) : 0);
}

void CDueListView::AddOrderLineColumns(CDLDBGrid& g, const OrderLineColumns& c)
{
    const DueLines& lines = *m_kind.pLines;
    const CString strOrder = c.pszOrderTable;
    const CString strLine = lines.pszTableName;
    const CString strChecked = strOrder + ".Checked";
    const CString strDate = strOrder + "." + c.pszDateField;
    const ListColumnSpec head[] = {
        {"Checked", strChecked, "CurState", GridField3State, 30, kDueLeft},
        {c.pszDateField, strDate, c.pszDateCaption, GridFieldDate, 75, kDueLeft},
        {lines.pszKeyField, "", c.pszCodeCaption, GridFieldString, 75, kDueLeft},
        {"MateCode", "", "Goods Code", GridFieldString, 75, kDueLeft},
        {"Name", "Mate.Name", "Name", GridFieldString, 75, kDueLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, 75, kDueLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, 75, kDueLeft}};
    AddListColumns(g, head);
    AddMateCustomColumns(g, kDueLeft);

    // With Qty 10 and PostedQty 4 the line shows 6 still open. SubTotal below takes the whole
    // ordered Qty, so at a price of 2.5 it shows 25, not 15.
    const CString strNotPosted = "(" + strLine + ".Qty-" + strLine + ".PostedQty)";
    const CString strSubTotal = strLine + ".Qty*" + strLine + ".Price";
    std::vector<ListColumnSpec> tail = {
        {"Qty", "", "Qty", GridFieldNumber, 75, kDueRight},
        {"ShipDate", "", "ShipDate", GridFieldDate, 75, kDueLeft},
        {"PostedQty", "", "PostedQty", GridFieldNumber, 75, kDueRight},
        {"NotPosted", strNotPosted, "NotPosted", GridFieldNumber, 75, kDueRight}};
    if (HasAllowment(lines.nRights, RightsBit::APrice))
    {
        tail.push_back({"Price", "", "Unit Price", GridFieldMoney, 75, kDueRight});
        tail.push_back({"SubTotal", strSubTotal, "SubTotal", GridFieldTotalMoney, 75, kDueRight});
    }
    AddListColumns(g, tail);
}

void RegisterDueReminders(std::span<const DueReminder> reminders)
{
    // The lambda copies the function pointer and keeps no reference to the row r.
    for (const DueReminder& r : reminders)
        CNamedActions::Register(r.pszName, [pfn = r.pfnHasPendingRows](const NamedActionArgs&)
                                { return pfn(); });
}
