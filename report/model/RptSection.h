// The bands of a report template: CRptSection (a horizontal strip holding
// report objects), CRptGroup (a header and a footer band printed around
// every row of a sub-body) and CRptSubBody (a repeated detail body: a sub
// data source whose rows it prints, an optional header and footer, groups
// and a content band printed once per row).
//
// Coordinates are twips with y growing upward; a band's top edge is y = 0
// and the objects inside it have y <= 0.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/win/wm/Geometry.h"
#include "report/model/RptCtrlObj.h"
#include "report/model/RptDataSource.h"

#include <memory>
#include <vector>

class CReport;
class CRptDrawInfo;
class CRptSubBody;

// Height of a band's caption bar on the design surface.
constexpr int kRptCaptionHeight = 288;

// The tallest band, in twips: a thousand inches, longer than any paper.
// Every band of a template together then stays far inside the int range in
// which the design surface, its scroll bars and rulers measure, even at the
// largest zoom; a height read from a file or typed in is held to 0 to this.
constexpr int kRptMaxBandHeight = 1000 * 1440;

class CRptSection : public CObject
{
    DECLARE_SERIAL(CRptSection)
public:
    CRptSection() = default;
    CRptSection(const CString& strName, CObject* pOwner) : m_strName(strName), m_pOwner(pOwner) {}
    ~CRptSection() override;

    CRptSection(const CRptSection&) = delete;
    CRptSection& operator=(const CRptSection&) = delete;

    // Name, visible, height, background colour, special effect, append
    // mask, then the objects. A height read is held to 0 to
    // kRptMaxBandHeight. Loading replaces the objects; every object
    // read gets this band as owner, text objects lose their inner margins,
    // and a data source in a band that belongs directly to a report is
    // registered with the report. A damaged list ends the read with the
    // archive's exception; the objects read before it stay in the band.
    void Serialize(CArchive& ar) override;

    // Takes the object, makes this band its owner and appends it (drawn
    // last); grows the band so the object's bottom fits, up to
    // kRptMaxBandHeight. Returns the object.
    CRptCtrlObj* AddObject(std::unique_ptr<CRptCtrlObj> pObject);
    // Deletes the object and returns 1; 0 when the band does not hold it.
    int RemoveObject(CRptCtrlObj* pObject);
    // The lowest object bottom (top - height), or 32767 for an empty band.
    int GetMinBottom() const;

    const std::vector<std::unique_ptr<CRptCtrlObj>>& GetObjects() const { return m_Objects; }

    // The band rectangle's top-left corner: band to view coordinates.
    CPoint GetOrigin() const { return CPoint(m_rcBand.left, m_rcBand.top); }
    int GetDesignHeight() const { return m_nHeight + kRptCaptionHeight; }
    // Sets the height, held to 0 to kRptMaxBandHeight.
    void SetHeight(int nHeight);
    // Forgets where printing stopped on every page.
    void ResetPaging();

    // Draws the band at the context's cursor and moves the cursor below
    // it. On the screen the whole band is drawn; when printing, the part
    // left over from earlier pages is drawn, as much as fits above the
    // limit, and where the next page resumes is recorded. Returns 1.
    int Draw(CRptDrawInfo* pInfo);

    // Design-time operations on the rectangles the last design drawing
    // recorded; points and rectangles are view coordinates unless said.
    // The object under the point (last in the list first), the band itself
    // (hit part 1 caption, 2 body, 3 lower edge), or none (hit part 0).
    CObject* HitTest(int x, int y);
    // 1, with the north-south sizing cursor set, on the lower edge strip.
    int IsOnBottomEdge(int x, int y);
    void ClearSelection();
    // Selects the objects inside the rectangle (lines, rectangles and
    // ellipses on any overlap); returns the first selected in list order.
    CRptCtrlObj* SelectInRect(const CRect& rcView);
    void MoveSelected(int dx, int dy);
    void DeleteSelected();
    // Aligns the selected objects to the reference rectangle (band
    // coordinates) by the mode: 0 left, 1 right, 2 top, 3 bottom, 4 and 5
    // centred, 10 same width, 11 same height, 12 same size.
    void AlignSelected(const CRect& rcRef, int nMode);
    void BringToTop(CRptCtrlObj* pObject);
    void BringToBottom(CRptCtrlObj* pObject);

    CObject* GetOwner() const { return m_pOwner; }
    void SetOwner(CObject* pOwner) { m_pOwner = pOwner; }

    // Stored fields.
    CString m_strName;  // "Name", shown in the caption bar
    int m_nVisible = 1; // stored and edited; the owner's flag decides what is drawn
    int m_nHeight = 720;
    COLORREF m_crBgColor = 0; // stored and edited only
    int m_nSpecialEffect = 0; // stored and edited only
    CString m_strAppendMask;  // stored and edited only

    // Run-time state.
    int m_nHitPart = 0;               // last hit test: 0 nothing, 1 caption, 2 body, 3 bottom edge
    int m_nWidth = 0;                 // band width handed in by the views
    CRect m_rcCaption;                // caption bar as last drawn
    CRect m_rcBand;                   // band as last drawn
    std::vector<int> m_ResumeOffsets; // per page from the first: how much was printed
    int m_nFirstPage = -1;
    int m_nLastPage = -1;

private:
    void LinkLoadedObject(CRptCtrlObj& object);

    std::vector<std::unique_ptr<CRptCtrlObj>> m_Objects; // drawing order
    CObject* m_pOwner = nullptr; // the report, group or sub-body embedding the band
};

class CRptGroup : public CObject
{
    DECLARE_SERIAL(CRptGroup)
public:
    CRptGroup();

    // Name (never converted), header visible, footer visible, header band,
    // footer band.
    void Serialize(CArchive& ar) override;

    // Height the group adds to every printed row.
    int GetPrintHeight() const;
    // Height of the group on the design surface, caption bars included.
    int GetDesignHeight() const;
    void ResetPaging();

    // The caption bar and the header band; the footer band. Used in
    // design drawing and printing alike.
    void DrawHeader(CRptDrawInfo* pInfo);
    void DrawFooter(CRptDrawInfo* pInfo);
    void DrawCaption(CRptDrawInfo* pInfo);
    // The caption gives the group; then its visible bands.
    CObject* HitTest(int x, int y);
    // Clears the header's or the footer's visible flag.
    void HideBand(CRptSection* pBand);

    CRptSubBody* GetOwner() const { return m_pOwner; }
    void SetOwner(CRptSubBody* pOwner) { m_pOwner = pOwner; }

    int m_nHeaderVisible = 1; // "Group Header Visible"
    int m_nFooterVisible = 1; // "Group Footer Visible"
    CString m_strName;        // "Name"
    CRect m_rcCaption;        // run-time
    CRptSection m_Header;
    CRptSection m_Footer;
    int m_nWidth = 0; // run-time

private:
    CRptSubBody* m_pOwner = nullptr;
};

class CRptSubBody : public CObject
{
    DECLARE_SERIAL(CRptSubBody)
public:
    CRptSubBody();
    ~CRptSubBody() override;

    // Caption, the sub data source's record (no tag), then, in sub-bodies
    // stored with schema 20 and later, header visible, footer visible,
    // header band and footer band; then the groups and the content band.
    // An older sub-body loads with an invisible, empty header and footer.
    void Serialize(CArchive& ar) override;

    // Takes the group, makes this sub-body its owner and appends it.
    CRptGroup* AppendGroup(std::unique_ptr<CRptGroup> pGroup);
    const std::vector<std::unique_ptr<CRptGroup>>& GetGroups() const { return m_Groups; }

    // Height on the design surface, caption bars included.
    int GetDesignHeight() const;
    // The groups' print heights twice plus the content band's height.
    int GetRowHeight() const;
    // Hands nWidth to the sub-body, its bands and its groups' bands.
    void SetWidth(int nWidth);
    void ResetPaging();

    // Design drawing: caption, header, group headers, content, group
    // footers, footer. Printing: the header, then as many rows of the sub
    // data source as fit from where this page starts, then the footer
    // once the rows are done. Returns 1.
    int Draw(CRptDrawInfo* pInfo);
    void DrawCaption(CRptDrawInfo* pInfo);
    // The caption gives the sub-body; then its visible bands, then groups.
    CObject* HitTest(int x, int y);
    // A new group of the sub-body's width, appended.
    CRptGroup* AddGroup();
    // Hides the header, content or footer band; deletes a group.
    void RemoveBand(CObject* pBand);

    CReport* GetOwner() const { return m_pOwner; }
    void SetOwner(CReport* pOwner) { m_pOwner = pOwner; }

    CSubDataSource* GetDataSource() { return &m_DataSource; }

    CSubDataSource m_DataSource;
    CString m_strCaption; // "Name"
    CRptSection m_Header;
    int m_nHeaderVisible = 0;
    CRptSection m_Footer;
    int m_nFooterVisible = 0;
    CRptSection m_Content;
    int m_nContentVisible = 1; // not stored: every load starts visible

    // Run-time state.
    int m_nWidth = 0;
    CRect m_rcCaption;
    std::vector<int> m_PageStarts; // per page from the first: recordset position of its first row
    int m_nFirstPage = -1;
    int m_nLastPage = -1;

private:
    std::vector<std::unique_ptr<CRptGroup>> m_Groups; // printing order
    CReport* m_pOwner = nullptr;
};
