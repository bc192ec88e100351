#include "modules/sales/CustActionGrid.h"

#include "common/LanguageTable.h"
#include "grid/ComboBoxMC.h"
#include "ui/controls/DateTimeMC.h"

#include <memory>

IMPLEMENT_SERIAL(CCustActionGrid, CDLDBGrid, 1)

namespace
{

constexpr int kColumnWidth = 75;

// A date picker over a cell: hidden until the grid places it, with "no
// date" as a state (an empty date is stored as today on insert).
CWnd* MakeDatePicker(CWnd& grid, UINT nID)
{
    auto pPicker = std::make_unique<CDateTimeMC>();
    if (!pPicker->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | DTS_SHOWNONE, CRect(0, 0, 0, 0),
                         &grid, nID))
        return nullptr;
    return pPicker.release();
}

// A pick list without "All" and "Find", whose drop-down offers Add, Edit
// and Delete on its table.
template <class TCombo> CWnd* MakePickList(CWnd& grid, UINT nID)
{
    auto pCombo = std::make_unique<TCombo>(0, 1, 0);
    if (!pCombo->Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), &grid, nID, 1)) return nullptr;
    return pCombo.release();
}

} // namespace

void CCustActionGrid::SetupColumns()
{
    SQLText = "Select CustAction.* From CustAction";
    TableName = "CustAction";
    OrderBy = "CustAction.ID";
    UniqueField = 0;
    ParentFieldList.Add("CustCode");
    ParentFieldValues.Add("");
    KeyFieldList.Add("CustCode");

    // Editors whose window could not be made leave their column to the
    // in-place edit.
    auto editor = [](CWnd* pWnd, int nKind) { return pWnd ? nKind : GridEditInPlace; };
    CWnd* pActionDate = MakeDatePicker(*this, kActionDateId);
    CWnd* pStyle = MakePickList<CActionStyleCombo>(*this, kActionStyleId);
    CWnd* pChance = MakePickList<CBusinessChanceCombo>(*this, kBusinessChanceId);
    CWnd* pLevel = MakePickList<CActionLevelCombo>(*this, kActionLevelId);
    CWnd* pNextDate = MakeDatePicker(*this, kNextActionDateId);
    // Each column is captioned by its field's name.
    const GridColumnRow columns[] = {
        {"ID", "", "ID", GridFieldNumber, 30, 1, 1},
        {"CustCode", "", "CustCode", GridFieldString, kColumnWidth, 0, 1},
        {"CustContact", "", "CustContact", GridFieldString, kColumnWidth, 0, 0, 1},
        {"SelfContact", "", "SelfContact", GridFieldString, kColumnWidth, 0, 0, 1},
        {"ActionDate", "", "ActionDate", GridFieldDate, kColumnWidth, 2, 0, 1,
         editor(pActionDate, GridEditDate), pActionDate},
        {"ActionTitle", "", "ActionTitle", GridFieldString, kColumnWidth, 0, 0, 1},
        {"ActionStyle", "", "ActionStyle", GridFieldString, kColumnWidth, 0, 0, 1,
         editor(pStyle, GridEditCodeName), pStyle},
        {"BusinessChance", "", "BusinessChance", GridFieldString, kColumnWidth, 0, 0, 1,
         editor(pChance, GridEditCodeName), pChance},
        {"ActionLevel", "", "ActionLevel", GridFieldString, kColumnWidth, 0, 0, 1,
         editor(pLevel, GridEditCodeName), pLevel},
        {"NextActionDate", "", "NextActionDate", GridFieldDate, kColumnWidth, 2, 0, 1,
         editor(pNextDate, GridEditDate), pNextDate},
        {"Content", "", "Content", GridFieldString, kColumnWidth, 0, 0, 1},
    };
    for (const GridColumnRow& c : columns)
        AddField(c);
}
