// The lookup combos of the master data. CCodeLookupCombo is the combo whose
// drop-down list is filled as soon as the combo is made. The stock and
// work-procedure combos list their kind's table (MasterRecordKinds.h) and
// show the code; the supplier combo lists the suppliers beside a tree of
// supplier types and regions and shows the name; the supplier-type and
// region combos pick from a tree alone, where employees with the rights
// add, rename and delete types and regions.
//
// Forms and the grids of other modules create these combos by class name.
#pragma once

#include "grid/DLLookupCombo.h"

struct MasterRecordKind;

class CCodeLookupCombo : public CDLLookupCombo
{
    DECLARE_DYNAMIC(CCodeLookupCombo)
public:
    // The WM_CREATE of the master data's combos: the lookup combo's
    // creation (which builds the drop-down), then the list's visible page
    // filled at once when there is a list; -1 when the creation fails.
    int LookupComboOnCreate(LPCREATESTRUCT lpCreateStruct);

protected:
    CCodeLookupCombo() = default;
    // The drop-down list's visible page, when there is a list.
    void FillListPage();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// The combo of a master kind with a drop-down: its table in a list grid,
// no tree, no New or Edit.
class CMasterRecordCombo : public CCodeLookupCombo
{
    DECLARE_DYNAMIC(CMasterRecordCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;

protected:
    explicit CMasterRecordCombo(const MasterRecordKind& kind);

    const MasterRecordKind& m_kind;
};

class CStkNameCombo : public CMasterRecordCombo
{
    DECLARE_SERIAL(CStkNameCombo)
public:
    CStkNameCombo();
};

// Offers every work procedure: the list's fixed condition is emptied when
// the combo is made.
class CWorkProcedureCombo : public CMasterRecordCombo
{
    DECLARE_SERIAL(CWorkProcedureCombo)
public:
    CWorkProcedureCombo();
    void ClearListCondition();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// The suppliers, narrowed by the supplier type or region picked in the
// tree beside them (Supp.TypeCode, Supp.RegionCode).
class CSuppCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CSuppCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

class CSuppTypeCombo : public CCodeLookupCombo
{
    DECLARE_SERIAL(CSuppTypeCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

// Regions are shared by customers, suppliers and the own company: the Add
// right of either partner kind lets an employee add them.
class CRegionCombo : public CCodeLookupCombo
{
    DECLARE_SERIAL(CRegionCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};
