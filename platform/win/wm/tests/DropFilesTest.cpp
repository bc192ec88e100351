// Files dropped from the desktop: the accepting window under the point
// gets WM_DROPFILES (a child that does not accept passes it to the parent
// that does), the drop names the files and the point, and a drop nobody
// accepts is discarded.
#include "WinTestSupport.h"

#include <cstring>

namespace
{

struct Received
{
    HWND hWnd = nullptr;
    std::vector<std::string> files;
    POINT pt{};
    BOOL bClient = FALSE;
    UINT nShortCopy = 0;
    std::string shortCopy;
};

class DropFilesTest : public WinTest
{
protected:
    // Records each drop the named window gets, then frees it.
    void Receive(const char* name)
    {
        On(name,
           [this](HWND h, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
           {
               if (msg != WM_DROPFILES) return std::nullopt;
               auto hDrop = reinterpret_cast<HDROP>(wParam);
               Received r;
               r.hWnd = h;
               const UINT n = DragQueryFile(hDrop, 0xFFFFFFFF, nullptr, 0);
               for (UINT i = 0; i < n; ++i)
               {
                   std::string name(DragQueryFile(hDrop, i, nullptr, 0), '\0');
                   DragQueryFile(hDrop, i, name.data(), static_cast<UINT>(name.size() + 1));
                   r.files.push_back(name);
               }
               char buf[6];
               r.nShortCopy = DragQueryFile(hDrop, 0, buf, sizeof(buf));
               r.shortCopy = buf;
               r.bClient = DragQueryPoint(hDrop, &r.pt);
               DragFinish(hDrop);
               m_received.push_back(r);
               return 0;
           });
    }
    std::vector<Received> m_received;
};

TEST_F(DropFilesTest, TheAcceptingWindowUnderThePointGetsTheFiles)
{
    Receive("top");
    Receive("child");
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80, top);
    DragAcceptFiles(top, TRUE);
    EXPECT_TRUE(GetWindowLong(top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);

    // Over the child, which does not accept: the frame gets it, with the
    // point in its own client coordinates.
    const std::vector<std::string> files = {"/tmp/报表一.rpt", "/tmp/b.rpt"};
    DropFiles(ClientToScreenPoint(child, POINT{5, 6}), files);
    RunUntilIdle();
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].hWnd, top);
    EXPECT_EQ(m_received[0].files, files);
    EXPECT_EQ(m_received[0].pt.x, 15);
    EXPECT_EQ(m_received[0].pt.y, 16);
    EXPECT_TRUE(m_received[0].bClient);
    // A short buffer gets whole characters only: "/tmp/" and no half of 报.
    EXPECT_EQ(m_received[0].nShortCopy, 5u);
    EXPECT_EQ(m_received[0].shortCopy, "/tmp/");

    // The child accepting takes it itself.
    DragAcceptFiles(child, TRUE);
    DropFiles(ClientToScreenPoint(child, POINT{5, 6}), {"/tmp/c.rpt"});
    RunUntilIdle();
    ASSERT_EQ(m_received.size(), 2u);
    EXPECT_EQ(m_received[1].hWnd, child);
    EXPECT_EQ(m_received[1].pt.x, 5);

    // Nobody accepting: nothing arrives.
    DragAcceptFiles(child, FALSE);
    DragAcceptFiles(top, FALSE);
    DropFiles(ClientToScreenPoint(child, POINT{5, 6}), {"/tmp/d.rpt"});
    RunUntilIdle();
    EXPECT_EQ(m_received.size(), 2u);

    // A finished drop answers nothing, and finishing it again is harmless.
    EXPECT_EQ(DragQueryFile(reinterpret_cast<HDROP>(&m_received), 0xFFFFFFFF, nullptr, 0), 0u);
    DragFinish(nullptr);
}

} // namespace
