// What the two record-list views (CDLTreeListView and CBasicListView) do
// alike, written once: the rights test, the type filter, the grid window,
// the initial update, the status and totals texts for the main window, the
// keys that go to the grid or start a quick find, the quick find of the
// main window's find box, the double click, the context menu and the close
// request. The views keep their own members and message maps and call these
// with them.
#pragma once

#include "platform/base/String.h"
#include "platform/win/framework/ChildNotify.h"

#include <functional>
#include <vector>

class CDLDBGrid;
class CDLGrid;
class CMenu;
class CView;
class CWnd;
struct tagMSG;

// Control ids of a list view's children.
constexpr UINT IDC_LIST_GRID = 100;
constexpr UINT IDC_LIST_TREE = 101;

// The commands of the record lists.
constexpr UINT ID_LIST_CLOSE = 2;
constexpr UINT ID_LIST_FIND = 41011;
constexpr UINT ID_LIST_FIND_DOWN = 41012;
constexpr UINT ID_LIST_FIND_UP = 41013;
constexpr UINT ID_LIST_CHECK = 41019;
constexpr UINT ID_LIST_UNCHECK = 41020;
constexpr UINT ID_LIST_REFRESH = 41021;
constexpr UINT ID_LIST_STATUS = 41022;
constexpr UINT ID_LIST_GATHER = 41023;
constexpr UINT ID_LIST_EDIT_REPORT = 41030;
constexpr UINT ID_LIST_FINISH = 41031;
constexpr UINT ID_LIST_UNFINISH = 41032;
constexpr UINT ID_LIST_RESERVED_1 = 41033;
constexpr UINT ID_LIST_RESERVED_2 = 41034;
constexpr UINT ID_LIST_PRINT = 57607;
constexpr UINT ID_LIST_PRINT_PREVIEW = 57609;

// The level tree's report of a new selection.
constexpr UINT LIST_TREE_SELCHANGED = static_cast<UINT>(-498);
// The close code a list posts with its close request.
constexpr int kListCloseCode = 3;

namespace ListViewShared
{

// Whether the employee holds bit nBit of rights byte nAllowmentNo; never
// for a rights number outside 0-63 (-1: no rights number).
bool MayUse(int nAllowmentNo, int nBit);

// The grid's fixed condition for a type value: " <table>.<field>='<value>' "
// when the field has no dot, " <field>='<value>' " when it has one, empty
// when the field or the value is empty. The value goes in through SqlQuote.
CString TypeCondition(const CString& strTable, const CString& strTypeField,
                      const CString& strTypeValue);

// Gives the grid the type condition of the value; bRequery requeries it when
// its window exists. Nothing without a grid.
void ApplyTypeValue(CDLDBGrid* pGrid, const CString& strTypeField, const CString& strTypeValue,
                    BOOL bRequery);

// Makes the grid window (control 100 at 0,0,200,200: child, visible, tab
// stop); FALSE without a grid or when the window cannot be made.
bool CreateGrid(CDLDBGrid* pGrid, CWnd* pParent);

// The initial update after the base's: the view's text and the document's
// title from strTitle, then, when the grid has columns, a requery that keeps
// the current cell when it still lies inside the new data. Nothing without a
// grid.
void InitialUpdate(CView& view, CDLDBGrid* pGrid, const CString& strTitle);
// The same with the grid's title translated as the title.
void InitialUpdate(CView& view, CDLDBGrid* pGrid);

// The record position and timings: the 41022 format ("%d/%d") with the
// row shown as current and the record count, then the opening, query,
// fill and find times in seconds.
CString StatusText(CDLDBGrid& grid, int nOpenTime);
// Sends StatusText to the main window.
void SendStatusText(CDLDBGrid* pGrid, int nOpenTime);
// Sends the totals text to the main window.
void SendGatherText(const CString& strGather);
// The grid loaded rows: the columns still at the width their code gave
// take the width of their content (once rows were measured, they keep it),
// then the totals text of its rows goes into strGather and to the main
// window.
void OnRowsLoaded(CDLDBGrid* pGrid, CString& strGather);

// The view's keyboard, for a message to the view or a window inside it:
// Enter, Up, Down and F3 pressed outside the grid also go to the grid; a
// typed character (neither Ctrl nor Alt held) starts a quick find in the
// main window's find box. TRUE when the message was consumed.
BOOL PreTranslateKey(CWnd& view, CDLDBGrid* pGrid, tagMSG* pMsg);
// The find box of the main window (control 100 of the dialog bar 59397 in
// the rebar 59396 in the bar 59646); null when the chain is incomplete or
// the control is no edit box.
CWnd* FindQuickFindBox();
// The find box's text came (4096 changed, 4097 find next): the grid finds
// it on its worker.
void OnQuickFind(CDLDBGrid* pGrid, const NMHDR* pHdr);

// A double click on a grid row: unless the view's hook took it, the
// current record opens in its editor when the employee may read (bit 0)
// or edit (bit 1).
void OnRowDblClick(CDLDBGrid* pGrid, int nAllowmentNo, bool bHookTookIt);

// Appends the grid's own items (copy, find, Excel export and import, ...)
// to the menu, after a separator when it holds items already; returns the
// ids of the appended items.
std::vector<UINT> AppendGridItems(CMenu& menu, CDLGrid* pGrid);

// Removes the separators that would stand first, last or next to another.
void TidySeparators(CMenu& menu);

// The right-click menu of a list: the list's items (filled through build),
// then the grid's own, tracked at the cursor; the chosen item goes to the
// grid when it is one of the grid's, else to the view. An empty menu is not
// shown.
void TrackContextMenu(CWnd& view, CDLGrid* pGrid, const std::function<void(CMenu*)>& build);

// Posts the close request (code 3) to the view's parent; nothing without
// one.
void PostCloseRequest(CWnd& view);

// A string-table entry by number, else the English text; translated.
CString StringText(UINT nID, const char* pszEnglish);

} // namespace ListViewShared
