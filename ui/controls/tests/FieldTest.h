// A fixture for the UI controls: the headless host with drawing, the ui/
// classes registered as the programs register them, and a form window that
// records what its fields post to it, the commands it gets and the areas it
// repaints, and paints a coloured (optionally hatched) background.
#pragma once

#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/wm/Color.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct FieldPost
{
    UINT message;
    WPARAM wParam;
    int id;
    bool resolves;   // the id still names a child when the message is handled
    CString strText; // that child's text then
};

class CFormWnd : public CWnd
{
public:
    std::vector<FieldPost> m_posts;
    // (id, notification code) of the notifications that reached the form
    // (those its controls did not keep for themselves).
    std::vector<std::pair<int, int>> m_commands;
    std::vector<CRect> m_paints; // the update rectangle of each paint
    COLORREF m_crFace = RGB(250, 225, 140);
    bool m_bHatched = false;

protected:
    afx_msg void OnClicked(UINT nID) { m_commands.emplace_back(nID, BN_CLICKED); }
    afx_msg void OnButtonKillFocus(UINT nID) { m_commands.emplace_back(nID, BN_KILLFOCUS); }
    afx_msg void OnEditChange(UINT nID) { m_commands.emplace_back(nID, EN_CHANGE); }
    afx_msg void OnEditUpdate(UINT nID) { m_commands.emplace_back(nID, EN_UPDATE); }
    afx_msg void OnEditKillFocus(UINT nID) { m_commands.emplace_back(nID, EN_KILLFOCUS); }
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg LRESULT OnFieldChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCheckCodeUnique(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Record(UINT message, WPARAM wParam, LPARAM lParam);
};

class FieldTest : public ::testing::Test
{
protected:
    FieldTest();
    ~FieldTest() override;

    // Makes an object of a registered class by its name; null when unknown.
    template <typename T> std::unique_ptr<T> MakeByName(const char* pszClass)
    {
        CObject* p = CRuntimeClass::CreateObject(pszClass);
        T* t = dynamic_cast<T*>(p);
        if (!t) delete p;
        return std::unique_ptr<T>(t);
    }

    // The colour of a client pixel as it is on the screen, after painting.
    static COLORREF PixelAt(const CWnd& wnd, int x, int y);
    // Clicks a client point of the window and lets the loop run.
    void ClickAt(const CWnd& wnd, int x, int y);
    static void Press(UINT vk, UINT modifiers = ModNone);
    static void Type(const char* pszUtf8);
    static CString TextOf(const CWnd& wnd);

    HeadlessHost m_host;
    CMessageBoxScript m_boxes;
    CFormWnd m_form;
};
