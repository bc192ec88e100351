// The receivable and payable statements and their journal grids.
#include "modules/finance/StatementViews.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/SqlText.h"
#include "common/business/Statement.h"
#include "common/db/SqlExec.h"
#include "forms/DbObject.h"
#include "grid/DLLookupCombo.h"
#include "platform/data/SqlQuote.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

namespace
{

// Shows one partner's statement over a range of days: the balances before and after it, the totals
// within it and the journal rows behind them. Two constant tables hold the names in which the
// receivable and payable twins differ, and the shared view reads them for its layout and its SQL.
// CalcAccList, reached from the partner combo or by a named action, narrows the grid, has the
// amounts computed, stores them in the work table and requeries. The grids build their own query,
// in which the database works out the running balance.
const PartnerAccKind kRevKind = {RightsByte::RevAcc, "Cust Rev Trans", "RevAccTrans",
                                 "RevDate",          "CustCode",       "RevAccList",
                                 "CCustCombo",       "Cust",           "CRevAccGrid"};
const PartnerAccKind kPayKind = {RightsByte::PayAcc, "Supp Pay Trans", "PayAccTrans",
                                 "PayDate",          "SuppCode",       "PayAccList",
                                 "CSuppCombo",       "Supp",           "CPayAccGrid"};

constexpr int kAccLeft = 0;
constexpr int kAccRight = 1;
constexpr int kAccCentre = 2;

// A null or invalid date counts as no day, which leaves that side of the range open in
// CalcAccList.
bool HasDay(const COleDateTime& d)
{
    return d.GetStatus() == COleDateTime::valid;
}

// Only year, month and day are kept, so 2024-05-31 17:20 gives 2024-05-31. Callers ask HasDay
// first, since a null date has no parts to read.
CString DayText(const COleDateTime& d)
{
    return COleDateTime(d.GetYear(), d.GetMonth(), d.GetDay(), 0, 0, 0).Format("%Y-%m-%d");
}

} // namespace

// ------------------------------------------------------------- the views

IMPLEMENT_DYNAMIC(CPartnerAccList, CAccListView)
IMPLEMENT_DYNCREATE(CRevAccList, CPartnerAccList)
IMPLEMENT_DYNCREATE(CPayAccList, CPartnerAccList)

BEGIN_MESSAGE_MAP(CPartnerAccList, CAccListView)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnComboChanged)
END_MESSAGE_MAP()

CPartnerAccList::CPartnerAccList(const PartnerAccKind& kind) : m_kind(kind)
{
    m_strFormTitle = kind.pszTitle;
    // The record of this view is the work-table row, whose columns the header fields name. The
    // journal is reached only through the grid and ComputeStatement.
    m_strTableName = kind.pszWorkTable;
    m_nRightsByte = kind.nRightsByte;
}

CRevAccList::CRevAccList() : CPartnerAccList(kRevKind) {}
CPayAccList::CPayAccList() : CPartnerAccList(kPayKind) {}

int CPartnerAccList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    SetKeyFieldName("Code");
    if (CAccListView::OnCreate(lpCreateStruct) == -1) return -1;
    // The view's insert, update and save neither push the key into the
    // grid nor write its rows.
    if (auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kPartnerAccGridId)))
    {
        pGrid->SetSubPageLink(FALSE);
        pGrid->SetReadOnly(TRUE);
    }
    return 0;
}

void CPartnerAccList::ShowRecord()
{
    CAccListView::ShowRecord();
    if (auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kPartnerAccGridId)))
        pGrid->SetReadOnly(TRUE);
}

void CPartnerAccList::CreateHeadCtrls()
{
    CAccListView::CreateHeadCtrls();
    // The partner and the amounts stand in a column at the left (pixel
    // places of the stored form, as percentages of this client area, each
    // caption a row above its edit), the dates and the three buttons to the
    // right, the journal grid below. No two visible controls overlap.
    struct Field
    {
        const char* pszClass;
        UINT nID;
        const char* pszCaption;
        const char* pszField;
        int nType;
        CString x1, y1, w1, h1, x2, y2, w2, h2;
        int bStatic;
        const char* pszDefault;
    };
    auto px = [this](int n) { return PixelToPercentX(n); };
    auto py = [this](int n) { return PixelToPercentY(n); };
    // In each row the first four places are the caption's and the next four the control's: Balance
    // Before has its caption at pixel row 82 and its edit at 102. The grid and the buttons name no
    // field, as no column of the work table belongs to them.
    const Field fields[] = {
        {m_kind.pszCombo, kPartnerAccComboId, m_kind.pszCaption, "Code", kFieldString, px(163),
         py(54), "40", "18", px(207), py(54), "195", "18", 1, ""},
        {"CDateTimeMC", kAccBeginDateId, "Begin Date:", "BeginDate", kFieldDate, "52.4510%",
         "10.3558%", "68", "16", "62.5000%", "10.1911%", "140", "24", 1, ""},
        {"CDateTimeMC", kAccEndDateId, "End Date:", "EndDate", kFieldDate, "52.4510%", "16.3558%",
         "68", "16", "62.5000%", "16.1911%", "140", "24", 1, ""},
        {"CPrintEdit", kAccBalBeforeId, "Balance Before", "BalBefore", kFieldString, px(197),
         py(82), "68", "15", px(197), py(102), "205", "16", 1, ""},
        {m_kind.pszGrid, kPartnerAccGridId, "", "", kFieldString, "3.6432%", py(272), "33", "24",
         "3.6432%", py(272), "92.7136%", "50.0000%", 0, ""},
        {"CPrintEdit", kAccInTotalId, "Total", "InTotal", kFieldString, px(197), py(172), "50",
         "15", px(197), py(192), "205", "16", 1, ""},
        {"CPrintEdit", kAccOutTotalId, "Total", "OutTotal", kFieldString, px(197), py(216), "33",
         "15", px(197), py(236), "205", "16", 1, ""},
        {"CPrintEdit", kAccBalAfterId, "Balance", "BalAfter", kFieldString, px(197), py(128), "50",
         "15", px(197), py(148), "205", "16", 1, ""},
        {"CPrintButton", kAccQueryId, "Query", "", kFieldString, "52.4510%", "23.0000%", "90",
         "24", "52.4510%", "23.0000%", "90", "24", 0, "Query"},
        {"CPrintButton", kAccCurMonthId, "Cur Month", "", kFieldString, "64.5000%", "23.0000%",
         "90", "24", "64.5000%", "23.0000%", "90", "24", 0, "Cur Month"},
        {"CPrintButton", kAccCurYearId, "Cur Year", "", kFieldString, "76.5000%", "23.0000%", "90",
         "24", "76.5000%", "23.0000%", "90", "24", 0, "Cur Year"},
    };
    for (const Field& f : fields)
    {
        const CRuntimeClass* pClass = GetRuntimeClassByName(f.pszClass);
        // A class name that is not found drops only its own field. The handlers test for the combo
        // and the grid before using them, so the view still works with fewer controls.
        if (!pClass) continue;
        CDbObject* pObj = AddDbObject(pClass, static_cast<int>(f.nID), f.pszCaption, f.pszField,
                                      f.nType, 1, f.x1, f.y1, f.w1, f.h1, f.x2, f.y2, f.w2, f.h2,
                                      f.bStatic, 1, f.pszDefault, "", "", -1, -1, -1, -1);
        if (!pObj) continue;
        if (f.nID == kPartnerAccComboId) pObj->SetExtSize(650, 300);
        if (f.nID == kPartnerAccGridId)
        {
            AddSubPage(GetDlgItem(kPartnerAccGridId));
            SelectSubPage(0);
        }
    }
}

LRESULT CPartnerAccList::OnComboChanged(WPARAM wParam, LPARAM lParam)
{
    if (wParam != kPartnerAccComboId) return 0;
    // The notice is passed on as nFlag. It is nonzero here, so CalcAccList leaves out its
    // SaveChanges call, which only the named action's 0 brings about.
    if (lParam != 0) CalcAccList(static_cast<int>(lParam));
    auto* pCombo = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kPartnerAccComboId));
    auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kPartnerAccGridId));
    // CalcAccList sets the link only when it gets as far as a picked partner. Setting it here also
    // covers a zero notice, an empty code and a range that could not be read.
    if (pCombo && pGrid) pGrid->SetLinkValue(0, pCombo->GetCode());
    return 0;
}

void CPartnerAccList::CalcAccList(int nFlag)
{
    auto* pCombo = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kPartnerAccComboId));
    auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kPartnerAccGridId));
    COleDateTime begin, end;
    // GetRange fills both dates and is asked last, so a view without its combo or grid stops
    // before it.
    if (!pCombo || !pGrid || !GetRange(begin, end)) return;
    const CString strCode = pCombo->GetCode();
    if (strCode.IsEmpty())
    {
        // The grid keeps the link value and range it had, and neither the work table nor the shown
        // amounts change.
        pGrid->Requery();
        return;
    }

    // The grid lists the partner's rows of the range, both days whole.
    const CString strDate = m_kind.pszDate;
    // The range is half open. For 1 to 31 May it asks for dates from 1 May on and before 1 June,
    // so a row of 31 May 17:20 is included, which a comparison with 31 May itself would lose. With
    // neither day set the condition passed to the grid is empty.
    CString strRange;
    if (HasDay(begin)) strRange = strDate + ">=" + FormatSQLDate(DayText(begin));
    if (HasDay(end))
        strRange = JoinAnd(strRange,
                           strDate + "<" + FormatSQLDate(DayText(end + COleDateTimeSpan(1, 0, 0, 0))),
                           "");
    pGrid->SetExtraCondition(strRange);
    pGrid->SetLinkValue(0, strCode);
    // The grid is read-only and never written: its rows are only reloaded.
    if (nFlag == 0) pGrid->SaveChanges(FALSE, FALSE);

    const StatementTables tables = {m_kind.pszJournal, m_kind.pszDate, m_kind.pszWorkTable};
    // One key: the journal's partner column, the work table's Code column and the code looked for.
    const StatementKey key[] = {{m_kind.pszPartner, "Code", strCode}};
    // Journal rows that cannot be read: nothing written, the grid as it is.
    StatementAmounts a;
    // The link and range set above stay in the grid even then, and take effect at its next
    // requery.
    if (!ComputeStatement(tables, key, begin, end, a)) return;
    // The table holds this connection's one row. A failed update keeps the
    // shown amounts; the grid is requeried either way.
    CString strSql;
    // With a single row no Where clause is needed. Code is written together with the amounts, so
    // the row always names the partner they belong to. GetString is needed because Format takes
    // its arguments unchecked and wants plain character pointers.
    strSql.Format("Update %s Set Code=%s,BalBefore=%s,BalAfter=%s,InTotal=%s,OutTotal=%s",
                  m_kind.pszWorkTable, SqlQuote(strCode).GetString(),
                  SqlNumber(a.dBalBefore).GetString(), SqlNumber(a.dBalAfter).GetString(),
                  SqlNumber(a.dInTotal).GetString(), SqlNumber(a.dOutTotal).GetString());
    // The edits change only after the row has been written, so they do not run ahead of the stored
    // amounts.
    if (ExecuteSQL(strSql)) ShowAmounts(a, 2);
    pGrid->Requery();
}

// ------------------------------------------------------------ the grids

IMPLEMENT_DYNAMIC(CPartnerAccGrid, CDLDBGrid)
IMPLEMENT_SERIAL(CRevAccGrid, CPartnerAccGrid, 1)
IMPLEMENT_SERIAL(CPayAccGrid, CPartnerAccGrid, 1)

void CPartnerAccGrid::SetupColumns()
{
    // These names repeat those in kRevKind and kPayKind. CalcAccList takes the date column of its
    // range from there, so a renamed column must be changed in both places.
    const CString strTable = m_bRevenue ? "RevAccTrans" : "PayAccTrans";
    const char* pszPartner = m_bRevenue ? "CustCode" : "SuppCode";
    const char* pszDate = m_bRevenue ? "RevDate" : "PayDate";
    // The rows in date order, each with the balance the rows up to it in
    // that order make: a row moves the balance by its own Balance less the
    // Balance of the row written before it (a partner starts at nothing).
    // The derived table keeps the journal's name, so the grid's link, range
    // and order conditions read its columns as they read the journal's.
    CString strMoves;
    // Suppose a partner's rows were written with balances 100, 150 and 120: their moves are 100,
    // 50 and -30. If the third is dated between the other two, date order gives running balances
    // of 100, 70 and 120. The sums are made inside the derived table, before the grid's range
    // applies, so the first row shown already carries what earlier rows made. ID breaks ties
    // between rows of one date.
    strMoves.Format("(SELECT Moves.*, Sum(Moves.Move) OVER (PARTITION BY Moves.%s ORDER BY "
                    "Moves.%s, Moves.ID) AS RunBalance FROM (SELECT %s.*, "
                    "%s.Balance-Coalesce(Lag(%s.Balance) OVER (PARTITION BY %s.%s ORDER BY %s.ID), "
                    "0) AS Move FROM %s) Moves) %s",
                    pszPartner, pszDate, strTable.GetString(), strTable.GetString(),
                    strTable.GetString(), strTable.GetString(), pszPartner, strTable.GetString(),
                    strTable.GetString(), strTable.GetString());
    // The left join keeps journal rows whose MateCode matches nothing, with name, script and unit
    // empty.
    SQLText = (m_bRevenue ? CString(" SELECT ") : CString(" Select ")) + strTable +
              ".*, Mate.Name, Mate.Script, Mate.Unit  FROM (" + strMoves + " Left Join Mate On " +
              strTable + ".MateCode=Mate.Code) ";
    // This has to stay the order used for RunBalance above; in another order the balances shown
    // would not follow from row to row.
    OrderBy = strTable + "." + pszDate + ", " + strTable + ".ID";
    TableName = strTable;
    UniqueField = 0;
    ParentFieldList.Add(pszPartner);
    // The empty value holds the place of the partner code: it is entry 0, the one the view fills
    // with SetLinkValue(0, ...).
    ParentFieldValues.Add(CString());
    // The column captioned Balance shows RunBalance. The journal's own Balance is fetched too but
    // gets no column, since it follows the order of writing and not the dates.
    const GridColumnRow columns[] = {
        {"ID", "", "ID", GridFieldNumber, 30, kAccRight, 1},
        {pszPartner, "", pszPartner, GridFieldString, 30, kAccLeft, 1},
        {pszDate, "", pszDate, GridFieldDate, 75, kAccCentre},
        {"Notes", "", "Notes", GridFieldNotes, 75, kAccLeft},
        {"PageCode", "", "PageCode", GridFieldString, 75, kAccLeft},
        {"MateCode", "", "MateCode", GridFieldString, 75, kAccLeft},
        {"Name", "Mate.Name", "MateName", GridFieldString, 75, kAccLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, 75, kAccLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, 75, kAccLeft},
        {"Lot", "", "Lot", GridFieldString, 75, kAccLeft},
        {"Qty", "", "Qty", GridFieldNumber, 75, kAccRight},
        {"Price", "", "UnitPrice", GridFieldMoney, 75, kAccRight},
        {"InportQty", "", "Add", GridFieldTotalMoney, 75, kAccRight},
        {"OutportQty", "", "Subtract", GridFieldTotalMoney, 75, kAccRight},
        {"RunBalance", "", "Balance", GridFieldTotalMoney, 75, kAccRight},
    };
    for (const GridColumnRow& c : columns)
        AddField(c);
    // The index can be looked up only after the loop has added the fields.
    AddKeyField(GetFieldIndex(pszPartner));
    SetReadOnly(TRUE);
}

// ------------------------------------------------------------- actions

void RegisterStatementActions()
{
    // One handler serves both names, because the cast accepts either twin and the view's own kind
    // picks the tables. A null view or one of another class gives 0 and nothing is computed.
    auto calc = [](const NamedActionArgs& args)
    {
        auto* pView = dynamic_cast<CPartnerAccList*>(args.pView);
        if (!pView) return 0;
        pView->CalcAccList(0);
        return 1;
    };
    CNamedActions::Register(kCalcRevAccList, calc);
    CNamedActions::Register(kCalcPayAccList, calc);
}
