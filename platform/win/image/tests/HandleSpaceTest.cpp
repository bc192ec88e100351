// Every kind of handle comes from one space of values: windows, device
// contexts, drawing objects, icons, cursors and image lists never share one.
#include "WinTestSupport.h"

#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ImageList.h"

#include <cstdint>

namespace
{

class HandleSpace : public WinTest
{
};

TEST_F(HandleSpace, NoTwoHandlesShareAValueWhateverTheirKind)
{
    std::set<std::uintptr_t> values;
    // An ASSERT inside a lambda returns from the lambda alone, so a null handle is reported and
    // left out of the set while the test goes on. A second insert of the same value gives false,
    // which marks the clash and names the kind of the later handle.
    auto take = [&](const void* h, const char* kind)
    {
        ASSERT_NE(h, nullptr) << kind;
        EXPECT_TRUE(values.insert(reinterpret_cast<std::uintptr_t>(h)).second)
            << kind << " " << h << " is already a handle of another object";
    };
    ImagePixels picture;
    ASSERT_TRUE(picture.Allocate(4, 4));
    for (LPCSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZEALL, IDC_NO, IDC_HAND})
        take(LoadCursor(nullptr, id), "cursor");
    HDC hdc = CreateCompatibleDC(nullptr);
    take(hdc, "context");
    // These objects stay alive until the loops at the end. A value freed earlier could rightly be
    // given out again, and the set would then report a clash that is none.
    std::vector<HGDIOBJ> objects;
    std::vector<HICON> icons;
    std::vector<HIMAGELIST> lists;
    for (int i = 0; i < 32; ++i)
    {
        take(Make("w", WS_OVERLAPPED, 0, 0, 10, 10), "window");
        objects.push_back(CreateBitmap(2, 2, 1, 32, nullptr));
        take(objects.back(), "bitmap");
        objects.push_back(CreateSolidBrush(RGB(i, 0, 0)));
        take(objects.back(), "brush");
        // One picture serves all 32 icons, so equal contents must still give separate handles.
        icons.push_back(CreateIconFromPixels(picture));
        take(icons.back(), "icon");
        lists.push_back(ImageList_Create(4, 4, ILC_COLOR32, 1, 1));
        take(lists.back(), "image list");
    }
    for (HGDIOBJ h : objects)
        DeleteObject(h);
    for (HICON h : icons)
        DestroyIcon(h);
    for (HIMAGELIST h : lists)
        ImageList_Destroy(h);
    DeleteDC(hdc);
}

} // namespace
