// CMultiViewFrame: the main window's frame that keeps any number of views
// open at once and shows one of them. Every open view has an entry (view,
// the code it was opened on, its title) in the order the views were first
// shown; the others stay created but hidden. The back view (the main page)
// is shown when no other view is and cannot be closed.
//
// ActiveView is the one way menus, lists and lookup combos open a view: it
// brings an open view of the same class, title and code forward, or makes
// a new one. A view asks to be closed by posting WM_CLOSEVIEW to the frame,
// so it is never destroyed inside its own handler.
#pragma once

#include "platform/base/List.h"
#include "platform/base/String.h"
#include "platform/win/docview/FrameWnd.h"

class CCmdUI;
struct CCreateContext;

// The close request a view posts to its frame; the parameters are ignored.
#define WM_CLOSEVIEW (WM_USER + 9999)
// Opens a view: wParam the runtime class, lParam the title (or null).
#define WM_ACTIVEVIEW (WM_USER + 500)
// Handled by the main window, not by this frame: a grid's New or Edit on a
// list without an editor (wParam the data-input title, lParam the code).
#define WM_MAINFRAME_NOTIFY (WM_USER + 501)
// To the main window, sent by the views: the form engine's design-mode
// status text (wParam) and its bars shown (wParam non-zero) or hidden; an
// active list's two status texts (wParam), position and timings.
#define WM_SET_DESIGN_TEXT (WM_USER + 1000)
#define WM_SHOW_DESIGN_BARS (WM_USER + 1001)
#define WM_SET_POSITION_TEXT (WM_USER + 10000)
#define WM_SET_TIMING_TEXT (WM_USER + 10001)

// The pane id of the shown view and of every hidden one.
constexpr UINT kShownViewId = 59648;
constexpr UINT kHiddenViewId = 59649;

struct ViewEntry
{
    CView* view = nullptr;
    CString code;
    CString title;
};

class CMultiViewFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CMultiViewFrame)
public:
    CMultiViewFrame();
    ~CMultiViewFrame() override;

    // Brings forward the open view of that class, title and code, or
    // creates it. The list view and the lookup combo concern data-entry
    // views only. Null when the view cannot be shown.
    CView* ActiveView(const CRuntimeClass* pViewClass, LPCTSTR pszTitle = nullptr,
                      LPCTSTR pszCode = nullptr, int nTypeFlag = 0, CView* pListView = nullptr,
                      CWnd* pLinkCombo = nullptr);
    // Index of the first entry of that class (or derived), title and code,
    // compared exactly; null matches only empty. -1 when none.
    int FindView(const CRuntimeClass* pViewClass, LPCTSTR pszTitle, LPCTSTR pszCode) const;
    // Index of the entry holding that view with that title and code,
    // ignoring case; -1 when none.
    int FindViewByObject(const CView* pView, LPCTSTR pszTitle, LPCTSTR pszCode) const;
    void ActivateView(CView* pView, LPCTSTR pszTitle, LPCTSTR pszCode, int nTypeFlag = 0,
                      int nUnused = 0, LPCTSTR pszUnused = nullptr);
    CView* CreateNewView(CCreateContext* pContext, LPCTSTR pszTitle, LPCTSTR pszCode, UINT nID);
    // Closes the shown view (never the back view) and shows its neighbour.
    void CloseActiveView(int nUnused = 0, LPCTSTR pszUnused = nullptr);
    void CloseAllViews();
    // Before the views are closed together (quitting, another account,
    // Close All Windows, the language switch): every view with unsaved
    // changes is shown and asks, as closing it does. FALSE when the user
    // chose to stay with one of them.
    BOOL SaveModifiedViews();
    // The same question for the shown view alone, before Close Window.
    BOOL SaveModifiedActiveView();
    // The frame closes only after its views with unsaved changes agreed.
    BOOL CanCloseFrame() override;
    void SetBackView(CView* pView);
    void ShowBackView();
    void SetActiveViewCode(LPCTSTR pszCode);
    void SetFirstViewCode(LPCTSTR pszCode);
    // The back view shaped like an entry, for the view tabs.
    ViewEntry GetBackRecord() const;
    void RemoveEntry(POSITION pos);
    void ReinitActiveView();

    // Shows or hides the view tabs; the main window's frame has them.
    virtual void ShowViewTabs(BOOL bShow);

    // The shared update handler of the setup commands: enabled with the
    // Read bit of the System Setup right.
    afx_msg void OnUpdateSetupRight(CCmdUI* pCmdUI);

    int GetEntryCount() const { return static_cast<int>(m_listViews.GetCount()); }
    const ViewEntry* GetEntry(int nIndex) const;
    int GetCurrentIndex() const { return m_nCurrent; }
    CView* GetBackView() const { return m_pBackView; }

    // The title of the data sheet being opened.
    CString m_strOpeningSheetTitle;

protected:
    afx_msg LRESULT OnCloseViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnActiveViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMainFrameNotify(WPARAM wParam, LPARAM lParam);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    ViewEntry* EntryAt(int nIndex) const;
    // Shows the entry's view and asks about its unsaved changes; TRUE when
    // it has none or the user let it go (saved or discarded).
    BOOL SaveModifiedEntry(const ViewEntry& entry);
    void FreeEntries();

    CPtrList m_listViews{10};
    int m_nCurrent = -1;
    CView* m_pBackView = nullptr;
    CString m_strBackTitle;
    CString m_strBackSecond;
};

// ActiveView on the program's main window, without list view or combo.
CView* ActiveView(const CRuntimeClass* pViewClass, LPCTSTR pszTitle = nullptr,
                  LPCTSTR pszCode = nullptr, int nTypeFlag = 0);

// Sets a view's window text (its tab's text) to the title, and the title of
// its document, when it has one, to ViewDocumentTitle of the translated
// title.
void SetViewFrameTitle(CView* pView, LPCTSTR pszTitle);
