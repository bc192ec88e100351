// The main window the tests open views in: a multi-view frame made the
// application's main window, with a back view on a document of its own that
// the frame shows when no other view is open. The page, shell and report
// printing tests share it.
#pragma once

#include "platform/base/WinApp.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "ui/frames/MultiViewFrame.h"

class CStandInDoc : public CDocument
{
    DECLARE_DYNCREATE(CStandInDoc)
};

class CStandInBackView : public CView
{
    DECLARE_DYNCREATE(CStandInBackView)
public:
    void OnDraw(CDC*) override {}
};

// Creates the frame at rc as app's main window with its back view (of
// pViewClass, the stand-in back view when null) on pDoc (a new stand-in
// document when null), active; the back view, null when the frame could
// not be made.
CView* OpenStandInMainWindow(CWinApp& app, CMultiViewFrame& frame, const CRect& rc,
                             const CRuntimeClass* pViewClass = nullptr, CDocument* pDoc = nullptr);
// The frame (when any) destroyed and app left without a main window.
void CloseStandInMainWindow(CWinApp& app, CMultiViewFrame* pFrame);
