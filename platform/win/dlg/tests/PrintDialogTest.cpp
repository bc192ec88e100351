// The print, print-setup and page-setup dialogs driven as a user would:
// what they hand back in DEVMODE, DEVNAMES, the page range and the
// margins; their refusals; the path without any printer; and their look.
#include "DialogTestSupport.h"
#include "MenuTestSupport.h"
#include "PrintTestSupport.h"

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/print/Printers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace
{

// Each test sets up a dialog object, queues a callback with m_dialogs.Push and then calls DoModal,
// which runs the callback against the live window. The callback types and clicks through control
// ids, while the checks after DoModal read the values handed back in m_pd or m_psd. Message boxes
// raised on the way are logged in m_boxes, so a refusal is checked by its text and its place in
// the log. ChooseItem, ListItems and ReadDevMode are the shared helpers for combo boxes and for
// the DEVMODE block. Global blocks that come back belong to the test, which frees them at its end.
class PrintDialogs : public DialogTest
{
protected:
    // No print queue, whatever the test run's scheduler holds, unless a
    // test makes its own.
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
    printtest::TempFolder m_folder;
};

// Chooses a list item by its text, with the notification a choice sends.
void ChooseItem(CDialog* pDlg, int nID, const char* text)
{
    HWND h = ::GetDlgItem(pDlg->GetSafeHwnd(), nID);
    // Starting at -1 searches from the first item. The exact search needs the full text, so "A5"
    // alone would not find "A5 (148 x 210 mm)".
    const auto i = ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(text));
    // A failed ASSERT leaves this helper but not the callback that called it: the later steps
    // still run, with the old choice in place.
    ASSERT_GE(i, 0) << text;
    ::SendMessage(h, CB_SETCURSEL, i, 0);
    // CB_SETCURSEL sent from code does not notify the parent, so without this message the dialog
    // would not react to the new choice.
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
}

std::vector<std::string> ListItems(CDialog* pDlg, int nID)
{
    std::vector<std::string> items;
    HWND h = ::GetDlgItem(pDlg->GetSafeHwnd(), nID);
    // A failed count is CB_ERR, which is -1, so the loop does not run and the list comes back
    // empty.
    const auto n = ::SendMessage(h, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i)
    {
        // CB_GETLBTEXT is given no buffer size: an item must fit into 255 characters and the
        // terminator.
        char buf[256] = {};
        ::SendMessage(h, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        items.emplace_back(buf);
    }
    return items;
}

// Copies the block out, so the fields can still be read after the handle is freed. A null handle
// gives a zeroed DEVMODE, and checks for non-zero fields then fail instead of crashing.
DEVMODE ReadDevMode(HGLOBAL h)
{
    DEVMODE dm{};
    // The block must hold at least sizeof(DEVMODE) bytes; driver data behind them is not copied.
    if (h) std::memcpy(&dm, GlobalLock(h), sizeof(dm));
    if (h) GlobalUnlock(h);
    return dm;
}

} // namespace

// OK is pressed four times in one run: three presses are refused with a message box and leave the
// dialog open, and the fourth is accepted.
TEST_F(PrintDialogs, PrintChoicesGoIntoDevModeAndTheRange)
{
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION);
    // These two bound the range a user may type: with 1 and 9, a last page of 12 is refused and 4
    // is accepted.
    dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nMaxPage = 9;
    // The name has no extension; the port name checked below shows that the dialog adds ".pdf".
    const std::string file = m_folder.File("plan");
    std::vector<std::string> printers;
    // The callback must be queued before DoModal, which blocks until the dialog closes. It
    // captures locals by reference, so they have to outlive that call.
    m_dialogs.Push(
        [&](CDialog* p)
        {
            printers = ListItems(p, IDC_PRINT_PRINTER);
            // Without a file name the PDF printer refuses; so do 0 copies
            // and a range past the document.
            ClickDialogItem(p, IDOK);
            TypeIntoItem(p, IDC_PRINT_FILENAME, file.c_str());
            // The file name is filled in by now, so the next OK can fail on the copies alone.
            TypeIntoItem(p, IDC_PRINT_COPIES, "0");
            ClickDialogItem(p, IDOK);
            TypeIntoItem(p, IDC_PRINT_COPIES, "3");
            ClickDialogItem(p, IDC_PRINT_PAGES);
            TypeIntoItem(p, IDC_PRINT_FROM, "2");
            TypeIntoItem(p, IDC_PRINT_TO, "12");
            ClickDialogItem(p, IDOK);
            TypeIntoItem(p, IDC_PRINT_TO, "4");
            ClickDialogItem(p, IDC_PRINT_COLLATE);
            ClickDialogItem(p, IDOK);
        });
    // ASSERT, not EXPECT: without IDOK there would be no choice for the checks below to read.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(printers, std::vector<std::string>{print::kPdfPrinterName});
    EXPECT_EQ(m_dialogs.GetLast().strCaption, "Print");
    const auto boxes = m_boxes.GetLog();
    // The size is asserted before the entries are indexed, so a missing message box ends the test
    // instead of reading past the log.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].strText, "Enter the name of the PDF file to write.");
    EXPECT_EQ(boxes[1].strText, "The number of copies must be from 1 to 999.");
    EXPECT_EQ(boxes[2].strText, "Enter pages from 1 to 9.");

    EXPECT_TRUE(dlg.PrintRange());
    EXPECT_EQ(dlg.GetFromPage(), 2);
    EXPECT_EQ(dlg.GetToPage(), 4);
    EXPECT_EQ(dlg.GetCopies(), 3);
    EXPECT_TRUE(dlg.PrintCollate());
    EXPECT_EQ(dlg.GetDeviceName(), print::kPdfPrinterName);
    EXPECT_EQ(dlg.GetDriverName(), print::kPrinterDriver);
    // For the PDF printer the port is the output file: "plan" comes back as "plan.pdf" in the
    // test's folder.
    EXPECT_EQ(dlg.GetPortName(), (file + ".pdf").c_str());
    const DEVMODE dm = ReadDevMode(dlg.m_pd.hDevMode);
    EXPECT_EQ(dm.dmCopies, 3);
    EXPECT_EQ(dm.dmCollate, 1);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    // dmFields tells which members of a DEVMODE are valid, so dmCopies counts for a reader when
    // DM_COPIES is set.
    EXPECT_TRUE(dm.dmFields & DM_COPIES);

    // The context for the choice is the PDF printer's: A4 at 600 dpi.
    HDC hdc = dlg.CreatePrinterDC();
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASPRINTER);
    // A4 is 210 mm wide: 210 / 25.4 * 600 = 4960.6, rounded to 4961 pixels.
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), 4961);
    DeleteDC(hdc);
    // The context has just been deleted, so m_pd must not go on holding a handle to it.
    dlg.m_pd.hDC = nullptr;
    GlobalFree(dlg.m_pd.hDevMode);
    GlobalFree(dlg.m_pd.hDevNames);
}

// The file name field holds the last file written; reached with Tab, its
// access key or a click, its text is selected, so what the user types
// replaces it.
TEST_F(PrintDialogs, ANameTypedIntoTheFileFieldReplacesTheLastOne)
{
    // This name already ends in ".pdf" and must be shown unchanged, while the typed one has no
    // extension and comes back with ".pdf" added.
    const std::string last = m_folder.File("last.pdf");
    const std::string typed = m_folder.File("typed");
    enum class Reach
    {
        Tab,
        AccessKey,
        Click
    };
    // Each round makes its own dialogs and printer handles, so the outcome of one way in does not
    // carry over to the next.
    for (const Reach reach : {Reach::Tab, Reach::AccessKey, Reach::Click})
    {
        SCOPED_TRACE(static_cast<int>(reach));
        CPrintDialog dlg(FALSE,
                         PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_HIDEPRINTTOFILE);
        HGLOBAL hDevMode = nullptr, hDevNames = nullptr;
        // The fixture has no queue and so no default printer; the PDF printer is asked for by name
        // to give both dialogs a printer to start from.
        ASSERT_TRUE(GetPrinterHandles(print::kPdfPrinterName, &hDevMode, &hDevNames));
        dlg.m_pd.hDevMode = hDevMode;
        dlg.m_pd.hDevNames = hDevNames;
        // The last job's file, as the application's printer keeps it.
        CPrintDialog first(FALSE);
        first.m_pd.hDevMode = hDevMode;
        first.m_pd.hDevNames = hDevNames;
        m_dialogs.Push(
            [&](CDialog* p)
            {
                TypeIntoItem(p, IDC_PRINT_FILENAME, last.c_str());
                ClickDialogItem(p, IDOK);
            });
        ASSERT_EQ(first.DoModal(), IDOK);
        // An accepted dialog may replace the blocks it was given, so the handles are taken again
        // from the first dialog, and the ones set in dlg above are not used.
        dlg.m_pd.hDevMode = first.m_pd.hDevMode;
        dlg.m_pd.hDevNames = first.m_pd.hDevNames;
        std::string shown;
        m_dialogs.Push(
            [&](CDialog* p)
            {
                CString str;
                p->GetDlgItemText(IDC_PRINT_FILENAME, str);
                shown = str.str();
                // The focus first goes to the printer list, so the file field is entered anew and
                // a single Tab has to lead to it.
                p->GotoDlgCtrl(p->GetDlgItem(IDC_PRINT_PRINTER));
                Pump();
                if (reach == Reach::AccessKey)
                    PressKey('F', ModAlt);
                else if (reach == Reach::Tab)
                    PressKey(VK_TAB);
                else
                    ClickDialogItem(p, IDC_PRINT_FILENAME);
                Pump();
                // Checked before typing, since text sent to another control would show up later as
                // a wrong file name and hide the real cause.
                EXPECT_EQ(FocusId(), IDC_PRINT_FILENAME);
                // Nothing here selects the old text. If entering the field had not selected it,
                // the typed name would be inserted into the old one and the port name would not
                // match.
                TypeText(typed.c_str());
                Pump();
                ClickDialogItem(p, IDOK);
            });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown, last);
        EXPECT_EQ(dlg.GetPortName(), (typed + ".pdf").c_str());
        GlobalFree(dlg.m_pd.hDevMode);
        GlobalFree(dlg.m_pd.hDevNames);
    }
    // Neither dialog of any round may have refused its input or asked a question.
    EXPECT_TRUE(m_boxes.GetLog().empty());
}

TEST_F(PrintDialogs, PrintSetupChoosesPaperOrientationAndSource)
{
    // The caller's DEVMODE is where the dialog starts.
    print::PrinterSettings start = print::PdfPrinterSettings();
    // Letter differs from the A4 seen when no DEVMODE is supplied, so showing it proves that the
    // dialog read the caller's block.
    start.paper = DMPAPER_LETTER;
    CPrintDialog dlg(TRUE);
    dlg.m_pd.hDevMode = print::NewDevModeBlock(print::MakeDevMode(start));
    dlg.m_pd.hDevNames =
        print::NewDevNamesBlock(print::kPrinterDriver, print::kPdfPrinterName, "", false);
    // Kept for comparing the handle value; the block behind it is not read again, because the
    // dialog may have freed it.
    HGLOBAL oldMode = dlg.m_pd.hDevMode;
    CString shownPaper;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->GetDlgItemText(IDC_PAGE_PAPER, shownPaper);
            ChooseItem(p, IDC_PAGE_PAPER, "A5 (148 x 210 mm)");
            ChooseItem(p, IDC_PAGE_SOURCE, "Manual feed");
            ClickDialogItem(p, IDC_PAGE_LANDSCAPE);
            ClickDialogItem(p, IDOK);
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_dialogs.GetLast().strCaption, "Print Setup");
    EXPECT_EQ(shownPaper, "Letter (215.9 x 279.4 mm)");
    // The block is replaced, not edited in place, so a caller must take hDevMode from m_pd again
    // after DoModal and drop its copies of the old handle.
    EXPECT_NE(dlg.m_pd.hDevMode, oldMode);
    const DEVMODE dm = ReadDevMode(dlg.m_pd.hDevMode);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_MANUAL);
    // dmFormName is an array of BYTE, hence the cast. It holds the short form name, not the list
    // text with the measurements.
    EXPECT_STREQ(reinterpret_cast<const char*>(dm.dmFormName), "A5");
    // Masking with the four bits and comparing with the same mask demands that all four are set,
    // whatever other bits the block carries.
    EXPECT_EQ(dm.dmFields & (DM_PAPERSIZE | DM_ORIENTATION | DM_DEFAULTSOURCE | DM_FORMNAME),
              static_cast<DWORD>(DM_PAPERSIZE | DM_ORIENTATION | DM_DEFAULTSOURCE | DM_FORMNAME));
    // Setup chooses no file: the output stays empty.
    EXPECT_EQ(dlg.GetPortName(), "");
    GlobalFree(dlg.m_pd.hDevMode);
    GlobalFree(dlg.m_pd.hDevNames);
}

// The dialog lists the PDF printer, but that printer does not count as a default: GetDefaults
// fails, both handles stay null and no context can be made.
TEST_F(PrintDialogs, WithoutAQueueThereIsNoDefaultPrinter)
{
    CPrintDialog dlg(FALSE);
    EXPECT_FALSE(dlg.GetDefaults());
    EXPECT_EQ(dlg.m_pd.hDevMode, nullptr);
    EXPECT_EQ(dlg.m_pd.hDevNames, nullptr);
    EXPECT_EQ(dlg.CreatePrinterDC(), nullptr);
    // Cancel hands nothing back.
    m_dialogs.PushCommand(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_pd.hDevMode, nullptr);
}

// With the test run's scheduler and a queue of its own.
class PrintDialogsWithQueue : public DialogTest
{
};

TEST_F(PrintDialogsWithQueue, QueuesAreOfferedBeforeThePdfPrinter)
{
    // Other test processes may add queues to the shared scheduler at any
    // moment, so the test looks for its own queue rather than counting.
    FAB_REQUIRE_CUPS_SERVER();
    // Declared before the dialog, so it is destroyed after it and the queue lasts as long as the
    // dialog may refer to it.
    printtest::TestQueue queue;
    ASSERT_TRUE(queue.Ok());
    CPrintDialog dlg(FALSE);
    ASSERT_TRUE(dlg.GetDefaults());
    std::vector<std::string> printers;
    CString status;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            printers = ListItems(p, IDC_PRINT_PRINTER);
            ChooseItem(p, IDC_PRINT_PRINTER, queue.Name().c_str());
            p->GetDlgItemText(IDC_PRINT_STATUS, status);
            ClickDialogItem(p, IDOK);
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The test's queue and the PDF printer make two. The bound also keeps end() - 1 and back()
    // below valid.
    ASSERT_GE(printers.size(), 2u);
    // The search leaves out the last entry, so the queue has to stand before the PDF printer;
    // other queues may lie between them.
    EXPECT_NE(std::find(printers.begin(), printers.end() - 1, queue.Name()), printers.end() - 1);
    EXPECT_EQ(printers.back(), print::kPdfPrinterName);
    EXPECT_EQ(status, "A5, portrait, 300 dpi");
    EXPECT_EQ(dlg.GetDeviceName(), queue.Name().c_str());
    EXPECT_EQ(dlg.GetPortName(), ""); // a queue prints, no file
    GlobalFree(dlg.m_pd.hDevMode);
    GlobalFree(dlg.m_pd.hDevNames);
}

// One row for each unit. The texts are in whole inches or millimetres and the numbers in
// thousandths or hundredths of them, so a shown "1" is 1000 and a shown "20" is 2000.
struct MarginCase
{
    const char* name;
    DWORD unit;
    RECT in;           // in the unit
    const char* shown; // the left margin as shown
    const char* typed; // typed as the left margin
    // The typed text times the unit's factor: 0.5 * 1000 = 500, and 12.5 * 100 = 1250.
    LONG left;         // the left margin handed back
    // A5 is 148 x 210 mm and lies on its side here, so 21000 x 14800; in inches 210 / 25.4 * 1000
    // = 8268 and 148 / 25.4 * 1000 = 5827.
    POINT paper;       // A5 landscape in the unit
};

TEST_F(PrintDialogs, PageSetupMarginsAndPaperInEitherUnit)
{
    const MarginCase cases[] = {
        {"inches",
         PSD_INTHOUSANDTHSOFINCHES,
         {1000, 750, 1000, 750},
         "1",
         "0.5",
         500,
         {8268, 5827}},
        {"millimetres",
         PSD_INHUNDREDTHSOFMILLIMETERS,
         {2000, 1500, 2000, 1500},
         "20",
         "12.5",
         1250,
         {21000, 14800}},
    };
    for (const MarginCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPageSetupDialog dlg(PSD_MARGINS | c.unit | PSD_DISABLEPRINTER);
        dlg.m_psd.rtMargin = c.in;
        CString shown;
        BOOL printerEnabled = TRUE;
        m_dialogs.Push(
            [&](CDialog* p)
            {
                p->GetDlgItemText(IDC_PAGE_LEFT, shown);
                // Read inside the callback, as the button exists only while the dialog is open.
                printerEnabled = ::IsWindowEnabled(::GetDlgItem(p->m_hWnd, IDC_PAGE_PRINTER));
                TypeIntoItem(p, IDC_PAGE_LEFT, c.typed);
                // The list gives the paper in millimetres in both rounds, also when the margins
                // are in inches.
                ChooseItem(p, IDC_PAGE_PAPER, "A5 (148 x 210 mm)");
                ClickDialogItem(p, IDC_PAGE_LANDSCAPE);
                ClickDialogItem(p, IDOK);
            });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(printerEnabled);
        RECT margins, minimum;
        dlg.GetMargins(&margins, &minimum);
        EXPECT_EQ(margins.left, c.left);
        // Margins the user leaves alone must survive the way into text and back without rounding:
        // 750 stays 750.
        EXPECT_EQ(margins.top, c.in.top);
        EXPECT_EQ(margins.right, c.in.right);
        EXPECT_EQ(minimum.left, 0); // the PDF printer prints to the edge
        EXPECT_EQ(dlg.GetPaperSize(), CSize(c.paper.x, c.paper.y));
        // The caller needs the unit flag to make sense of the margins, so it has to be still set
        // on return.
        EXPECT_TRUE(dlg.m_psd.Flags & c.unit);
        // No printer at all: no printer data comes back.
        EXPECT_EQ(dlg.m_psd.hDevMode, nullptr);
        EXPECT_EQ(dlg.m_psd.hDevNames, nullptr);
    }
}

TEST_F(PrintDialogs, PageSetupWritesTheCallersDevModeAndRefusesBadMargins)
{
    print::PrinterSettings start = print::PdfPrinterSettings();
    CPageSetupDialog dlg(PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS);
    dlg.m_psd.hDevMode = print::NewDevModeBlock(print::MakeDevMode(start));
    dlg.m_psd.hDevNames =
        print::NewDevNamesBlock(print::kPrinterDriver, print::kPdfPrinterName, "", false);
    dlg.m_psd.rtMargin = RECT{1000, 1000, 1000, 1000};
    m_dialogs.Push(
        [&](CDialog* p)
        {
            TypeIntoItem(p, IDC_PAGE_LEFT, "abc");
            ClickDialogItem(p, IDOK);
            TypeIntoItem(p, IDC_PAGE_LEFT, "150");
            TypeIntoItem(p, IDC_PAGE_RIGHT, "70");
            ClickDialogItem(p, IDOK); // 150 + 70 mm leave nothing of 210
            // 150 + 10 mm leave 22 mm of the 182 mm wide B5, so the margins also fit the paper
            // chosen next.
            TypeIntoItem(p, IDC_PAGE_RIGHT, "10");
            ChooseItem(p, IDC_PAGE_PAPER, "B5 (182 x 257 mm)");
            ChooseItem(p, IDC_PAGE_SOURCE, "Lower tray");
            ClickDialogItem(p, IDOK);
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const auto boxes = m_boxes.GetLog();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].strText, "Enter a margin as a number.");
    EXPECT_EQ(boxes[1].strText, "The margins leave no room on the paper.");
    // 150 mm is 15000 hundredths. The refused 70 mm leaves no trace: the right margin is the 10 mm
    // typed last.
    EXPECT_EQ(dlg.m_psd.rtMargin.left, 15000);
    EXPECT_EQ(dlg.m_psd.rtMargin.right, 1000);
    const DEVMODE dm = ReadDevMode(dlg.m_psd.hDevMode);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_B5);
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_LOWER);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dlg.GetDeviceName(), print::kPdfPrinterName);
    GlobalFree(dlg.m_psd.hDevMode);
    GlobalFree(dlg.m_psd.hDevNames);
}

// Checks that the three pictures can be saved, not what they show; no pixel is compared.
TEST_F(PrintDialogs, PicturesOfThePrintPageSetupAndPrintSetupDialogs)
{
    const std::string printPng = ::testing::TempDir() + "print-dialog.png";
    const std::string setupPng = ::testing::TempDir() + "page-setup-dialog.png";
    CPrintDialog print(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES);
    print.m_pd.nMinPage = 1;
    print.m_pd.nMaxPage = 12;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            TypeIntoItem(p, IDC_PRINT_FILENAME, "/home/user/生产计划.pdf");
            ClickDialogItem(p, IDC_PRINT_PAGES);
            CRect rc;
            p->GetWindowRect(&rc);
            // The picture has to be taken inside the callback, while the window is still on the
            // screen.
            EXPECT_TRUE(SaveScreenImage(rc, printPng.c_str()));
        });
    // The callback presses no button, and the dialog is expected to end as cancelled, so there are
    // no blocks to free.
    EXPECT_EQ(print.DoModal(), IDCANCEL);
    CPageSetupDialog setup(PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS);
    setup.m_psd.rtMargin = RECT{2000, 2500, 2000, 2500};
    m_dialogs.Push(
        [&](CDialog* p)
        {
            CRect rc;
            p->GetWindowRect(&rc);
            EXPECT_TRUE(SaveScreenImage(rc, setupPng.c_str()));
        });
    EXPECT_EQ(setup.DoModal(), IDCANCEL);
    const std::string printSetupPng = ::testing::TempDir() + "print-setup-dialog.png";
    CPrintDialog printSetup(TRUE);
    m_dialogs.Push(
        [&](CDialog* p)
        {
            CRect rc;
            p->GetWindowRect(&rc);
            EXPECT_TRUE(SaveScreenImage(rc, printSetupPng.c_str()));
        });
    EXPECT_EQ(printSetup.DoModal(), IDCANCEL);
    EXPECT_TRUE(std::filesystem::exists(printSetupPng));
    EXPECT_TRUE(std::filesystem::exists(printPng));
    EXPECT_TRUE(std::filesystem::exists(setupPng));
}
