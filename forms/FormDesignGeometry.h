// The arithmetic of the form designer, apart from any window: snapping a
// rectangle to the grid, aligning and sizing one rectangle after another,
// the shift that centres a selection, the places of equal spacing, and the
// list order after bringing objects to the front or sending them to the
// back.
#pragma once

#include "platform/win/wm/Geometry.h"

#include <vector>

// The nearest multiple of the step; a value exactly half-way goes down.
int SnapToStep(int nValue, int nStep);
// The rectangle moved so that its left and top edges lie on the grid, then
// its right and bottom edges put on the grid the same way.
CRect SnapRectToGrid(const CRect& rc, int nStepX, int nStepY);

// Alignment and sizing commands of the designer.
enum FormAlignCommand : unsigned
{
    kDesignAlignLeft = 42774,
    kDesignAlignRight = 42775,
    kDesignAlignTop = 42776,
    kDesignAlignBottom = 42777,
    kDesignHorzCenter = 42778,
    kDesignVertCenter = 42779,
    kDesignSameSize = 42780,
    kDesignSameWidth = 42781,
    kDesignSameHeight = 42782,
    kDesignHorzSpace = 42783,
    kDesignVertSpace = 42784,
};

// The marked rectangle after an alignment or sizing command taken from the
// reference rectangle: the aligns keep the size, the sizes keep the place.
// Any other command leaves it as it is.
CRect AlignRectTo(unsigned nCommand, const CRect& rcRef, const CRect& rcMarked);

// The shift that centres the box in the client rectangle (integer
// division); cx 0 unless bHorz, cy 0 unless bVert.
CSize CenterShift(const CRect& rcBox, const CRect& rcClient, bool bHorz, bool bVert);

// Equal spacing: the rectangles in the order given (the first is the
// current window's) are sorted by left (top) edge, equal keys in the order
// met; the inner ones get equal gaps between the outer two. Returns the
// new rectangles in the order given; unchanged with fewer than three.
std::vector<CRect> SpaceEvenlyRects(const std::vector<CRect>& rects, bool bHorz);

// The list after the selected entries were each taken out and put at the
// front (reversing their order among themselves) or at the back (keeping
// it), one at a time in the former list order.
template <class T>
std::vector<T> MoveSelectedToEnd(const std::vector<T>& list, const std::vector<bool>& selected,
                                 bool bFront)
{
    std::vector<T> result = list;
    std::vector<T> chosen;
    for (size_t i = 0; i < list.size(); ++i)
        if (i < selected.size() && selected[i]) chosen.push_back(list[i]);
    for (const T& item : chosen)
    {
        for (auto it = result.begin(); it != result.end(); ++it)
        {
            if (*it == item)
            {
                result.erase(it);
                break;
            }
        }
        if (bFront)
            result.insert(result.begin(), item);
        else
            result.push_back(item);
    }
    return result;
}
