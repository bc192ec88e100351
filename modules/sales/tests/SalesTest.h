// The fixture of the sales tests: the page tests' stand-in main window on a
// fresh account of each provider, with every right, the module registered,
// the customer page's stored layout, and stand-ins for the customer page
// with its contact grid and region lookup, which belong to the master data module.
#pragma once

#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "forms/DataInputView.h"
#include "forms/MultiMainSubView.h"
#include "grid/LookupCombos.h"
#include "modules/sales/SalesModule.h"
#include "platform/win/ctrl/StandardControls.h"
#include "ui/controls/FieldLook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The customer page as the action list and the form engine know it: the
// Cust table by its code, its form title naming the stored layout.
class CCustDlg : public CMultiMainSubViewEx
{
    DECLARE_DYNCREATE(CCustDlg)
public:
    CCustDlg()
    {
        m_strTableName = "Cust";
        m_strTitle = "Customer";
        m_strFormTitle = "Customer";
        m_nRightsByte = 14;
        m_strTypeFieldName.Empty();
        m_strTypeValue = "-1";
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        SetKeyFieldName("Code");
        return CMultiMainSubViewEx::OnCreate(lpCreateStruct);
    }
    DECLARE_MESSAGE_MAP()
};

// The contact grid the customer layout names: an empty grid.
class CCustContactGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CCustContactGrid)
};

// The region lookup the customer layout names: a department lookup.
class CRegionCombo : public CDepartmentCombo
{
    DECLARE_DYNCREATE(CRegionCombo)
};

class SalesTest : public PageFrameTest
{
protected:
    void SetUpAccount() override
    {
        RegisterSalesModule();
        AfxRegisterClass(RUNTIME_CLASS(CCustDlg));
        AfxRegisterClass(RUNTIME_CLASS(CCustContactGrid));
        AfxRegisterClass(RUNTIME_CLASS(CRegionCombo));
        std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_11") Exec(row.strInsert);
    }

    // The main window as a PNG (see SavePicture).
    void Picture(const std::string& name)
    {
        SavePicture(*m_pFrame, "FAB_SALES_PNG_DIR", "sales", name);
    }
};

// Each column as "field=caption:type:width:hidden:editable:edit kind".
inline std::string FieldsOf(const CDLDBGrid& grid)
{
    std::string s;
    for (int c = 0; c < grid.GetFieldCount(); ++c)
    {
        const CDLGridField f = grid.GetFieldInfo(c);
        char sz[64];
        // The width the code gives; a list shows its content's.
        std::snprintf(sz, sizeof sz, ":%d:%d:%d:%d:%d", f.FieldType, f.GivenWidth, f.IsHidden,
                      f.IsEditable, f.EditType);
        s += (c ? "|" : "") + f.FieldName.str() + "=" + f.FieldCaption.str() + sz;
    }
    return s;
}
