// Test support for the views built from stored layouts.
#include "LayoutViewTest.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// FieldType is the literal 2 and not a parameter, so the 18 columns take 17 values. strTable is
// joined in unquoted and must be a plain table name.
CString LayoutRowInsertSql(const CString& strTable)
{
    return "INSERT INTO " + strTable +
           "(ID,Caption,RuntimeClass,FieldType,FieldName,LayoutAlign,X1,Y1,W1,H1,X2,Y2,W2,H2,"
           "nTabGroup,nTabGroupIndex,bStatic,bObjWnd) VALUES(?,?,?,2,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
}

// The order must follow the placeholders of LayoutRowInsertSql, with nothing for FieldType:
// pszField comes fourth here although FieldName is the fifth column.
std::vector<_variant_t> LayoutRowValues(const CLayoutRowSpec& row)
{
    auto text = [](const char* psz) { return _variant_t(CString(psz)); };
    return {_variant_t(row.nID),
            text(row.pszCaption),
            text(row.pszClass),
            text(row.pszField),
            _variant_t(row.nAlign),
            text(row.x1),
            text(row.y1),
            text(row.w1),
            text(row.h1),
            text(row.x2),
            text(row.y2),
            text(row.w2),
            text(row.h2),
            _variant_t(row.nGroup),
            _variant_t(row.nGroupIndex),
            _variant_t(row.bStatic),
            _variant_t(row.bObjWnd)};
}

CLayoutTestView* MakeLayoutView(CEditorHostWnd& host, const CString& strTitle, int nWidth,
                                int nHeight, std::function<void(CLayoutTestView&)> headCtrls)
{
    // A host can be used again; its old window goes first, and a view made in it earlier must not
    // be used afterwards.
    if (host.m_hWnd) host.DestroyWindow();
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, nWidth, nHeight,
                  nullptr, nullptr);
    auto* pView = new CLayoutTestView; // owned by its window
    // Title and callback are set before Create and the initial update, so they are in place
    // whenever the view builds its fields.
    pView->m_strFormTitle = strTitle;
    pView->m_headCtrls = std::move(headCtrls);
    if (!pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, nWidth, nHeight), &host,
                       1))
        return nullptr;
    pView->OnInitialUpdate();
    RunUntilIdle();
    return pView;
}

CRect ChildRectOf(CWnd* pWnd)
{
    // GetWindowRect gives screen coordinates, so pWnd needs a parent to convert them to.
    CRect rc;
    pWnd->GetWindowRect(&rc);
    pWnd->GetParent()->ScreenToClient(&rc);
    return rc;
}

void SaveLayoutPicture(CWnd& host, CWnd& view, const char* pszLabel, const std::string& name)
{
    view.Invalidate();
    RunUntilIdle();
    ::UpdateWindow(view.m_hWnd);
    RunUntilIdle();
    const char* env = std::getenv("FAB_FORMS_PNG_DIR");
    // An empty variable counts as unset. The name is appended without a separator, so the folder
    // must end in one.
    const std::string dir = env && *env ? env : ::testing::TempDir();
    // A failure returns from this function only; the calling test goes on.
    ASSERT_TRUE(SaveWindowImage(host.m_hWnd, (dir + name).c_str()));
    std::printf("%s picture %s%s\n", pszLabel, dir.c_str(), name.c_str());
}
