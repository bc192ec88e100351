// A fixture for window-system tests: the headless host, one window class
// whose procedure records chosen messages as "name:MESSAGE" and lets a test
// answer any message of a named window itself.
#pragma once

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/wm/WinApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class WinTest : public ::testing::Test
{
protected:
    WinTest();
    ~WinTest() override;

    // Creates a window of the recording class (CS_DBLCLKS) or of "Plain"
    // (no class styles); the name is the window text and names it in the log.
    HWND Make(const char* name, DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr,
              DWORD exStyle = 0, const char* cls = "Recorder");
    // Which messages go to the log.
    void Watch(std::initializer_list<UINT> messages);
    // Answers messages to the window called name (before or after creation).
    void On(const std::string& name, Handler handler);
    std::vector<std::string> TakeLog();
    std::string NameOf(HWND h);

    HeadlessHost m_host;
};

std::string MessageName(UINT msg);
