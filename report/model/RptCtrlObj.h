// CRptCtrlObj: the base of every object a report template places in a band
// (labels, data fields, option groups, check boxes, option buttons, lines,
// rectangles, ellipses, pictures, data sources and parameter markers). It
// holds what they share (name, position, size, visibility, frame and two
// stored-only attributes), reads and writes that shared part of every
// object's record, and answers the rectangle queries of the design view.
//
// Coordinates are twips relative to the object's band, y growing upward:
// the band's top edge is y = 0, an object's top is its upper edge and its
// lower edge is top - height.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/win/wm/Geometry.h"

class CRptDrawInfo;
class CRptSection;

// The schema every report class is stored with.
constexpr UINT kRptSchema = 32;
// The schema argument of the report classes' IMPLEMENT_SERIAL.
#define RPT_SERIAL_SCHEMA (VERSIONABLE_SCHEMA | 32)

class CRptCtrlObj : public CObject
{
    DECLARE_SERIAL(CRptCtrlObj)
public:
    CRptCtrlObj();
    ~CRptCtrlObj() override;

    CRptCtrlObj(const CRptCtrlObj&) = delete;
    CRptCtrlObj& operator=(const CRptCtrlObj&) = delete;

    // The shared record: name, visible, left, top, width, height, special
    // effect, frame type, frame colour, frame width, append mask. Every
    // stored schema has all eleven fields.
    void Serialize(CArchive& ar) override;

    // Draws the object: records the drawn rectangle, then (unless a printer
    // context hides an invisible object, or the pages are being counted)
    // draws the frame and the selection marks. 1 when drawn, 0 when skipped.
    virtual int Draw(CRptDrawInfo* pInfo);
    // Draws the frame around the rectangle (band coordinates; all zero: the
    // drawn rectangle) offset by the band's origin, with the frame's pen and
    // the context's brush. Frame type 0 draws nothing, as does an object
    // without a band.
    virtual void DrawFrame(CRptDrawInfo* pInfo, int nLeft = 0, int nTop = 0, int nRight = 0,
                           int nBottom = 0);
    // Design view only (not on a printer, a report without data): four
    // 40 x 40 squares straddling the corners of a selected object.
    void DrawSelectionMarks(CRptDrawInfo* pInfo);

    // (left, top, left + width, top - height) in band coordinates.
    CRect GetRect() const;
    // Sets position and size, keeping the object inside its band: a
    // rectangle that starts above the band is moved down to the band's top
    // (or cut there when it is as tall as the band), and one that starts left
    // of the band is moved right.
    void SetRect(int nLeft, int nTop, int nRight, int nBottom);
    void SetPos(int nLeft, int nTop);
    // GetRect offset by the band's origin in the view, and the inverse.
    void GetRectInView(CRect& rc) const;
    void ViewToSection(CRect& rc) const;
    // The object when the point (relative to the band's origin) lies in the
    // rectangle last drawn, else null. A line is also hit on its border, so
    // that a line of zero width or height can be picked.
    CRptCtrlObj* HitTest(int x, int y);

    CRptSection* GetOwner() const { return m_pOwner; }
    void SetOwner(CRptSection* pOwner) { m_pOwner = pOwner; }

    // Stored fields (the property sheet edits them in place).
    CString m_strName;  // "Name"
    int m_nVisible = 1; // "Visibility"
    int m_nLeft = 0;
    int m_nTop = 0; // upper edge, <= 0 inside the band
    int m_nWidth = 600;
    int m_nHeight = 400;
    int m_nSpecialEffect = 0; // 0 Flat, 1 Heave, 2 Sunken, 3 Shape; not drawn
    int m_nFrameType = 0;     // 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot
    COLORREF m_crFrameColor = 0;
    int m_nFrameWidth = 1;
    CString m_strAppendMask; // stored and edited only

    // Run-time state, never stored.
    CRect m_rcDrawn;     // where the last drawing put the object
    int m_nSelected = 0; // design-time selection flag

protected:
    // The schema the object's record was stored with: the class tag's
    // schema when the object was read through one, the current schema when
    // its record was read directly (the writer always writes every field).
    static UINT GetStoredSchema(CArchive& ar);

    CRptSection* m_pOwner = nullptr; // the band holding the object; not owned
};
