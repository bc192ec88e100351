// Inside the resource compiler: the parsed forms of menus, dialogs,
// accelerators, tool bars and version blocks, and the binary layouts they
// are written in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc
{

// Resource type numbers.
constexpr std::uint16_t kTypeCursorFile = 12; // RT_GROUP_CURSOR: a cursor file
constexpr std::uint16_t kTypeBitmap = 2;      // RT_BITMAP: a picture file
constexpr std::uint16_t kTypeMenu = 4;
constexpr std::uint16_t kTypeDialog = 5;
constexpr std::uint16_t kTypeAccelerator = 9;
constexpr std::uint16_t kTypeRcData = 10;
constexpr std::uint16_t kTypeIconFile = 14; // RT_GROUP_ICON: an icon file
constexpr std::uint16_t kTypeVersion = 16;
constexpr std::uint16_t kTypeToolBar = 241;

// Menu item options in the template.
constexpr std::uint16_t kMenuGrayed = 0x0001;
constexpr std::uint16_t kMenuDisabled = 0x0002;
constexpr std::uint16_t kMenuChecked = 0x0008;
constexpr std::uint16_t kMenuPopup = 0x0010;
constexpr std::uint16_t kMenuBarBreak = 0x0020;
constexpr std::uint16_t kMenuBreak = 0x0040;
constexpr std::uint16_t kMenuEnd = 0x0080;
constexpr std::uint16_t kMenuSeparator = 0x0800;
constexpr std::uint16_t kMenuHelp = 0x4000;

// Styles the dialog defaults are made of.
constexpr std::uint32_t kWsPopup = 0x80000000u;
constexpr std::uint32_t kWsChild = 0x40000000u;
constexpr std::uint32_t kWsVisible = 0x10000000u;
constexpr std::uint32_t kWsCaption = 0x00C00000u;
constexpr std::uint32_t kWsBorder = 0x00800000u;
constexpr std::uint32_t kWsSysMenu = 0x00080000u;
constexpr std::uint32_t kDsSetFont = 0x00000040u;

// Accelerator entry flags.
constexpr std::uint16_t kAccelVirtKey = 0x01;
constexpr std::uint16_t kAccelNoInvert = 0x02;
constexpr std::uint16_t kAccelShift = 0x04;
constexpr std::uint16_t kAccelControl = 0x08;
constexpr std::uint16_t kAccelAlt = 0x10;
constexpr std::uint16_t kAccelLast = 0x80;

struct MenuItem
{
    std::string text;
    std::uint16_t id = 0;
    std::uint16_t options = 0; // kMenu* without kMenuPopup and kMenuEnd
    bool separator = false;
    bool popup = false;
    std::vector<MenuItem> items; // of a popup
};

// A name or a number where the layouts allow either; neither is "none".
struct NameOrOrdinal
{
    bool isOrdinal = false;
    std::uint16_t ordinal = 0;
    std::string name;
    bool present = false;
};

struct DialogControl
{
    NameOrOrdinal text;
    std::uint32_t id = 0;
    NameOrOrdinal cls;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t helpId = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog
{
    bool extended = false;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t helpId = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal cls;
    std::string caption;
    std::uint16_t points = 0;
    std::uint16_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t charset = 1;
    std::string face;
    std::vector<DialogControl> controls;
};

struct Accelerator
{
    std::uint16_t flags = 0;
    std::uint16_t key = 0;
    std::uint16_t id = 0;
};

struct VersionNode
{
    enum class Kind
    {
        Block,
        Text,
        Binary
    };
    Kind kind = Kind::Block;
    std::string key;
    std::string text;                // Text
    std::vector<std::uint8_t> bytes; // Binary
    std::vector<VersionNode> children;
};

struct FixedVersion
{
    std::uint32_t fileMS = 0, fileLS = 0, productMS = 0, productLS = 0;
    std::uint32_t flagsMask = 0x3F, flags = 0, os = 0x40004, type = 1, subtype = 0;
};

std::vector<std::uint8_t> WriteMenu(const std::vector<MenuItem>& items);
std::vector<std::uint8_t> WriteDialog(const Dialog& dialog);
std::vector<std::uint8_t> WriteAccelerators(const std::vector<Accelerator>& entries);
std::vector<std::uint8_t> WriteToolBar(std::uint16_t cx, std::uint16_t cy,
                                       const std::vector<std::uint16_t>& ids);
std::vector<std::uint8_t> WriteVersion(const FixedVersion& fixed,
                                       const std::vector<VersionNode>& children);

} // namespace rc
