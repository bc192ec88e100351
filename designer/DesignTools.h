// The buttons of the designer's three picture bars in one place: the tool
// box (which tool each button arms, the class that tool inserts, its
// picture), the format bar and the alignment bar (command and tip). The
// main frame builds the bars from these tables, the design view reads the
// tools' classes from them, and the tips and status-bar prompts come from
// them, so a picture, its command and what the command does cannot drift
// apart.
//
// Each bar's picture strip (resources/designer/toolbox4017.png,
// format4015.png, align4016.png) holds one picture per button, left to
// right in the order of the table's rows; separators take no picture.
#pragma once

#include "platform/base/Types.h"

#include <span>

// The design view's tools. A tool box command is 40014 + its tool; the
// field tool is armed by the field lists only.
enum DesignTool : int
{
    kToolSelect = 0,
    kToolLabel = 1,
    kToolEdit = 2,
    kToolOptionGroup = 3,
    kToolOption = 4,
    kToolCheck = 5,
    kToolPicture = 6,
    kToolLine = 7,
    kToolRect = 8,
    kToolEllipse = 9,
    kToolDataSource = 10,
    kToolSubBody = 11,
    kToolGroup = 12,
    kToolParameter = 13,
    kToolField = 14,
};

inline constexpr UINT kFirstToolCommand = 40014;
inline constexpr UINT kLastToolCommand = 40027;
inline constexpr UINT ToolCommand(int nTool)
{
    return kFirstToolCommand + static_cast<UINT>(nTool);
}

// One button of a picture bar: its command (0 for a separator), the class
// its tool inserts (tool box only; null for the select tool and for the
// sub-body and group tools, which add bands), and its tip in the
// program's own words (the language files translate it).
struct DesignBarButton
{
    UINT nID;
    const char* pszClass;
    const char* pszTip;
};

// The tool box, in the order of its picture strip: select, label, text
// box, line, rectangle, ellipse, picture, check box, option button, option
// group, sub-body, sub-body group, report parameter, main data source.
std::span<const DesignBarButton> ToolBoxButtons();
// The format bar: four leading separators hold the places of the font
// name and size boxes, then bold, italic, underline | left, centre, right |
// text, background and frame colour | to top, to bottom.
std::span<const DesignBarButton> FormatBarButtons();
// The alignment bar: left, right, top, bottom edges | vertical and
// horizontal centres | centre in the band across and down | equal
// spacing across and down | same width, height and size.
std::span<const DesignBarButton> AlignBarButtons();

// The button of any of the three bars with that command; null for none.
const DesignBarButton* FindBarButton(UINT nID);
// The class the tool inserts; null when it inserts no plain object.
const char* ToolClass(int nTool);
