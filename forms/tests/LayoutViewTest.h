// Test support for the views built from stored layouts: a view whose
// built-in fields the test gives, made in a host window of a chosen size,
// and layout rows written straight into a layout table.
#pragma once

#include "FormTest.h"
#include "forms/DataInputViewEx.h"
#include "platform/base/Variant.h"

#include <functional>
#include <string>
#include <vector>

class CLayoutTestView : public CDataInputViewEx
{
public:
    CLayoutTestView() = default;
    // Built in CreateHeadCtrls; counted.
    std::function<void(CLayoutTestView&)> m_headCtrls;
    int m_nHeadCalls = 0;
    void CreateHeadCtrls() override
    {
        ++m_nHeadCalls;
        if (m_headCtrls) m_headCtrls(*this);
    }
};

// One stored row; the geometry texts as the table holds them.
struct CLayoutRowSpec
{
    int nID;
    const char* pszCaption;
    const char* pszClass = "CPrintEdit";
    const char* pszField = "";
    int nAlign = 1;
    const char* x1 = "10";
    const char* y1 = "10";
    const char* w1 = "60";
    const char* h1 = "16";
    const char* x2 = "80";
    const char* y2 = "10";
    const char* w2 = "120";
    const char* h2 = "18";
    int nGroup = -1;
    int nGroupIndex = -1;
    int bStatic = 1;
    int bObjWnd = 1;
};

// The CREATE-less insert of one row into a layout table, as values bound to
// parameters.
CString LayoutRowInsertSql(const CString& strTable);
std::vector<_variant_t> LayoutRowValues(const CLayoutRowSpec& row);

// Makes the view in a new popup host of the size; null when the view's
// creation failed (the view is gone then). Runs the initial update.
CLayoutTestView* MakeLayoutView(CEditorHostWnd& host, const CString& strTitle, int nWidth,
                                int nHeight,
                                std::function<void(CLayoutTestView&)> headCtrls = nullptr);

// The rectangle of a window in its parent's client coordinates.
CRect ChildRectOf(CWnd* pWnd);

// Draws the view afresh and saves its host window as the PNG file name in
// FAB_FORMS_PNG_DIR (the test's temporary folder when unset), printing the
// path after the label.
void SaveLayoutPicture(CWnd& host, CWnd& view, const char* pszLabel, const std::string& name);
