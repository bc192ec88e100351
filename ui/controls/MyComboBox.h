// CMyComboBox: a window object over the standard combo box, created through
// one Create call like CMyEdit. The owner-draw messages the control sends its
// parent come back to the object's DrawItem, MeasureItem, CompareItem and
// DeleteItem. The object owns its window: the destructor destroys it.
#pragma once

#include "platform/win/framework/Wnd.h"

class CMyComboBox : public CWnd
{
    DECLARE_DYNCREATE(CMyComboBox)
public:
    CMyComboBox();
    ~CMyComboBox() override;

    using CWnd::Create;
    // A "COMBOBOX" window; FALSE when it could not be made.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The owner-draw operations of an owner-drawn combo box; the base ones
    // do nothing, and CompareItem calls every pair equal (0), so a sorted
    // owner-drawn list keeps items in the order they were added.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
