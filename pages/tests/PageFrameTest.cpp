// The page tests' stand-in document and back view.
#include "PageFrameTest.h"

IMPLEMENT_DYNCREATE(CPageTestDoc, CDocument)
IMPLEMENT_DYNCREATE(CPageTestBackView, CView)
