// What the editable trees look like: a multi-selection, and a drag of a
// selection with its drop highlight and the image of the dragged items, in
// Chinese and English. The pictures go into the shard's user folder in the
// build tree (the working folder outside ctest).
#include "EditTreeTest.h"
#include "MenuTestSupport.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ImageCodec.h"

#include <filesystem>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// The shard's user folder, made here: no earlier test of the run need have
// written into it.
std::string OutputPath(const char* name)
{
    const char* dir = std::getenv("FABRIKON_USER_DIR");
    if (!dir || !*dir) return ::testing::TempDir() + name;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return std::string(dir) + "/" + name;
}

COLORREF PixelAt(HWND hWnd, CPoint pt)
{
    ::UpdateWindow(::GetAncestor(hWnd, GA_ROOT));
    HDC hdc = ::GetDC(hWnd);
    const COLORREF c = ::GetPixel(hdc, pt.x, pt.y);
    ::ReleaseDC(hWnd, hdc);
    return c;
}

} // namespace

using TreePicture = TreeTest;

TEST_F(TreePicture, MultiSelectionAndADragOfIt)
{
    CTestMultiTree& t = MakeMultiTree();
    const std::pair<const char*, const char*> names[] = {
        {"A", "原材料 Materials"}, {"A1", "钢板 Steel plate"}, {"A2", "螺栓 Bolts"},
        {"B", "成品 Products"},    {"B1", "机箱 Cabinet"},     {"B2", "包装箱 Carton"},
        {"C", "半成品 Parts"},     {"D", "辅料 Supplies"}};
    std::vector<HTREEITEM> items;
    for (const auto& [label, text] : names)
        items.push_back(Item(label));
    for (size_t i = 0; i < items.size(); ++i)
        t.SetItemText(items[i], names[i].second);
    auto at = [&](int i, int dy = 0) { return LabelPoint(items[static_cast<size_t>(i)], dy); };

    Click(at(1));
    Click(at(4), ModCtrl);
    Click(at(6), ModCtrl); // caret on 半成品 Parts
    RunUntilIdle();
    EXPECT_EQ(t.GetSelectedCount(), 3);
    const std::string multi = OutputPath("edittree-multiselection.png");
    ASSERT_TRUE(SaveScreenImage(RECT{0, 0, 400, 330}, multi.c_str()));
    std::printf("tree picture: %s\n", multi.c_str());

    // Drag the three over 辅料 Supplies: the target is highlighted, the other
    // selected items get the face colour behind their text, and the image
    // of the dragged items follows the pointer.
    Drag(at(6), {at(3), at(7, -3)}, ModNone, MouseButton::Left, false);
    ASSERT_TRUE(t.IsDragging());
    ASSERT_NE(t.GetDragState()->m_pDragImage, nullptr);
    EXPECT_EQ(t.GetDropHilightItem(), items[7]);
    t.UpdateWindow();
    CRect label;
    t.GetItemRect(items[1], &label, TRUE);
    EXPECT_EQ(PixelAt(t.m_hWnd, CPoint(label.right - 2, label.top + 2)),
              static_cast<COLORREF>(::GetSysColor(COLOR_BTNFACE)));
    HWND hDrag = ImageList_GetDragWindow();
    ASSERT_NE(hDrag, nullptr);
    CRect dragRect;
    ::GetWindowRect(hDrag, &dragRect);
    EXPECT_EQ(dragRect.Height() % 3, 0); // one row per selected item
    const std::string drag = OutputPath("edittree-drag.png");
    ASSERT_TRUE(SaveScreenImage(RECT{0, 0, 400, 400}, drag.c_str()));
    std::printf("tree picture: %s\n", drag.c_str());
    Press(VK_ESCAPE);
    EXPECT_EQ(ImageList_GetDragWindow(), nullptr);
}

// The seven drag cursors, three times their size, on a grey strip.
TEST_F(TreePicture, TheDragCursors)
{
    CTestEditTree& t = MakeEditTree();
    const CPoint from = LabelPoint(Item("C"));
    Drag(from, {from + CPoint(0, -10), LabelPoint(Item("A1"))}); // makes the cursors
    EXPECT_EQ(t.GetDragState(), nullptr);
    const std::pair<int, bool> order[] = {{TreeDropBefore, false}, {TreeDropBefore, true},
                                          {TreeDropAfter, false},  {TreeDropAfter, true},
                                          {TreeDropInside, false}, {TreeDropInside, true},
                                          {TreeDropNone, false}};
    constexpr int kScale = 3, kCell = 32 * kScale + 8;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCell * 7, kCell);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.7, 0.72, 0.75);
    cairo_paint(cr);
    int i = 0;
    for (const auto& [kind, ctrl] : order)
    {
        ImagePixels pixels;
        ASSERT_TRUE(GetIconPixels(reinterpret_cast<HICON>(CDLEditTreeCtrl::GetDragCursor(kind, ctrl)), pixels));
        ASSERT_EQ(pixels.width, 32);
        cairo_surface_t* icon = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.pixels.data()), CAIRO_FORMAT_ARGB32,
            pixels.width, pixels.height, pixels.Stride());
        cairo_save(cr);
        cairo_translate(cr, i * kCell + 4, 4);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_surface(cr, icon, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(icon);
        ++i;
    }
    cairo_destroy(cr);
    const std::string path = OutputPath("edittree-cursors.png");
    EXPECT_EQ(cairo_surface_write_to_png(out, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(out);
    std::printf("tree picture: %s\n", path.c_str());
}
