// CLayoutListCtrl: rows, headings, the column sort and the stored layout.
#include "designer/LayoutListCtrl.h"

#include "common/NumberText.h"
#include "common/SqlText.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/TextOrder.h"
#include "platform/base/WinApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr const char* kLayoutSection = "ListCtrls";

// The empty text, or digits with ',' and at most one '-'.
bool IsIntegerText(const CString& str)
{
    // The '-' may stand anywhere and the empty text passes, which the caller's atoi then reads as
    // 0. A decimal point fails the test, so "1,200" is an integer text and "1.5" is not.
    int nMinus = 0;
    for (const char* p = str.GetString(); *p; ++p)
    {
        if (*p == '-')
            ++nMinus;
        else if (!(*p >= '0' && *p <= '9') && *p != ',')
            return false;
    }
    return nMinus <= 1;
}

// The text as a number; a text that does not start with one reads as 0.
double ReadDecimal(const CString& str)
{
    double d = 0;
    if (std::sscanf(str.GetString(), "%lf", &d) != 1) d = 0;
    return d;
}

template <typename T> int Order(T a, T b)
{
    // Comparing instead of subtracting keeps large values of opposite sign from overflowing.
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

BEGIN_MESSAGE_MAP(CLayoutListCtrl, CListCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

CLayoutListCtrl::~CLayoutListCtrl()
{
    // The window goes while the members and the message map of this class still exist, so
    // OnDestroy can still save the widths and release the header.
    if (m_hWnd) DestroyWindow();
}

int CLayoutListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    // The list makes its own header window; subclassing it lets m_wndHeader draw the sort mark and
    // read or set the widths.
    if (HWND hHeader = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)))
        m_wndHeader.SubclassWindow(hHeader);
    return 0;
}

void CLayoutListCtrl::OnDestroy()
{
    // The widths are read through m_wndHeader, so they are saved before the header is released
    // below.
    SaveColumnLayout();
    DeleteAllRows();
    if (m_wndHeader.m_hWnd) m_wndHeader.UnsubclassWindow();
    CListCtrl::OnDestroy();
}

BOOL CLayoutListCtrl::SetHeadings(const CString& strHeadings)
{
    DeleteAllRows();
    // The remaining columns move down after each deletion, so index 0 is deleted until the call
    // fails on an empty list.
    while (DeleteColumn(0))
    {
    }
    m_nColumns = 0;

    int nPos = 0;
    while (true)
    {
        // For "Field,100,0;Desc,70,0;" the first pass finds commas at 5 and 9 and the semicolon at
        // 11, giving "Field", 100 and 0, and goes on at 12. After the last semicolon no comma is
        // found and the loop ends.
        const int nComma1 = strHeadings.Find(',', nPos);
        if (nComma1 < 0) break;
        const int nComma2 = strHeadings.Find(',', nComma1 + 1);
        if (nComma2 < 0) break;
        const int nSemi = strHeadings.Find(';', nComma2 + 1);
        const int nEnd = nSemi < 0 ? strHeadings.GetLength() : nSemi;
        const CString strName = strHeadings.Mid(nPos, nComma1 - nPos);
        const int nWidth = std::atoi(strHeadings.Mid(nComma1 + 1, nComma2 - nComma1 - 1));
        const int nFormat = std::atoi(strHeadings.Mid(nComma2 + 1, nEnd - nComma2 - 1));
        if (InsertColumn(m_nColumns, strName, nFormat, nWidth) == -1) return FALSE;
        ++m_nColumns;
        if (nSemi < 0) break;
        nPos = nSemi + 1;
    }
    // Loaded last, because the stored widths replace those of the heading list and need the
    // columns to exist.
    LoadColumnLayout();
    return TRUE;
}

int CLayoutListCtrl::AddRow(const std::vector<CString>& texts)
{
    auto pRow = std::make_unique<CRowRecord>();
    // There is at least one text even before any heading is set, so texts[0] below exists.
    pRow->texts.resize(static_cast<size_t>(std::max(m_nColumns, 1)));
    for (size_t i = 0; i < pRow->texts.size() && i < texts.size(); ++i)
        pRow->texts[i] = texts[i];
    const int nItem = InsertItem(GetItemCount(), pRow->texts[0]);
    if (nItem < 0) return -1;
    for (int c = 1; c < m_nColumns; ++c)
        SetItemText(nItem, c, pRow->texts[static_cast<size_t>(c)]);
    // The item holds a plain pointer while m_rows owns the record. Moving the unique_ptr, or
    // growing the vector, does not move the record itself.
    SetItemData(nItem, reinterpret_cast<DWORD_PTR>(pRow.get()));
    m_rows.push_back(std::move(pRow));
    return nItem;
}

void CLayoutListCtrl::DeleteAllRows()
{
    if (m_hWnd)
    {
        // The item data is zeroed before the records are freed, so no item points at a dead
        // record; CompareRows treats 0 as equal.
        for (int i = 0; i < GetItemCount(); ++i)
            SetItemData(i, 0);
        DeleteAllItems();
    }
    m_rows.clear();
}

void CLayoutListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pNMLV = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    const int nColumn = pNMLV->iSubItem;
    // m_nSortColumn starts at -1, so the first click on a heading sorts ascending and the next
    // click on the same one descending.
    SortColumn(nColumn, nColumn != m_nSortColumn ? TRUE : !m_bSortAscending);
    *pResult = 0;
}

void CLayoutListCtrl::SortColumn(int nColumn, BOOL bAscending)
{
    m_nSortColumn = nColumn;
    m_bSortAscending = bAscending;
    if (m_wndHeader.m_hWnd) m_wndHeader.SetSortMark(nColumn, bAscending);
    // CompareRows reads the column and direction from this object, so both are set before the sort
    // starts.
    SortItems(CompareRows, reinterpret_cast<DWORD_PTR>(this));
}

int CLayoutListCtrl::CompareTexts(const CString& s, const CString& t)
{
    // Integers win over decimals: "1,200" and "300" compare as 1200 and 300, where plain text
    // order would put "1,200" first.
    if (IsIntegerText(s) && IsIntegerText(t))
    {
        CString a = s, b = t;
        RemoveCommas(a);
        RemoveCommas(b);
        return Order(std::atoi(a), std::atoi(b));
    }
    // One numeric side is enough. The other is then read as a number too, so "abc" counts as 0 and
    // comes before "2.5".
    if (IsNumericGrouped(s) || IsNumericGrouped(t))
    {
        CString a = s, b = t;
        RemoveCommas(a);
        RemoveCommas(b);
        return Order(ReadDecimal(a), ReadDecimal(b));
    }
    // Case-sensitive, in the list order of texts, the same in every locale.
    return lstrcmp(s, t);
}

int CALLBACK CLayoutListCtrl::CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    const auto* pList = reinterpret_cast<const CLayoutListCtrl*>(lParamSort);
    const auto* pRow1 = reinterpret_cast<const CRowRecord*>(lParam1);
    const auto* pRow2 = reinterpret_cast<const CRowRecord*>(lParam2);
    if (!pList || !pRow1 || !pRow2) return 0;
    const int c = pList->m_nSortColumn;
    if (c < 0 || c >= static_cast<int>(pRow1->texts.size()) ||
        c >= static_cast<int>(pRow2->texts.size()))
        return 0;
    const CString& s = pRow1->texts[static_cast<size_t>(c)];
    const CString& t = pRow2->texts[static_cast<size_t>(c)];
    // Descending order swaps the arguments, so equal texts still give 0.
    return pList->m_bSortAscending ? CompareTexts(s, t) : CompareTexts(t, s);
}

CString CLayoutListCtrl::GetLayoutValueName() const
{
    CString strName = GetLayoutKeyPrefix();
    strName += GetRuntimeClass()->m_lpszClassName;
    // Without a window, or with a parent that has no permanent window object, the name ends after
    // the list's own class.
    if (m_hWnd)
        if (CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd)))
            strName += pParent->GetRuntimeClass()->m_lpszClassName;
    return strName;
}

void CLayoutListCtrl::LoadColumnLayout()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !m_wndHeader.m_hWnd) return;
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    if (pApp->GetProfileBinary(kLayoutSection, GetLayoutValueName(), &pData, &nBytes) && nBytes > 0)
    {
        // The memory file has the record's length, so a short or damaged
        // record stops the archive instead of reading past it.
        CMemFile file(pData, nBytes);
        try
        {
            CArchive ar(&file, CArchive::load);
            m_wndHeader.Serialize(ar);
        }
        catch (const CException&)
        {
            // A record that cannot be read leaves the widths as they are.
        }
        m_wndHeader.Invalidate();
    }
    delete[] pData;
}

void CLayoutListCtrl::SaveColumnLayout()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !m_wndHeader.m_hWnd) return;
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        m_wndHeader.Serialize(ar);
        // Closing flushes the archive's buffer into the file, so the length read next is complete.
        ar.Close();
    }
    const UINT nBytes = static_cast<UINT>(file.GetLength());
    // Detach hands the buffer over and resets the file, so the length is taken first. The memory
    // file allocates with malloc, hence the free below.
    BYTE* pData = file.Detach();
    pApp->WriteProfileBinary(kLayoutSection, GetLayoutValueName(), pData, nBytes);
    std::free(pData);
}
