// What the form field controls share: the messages they post to their form,
// their border types, and the colour, line and repaint helpers of the
// coloured and transparent fields.
#pragma once

#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/GdiObjects.h"

class CBrush;
class CDC;

// Posted (never sent) to the field's parent: wParam the control object,
// lParam its control id.
//
// The object in wParam may be gone by the time the message is handled (the
// form closed or rebuilt its fields meanwhile), so a receiver must not use
// that pointer: it finds the control by its id in lParam (GetDlgItem), which
// no longer resolves once the control's window is destroyed.
#define WM_FIELDCHANGED (WM_USER + 2000)    // the value changed
#define WM_CHECKCODEUNIQUE (WM_USER + 2001) // an edit lost the focus

// Border types of the fields.
enum FieldBorder
{
    FieldBorderNone = 0,
    FieldBorderLine = 1, // a line under the field
    FieldBorderBox = 2   // a box (WS_BORDER)
};

// The colour rule of a field asked for its colours: the previous brush is
// deleted; a background of -1 (CLR_NONE) gives the hollow stock brush and a
// transparent background, any other colour a new solid brush of it, kept in
// brush, and that text background; the text colour is always set.
HBRUSH FieldCtlColor(CDC* pDC, CBrush& brush, COLORREF crText, COLORREF crBack);

// A black line one pixel wide along the bottom row of the window's client
// area.
void DrawFieldBottomLine(CWnd* pWnd, CDC* pDC);

// The same line drawn on the window's client area at once: the standard
// controls paint their whole client area, so a field draws its line again
// after they have painted.
void RedrawFieldBottomLine(CWnd* pWnd);

// Invalidates, without erasing, the window's area in its parent and in every
// further ancestor up to the top-level window, so that each repaints what
// lies beneath it.
void InvalidateInAncestors(CWnd* pWnd);
