// CProduceFinishDtlView: every work-procedure completion row of every
// produce order, with the customer of its sale order, the order's plan, the
// product, the procedure and workroom or outside firm, the planned and
// actual dates and what was finished good and bad. It writes nothing and
// opens no editor: New, Edit, View and Delete stay greyed; Check and Finish
// change nothing.
#pragma once

#include "lists/BasicListViewEx.h"

class CProduceFinishDtlView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CProduceFinishDtlView)
public:
    CProduceFinishDtlView();

    void SetupList() override;
    // The grid's title; no editor class.
    const CRuntimeClass* SetupPageKind() override;
    int CheckPage(LPCTSTR, const CString&, int) override { return 0; }
    int FinishPage(LPCTSTR, const CString&, int) override { return 0; }

protected:
    afx_msg void OnNoEditor() {}
    afx_msg void OnUpdateNoEditor(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
