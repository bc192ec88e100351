// Widths that new or newly bound text objects take in the designer, so that
// what they show is not cut at the class's default width.
#pragma once

class CRptOptionGrp;
class CRptTextObj;

// A new option group is made wide enough for its caption, which stands in a
// gap of its frame a tenth of its width from the left edge.
void FitCaptionWidth(CRptOptionGrp& group);

// Widens a text object until its design text (a text box's bracketed field
// name) fits on one line with its margins and frame; it never narrows the
// object and stops at the right edge of the object's band.
void WidenToShowText(CRptTextObj& obj);
