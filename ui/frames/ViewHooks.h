// What the multi-view frame asks of the views it opens beyond CView: a
// data-entry view is told which record to show and who opened it, a list
// is told the type value it filters by and how long it took to open. The
// data-entry and list view classes implement these; the frame finds them
// with dynamic_cast.
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinTypes.h"

class CView;
class CWnd;

class IDataEntryView
{
public:
    virtual ~IDataEntryView() = default;
    // The title the view is opened with, before its window exists (page
    // editors look their page kind up by it).
    virtual void OnOpenTitle(const CString& strTitle) = 0;
    // The record to show; bShow FALSE only notes it.
    virtual void SetCode(LPCTSTR pszCode, BOOL bShow) = 0;
    virtual void SetAddNewMode(BOOL bOn) = 0;
    virtual void ShowRecord() = 0;
    // The tree list the editor was opened from.
    virtual void SetListView(CView* pListView) = 0;
    // The lookup combo that receives the saved code.
    virtual void SetLinkCombo(CWnd* pCombo) = 0;
};

// What a list tells the main window for its status bar: wParam the text
// (LPCTSTR, valid during the call). The record position and the timings:
constexpr UINT WM_LIST_STATUSTEXT = WM_USER + 10000;
// The totals of the loaded rows:
constexpr UINT WM_LIST_GATHERTEXT = WM_USER + 10001;

class IListView
{
public:
    virtual ~IListView() = default;
    // Sets the type value the list filters by; bRequery FALSE leaves the
    // rows as they are.
    virtual void SetTypeValueText(LPCTSTR pszValue, BOOL bRequery) = 0;
    // Milliseconds the frame spent opening the list.
    virtual void SetOpeningTime(DWORD dwMilliseconds) = 0;
    // Whether the list is a tree list, the only kind a data-entry view
    // keeps as its list view.
    virtual BOOL IsTreeList() const = 0;
};

// What a data-entry view asks of the record list that opened it: the list's
// database grid (navigation through its rows, locating a saved record) and
// its level tree. The record-list views implement it; null when the list
// has none.
class IRecordListParts
{
public:
    virtual ~IRecordListParts() = default;
    virtual CWnd* GetListGridWnd() = 0;
    virtual CWnd* GetListTreeWnd() = 0;
};
