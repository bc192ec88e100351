// CWinAppEx: the application base class of both programs, between the class
// library's CWinApp and the shell's CDBWinApp. The bars, menus and frames
// add what they read through the application object here.
#pragma once

#include "platform/base/WinApp.h"

class CWinAppEx : public CWinApp
{
    DECLARE_DYNAMIC(CWinAppEx)
public:
    explicit CWinAppEx(LPCTSTR lpszAppName = nullptr);
};
