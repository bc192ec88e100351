// CPropTreeSheet: pages, option lists, the rows of each report class and the
// write-back of committed rows.
#include "designer/PropTreeSheet.h"

#include "designer/PropTreeItems.h"
#include "designer/TextFit.h"

#include "common/LanguageTable.h"
#include "platform/win/framework/DCWindow.h"
#include "report/model/Report.h"
#include "report/model/RptCtrlObj.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptEdit.h"
#include "report/model/RptSection.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"

#include <algorithm>
#include <iterator>
#include "resources/designer/DesignerResource.h"

#include <cstdio>

namespace
{

// Builds the property rows for one report object and writes each committed value back into it.
// ShowObject empties the tree, refills the shared option lists, adds the pages and runs the filler
// of each listed class the object belongs to; the fillers go through AddItem, which ties a row to
// the address of a member. When the tree reports a commit, OnItemChanged stores the row's value at
// that address, adjusts dependent members and repaints the view. Rows hold raw addresses, so the
// object must stay alive while it is shown.
CPropTreeSheet::RepaintActiveView g_RepaintActiveView;

// Expects a line that ends in its own newline, since fputs adds none; builds with NDEBUG print
// nothing.
void DefaultDebugTrace(const CString& strLine)
{
#ifndef NDEBUG
    std::fputs(strLine, stderr);
#else
    (void)strLine;
#endif
}

CPropTreeSheet::DebugTrace g_DebugTrace = DefaultDebugTrace;

// A value with its tag, as a member's number is handed to its row.
_variant_t Tagged(VARTYPE vt, int nValue)
{
    _variant_t v;
    v.vt = vt;
    // llVal shares its storage with lVal and is cleared first; clearing it afterwards would wipe
    // the number. The number goes whole into lVal, where AddItem reads it for VT_I2 and VT_BOOL
    // too. A yes is thus 1, the position of its option, and not the -1 of VARIANT_TRUE.
    v.llVal = 0;
    v.lVal = nValue;
    return v;
}

// An option list in the current language.
void Fill(CStringArray& list, std::initializer_list<const char*> texts)
{
    // The array is refilled in place, so a row's pointer to it stays valid.
    list.RemoveAll();
    for (const char* psz : texts)
        list.Add(TranslateText(psz));
}

// A parent is given by its index in the table and must stand above its children, since AddPages
// looks it up among the pages already made.
struct PageDef
{
    const char* pszName;
    int nParent; // -1: top level
    bool bExpanded;
};

// The names are translated as they are shown.
constexpr PageDef kPages[] = {
    {"Data", -1, true},  {"Format", -1, true}, {"Position", 1, false},
    {"Font", 1, false},  {"Color", 1, false},  {"Frame", 1, false},
    {"Space", 1, false}, {"Event", -1, false}, {"Other", -1, false},
};
// AddPages runs to kPageCount and uses one index for the table and m_pPages, so a shorter table
// would be read past its end.
static_assert(std::size(kPages) == CPropTreeSheet::kPageCount);

// Posted by OnItemChanged to delay a rebuild; taken from the WM_APP range, which Windows leaves to
// applications.
constexpr UINT kRebuildRowsMessage = WM_APP + 0x31;

// The names of the database types are short for the value column; the
// description below the rows says what each opens.
constexpr const char* kDBTypeDescription =
    "Account file: the report reads the account file named under Database. Database server: it "
    "reads the PostgreSQL database named under Database, on the server named under Server Name.";

} // namespace

// One set of lists serves all sheets, and the rows keep pointers to these arrays rather than
// copies of their own.
CStringArray CPropTreeSheet::s_YesNo;
CStringArray CPropTreeSheet::s_Effect;
CStringArray CPropTreeSheet::s_LineStyle;
CStringArray CPropTreeSheet::s_Alignment;
CStringArray CPropTreeSheet::s_SourceType;
CStringArray CPropTreeSheet::s_DBType;
// Runs parallel to s_DBType: entry i is the code stored when name i is chosen.
CStringArray CPropTreeSheet::s_DBTypeValue;
CStringArray CPropTreeSheet::s_LineDirection;
CStringArray CPropTreeSheet::s_FieldFormat;
CStringArray CPropTreeSheet::s_DataType;
CStringArray CPropTreeSheet::s_Summary;

IMPLEMENT_DYNAMIC(CPropTreeSheet, CDialog)

BEGIN_MESSAGE_MAP(CPropTreeSheet, CDialog)
ON_WM_CREATE()
ON_WM_SIZE()
ON_NOTIFY(PTN_ITEMCHANGED, CPropTreeSheet::kTreeID, OnItemChanged)
ON_MESSAGE(kRebuildRowsMessage, OnRebuildRows)
END_MESSAGE_MAP()

CPropTreeSheet::CPropTreeSheet() : CDialog(IDD_PROPTREE_SHEET) {}

CPropTreeSheet::~CPropTreeSheet() = default;

void CPropTreeSheet::SetRepaintActiveView(RepaintActiveView fn)
{
    g_RepaintActiveView = std::move(fn);
}

// An empty function brings back DefaultDebugTrace instead of silencing the trace.
void CPropTreeSheet::SetDebugTrace(DebugTrace fn)
{
    g_DebugTrace = fn ? std::move(fn) : DebugTrace(DefaultDebugTrace);
}

BOOL CPropTreeSheet::Create(CWnd* pParentWnd)
{
    return CDialog::Create(IDD_PROPTREE_SHEET, pParentWnd);
}

int CPropTreeSheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
    FillOptionLists();
    return 0;
}

// In a kKindList row the position of a text is the number stored in the member, so the order here
// is part of the data: "Sunken" in s_Effect is stored as 2. Moving an entry would change the
// meaning of numbers already stored.
void CPropTreeSheet::FillOptionLists()
{
    Fill(s_YesNo, {"No", "Yes"});
    Fill(s_Effect, {"Flat", "Heave", "Sunken", "Shape"});
    Fill(s_LineStyle,
         {"Transparent", "Real line", "Dash", "Dot", "Dot Dash line", "Dot Dot Dash line"});
    Fill(s_Alignment, {"TopLeft", "TopCenter", "TopRight", "CenterLeft", "Center", "CenterRight",
                       "BottomLeft", "BottomCenter", "BottomRight"});
    Fill(s_SourceType, {"Main DB", "Sub DB"});
    // The connection settings hold the type as a code that templates and
    // stored rows keep; the list names what each code opens here: a server
    // database, or an account file.
    Fill(s_DBType, {"Database server", "Account file"});
    // Plain Add, without translation: these are stored codes and must not change with the
    // language. Their order has to match s_DBType.
    s_DBTypeValue.RemoveAll();
    s_DBTypeValue.Add("SQLSERVER");
    s_DBTypeValue.Add("ACCESS");
    Fill(s_LineDirection, {"Horizontal", "Vertical", "Bias"});
    Fill(s_FieldFormat, {"Auto",
                         "NormalNum",
                         "StandardNum",
                         "Percent",
                         "True/False",
                         "Yes/No",
                         "On/Off",
                         "Normal Currency",
                         "SubTotal Currency",
                         "Great Currency",
                         "Science",
                         "Fixed",
                         "Normal Date",
                         "Short Date",
                         "Long Date",
                         "mm/dd/yyyy",
                         "Short Time",
                         "Long Time",
                         "Great Date",
                         "Great Year",
                         "Great Month",
                         "Great Day",
                         "Year",
                         "Month",
                         "Day",
                         "Check's Currency",
                         "Check Header's Currency",
                         "Page State"});
    Fill(s_DataType, {"Number", "BOOL", "String", "Date", "Binary", "Money", "TotalMoney", "3State",
                      "Image", "CurDate"});
    Fill(s_Summary,
         {"none", "GroupTotal", "CurPageTotal", "AllTotal", "GroupAvg", "CurPageAvg", "AllAvg"});
}

BOOL CPropTreeSheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect rc;
    GetClientRect(&rc);
    // kTreeID is the id the message map expects with PTN_ITEMCHANGED; under another id
    // OnItemChanged would not be called.
    m_wndTree.Create(WS_CHILD | WS_VISIBLE | PTS_NOTIFY, rc, this, kTreeID);
    return TRUE;
}

void CPropTreeSheet::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has made the tree.
    if (m_wndTree.m_hWnd) m_wndTree.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    // Rows shown before the sheet had its size get their labels fitted now.
    FitColumnToLabels();
}

// Gives null for a number out of range and, after ShowObject(nullptr), for every page.
CPropTreeItem* CPropTreeSheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < kPageCount ? m_pPages[nPage] : nullptr;
}

void CPropTreeSheet::AddPages()
{
    for (int i = 0; i < kPageCount; ++i)
    {
        auto* pPage = new CPropTreeItem;
        const CString strName = TranslateText(kPages[i].pszName);
        pPage->SetLabel(strName);
        pPage->SetDescription(strName);
        pPage->Expand(kPages[i].bExpanded);
        // Null puts the page at the top level. For "Position" the parent index is 1, so it goes
        // under "Format", which was made one round earlier.
        m_pPages[i] = m_wndTree.InsertItem(
            pPage, kPages[i].nParent < 0 ? nullptr : m_pPages[kPages[i].nParent]);
    }
}

// Makes the row for nKind and ties it to pMember, the address a later commit is written to. pObj
// is the object shown, from which OnItemChanged works out dependent changes. value is only the
// first value shown and may differ from the member, as a label's caption does. An unknown kind
// gives null, with nothing inserted.
CPropTreeItem* CPropTreeSheet::AddItem(CObject* pObj, int nKind, int nPage, LPCTSTR lpszLabel,
                                       void* pMember, const _variant_t& value,
                                       CStringArray* pOptions)
{
    CPropTreeItem* pItem = nullptr;
    switch (nKind)
    {
    case kKindText:
    case kKindInteger:
    {
        auto* pEdit = new CPropTreeItemEdit;
        pItem = pEdit;
        break;
    }
    case kKindList:
        pItem = new CPropTreeItemCombo;
        break;
    case kKindColor:
        pItem = new CPropTreeItemColor;
        break;
    case kKindTextList:
        pItem = new CPropTreeItemStrCombo;
        break;
    case kKindField:
        pItem = new CPropTreeItemFieldCombo;
        break;
    default:
        return nullptr;
    }
    m_wndTree.InsertItem(pItem, GetPage(nPage));
    const CString strLabel = TranslateText(lpszLabel);
    pItem->SetLabel(strLabel);
    pItem->SetDescription(strLabel);
    // Has to be set before CreateList, which fills the list from it.
    pItem->m_pOptions = pOptions;
    // The casts rest on the class chosen in the switch above. CBS_DROPDOWN lets a field name be
    // typed, while the other lists only offer their entries. CBS_SORT changes just the shown
    // order: each entry carries its option position as item data, so position 2 stays 2 wherever
    // it appears.
    if (nKind == kKindText || nKind == kKindInteger)
        static_cast<CPropTreeItemEdit*>(pItem)->SetForm(
            nKind == kKindInteger ? CPropTreeItemEdit::kInteger : CPropTreeItemEdit::kText);
    else if (nKind == kKindList || nKind == kKindTextList)
        static_cast<CPropTreeItemCombo*>(pItem)->CreateList(CBS_DROPDOWNLIST | CBS_SORT | WS_CHILD |
                                                            WS_VSCROLL);
    else if (nKind == kKindField)
        static_cast<CPropTreeItemCombo*>(pItem)->CreateList(CBS_DROPDOWN | CBS_AUTOHSCROLL |
                                                            CBS_SORT | WS_CHILD | WS_VSCROLL);
    pItem->m_pObject = pObj;
    pItem->m_pMember = pMember;
    // A text travels as a pointer in the LPARAM, everything else as the number in lVal, whatever
    // its tag.
    if (value.vt == VT_BSTR)
        pItem->SetBinding(VT_BSTR, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value.bstrVal)));
    else
        pItem->SetBinding(value.vt, value.lVal);
    return pItem;
}

namespace
{
// The row helpers of the fillers: each binds one member with its tag.
struct RowAdder
{
    // The sheet and the object stay the same through a filler. The helpers take members by
    // reference because the row keeps the address; a local variable passed here would leave it
    // dangling.
    CPropTreeSheet& sheet;
    CObject* pObj;

    void Text(int nPage, LPCTSTR lpszLabel, CString& member) const
    {
        sheet.AddItem(pObj, CPropTreeSheet::kKindText, nPage, lpszLabel, &member,
                      _variant_t(member), nullptr);
    }
    void Int32(int nPage, LPCTSTR lpszLabel, int& member) const
    {
        sheet.AddItem(pObj, CPropTreeSheet::kKindInteger, nPage, lpszLabel, &member,
                      Tagged(VT_I4, member), nullptr);
    }
    void Int16(int nPage, LPCTSTR lpszLabel, int& member) const
    {
        // The member is an int here too; only the tag differs, and OnItemChanged writes the
        // integer tags back as int.
        sheet.AddItem(pObj, CPropTreeSheet::kKindInteger, nPage, lpszLabel, &member,
                      Tagged(VT_I2, member), nullptr);
    }
    void List(int nPage, LPCTSTR lpszLabel, int& member, CStringArray& options) const
    {
        sheet.AddItem(pObj, CPropTreeSheet::kKindList, nPage, lpszLabel, &member,
                      Tagged(VT_I2, member), &options);
    }
    void YesNo(int nPage, LPCTSTR lpszLabel, int& member) const
    {
        sheet.AddItem(pObj, CPropTreeSheet::kKindList, nPage, lpszLabel, &member,
                      Tagged(VT_BOOL, member), &CPropTreeSheet::s_YesNo);
    }
    void Color(int nPage, LPCTSTR lpszLabel, COLORREF& member) const
    {
        // The colour's bits pass through int unchanged and come back the same way under VT_I4.
        sheet.AddItem(pObj, CPropTreeSheet::kKindColor, nPage, lpszLabel, &member,
                      Tagged(VT_I4, static_cast<int>(member)), nullptr);
    }
};
} // namespace

// Null empties the tree. Any other object gets new rows, even when it is the one already shown,
// which is how OnRebuildRows refreshes the sheet.
void CPropTreeSheet::ShowObject(CObject* pObj)
{
    m_pShown = pObj;
    m_wndTree.DeleteAllItems();
    // The old pages went with DeleteAllItems, so GetPage and FindRow must not find their pointers
    // here.
    for (CPropTreeItem*& pPage : m_pPages)
        pPage = nullptr;
    if (!pObj)
    {
        Invalidate();
        return;
    }
    // The lists are filled again for every object: the language may have
    // changed since the last one was shown.
    FillOptionLists();
    AddPages();
    // A class's rows come after those of its base classes.
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptCtrlObj))) AddCtrlObjItems(pObj);
    // The tests are independent, not else-if: IsKindOf is also true for base classes, so an object
    // collects the rows of each listed class it derives from. The casts in the fillers rely on
    // these tests.
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptTextObj))) AddTextObjItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptLabel))) AddLabelItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptEdit))) AddEditItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptCheck))) AddCheckItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptOption))) AddOptionItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptOptionGrp))) AddOptionGrpItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptLine))) AddLineItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptImage))) AddImageItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptGroup))) AddGroupItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptParameter))) AddParameterItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptSection))) AddSectionItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptDataSource))) AddDataSourceItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CRptSubBody))) AddSubBodyItems(pObj);
    if (pObj->IsKindOf(RUNTIME_CLASS(CReport))) AddReportItems(pObj);
    FitColumnToLabels();
    Invalidate();
}

// Measures the labels below the top level, those in collapsed pages included, so expanding a page
// needs no new split. In a 300-pixel tree whose longest label takes 100 pixels at the first nested
// level, 21 + 100 + 8 asks for 129, under the limit of 200.
void CPropTreeSheet::FitColumnToLabels()
{
    if (!m_wndTree.m_hWnd) return;
    CClientDC dc(&m_wndTree);
    CFont* pOldFont = dc.SelectObject(CPropTree::GetNormalFont());
    // A nested row's label starts 21 pixels right of its row's x; each
    // level below the first moves it 16 further. The split needs a few
    // pixels of its own.
    int nNeeded = 0;
    // A lambda cannot name itself, so it is handed to itself as self to recurse into the children.
    auto walk = [&](auto&& self, CPropTreeItem* pItem, int nLeft) -> void
    {
        for (; pItem; pItem = pItem->GetSibling())
        {
            const CString strLabel = pItem->GetLabel();
            if (!strLabel.IsEmpty())
                nNeeded = std::max<int>(nNeeded, nLeft + dc.GetTextExtent(strLabel).cx + 8);
            self(self, pItem->GetChild(), nLeft + 16);
        }
    };
    // The top-level rows span the whole width; their children are the
    // first nested level.
    for (CPropTreeItem* pPage = m_wndTree.GetRootItem()->GetChild(); pPage;
         pPage = pPage->GetSibling())
        walk(walk, pPage->GetChild(), 21);
    dc.SelectObject(pOldFont);
    CRect rc;
    m_wndTree.GetClientRect(&rc);
    // Never narrower than now, and the values keep at least a third.
    const int nLimit = rc.Width() - rc.Width() / 3;
    const int nSplit = std::min<int>(nNeeded, nLimit);
    // Only widens: a split dragged further right stays, while one dragged too far left is moved
    // out again at the next object or resize.
    if (nSplit > m_wndTree.GetColumn()) m_wndTree.SetColumn(nSplit);
}

// The cast is valid because ShowObject has tested the class first, as it does for the other
// fillers.
void CPropTreeSheet::AddCtrlObjItems(CObject* pObj)
{
    auto* p = static_cast<CRptCtrlObj*>(pObj);
    const RowAdder add{*this, pObj};
    add.Text(kPageData, "Name", p->m_strName);
    add.YesNo(kPageFormat, "Visibility", p->m_nVisible);
    add.Int32(kPagePosition, "Left", p->m_nLeft);
    add.Int32(kPagePosition, "Top", p->m_nTop);
    add.Int32(kPagePosition, "Width", p->m_nWidth);
    add.Int32(kPagePosition, "Height", p->m_nHeight);
    add.List(kPageFormat, "Special Effect", p->m_nSpecialEffect, s_Effect);
    add.List(kPageFrame, "Frame Type", p->m_nFrameType, s_LineStyle);
    add.Color(kPageFrame, "Frame Color", p->m_crFrameColor);
    add.Int16(kPageFrame, "Frame Width", p->m_nFrameWidth);
    add.Text(kPageFormat, "Append Mask", p->m_strAppendMask);
}

void CPropTreeSheet::AddTextObjItems(CObject* pObj)
{
    auto* p = static_cast<CRptTextObj*>(pObj);
    const RowAdder add{*this, pObj};
    add.Color(kPageColor, "BgColor", p->m_crBgColor);
    add.Color(kPageColor, "ForeColor", p->m_crTextColor);
    add.Text(kPageFont, "Font Name", p->m_strFontName);
    add.Int16(kPageFont, "Font Size", p->m_nFontSize);
    add.YesNo(kPageFont, "Bold", p->m_nBold);
    add.YesNo(kPageFont, "Italic", p->m_nItalic);
    add.YesNo(kPageFont, "Underline", p->m_nUnderline);
    add.YesNo(kPageFont, "Line-through", p->m_nStrikeOut);
    // The position counts through a three-by-three grid, left to right and then down: 4 is
    // "Center", 8 is "BottomRight".
    add.List(kPageFont, "Align Mode", p->m_nAlignMode, s_Alignment);
    add.Int32(kPageSpace, "Text Left Margin", p->m_nLeftMargin);
    add.Int32(kPageSpace, "Text Right Margin", p->m_nRightMargin);
    add.Int32(kPageSpace, "Text Top Margin", p->m_nTopMargin);
    add.Int32(kPageSpace, "Text Bottom Margin", p->m_nBottomMargin);
    add.Int32(kPageSpace, "Row Spacing", p->m_nRowSpacing);
    add.YesNo(kPageFormat, "Vertical Display", p->m_nVertical);
    add.Int32(kPageSpace, "Char Spacing", p->m_nCharSpacing);
    add.Int32(kPageSpace, "Char's Space", p->m_nCharBlanks);
}

void CPropTreeSheet::AddLabelItems(CObject* pObj)
{
    // The value shown and the member can differ: the row starts with what GetText(nullptr)
    // returns, while a commit writes m_strCaption.
    auto* p = static_cast<CRptLabel*>(pObj);
    // The row shows the text the label draws.
    AddItem(pObj, kKindText, kPageFormat, "Caption", &p->m_strCaption,
            _variant_t(p->GetText(nullptr)), nullptr);
}

void CPropTreeSheet::AddOptionGrpItems(CObject* pObj)
{
    auto* p = static_cast<CRptOptionGrp*>(pObj);
    RowAdder{*this, pObj}.Text(kPageData, "Caption", p->m_strCaption);
}

namespace
{
// What the data source type of a field means for its rows.
constexpr const char* kFieldSourceHint =
    "Main DB: the field prints the first row of a main data source. Sub DB: it prints every "
    "row of a sub-body; put it in the sub-body's content band.";

// The report a band belongs to, through its group and sub-body; none for a
// band outside a report.
CReport* ReportOf(const CRptSection* pBand)
{
    // A band of a group inside a sub-body climbs from group to sub-body to report, while a band
    // held by the report itself passes straight to the last line. dynamic_cast turns null into
    // null, so a missing owner ends as no report.
    CObject* pOwner = pBand ? pBand->GetOwner() : nullptr;
    if (auto* pGroup = dynamic_cast<CRptGroup*>(pOwner)) pOwner = pGroup->GetOwner();
    if (auto* pSubBody = dynamic_cast<CRptSubBody*>(pOwner)) return pSubBody->GetOwner();
    return dynamic_cast<CReport*>(pOwner);
}

// The field names of the data source the text box is bound to, while that
// source is open; nothing before the template is connected.
void ConnectedFieldNames(const CRptEdit& edit, CStringArray& names)
{
    // Cleared first, so that an early return leaves an empty list, which AddEditItems answers with
    // a plain text row.
    names.RemoveAll();
    CRptDrawInfo info;
    info.m_pReport = ReportOf(edit.GetOwner());
    CRptDataSource* pSource = info.GetBoundDataSource(edit.m_nDataSrcType, edit.m_nDataSrc);
    if (!pSource || !pSource->GetRecordset().IsOpen()) return;
    // Names left by a failed call are dropped, so the row does not offer a partial list.
    if (!pSource->GetRecordset().GetFieldNames(names)) names.RemoveAll();
}
} // namespace

void CPropTreeSheet::AddEditItems(CObject* pObj)
{
    auto* p = static_cast<CRptEdit*>(pObj);
    const RowAdder add{*this, pObj};
    add.List(kPageFormat, "Format", p->m_nFormat, s_FieldFormat);
    add.Int16(kPageFormat, "Decimal", p->m_nDecimals);
    add.YesNo(kPageFormat, "Vertical Enlarge", p->m_nVertEnlarge);
    add.YesNo(kPageFormat, "Shorten", p->m_nShorten);
    add.List(kPageData, "Data Src Type", p->m_nDataSrcType, s_SourceType);
    add.Int16(kPageData, "Data Src", p->m_nDataSrc);
    // Describe finds the row by its member, so it must come after the row is added.
    Describe(&p->m_nDataSrcType, kFieldSourceHint);
    // Once connected the field row offers the data source's fields.
    ConnectedFieldNames(*p, m_fieldNames);
    if (m_fieldNames.IsEmpty())
        add.Text(kPageData, "Field", p->m_strField);
    else
        AddItem(pObj, kKindField, kPageData, "Field", &p->m_strField, _variant_t(p->m_strField),
                &m_fieldNames);
    add.Text(kPageData, "Input Mask", p->m_strInputMask);
    add.List(kPageData, "Summary", p->m_nSummary, s_Summary);
}

void CPropTreeSheet::AddCheckItems(CObject* pObj)
{
    // The field is a plain text row here, and a new data source does not rebuild the rows as it
    // does for a text box.
    auto* p = static_cast<CRptCheck*>(pObj);
    const RowAdder add{*this, pObj};
    add.List(kPageData, "Data Src Type", p->m_nDataSrcType, s_SourceType);
    add.Int16(kPageData, "Data Src", p->m_nDataSrc);
    add.Text(kPageData, "Field", p->m_strField);
}

void CPropTreeSheet::AddOptionItems(CObject* pObj)
{
    auto* p = static_cast<CRptOption*>(pObj);
    const RowAdder add{*this, pObj};
    add.List(kPageData, "Data Src Type", p->m_nDataSrcType, s_SourceType);
    add.Int16(kPageData, "Data Src", p->m_nDataSrc);
    add.Text(kPageData, "Field", p->m_strField);
    add.Int16(kPageData, "Value", p->m_nValue);
}

void CPropTreeSheet::AddLineItems(CObject* pObj)
{
    auto* p = static_cast<CRptLine*>(pObj);
    RowAdder{*this, pObj}.List(kPageFormat, "Type", p->m_nType, s_LineDirection);
}

void CPropTreeSheet::AddImageItems(CObject* pObj)
{
    auto* p = static_cast<CRptImage*>(pObj);
    const RowAdder add{*this, pObj};
    add.Text(kPageData, "Image File", p->m_strImageFile);
    // The embed and zoom codes have no option list: they are edited as the
    // integer codes the picture stores.
    add.Int16(kPageFormat, "Embed Mode", p->m_nEmbedMode);
    add.Int16(kPageFormat, "Zoom Mode", p->m_nZoomMode);
    add.List(kPageFormat, "Align Mode", p->m_nAlignMode, s_Alignment);
    add.List(kPageData, "Data Src Type", p->m_nDataSrcType, s_SourceType);
    add.Int16(kPageData, "Data Src", p->m_nDataSrc);
    add.Text(kPageData, "Field", p->m_strField);
}

void CPropTreeSheet::AddGroupItems(CObject* pObj)
{
    auto* p = static_cast<CRptGroup*>(pObj);
    const RowAdder add{*this, pObj};
    add.Text(kPageData, "Name", p->m_strName);
    add.YesNo(kPageFormat, "Group Header Visible", p->m_nHeaderVisible);
    add.YesNo(kPageFormat, "Group Footer Visible", p->m_nFooterVisible);
}

void CPropTreeSheet::AddParameterItems(CObject* pObj)
{
    auto* p = static_cast<CRptParameter*>(pObj);
    const RowAdder add{*this, pObj};
    add.Text(kPageData, "Title", p->m_strTitle);
    // The type is stored as the position in s_DataType, so 3 means "Date".
    add.List(kPageData, "DataType", p->m_nDataType, s_DataType);
}

void CPropTreeSheet::AddSectionItems(CObject* pObj)
{
    auto* p = static_cast<CRptSection*>(pObj);
    const RowAdder add{*this, pObj};
    add.Text(kPageFormat, "Name", p->m_strName);
    add.YesNo(kPageFormat, "Visibility", p->m_nVisible);
    // A typed height is not final: OnItemChanged passes it through SetHeight and shows the result.
    add.Int32(kPageFormat, "Height", p->m_nHeight);
    add.Color(kPageFormat, "BgColor", p->m_crBgColor);
    add.List(kPageFormat, "Special Effect", p->m_nSpecialEffect, s_Effect);
    add.Text(kPageFormat, "Append Mask", p->m_strAppendMask);
}

void CPropTreeSheet::AddDataSourceItems(CObject* pObj)
{
    auto* p = static_cast<CRptDataSource*>(pObj);
    const RowAdder add{*this, pObj};
    add.Text(kPageData, "SQL", p->m_strSQL);
    add.List(kPageData, "Data Src Type", p->m_nKind, s_SourceType);
    add.Int16(kPageData, "Data Src", p->m_nNumber);
    Describe(&p->m_strSQL, "A main data source gives the page one row: its fields print the "
                           "first row only. For a line per row, add a sub-body and give it the "
                           "SQL.");
}

void CPropTreeSheet::AddSubBodyItems(CObject* pObj)
{
    auto* p = static_cast<CRptSubBody*>(pObj);
    // The data source is a part of the sub-body, so the addresses taken from it last as long as
    // the sub-body does. Its rows still carry the sub-body as their object.
    CSubDataSource& src = p->m_DataSource;
    const RowAdder add{*this, pObj};
    add.Text(kPageData, "Name", p->m_strCaption);
    add.Text(kPageData, "SQL", src.m_strSQL);
    add.List(kPageData, "Data Src Type", src.m_nKind, s_SourceType);
    add.Int16(kPageData, "Data Src Index", src.m_nNumber);
    Describe(&src.m_strSQL, "The sub-body prints its content band once for every row this SQL "
                            "gives: put the text boxes of the rows there, with Data Src Type "
                            "Sub DB.");
    add.Text(kPageData, "Field Link to Main", src.m_strLinkField);
    add.Text(kPageData, "Main Key Field", src.m_strMainKeyField);
    add.YesNo(kPageData, "SubBody Header Visible", p->m_nHeaderVisible);
    add.YesNo(kPageData, "SubBody Footer Visible", p->m_nFooterVisible);
}

void CPropTreeSheet::AddReportItems(CObject* pObj)
{
    auto* p = static_cast<CReport*>(pObj);
    CRptDBSetting& db = p->m_DBSetting;
    const RowAdder add{*this, pObj};
    add.YesNo(kPageFormat, "Report Header Visible", p->m_nRptHeaderVisible);
    add.YesNo(kPageFormat, "Report Footer Visible", p->m_nRptFooterVisible);
    add.YesNo(kPageFormat, "Page Header Visible", p->m_nPageHeaderVisible);
    add.YesNo(kPageFormat, "Page Footer Visible", p->m_nPageFooterVisible);
    add.YesNo(kPageFormat, "Top Main Body Visible", p->m_nTopMainBodyVisible);
    add.YesNo(kPageFormat, "Bottom Main Body Visible", p->m_nBottomMainBodyVisible);
    // The row shows the type's name and stores its code.
    if (auto* pType = static_cast<CPropTreeItemStrCombo*>(
            AddItem(pObj, kKindTextList, kPageData, "DB Type", &db.m_strDBType,
                    _variant_t(db.m_strDBType), &s_DBType)))
    {
        // AddItem bound the row before it had the codes, so the value is chosen again once they
        // are given; the two calls must stay in this order.
        pType->SetValues(&s_DBTypeValue);
        pType->SetValue(reinterpret_cast<LPARAM>(db.m_strDBType.GetString()));
    }
    Describe(&db.m_strDBType, kDBTypeDescription);
    add.Text(kPageData, "Server Name", db.m_strServerName);
    add.Text(kPageData, "Server Account", db.m_strServerAcc);
    // The password is never shown: the row draws bullets and its edit hides
    // what is typed.
    CPropTreeItem* pPwd = AddItem(pObj, kKindText, kPageData, "Server Password", &db.m_strServerPwd,
                                  _variant_t(db.m_strServerPwd), nullptr);
    // Masking affects what is shown; a commit still writes the typed text to m_strServerPwd as for
    // other text rows.
    if (pPwd) static_cast<CPropTreeItemEdit*>(pPwd)->SetMasked(TRUE);
    add.Text(kPageData, "Database", db.m_strDBName);
}

// The row's value is written first, then the members that depend on it, and the view is repainted
// last so that it draws the adjusted values.
void CPropTreeSheet::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    CPropTreeItem* pItem = reinterpret_cast<NMPROPTREE*>(pNMHDR)->pItem;
    if (!pItem) return;
    CString strLine;
    strLine.Format("Item '%s' has been changed\n", static_cast<LPCTSTR>(pItem->GetLabel()));
    if (g_DebugTrace) g_DebugTrace(strLine);
    if (pItem->m_pMember)
    {
        const LPARAM lValue = pItem->GetValue();
        // The tag picks the write. A member behind an integer tag has to be as wide as an int,
        // even under VT_I2 and VT_BOOL. A text row hands over a pointer, whose text is copied into
        // the member; null becomes empty text.
        switch (pItem->GetValueType())
        {
        case VT_I2:
        case VT_I4:
        case VT_BOOL:
            *static_cast<int*>(pItem->m_pMember) = static_cast<int>(lValue);
            break;
        case VT_BSTR:
            *static_cast<CString*>(pItem->m_pMember) =
                lValue ? CString(reinterpret_cast<LPCTSTR>(lValue)) : CString();
            break;
        default:
            break;
        }
    }
    // A band's typed height is held to what a band may be, and its row
    // shows the height taken.
    if (auto* pBand = dynamic_cast<CRptSection*>(pItem->m_pObject);
        pBand && pItem->m_pMember == &pBand->m_nHeight)
    {
        // SetHeight gets the number just written and may store another; the row is then given the
        // stored one.
        pBand->SetHeight(pBand->m_nHeight);
        ShowMemberValue(&pBand->m_nHeight, pBand->m_nHeight);
    }
    // A text box bound to a field widens to show the field's whole name,
    // and its Width row follows.
    if (auto* pEdit = dynamic_cast<CRptEdit*>(pItem->m_pObject);
        pEdit && pItem->m_pMember == &pEdit->m_strField)
    {
        WidenToShowText(*pEdit);
        ShowMemberValue(&pEdit->m_nWidth, pEdit->m_nWidth);
    }
    // Another data source gives the Field row other fields to offer: the
    // rows are built again once this one has finished its edit.
    if (auto* pEdit = dynamic_cast<CRptEdit*>(pItem->m_pObject);
        pEdit && (pItem->m_pMember == &pEdit->m_nDataSrcType ||
                  pItem->m_pMember == &pEdit->m_nDataSrc))
        PostMessage(kRebuildRowsMessage, 0, reinterpret_cast<LPARAM>(pEdit));
    if (g_RepaintActiveView) g_RepaintActiveView();
}

// Reached by a posted message rather than a call, because ShowObject deletes the rows while the
// committing row would still be in use. lParam is only compared, never followed.
LRESULT CPropTreeSheet::OnRebuildRows(WPARAM, LPARAM lParam)
{
    // Only while the same object is shown (it may have been deleted since).
    if (!m_pShown || reinterpret_cast<CObject*>(lParam) != m_pShown) return 0;
    // The member's address is remembered instead of the item, which ShowObject deletes; the object
    // stays the same, so the address leads to the new row.
    const CPropTreeItem* pFocus = m_wndTree.GetFocusedItem();
    const void* pMember = pFocus ? pFocus->m_pMember : nullptr;
    ShowObject(m_pShown);
    if (CPropTreeItem* pRow = pMember ? FindRow(pMember) : nullptr)
    {
        pRow->Select();
        m_wndTree.SetFocusedItem(pRow);
    }
    return 0;
}

// Searches depth first, a row before its children, and returns the first match. Nested pages are
// reached through their parent and stand in m_pPages as well, so a miss visits them twice without
// changing the result. Callers pass the address of a real member, not null.
CPropTreeItem* CPropTreeSheet::FindRow(const void* pMember) const
{
    auto find = [pMember](auto&& self, CPropTreeItem* pParent) -> CPropTreeItem*
    {
        for (CPropTreeItem* p = pParent ? pParent->GetChild() : nullptr; p; p = p->GetSibling())
        {
            if (p->m_pMember == pMember) return p;
            if (CPropTreeItem* pFound = self(self, p)) return pFound;
        }
        return nullptr;
    };
    for (CPropTreeItem* pPage : m_pPages)
        if (CPropTreeItem* pRow = find(find, pPage)) return pRow;
    return nullptr;
}

// For rows that hold a number; a text row would take nValue as a pointer. It changes the row only,
// since the member already holds the value, and does nothing when no row shows it.
void CPropTreeSheet::ShowMemberValue(const void* pMember, int nValue)
{
    if (CPropTreeItem* pRow = FindRow(pMember))
    {
        pRow->SetValue(nValue);
        m_wndTree.Invalidate();
    }
}

// Replaces the description AddItem took from the label. A member without a row is ignored.
void CPropTreeSheet::Describe(const void* pMember, const char* pszText)
{
    if (CPropTreeItem* pRow = FindRow(pMember)) pRow->SetDescription(TranslateText(pszText));
}
