// Helpers for menu tests: menu templates built in memory, a frame window
// that records the menu messages it gets, probes that run inside the menu
// loop at a given point of the queued input, and a picture of the screen
// (every visible top-level window in z-order) for looking at menus.
#pragma once

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/res/Menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A standard menu template: items in order, each with its option flags;
// MF_END closes a level.
class MenuTemplateBuilder
{
public:
    MenuTemplateBuilder();
    MenuTemplateBuilder& Item(UINT flags, WORD id, const char* utf8);
    MenuTemplateBuilder& Popup(UINT flags, const char* utf8);
    const void* Data() const { return m_words.data(); }

private:
    void Text(const char* utf8);
    std::vector<WORD> m_words;
};

// The extended form: DWORD-aligned items.
class MenuExTemplateBuilder
{
public:
    MenuExTemplateBuilder();
    MenuExTemplateBuilder& Item(DWORD type, DWORD state, DWORD id, WORD flags, const char* utf8);
    const void* Data() const { return m_bytes.data(); }

private:
    void Align();
    std::vector<BYTE> m_bytes;
};

using MenuHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class MenuTest : public ::testing::Test
{
public:
    MenuHandler m_handler;
    HWND m_probeWindow = nullptr;

protected:
    MenuTest();
    ~MenuTest() override;

    // A visible, active top-level window of the recording class.
    HWND MakeFrame(const char* name, HMENU hMenu, RECT rc = RECT{100, 100, 500, 400},
                   DWORD style = WS_OVERLAPPEDWINDOW);
    // Runs fn inside whatever loop takes the next posted message, after
    // the input queued so far.
    void Probe(std::function<void()> fn);
    // Answers messages of the frames before they are recorded.
    void On(MenuHandler handler) { m_handler = std::move(handler); }
    std::vector<std::string> TakeLog();
    // The screen point of a menu-bar item's centre.
    POINT BarItemCenter(HWND hFrame, int index);
    // Writes the screen area to a PNG file; FALSE when it cannot.
    BOOL SaveScreen(const RECT& area, const char* path);

    HeadlessHost m_host{SIZE{1024, 768}};
};

// Writes the screen area (every visible top-level window, bottom to top,
// over a plain desktop) to a PNG file; FALSE when it cannot.
BOOL SaveScreenImage(const RECT& area, const char* path);

// The top-level popup menu windows shown now, bottom to top.
std::vector<HWND> OpenPopups();
// The screen point of an item's centre in an open popup of hMenu.
POINT PopupItemCenter(HWND hPopup, HMENU hMenu, HWND hOwner, int index);
