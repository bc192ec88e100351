// CMyEdit: a window object over the standard edit control that gets its
// window through one Create call, so that an object made from its runtime
// class can then be given a window. The object owns its window: the
// destructor destroys it.
#pragma once

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/Wnd.h"

class CMyEdit : public CWnd
{
    DECLARE_DYNCREATE(CMyEdit)
public:
    CMyEdit();
    ~CMyEdit() override;

    using CWnd::Create;
    // An "EDIT" window without text; FALSE when it could not be made.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
};
