// Shared pieces of the tab tests: a strip that measures every character as
// 8 pixels wide, a parent that records what the strip and the container tell
// it, and a few 32 x 32 icons.
#pragma once

#include "ui/tabs/ULTabCtrl.h"

#include "platform/base/CodePage.h"
#include "platform/win/framework/Wnd.h"

#include <vector>

constexpr int kCharWidth = 8;

class CFixedWidthStrip : public CULTabWndBuddy
{
protected:
    int MeasureText(const CString& strText) override { return kCharWidth * Utf8CharCount(strText); }
};

// One tab message as the parent got it, with a copy of the record.
struct TabMessage
{
    UINT message;
    WPARAM wParam;
    bool bHasRecord;
    ULTABACTIVATE record;
};

class CTabParentWnd : public CWnd
{
public:
    std::vector<TabMessage> m_messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A square icon of one colour with a white cross, cx by cx pixels.
HICON MakeTestIcon(COLORREF clr, int cx = 32);
