// The fixture of the page tests that open views: a fresh account of each
// provider, the headless host, the program's string table and a stand-in
// main window (a multi-view frame with a back view) that views open in;
// and the fixture of the page tests that print besides.
#pragma once

#include "DialogTestSupport.h"
#include "PrintTestSupport.h"

#include "forms/DataInputView.h"
#include "forms/DbObject.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "grid/tests/PumpMessages.h"
#include "lists/DLTreeListView.h"
#include "pages/BasicInOutDlg.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/shell/ShellResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/main_window/StandInMainWindow.h"
#include "testing/paths/TestPaths.h"
#include "testing/report_print/BuiltInTemplate.h"
#include "testing/report_print/DialogPrint.h"
#include "ui/UiClasses.h"
#include "ui/controls/FieldLook.h"
#include "ui/frames/MultiViewFrame.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// The lines of a page in a stand-in line grid: material, quantity and
// amount (the total), linked by the page code.
inline void SetupStandInLines(CDLDBGrid& g, const char* pszTable, const char* pszLink)
{
    g.AddField("MateCode", "Material", GridFieldString, 90, 0, "", 0, 1, 0, nullptr, pszTable);
    g.AddField("Qty", "Qty", GridFieldNumber, 80, 1, "", 0, 1, 0, nullptr, pszTable);
    g.AddField("Price", "Amount", GridFieldMoney, 80, 1, "", 0, 1, 0, nullptr, pszTable);
    g.AddField(pszLink, "Page", GridFieldString, 60, 0, "", 1, 0, 0, nullptr, pszTable);
    g.AddKeyField(0);
    g.ParentFieldList.Add(pszLink);
    g.ParentFieldValues.Add("");
    g.SQLText = CString("SELECT * FROM ") + pszTable;
    g.TableName = pszTable;
    g.OrderBy = "MateCode";
    g.TotalFieldList.Add("Price");
    g.SetTitle("Lines");
    g.SetReadOnly(FALSE);
}

// A stand-in line grid in a stock page editor, under the base's header
// fields where the stock module's editors show their lines.
inline void AddStandInLineGrid(CDataInputView& v, const CRuntimeClass* pGrid, LPCTSTR pszCaption)
{
    v.AddDbObject(pGrid, kInOutDetailGridId, pszCaption, "", kFieldString, 1, "7.2549%", "22%",
                  "40", "16", "7.2549%", "22%", "85.7843%", "38%", 0, 1, "");
}

class PageFrameTest : public BusinessTest
{
protected:
    // Runs once the account is made, before the main window is: the rights
    // a suite's views need.
    virtual void SetUpAccount() {}
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterShellResources();
        BusinessTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetUpAccount();
        m_pFrame = new CMultiViewFrame;
        ASSERT_NE(OpenStandInMainWindow(m_app, *m_pFrame, CRect(0, 0, 900, 600)), nullptr);
    }
    void TearDown() override
    {
        CloseStandInMainWindow(m_app, m_pFrame);
        RunUntilIdle();
        BusinessTest::TearDown();
    }

    // Sets or clears one bit of the employee's rights.
    void Allow(int nByte, int nBit, bool bOn)
    {
        BYTE& b = m_app.GetAllowment()[nByte];
        b = bOn ? static_cast<BYTE>(b | (1 << nBit)) : static_cast<BYTE>(b & ~(1 << nBit));
    }

    // The visible boxes of different fields of the page that overlap, as
    // "id[ caption] / id[ caption]"; a field's caption may reach into its
    // own control.
    static std::vector<std::string> Overlaps(CDataInputView& v)
    {
        std::vector<std::pair<std::string, CRect>> boxes;
        for (int i = 0; i < v.GetDbObjectCount(); ++i)
        {
            CDbObject* p = v.GetDbObject(i);
            const std::string id = std::to_string(p->ID);
            for (auto [pWnd, what] :
                 {std::pair{p->GetCaptionWnd(), " caption"}, std::pair{p->GetCtrlWnd(), ""}})
            {
                if (!pWnd || !pWnd->m_hWnd || !pWnd->IsWindowVisible()) continue;
                CRect rc;
                pWnd->GetWindowRect(&rc);
                if (!rc.IsRectEmpty()) boxes.emplace_back(id + what, rc);
            }
        }
        std::vector<std::string> out;
        const auto field = [](const std::string& s) { return s.substr(0, s.find(' ')); };
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b)
            {
                CRect rc;
                if (field(boxes[a].first) == field(boxes[b].first)) continue;
                if (rc.IntersectRect(&boxes[a].second, &boxes[b].second))
                    out.push_back(boxes[a].first + " / " + boxes[b].first);
            }
        return out;
    }

    // The view of the class (and title, code) made active in the frame.
    template <class T>
    T* Open(const CRuntimeClass* pClass, LPCTSTR pszTitle = nullptr, LPCTSTR pszCode = nullptr)
    {
        auto* pView = dynamic_cast<T*>(m_pFrame->ActiveView(pClass, pszTitle, pszCode));
        RunUntilIdle();
        return pView;
    }

    void CloseAll()
    {
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }

    // The user types the text into the page's field.
    static void Type(CDataInputView& v, int nID, const char* pszText)
    {
        CWnd* pWnd = v.GetDlgItem(nID);
        ASSERT_NE(pWnd, nullptr) << nID;
        pWnd->SetWindowText(pszText);
        pWnd->SendMessage(EM_SETMODIFY, 1);
        v.SendMessage(WM_FIELDCHANGED, 0, nID);
    }

    // A new line typed into the grid: the cells by field name.
    static void TypeLine(CDLDBGrid& g, std::vector<std::pair<const char*, const char*>> cells)
    {
        const int nRow = g.GetRowCount();
        ASSERT_NE(g.AddRow(), nullptr);
        for (const auto& [field, text] : cells)
        {
            const int nCol = g.GetFieldIndex(field);
            ASSERT_GE(nCol, 0) << field;
            g.SetCellText(nRow, nCol, text);
        }
        g.SetRowState(nRow, GridRowAdded);
        g.SetModified(TRUE);
    }

    // The user's keys and clicks, each delivered as the program's loop does
    // (pre-translation first).
    static void DeliverInput()
    {
        for (int n = 0; n < 3; ++n)
        {
            PumpWaitingMessages();
            RunUntilIdle();
        }
    }

    // A new line typed as a user types it: each cell's text typed and left
    // with Tab, Tab again past the cells left empty, and Tab on to the next
    // line once the last cell is typed. The line starts where the last one
    // ended, or with a click into its first cell on the grid's blank last
    // line. Each cell the grid takes is written at once.
    void TypeLineByKeys(CDLDBGrid& g, std::vector<std::pair<const char*, const char*>> cells)
    {
        ASSERT_FALSE(cells.empty());
        int nRow = g.GetCurRow();
        if (nRow < 0 || g.GetRowState(nRow) != GridRowBlank)
        {
            if (g.GetRowCount() == 0 || g.GetRowState(g.GetRowCount() - 1) != GridRowBlank)
            {
                ASSERT_NE(g.AddRow(), nullptr);
            }
            nRow = g.GetRowCount() - 1;
            const int nFirst = g.GetFieldIndex(cells.front().first);
            ASSERT_GE(nFirst, 0) << cells.front().first;
            m_host.Clock().Advance(1000);
            ClickClient(g.m_hWnd, g.GetCellRect(nRow, nFirst).CenterPoint());
            DeliverInput();
        }
        auto tab = [&]
        {
            PressKey(VK_TAB);
            DeliverInput();
        };
        for (const auto& [field, text] : cells)
        {
            const int nCol = g.GetFieldIndex(field);
            ASSERT_GE(nCol, 0) << field;
            for (int n = 0; n < g.GetFieldCount() && g.GetCurRow() == nRow && g.GetCurCol() != nCol;
                 ++n)
                tab();
            ASSERT_EQ(g.GetCurRow(), nRow) << field;
            ASSERT_EQ(g.GetCurCol(), nCol) << field;
            TypeText(text);
            DeliverInput();
            tab();
        }
        for (int n = 0; n < g.GetFieldCount() && g.GetCurRow() == nRow; ++n)
            tab();
        ASSERT_NE(g.GetCurRow(), nRow) << "Tab from the line's last cell starts the next line";
    }

    // Every row of the list's grid selected; the list's command run with
    // Yes to its question.
    void RunListCommand(CDLTreeListView& list, UINT nCmd)
    {
        CDLDBGrid& g = *list.GetGrid();
        g.Requery();
        for (int r = 0; r < g.GetRowCount(); ++r)
            g.SelectRow(r, TRUE);
        m_boxes.PushAnswer(IDYES);
        list.SendMessage(WM_COMMAND, nCmd);
        RunUntilIdle();
    }

    // The window as a PNG in the folder the environment variable names (the
    // test's temporary folder without it); the label names it in the output.
    static void SavePicture(CWnd& w, const char* pszEnv, const char* pszLabel,
                            const std::string& name)
    {
        w.Invalidate();
        RunUntilIdle();
        ::UpdateWindow(w.m_hWnd);
        RunUntilIdle();
        const char* env = std::getenv(pszEnv);
        const std::string dir = env && *env ? env : ::testing::TempDir();
        ASSERT_TRUE(SaveWindowImage(w.m_hWnd, (dir + name).c_str()));
        std::printf("%s picture %s%s\n", pszLabel, dir.c_str(), name.c_str());
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CMultiViewFrame* m_pFrame = nullptr;
};

// The page tests that print: the stand-in classes that stored layouts name
// registered, the rights bytes of the suite's views opened, no print queue,
// the print dialog answered by the test and the PDF files in a temporary
// folder.
class PagePrintTest : public PageFrameTest
{
protected:
    PagePrintTest(std::vector<const CRuntimeClass*> standIns, std::vector<int> rightsBytes)
        : m_standIns(std::move(standIns)), m_rightsBytes(std::move(rightsBytes))
    {
    }
    void SetUpAccount() override
    {
        for (int nByte : m_rightsBytes)
            m_app.GetAllowment()[nByte] = 0xFF;
    }
    void SetUp() override
    {
        for (const CRuntimeClass* p : m_standIns)
            AfxRegisterClass(p);
        PageFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RunUntilIdle();
    }

    // The account holds the program folder's template of the title in one
    // language, as a new account made in that language loads it.
    void StoreBuiltInTemplate(const char* pszLang, const CString& strTitle)
    {
        ASSERT_TRUE(
            RptStoreBuiltInTemplate(App().GetDatabase(), TestProgramFolder(), pszLang, strTitle))
            << BuiltInTemplatePath(TestProgramFolder(), pszLang, strTitle);
    }
    // Prints the view (its command nCmd) through the print dialog into the
    // file name of the temporary folder, kept when FAB_KEEP_PRINT is set;
    // the pages printed.
    std::vector<printtest::PdfPage> PrintToPdf(CWnd& view, const std::string& name,
                                               UINT nCmd = ID_FILE_PRINT)
    {
        const std::string path = m_files.File(name);
        PrintThroughDialog(m_dialogs, view, path, nCmd);
        KeepPrint(path);
        return printtest::ReadPdfPages(path);
    }

    CDialogScript m_dialogs;
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
    printtest::TempFolder m_files;

private:
    std::vector<const CRuntimeClass*> m_standIns;
    std::vector<int> m_rightsBytes;
};
