// The operations the designer performs on a template: hit tests, the
// selection family over every band, drawing order, removing bands, adding
// sub-bodies and groups, and connecting with the field lists filled. They
// work on the rectangles the last design drawing recorded.
#include "platform/base/Archive.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/Input.h"
#include "report/model/Report.h"
#include "report/model/RptShapes.h"

#include <algorithm>

IMPLEMENT_SERIAL(CReportEx, CReport, RPT_SERIAL_SCHEMA)

namespace
{
// The background colour a band made in the designer starts with: white, as
// bands are drawn.
constexpr COLORREF kNewBandColor = 0x00FFFFFF;
} // namespace

namespace
{
// Half the height of the strip around a band's lower edge that resizes it.
constexpr int kEdgeHalf = 80;

// y grows upward, so the lower edge is the normalised rectangle's smaller y.
CRect EdgeStrip(const CRect& rcBand)
{
    // NormalizeRect makes top the smaller number, which is the lower edge here. A band from y =
    // -500 down to -1200 gets top = -1200 and a strip from -1280 to -1120, half inside the band
    // and half below it.
    CRect rc = rcBand;
    rc.NormalizeRect();
    return CRect(rc.left, rc.top - kEdgeHalf, rc.right, rc.top + kEdgeHalf);
}

bool Contains(CRect rc, int x, int y)
{
    // PtInRect finds nothing in a rectangle whose top is the larger number, so the by-value copy
    // is normalised first.
    rc.NormalizeRect();
    return rc.PtInRect(CPoint(x, y)) != FALSE;
}

bool SelectsOnOverlap(const CRptCtrlObj& obj)
{
    return obj.IsKindOf(RUNTIME_CLASS(CRptLine)) || obj.IsKindOf(RUNTIME_CLASS(CRptRect)) ||
           obj.IsKindOf(RUNTIME_CLASS(CRptEllipse));
}
} // namespace

// --- CRptSection -------------------------------------------------------------

CObject* CRptSection::HitTest(int x, int y)
{
    // The strip reaches 80 units into the band, so it is tested before caption and body, or its
    // inner half could not start a resize. m_nHitPart records the part: 3 edge, 1 caption, 2 body,
    // 0 none.
    if (Contains(EdgeStrip(m_rcBand), x, y))
    {
        m_nHitPart = 3;
        return this;
    }
    if (Contains(m_rcCaption, x, y))
    {
        m_nHitPart = 1;
        return this;
    }
    if (!Contains(m_rcBand, x, y))
    {
        m_nHitPart = 0;
        return nullptr;
    }
    // Objects keep rectangles relative to the band's origin, so the point is shifted first. The
    // last object in the list is the topmost, hence the reverse walk. m_nHitPart is not set when
    // an object is hit, so it describes only a result that is the band itself.
    const CPoint origin = GetOrigin();
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (CRptCtrlObj* pHit = (*it)->HitTest(x - origin.x, y - origin.y)) return pHit;
    m_nHitPart = 2;
    return this;
}

int CRptSection::IsOnBottomEdge(int x, int y)
{
    // A hit also switches the cursor to the resize shape; a miss leaves the cursor alone.
    if (!Contains(EdgeStrip(m_rcBand), x, y)) return 0;
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    return 1;
}

void CRptSection::ClearSelection()
{
    for (const auto& pObject : m_Objects)
        pObject->m_nSelected = 0;
}

CRptCtrlObj* CRptSection::SelectInRect(const CRect& rcView)
{
    // Moved into the band's coordinates and normalised, so the rectangle may be dragged in any
    // direction.
    CRect rcSel = rcView;
    const CPoint origin = GetOrigin();
    rcSel.OffsetRect(-origin.x, -origin.y);
    rcSel.NormalizeRect();
    CRptCtrlObj* pFirst = nullptr;
    for (const auto& pObject : m_Objects)
    {
        CRect rc = pObject->GetRect();
        rc.NormalizeRect();
        CRect rcBoth;
        if (!rcBoth.IntersectRect(&rc, &rcSel)) continue;
        // An intersection equal to the object's rectangle means it lies wholly inside. With x from
        // 100 to 200 and a selection from 150 to 400, the intersection is 150 to 200: a text
        // object is left out, a line is taken.
        if (rcBoth == rc || SelectsOnOverlap(*pObject))
        {
            // Marks are only added: objects selected earlier stay selected unless ClearSelection
            // ran first.
            pObject->m_nSelected = 1;
            if (!pFirst) pFirst = pObject.get();
        }
    }
    return pFirst;
}

void CRptSection::MoveSelected(int dx, int dy)
{
    for (const auto& pObject : m_Objects)
    {
        if (!pObject->m_nSelected) continue;
        CRect rc = pObject->GetRect();
        rc.OffsetRect(dx, dy);
        pObject->SetRect(rc.left, rc.top, rc.right, rc.bottom);
    }
}

void CRptSection::DeleteSelected()
{
    // Erasing drops the band's hold on the objects, so pointers got earlier from HitTest or
    // SelectInRect must not be used for them.
    std::erase_if(m_Objects, [](const auto& pObject) { return pObject->m_nSelected != 0; });
}

void CRptSection::AlignSelected(const CRect& rcRef, int nMode)
{
    for (const auto& pObject : m_Objects)
    {
        if (!pObject->m_nSelected) continue;
        CRect rc = pObject->GetRect();
        // Height is top minus bottom because y grows upward. rcRef is used without any shift by
        // the origin, so it has to be in the same coordinates as the object rectangles.
        const int w = rc.right - rc.left;
        const int h = rc.top - rc.bottom;
        switch (nMode)
        {
        case 0:
            rc.left = rcRef.left;
            rc.right = rc.left + w;
            break;
        case 1:
            rc.right = rcRef.right;
            rc.left = rc.right - w;
            break;
        case 2:
            rc.top = rcRef.top;
            rc.bottom = rc.top - h;
            break;
        case 3:
            rc.bottom = rcRef.bottom;
            rc.top = rc.bottom + h;
            break;
        case 4:
        case 5:
            // Centres the object on both axes. With a reference from 100 to 300 and a width of 51,
            // left is 200 - 25 = 175 and right 226, so the size survives the halving.
            rc.left = (rcRef.left + rcRef.right) / 2 - w / 2;
            rc.right = rc.left + w;
            rc.top = (rcRef.top + rcRef.bottom) / 2 + h / 2;
            rc.bottom = rc.top - h;
            break;
        case 10:
            // Modes 10 to 12 change the size and not the place: left and top stay, while the right
            // side, the bottom or both move to match the reference.
            rc.right = rc.left + (rcRef.right - rcRef.left);
            break;
        case 11:
            rc.bottom = rc.top - (rcRef.top - rcRef.bottom);
            break;
        case 12:
            rc.right = rc.left + (rcRef.right - rcRef.left);
            rc.bottom = rc.top - (rcRef.top - rcRef.bottom);
            break;
        default:
            break;
        }
        pObject->SetRect(rc.left, rc.top, rc.right, rc.bottom);
    }
}

void CRptSection::BringToTop(CRptCtrlObj* pObject)
{
    auto it = std::find_if(m_Objects.begin(), m_Objects.end(),
                           [&](const auto& p) { return p.get() == pObject; });
    // Rotating B in A B C D gives A C D B: B becomes the last and so topmost object, and the
    // others keep their order. A pointer that is not in this band changes nothing.
    if (it != m_Objects.end()) std::rotate(it, it + 1, m_Objects.end());
}

void CRptSection::BringToBottom(CRptCtrlObj* pObject)
{
    auto it = std::find_if(m_Objects.begin(), m_Objects.end(),
                           [&](const auto& p) { return p.get() == pObject; });
    // The mirror case: moving C to the front of A B C D gives C A B D.
    if (it != m_Objects.end()) std::rotate(m_Objects.begin(), it, it + 1);
}

// --- CRptGroup and CRptSubBody -----------------------------------------------

CObject* CRptGroup::HitTest(int x, int y)
{
    // The caption stands for the whole group; a hit further down returns a band or one of its
    // objects. Hidden bands are not asked, whatever rectangle they last recorded.
    if (Contains(m_rcCaption, x, y)) return this;
    if (m_nHeaderVisible)
        if (CObject* p = m_Header.HitTest(x, y)) return p;
    if (m_nFooterVisible)
        if (CObject* p = m_Footer.HitTest(x, y)) return p;
    return nullptr;
}

void CRptGroup::HideBand(CRptSection* pBand)
{
    if (pBand == &m_Header) m_nHeaderVisible = 0;
    if (pBand == &m_Footer) m_nFooterVisible = 0;
}

CObject* CRptSubBody::HitTest(int x, int y)
{
    if (Contains(m_rcCaption, x, y)) return this;
    const std::pair<int, CRptSection*> bands[] = {{m_nHeaderVisible, &m_Header},
                                                  {m_nContentVisible, &m_Content},
                                                  {m_nFooterVisible, &m_Footer}};
    for (const auto& [nVisible, pBand] : bands)
        if (nVisible)
            if (CObject* p = pBand->HitTest(x, y)) return p;
    for (const auto& pGroup : m_Groups)
        if (CObject* p = pGroup->HitTest(x, y)) return p;
    return nullptr;
}

CRptGroup* CRptSubBody::AddGroup()
{
    auto pGroup = std::make_unique<CRptGroup>();
    pGroup->m_nWidth = pGroup->m_Header.m_nWidth = pGroup->m_Footer.m_nWidth = m_nWidth;
    pGroup->m_Header.m_crBgColor = pGroup->m_Footer.m_crBgColor = kNewBandColor;
    return AppendGroup(std::move(pGroup));
}

void CRptSubBody::RemoveBand(CObject* pBand)
{
    // The three bands are members and can only be hidden, with their objects kept, whereas a group
    // is erased with its contents. A group's own header or footer matches nothing here;
    // CRptGroup::HideBand takes those.
    if (pBand == &m_Header)
        m_nHeaderVisible = 0;
    else if (pBand == &m_Content)
        m_nContentVisible = 0;
    else if (pBand == &m_Footer)
        m_nFooterVisible = 0;
    else
        std::erase_if(m_Groups, [&](const auto& p) { return p.get() == pBand; });
}

// --- CReport -----------------------------------------------------------------

CObject* CReport::BandFromPoint(int x, int y)
{
    const std::pair<int, CRptSection*> before[] = {{m_nRptHeaderVisible, &m_RptHeader},
                                                   {m_nPageHeaderVisible, &m_PageHeader},
                                                   {m_nTopMainBodyVisible, &m_TopMainBody},
                                                   {m_nBottomMainBodyVisible, &m_BottomMainBody}};
    // The first hit wins, so the order matters where recorded rectangles overlap, as a band's
    // resize strip does with the area just below it.
    for (const auto& [nVisible, pBand] : before)
        if (nVisible)
            if (CObject* p = pBand->HitTest(x, y)) return p;
    for (const auto& pSubBody : m_SubBodies)
        if (CObject* p = pSubBody->HitTest(x, y)) return p;
    const std::pair<int, CRptSection*> after[] = {{m_nPageFooterVisible, &m_PageFooter},
                                                  {m_nRptFooterVisible, &m_RptFooter}};
    for (const auto& [nVisible, pBand] : after)
        if (nVisible)
            if (CObject* p = pBand->HitTest(x, y)) return p;
    // A point outside the bands means the report itself, so the result is not null and its class
    // has to be checked before use.
    return this;
}

int CReport::IsOnBandBorder(int x, int y)
{
    const std::pair<int, CRptSection*> fixed[] = {
        {m_nRptHeaderVisible, &m_RptHeader},     {m_nRptFooterVisible, &m_RptFooter},
        {m_nPageHeaderVisible, &m_PageHeader},   {m_nPageFooterVisible, &m_PageFooter},
        {m_nTopMainBodyVisible, &m_TopMainBody}, {m_nBottomMainBodyVisible, &m_BottomMainBody}};
    // The flag is tested first because IsOnBottomEdge changes the cursor as soon as it hits.
    for (const auto& [nVisible, pBand] : fixed)
        if (nVisible && pBand->IsOnBottomEdge(x, y)) return 1;
    for (const auto& pSubBody : m_SubBodies)
    {
        for (CRptSection* pBand : {&pSubBody->m_Header, &pSubBody->m_Content, &pSubBody->m_Footer})
            if (pBand->IsOnBottomEdge(x, y)) return 1;
        for (const auto& pGroup : pSubBody->GetGroups())
            if (pGroup->m_Header.IsOnBottomEdge(x, y) || pGroup->m_Footer.IsOnBottomEdge(x, y))
                return 1;
    }
    return 0;
}

void CReport::RemoveBand(CObject* pBand)
{
    const std::pair<int*, CRptSection*> fixed[] = {
        {&m_nRptHeaderVisible, &m_RptHeader},     {&m_nRptFooterVisible, &m_RptFooter},
        {&m_nPageHeaderVisible, &m_PageHeader},   {&m_nPageFooterVisible, &m_PageFooter},
        {&m_nTopMainBodyVisible, &m_TopMainBody}, {&m_nBottomMainBodyVisible, &m_BottomMainBody}};
    for (const auto& [pVisible, pSection] : fixed)
        if (pBand == pSection)
        {
            *pVisible = 0;
            return;
        }
    // Otherwise the pointer is looked up among the sub-bodies; a match is erased with its bands
    // and groups.
    std::erase_if(m_SubBodies, [&](const auto& p) { return p.get() == pBand; });
}

void CReport::BringToTop(CRptCtrlObj* pObject)
{
    // Drawing order is kept per band, so the object's owner does the work.
    if (pObject && pObject->GetOwner()) pObject->GetOwner()->BringToTop(pObject);
}

void CReport::BringToBottom(CRptCtrlObj* pObject)
{
    if (pObject && pObject->GetOwner()) pObject->GetOwner()->BringToBottom(pObject);
}

// --- CReportEx ---------------------------------------------------------------

namespace
{
IRptFieldList* FindFieldList()
{
    // A cast across to the interface: null when there is no main window or when it does not
    // implement field lists.
    return dynamic_cast<IRptFieldList*>(AfxGetMainWnd());
}

// The bands a report-wide operation visits, in its order.
enum class Visit
{
    Clear,
    Select,
    Move,
    Align,
    Delete
};

std::vector<CRptSection*> BandsFor(CReport& r, Visit visit)
{
    // Holds plain pointers to bands inside the report, so the list must not outlive a change to
    // the sub-bodies or groups.
    std::vector<CRptSection*> bands;
    auto fixed = [&](int nVisible, CRptSection& s)
    {
        if (nVisible) bands.push_back(&s);
    };
    if (visit == Visit::Delete)
    {
        fixed(r.m_nRptHeaderVisible, r.m_RptHeader);
        fixed(r.m_nRptFooterVisible, r.m_RptFooter);
        fixed(r.m_nPageHeaderVisible, r.m_PageHeader);
        fixed(r.m_nPageFooterVisible, r.m_PageFooter);
        fixed(r.m_nTopMainBodyVisible, r.m_TopMainBody);
        fixed(r.m_nBottomMainBodyVisible, r.m_BottomMainBody);
    }
    else
    {
        fixed(r.m_nRptHeaderVisible, r.m_RptHeader);
        fixed(r.m_nPageHeaderVisible, r.m_PageHeader);
        fixed(r.m_nTopMainBodyVisible, r.m_TopMainBody);
        fixed(r.m_nBottomMainBodyVisible, r.m_BottomMainBody);
    }
    for (const auto& pSub : r.GetSubBodies())
    {
        auto groups = [&](bool bVisibleOnly)
        {
            for (const auto& pGroup : pSub->GetGroups())
            {
                // Clear and Select pass false and so reach hidden group bands too; the other
                // visits leave the objects there untouched.
                if (!bVisibleOnly || pGroup->m_nHeaderVisible) bands.push_back(&pGroup->m_Header);
                if (!bVisibleOnly || pGroup->m_nFooterVisible) bands.push_back(&pGroup->m_Footer);
            }
        };
        switch (visit)
        {
        case Visit::Clear:
            bands.insert(bands.end(), {&pSub->m_Header, &pSub->m_Content, &pSub->m_Footer});
            groups(false);
            break;
        case Visit::Select:
            // Order matters here: SelectInRect returns the first object found, so one in a group
            // band comes before one in the sub-body's own bands.
            groups(false);
            bands.insert(bands.end(), {&pSub->m_Header, &pSub->m_Content, &pSub->m_Footer});
            break;
        case Visit::Move:
            bands.insert(bands.end(), {&pSub->m_Header, &pSub->m_Content, &pSub->m_Footer});
            groups(true);
            break;
        case Visit::Align:
            if (pSub->m_nContentVisible) bands.push_back(&pSub->m_Content);
            groups(true);
            break;
        case Visit::Delete:
            groups(true);
            break;
        }
    }
    // Delete took both footers in its first branch, so adding them here would list them twice.
    if (visit != Visit::Delete)
    {
        fixed(r.m_nPageFooterVisible, r.m_PageFooter);
        fixed(r.m_nRptFooterVisible, r.m_RptFooter);
    }
    return bands;
}
} // namespace

CReportEx::CReportEx()
{
    for (CRptSection* pBand : {&m_RptHeader, &m_RptFooter, &m_PageHeader, &m_PageFooter,
                               &m_TopMainBody, &m_BottomMainBody})
        pBand->m_crBgColor = kNewBandColor;
}

int CReportEx::Prepare()
{
    // The base call comes first because the lists below depend on which recordsets are open
    // afterwards; if it fails, they stay as they were.
    if (!CReport::Prepare()) return 0;
    IRptFieldList* pLists = FindFieldList();
    if (!pLists) return 1;
    for (int i = 0; i < GetDataSourceCount(); ++i)
    {
        CRptDataSource* pSource = GetDataSource(i);
        // A closed source clears its list, so that columns shown earlier under this index do not
        // stay on view.
        if (pSource->GetRecordset().IsOpen())
            pLists->ShowMainFieldList(pSource, i);
        else
            pLists->ClearMainFieldList(i);
    }
    for (int i = 0; i < GetSubBodyCount(); ++i)
    {
        CSubDataSource* pSource = GetSubBodies()[static_cast<size_t>(i)]->GetDataSource();
        if (pSource->GetRecordset().IsOpen())
            pLists->ShowSubFieldList(pSource, i);
        else
            pLists->ClearSubFieldList(i);
    }
    return 1;
}

CRptSubBody* CReportEx::AddSubBody()
{
    auto pSubBody = std::make_unique<CRptSubBody>();
    pSubBody->m_nWidth = m_nBandWidth;
    pSubBody->m_Header.m_nWidth = pSubBody->m_Content.m_nWidth = pSubBody->m_Footer.m_nWidth =
        m_nBandWidth;
    pSubBody->m_Header.m_crBgColor = pSubBody->m_Content.m_crBgColor =
        pSubBody->m_Footer.m_crBgColor = kNewBandColor;
    // The reference stays valid after the move below: moving the owning pointer does not move the
    // sub-body it points to.
    CSubDataSource& source = *pSubBody->GetDataSource();
    source.SetConnection(GetDBSetting().GetConnection());
    source.m_nKind = 1;
    // Counted before the new sub-body is appended, so with two present the third gets number 2.
    source.m_nNumber = GetSubBodyCount();
    source.Open();
    CRptSubBody* p = AppendSubBody(std::move(pSubBody));
    if (IRptFieldList* pLists = FindFieldList())
        pLists->ShowSubFieldList(&source, GetSubBodyCount());
    return p;
}

void CReportEx::ClearSelection()
{
    for (CRptSection* pBand : BandsFor(*this, Visit::Clear))
        pBand->ClearSelection();
}

CRptCtrlObj* CReportEx::SelectInRect(int nLeft, int nTop, int nRight, int nBottom)
{
    CRptCtrlObj* pFirst = nullptr;
    for (CRptSection* pBand : BandsFor(*this, Visit::Select))
    {
        // Each band shifts the rectangle by its own origin, so it is passed in view coordinates.
        // The loop goes on after the first find, because objects in the remaining bands have to be
        // marked too.
        CRptCtrlObj* p = pBand->SelectInRect(CRect(nLeft, nTop, nRight, nBottom));
        if (!pFirst) pFirst = p;
    }
    return pFirst;
}

void CReportEx::MoveSelected(int dx, int dy)
{
    for (CRptSection* pBand : BandsFor(*this, Visit::Move))
        pBand->MoveSelected(dx, dy);
}

void CReportEx::DeleteSelected()
{
    for (CRptSection* pBand : BandsFor(*this, Visit::Delete))
        pBand->DeleteSelected();
}

void CReportEx::AlignSelected(const CRect& rcRef, int nMode)
{
    for (CRptSection* pBand : BandsFor(*this, Visit::Align))
        pBand->AlignSelected(rcRef, nMode);
}
