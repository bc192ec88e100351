// The fixture of the page tests that open views: a fresh account of each
// provider, the headless host, the program's string table and a stand-in
// main window (a multi-view frame with a back view) that views open in.
#pragma once

#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "grid/tests/PumpMessages.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/shell/ShellResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"
#include "ui/frames/MultiViewFrame.h"

class CPageTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CPageTestDoc)
};

class CPageTestBackView : public CView
{
    DECLARE_DYNCREATE(CPageTestBackView)
public:
    void OnDraw(CDC*) override {}
};

class PageFrameTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterShellResources();
        BusinessTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_pFrame = new CMultiViewFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 900, 600)));
        m_app.m_pMainWnd = m_pFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPageTestBackView);
        context.m_pCurrentDoc = new CPageTestDoc;
        auto* pBack = static_cast<CView*>(m_pFrame->CreateView(&context, kShownViewId));
        m_pFrame->SetActiveView(pBack);
        m_pFrame->SetBackView(pBack);
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        RunUntilIdle();
        BusinessTest::TearDown();
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CMultiViewFrame* m_pFrame = nullptr;
};
