// The frame's accelerator table, typed with the headless test input: a key
// runs its command when a target enables it; a key an edit keeps for itself
// stays with the focused edit while no target enables its command; any
// other key of the table is taken and its disabled command does not run.
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/AppLoop.h"
#include "resources/sample/SampleResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> g_acceleratorLog;

// Stand-ins for the focus window: an edit (which, as every edit, answers
// WM_GETDLGCODE with DLGC_HASSETSEL) and a window that is no edit.
LRESULT CALLBACK StandInProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    char szClass[16];
    GetClassName(hWnd, szClass, sizeof(szClass));
    const bool bEdit = std::string(szClass) == "Edit";
    if (msg == WM_GETDLGCODE) return bEdit ? DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS : 0;
    if (msg == WM_KEYDOWN && wParam != VK_SHIFT && wParam != VK_CONTROL)
        g_acceleratorLog.push_back(std::string(bEdit ? "edit" : "list") + " key " +
                                   std::to_string(wParam));
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

class CAccelFrame : public CFrameWnd
{
public:
    BOOL m_bCopyEnabled = TRUE;
    BOOL m_bSaveEnabled = TRUE;

protected:
    afx_msg void OnCopy() { g_acceleratorLog.push_back("copy"); }
    afx_msg void OnUpdateCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bCopyEnabled); }
    afx_msg void OnSave() { g_acceleratorLog.push_back("save"); }
    afx_msg void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bSaveEnabled); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAccelFrame, CFrameWnd)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_COMMAND(ID_SAMPLE_SAVE, OnSave)
ON_UPDATE_COMMAND_UI(ID_SAMPLE_SAVE, OnUpdateSave)
END_MESSAGE_MAP()

class FrameAccelerators : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSampleResources();
        // The real edit class steps aside for the stand-in while the test runs.
        m_bHadEdit = GetClassInfo(nullptr, "Edit", &m_realEdit);
        if (m_bHadEdit) UnregisterClass("Edit", nullptr);
        for (const char* pszClass : {"Edit", "NotAnEdit"})
        {
            WNDCLASS wc{};
            wc.lpfnWndProc = StandInProc;
            wc.lpszClassName = pszClass;
            ASSERT_NE(RegisterClass(&wc), 0) << pszClass << " is registered already";
        }
        m_pFrame = new CAccelFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        m_app.m_pMainWnd = m_pFrame;
        m_hEdit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20,
                                 m_pFrame->m_hWnd, nullptr, nullptr, nullptr);
        m_hList = CreateWindowEx(0, "NotAnEdit", "", WS_CHILD | WS_VISIBLE, 0, 30, 80, 20,
                                 m_pFrame->m_hWnd, nullptr, nullptr, nullptr);
        Pump();
        g_acceleratorLog.clear();
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        if (m_pFrame && IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        UnregisterClass("Edit", nullptr);
        UnregisterClass("NotAnEdit", nullptr);
        m_realEdit.lpszClassName = "Edit"; // the old name went with the old class
        if (m_bHadEdit) RegisterClass(&m_realEdit);
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && AfxPumpMessage())
        {
        }
    }

    HeadlessHost m_host;
    CWinApp m_app{"AccelTest"};
    CAccelFrame* m_pFrame = nullptr;
    HWND m_hEdit = nullptr;
    HWND m_hList = nullptr;
    WNDCLASS m_realEdit{};
    BOOL m_bHadEdit = FALSE;
};

} // namespace

TEST_F(FrameAccelerators, EditKeysStayWithTheEditUnlessACommandIsEnabled)
{
    ASSERT_FALSE(m_pFrame->LoadAccelTable(MAKEINTRESOURCE(999)));
    ASSERT_TRUE(m_pFrame->LoadAccelTable(MAKEINTRESOURCE(IDR_SAMPLE)));
    ASSERT_NE(m_pFrame->GetDefaultAccelerator(), nullptr);

    const struct
    {
        const char* focus;
        UINT vk;
        UINT mods;
        BOOL enabled; // copy and save
        std::vector<std::string> log;
    } cases[] = {
        {"edit", 'C', ModCtrl, TRUE, {"copy"}},
        {"edit", 'C', ModCtrl, FALSE, {"edit key 67"}},
        {"edit", VK_INSERT, ModShift, TRUE, {"edit key 45"}}, // nobody handles paste
        {"edit", 'S', ModCtrl, FALSE, {}},                    // not an edit key: taken, not run
        {"edit", 'S', ModCtrl, TRUE, {"save"}},
        {"list", 'C', ModCtrl, FALSE, {}}, // no edit: taken, not run
        {"list", VK_INSERT, ModShift, TRUE, {}},
        {"list", 'C', ModCtrl, TRUE, {"copy"}},
        {"list", 'Q', ModCtrl, TRUE, {"list key 81"}}, // not in the table
    };
    for (const auto& c : cases)
    {
        SetFocus(std::string(c.focus) == "edit" ? m_hEdit : m_hList);
        m_pFrame->m_bCopyEnabled = m_pFrame->m_bSaveEnabled = c.enabled;
        PressKey(c.vk, c.mods);
        Pump();
        EXPECT_EQ(g_acceleratorLog, c.log) << c.focus << " " << c.vk << " enabled " << c.enabled;
        g_acceleratorLog.clear();
    }
}
