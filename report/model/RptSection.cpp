/*
 * Stores, loads and measures the bands of a template. A sub-body embeds header, content and footer
 * sections and owns a list of groups, each with two sections of its own; storing, loading and
 * paging resets run down this tree, while heights are summed up it. Fields pass through the
 * archive in a fixed order without names, so the storing and loading branches must match step by
 * step. Objects and groups get their owner pointers again as they are read.
 */
#include "report/model/RptSection.h"

#include "platform/base/Archive.h"
#include "report/model/Report.h"
#include "report/model/RptArchiveIO.h"
#include "report/model/RptServices.h"
#include "report/model/RptTextObj.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRptSection, CObject, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CRptGroup, CObject, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CRptSubBody, CObject, RPT_SERIAL_SCHEMA)

namespace
{
// The oldest sub-body schema that stores a header and a footer.
constexpr UINT kSchemaSubBodyHeader = 20;
// GetMinBottom of a band without objects.
constexpr int kEmptyBandBottom = 0x7FFF;
} // namespace

// --- CRptSection -------------------------------------------------------------

CRptSection::~CRptSection() = default;

void CRptSection::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_strName << m_nVisible << m_nHeight << m_crBgColor << m_nSpecialEffect
           << m_strAppendMask;
        RptArchiveIO::WriteList(ar, m_Objects);
        return;
    }
    ar >> m_strName;
    // Only the name is converted here; the append mask stays as stored.
    if (g_bLoadAsBig5) RptConvertGBToBig5(m_strName);
    ar >> m_nVisible >> m_nHeight >> m_crBgColor >> m_nSpecialEffect >> m_strAppendMask;
    // The height was read straight into the field, so it goes through SetHeight to be clamped: a
    // stored -50 becomes 0.
    SetHeight(m_nHeight);
    m_Objects.clear();
    RptArchiveIO::ReadList(ar, RUNTIME_CLASS(CRptCtrlObj), m_Objects,
                           [this](CRptCtrlObj& object) { LinkLoadedObject(object); });
}

void CRptSection::LinkLoadedObject(CRptCtrlObj& object)
{
    object.SetOwner(this);
    if (auto* pText = DYNAMIC_DOWNCAST(CRptTextObj, &object)) pText->ClearMargins();
    // The owner is a CReport just for a report's own bands; in a band of a group or sub-body the
    // downcast gives null and the source is not registered. The band's owner must therefore be set
    // before it loads.
    if (auto* pSource = DYNAMIC_DOWNCAST(CRptDataSource, &object))
        if (auto* pReport = DYNAMIC_DOWNCAST(CReport, m_pOwner)) pReport->AddDataSource(pSource);
}

CRptCtrlObj* CRptSection::AddObject(std::unique_ptr<CRptCtrlObj> pObject)
{
    // Taken before the move below, which leaves pObject empty.
    CRptCtrlObj* pAdded = pObject.get();
    pAdded->SetOwner(this);
    m_Objects.push_back(std::move(pObject));
    // Objects hang below y = 0, so the depth needed is the lowest bottom negated: a top of -100
    // and a height of 300 reach -400 and need a band of 400. A band that is already taller keeps
    // its height.
    if (m_nHeight < -GetMinBottom()) SetHeight(-GetMinBottom());
    return pAdded;
}

void CRptSection::SetHeight(int nHeight)
{
    m_nHeight = std::clamp(nHeight, 0, kRptMaxBandHeight);
}

// Erasing the list entry destroys the object, so the caller's pointer is dead after a return of 1.
// The band height is not reduced.
int CRptSection::RemoveObject(CRptCtrlObj* pObject)
{
    auto it = std::find_if(m_Objects.begin(), m_Objects.end(),
                           [pObject](const auto& p) { return p.get() == pObject; });
    if (it == m_Objects.end()) return 0;
    m_Objects.erase(it);
    return 1;
}

// With y growing upward the lowest bottom is the smallest number: bottoms of -250 and -400 give
// -400.
int CRptSection::GetMinBottom() const
{
    int nMin = kEmptyBandBottom;
    for (const auto& pObject : m_Objects)
        nMin = std::min(nMin, pObject->m_nTop - pObject->m_nHeight);
    return nMin;
}

// The resume offsets are counted from the first page, so they have to be dropped together with the
// page numbers.
void CRptSection::ResetPaging()
{
    m_nFirstPage = -1;
    m_nLastPage = -1;
    m_ResumeOffsets.clear();
}

// --- CRptGroup ---------------------------------------------------------------

CRptGroup::CRptGroup()
    : m_strName(RptTranslateText("Group Caption")),
      m_Header(RptTranslateText("Group Header"), this),
      m_Footer(RptTranslateText("Group Footer"), this)
{
}

void CRptGroup::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strName << m_nHeaderVisible << m_nFooterVisible;
    else
        ar >> m_strName >> m_nHeaderVisible >> m_nFooterVisible;
    // Each band checks the archive's direction itself, so the same two calls store and load;
    // header before footer is part of the format.
    m_Header.Serialize(ar);
    m_Footer.Serialize(ar);
}

// A hidden band counts as 0: a visible header of 300 with a hidden footer of 200 gives 300.
int CRptGroup::GetPrintHeight() const
{
    return (m_nHeaderVisible ? m_Header.m_nHeight : 0) +
           (m_nFooterVisible ? m_Footer.m_nHeight : 0);
}

int CRptGroup::GetDesignHeight() const
{
    // Each visible band brings its own caption bar: a header of 300 and a footer of 200 give 288 +
    // 588 + 488 = 1364.
    return kRptCaptionHeight + (m_nHeaderVisible ? m_Header.GetDesignHeight() : 0) +
           (m_nFooterVisible ? m_Footer.GetDesignHeight() : 0);
}

void CRptGroup::ResetPaging()
{
    m_Header.ResetPaging();
    m_Footer.ResetPaging();
}

// --- CRptSubBody -------------------------------------------------------------

CRptSubBody::CRptSubBody()
    : m_strCaption(RptTranslateText("SubBody Caption")),
      m_Header(RptTranslateText("SubBody Header"), this),
      m_Footer(RptTranslateText("SubBody Footer"), this),
      m_Content(RptTranslateText("SubBody Content"), this)
{
}

CRptSubBody::~CRptSubBody() = default;

void CRptSubBody::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_strCaption;
        m_DataSource.Serialize(ar);
        ar << m_nHeaderVisible << m_nFooterVisible;
        m_Header.Serialize(ar);
        m_Footer.Serialize(ar);
        RptArchiveIO::WriteList(ar, m_Groups);
        m_Content.Serialize(ar);
        return;
    }
    ar >> m_strCaption;
    if (g_bLoadAsBig5) RptConvertGBToBig5(m_strCaption);
    m_DataSource.Serialize(ar);
    m_nContentVisible = 1;
    // The data source's record asks for no schema, so the sub-body's own
    // stored schema is still there to take.
    UINT nSchema = ar.GetObjectSchema();
    // A schema of -1 is read as the current layout. With schema 19 nothing is read here, and the
    // two flags keep their values, which are 0 in a new sub-body.
    if (nSchema == static_cast<UINT>(-1) || nSchema >= kSchemaSubBodyHeader)
    {
        ar >> m_nHeaderVisible >> m_nFooterVisible;
        m_Header.Serialize(ar);
        m_Footer.Serialize(ar);
    }
    m_Groups.clear();
    RptArchiveIO::ReadList(ar, RUNTIME_CLASS(CRptGroup), m_Groups,
                           [this](CRptGroup& group) { group.SetOwner(this); });
    m_Content.Serialize(ar);
}

CRptGroup* CRptSubBody::AppendGroup(std::unique_ptr<CRptGroup> pGroup)
{
    pGroup->SetOwner(this);
    m_Groups.push_back(std::move(pGroup));
    // pGroup is empty after the move, so the pointer comes from the list.
    return m_Groups.back().get();
}

int CRptSubBody::GetDesignHeight() const
{
    int nHeight = kRptCaptionHeight;
    if (m_nHeaderVisible) nHeight += m_Header.GetDesignHeight();
    for (const auto& pGroup : m_Groups)
        nHeight += pGroup->GetDesignHeight();
    if (m_nContentVisible) nHeight += m_Content.GetDesignHeight();
    if (m_nFooterVisible) nHeight += m_Footer.GetDesignHeight();
    return nHeight;
}

int CRptSubBody::GetRowHeight() const
{
    int nGroups = 0;
    for (const auto& pGroup : m_Groups)
        nGroups += pGroup->GetPrintHeight();
    return nGroups + m_Content.m_nHeight + nGroups;
}

// The widths are copies, and AppendGroup does not set one, so a group appended later keeps its own
// width until this runs again.
void CRptSubBody::SetWidth(int nWidth)
{
    m_nWidth = nWidth;
    m_Header.m_nWidth = nWidth;
    m_Content.m_nWidth = nWidth;
    m_Footer.m_nWidth = nWidth;
    for (const auto& pGroup : m_Groups)
    {
        pGroup->m_nWidth = nWidth;
        pGroup->m_Header.m_nWidth = nWidth;
        pGroup->m_Footer.m_nWidth = nWidth;
    }
}

// Drops the page records of the whole tree; the data source's position is not touched.
void CRptSubBody::ResetPaging()
{
    m_nFirstPage = -1;
    m_nLastPage = -1;
    m_PageStarts.clear();
    for (const auto& pGroup : m_Groups)
        pGroup->ResetPaging();
    m_Header.ResetPaging();
    m_Content.ResetPaging();
    m_Footer.ResetPaging();
}
