#include "common/app/WinAppEx.h"

IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

CWinAppEx::CWinAppEx(LPCTSTR lpszAppName) : CWinApp(lpszAppName) {}
