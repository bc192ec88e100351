// The print, print-setup and page-setup dialogs: their templates, the
// printers and papers they offer, and the DEVMODE, DEVNAMES and margins
// they hand back.
#include "platform/win/dlg/PrintDialog.h"

#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DialogTemplate.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/print/Printers.h"
#include "platform/win/wm/WinApi.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Runs the print, print-setup and page-setup dialogs from templates built in memory each time
// DoModal is called. The DEVMODE and DEVNAMES blocks are the shared state: SettingsOf turns them
// into a PrinterSettings, the controls show and change it, and MakeDevMode and ReplaceBlocks turn
// it back into new blocks. Each OnOK checks the input first and replaces the blocks near the end,
// so refused input leaves the caller's blocks alone. Page setup can open print setup, passing its
// handles in and taking the new ones back.
IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)
IMPLEMENT_DYNAMIC(CPageSetupDialog, CDialog)

namespace
{

CString Tr(const char* text)
{
    return AfxTranslateFrameworkText(text);
}

AfxDialogItem PrintItem(const char* cls, const char* text, DWORD style, int id, RECT rc)
{
    return AfxFrameworkDialogItem(cls, text, style, id, rc);
}

// The size is in dialog units, which depend on the font. DS_SETFONT has to be among the styles for
// the point size and the face to be part of the template.
AfxDialogTemplate NewTemplate(const char* caption, short cx, short cy)
{
    AfxDialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = cx;
    t.cy = cy;
    t.caption = Tr(caption).GetString();
    t.points = 9;
    t.face = "MS Shell Dlg";
    return t;
}

// The papers offered, in list order. FillPaperCombos leaves out those that PaperByCode does not
// know.
const short kPapers[] = {DMPAPER_A4, DMPAPER_A3,     DMPAPER_A5,   DMPAPER_B4,
                         DMPAPER_B5, DMPAPER_LETTER, DMPAPER_LEGAL};

// A paper source and its label; the bin number becomes the item data of the row.
struct Source
{
    short bin;
    const char* text;
};
const Source kSources[] = {{DMBIN_AUTO, "Automatically select"},
                           {DMBIN_UPPER, "Upper tray"},
                           {DMBIN_LOWER, "Lower tray"},
                           {DMBIN_MANUAL, "Manual feed"}};

// Adds the size and source rows, 18 units apart, for both print setup and page setup; the shared
// control IDs let FillPaperCombos and ReadPaperCombos serve either dialog. Each label stands
// directly before its combo box, so the label's access key moves the focus there.
void AddPaperItems(AfxDialogTemplate& t, int y)
{
    t.items.push_back(PrintItem(WC_STATIC, "Si&ze:", SS_LEFT, -1, {12, y + 2, 50, y + 12}));
    t.items.push_back(PrintItem(WC_COMBOBOX, nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                                IDC_PAGE_PAPER, {52, y, 170, y + 100}));
    t.items.push_back(PrintItem(WC_STATIC, "&Source:", SS_LEFT, -1, {12, y + 20, 50, y + 30}));
    t.items.push_back(PrintItem(WC_COMBOBOX, nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                                IDC_PAGE_SOURCE, {52, y + 18, 170, y + 100}));
}

// WS_GROUP on the first button starts a group that the second one belongs to, so checking either
// clears the other.
void AddOrientationItems(AfxDialogTemplate& t, int x, int y)
{
    t.items.push_back(PrintItem(WC_BUTTON, "Orientation", BS_GROUPBOX, -1, {x, y, x + 80, y + 52}));
    t.items.push_back(PrintItem(WC_BUTTON, "P&ortrait", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                                IDC_PAGE_PORTRAIT, {x + 8, y + 14, x + 76, y + 26}));
    t.items.push_back(PrintItem(WC_BUTTON, "L&andscape", BS_AUTORADIOBUTTON, IDC_PAGE_LANDSCAPE,
                                {x + 8, y + 32, x + 76, y + 44}));
}

// Clears the lists first, because it runs again whenever another printer is chosen. The paper and
// bin codes are kept as item data, so reading them back does not depend on the row order or the
// label.
void FillPaperCombos(CDialog* pDlg, const print::PrinterSettings& s)
{
    HWND hPaper = ::GetDlgItem(pDlg->GetSafeHwnd(), IDC_PAGE_PAPER);
    HWND hSource = ::GetDlgItem(pDlg->GetSafeHwnd(), IDC_PAGE_SOURCE);
    ::SendMessage(hPaper, CB_RESETCONTENT, 0, 0);
    ::SendMessage(hSource, CB_RESETCONTENT, 0, 0);
    // Row 0 stays selected when the paper is known to PaperByCode but is not among kPapers.
    int selected = 0;
    for (short code : kPapers)
    {
        const print::Paper* p = print::PaperByCode(code);
        if (!p) continue;
        CString label;
        // Paper measures are tenths of a millimetre, so 2100 by 2970 is shown as "210 x 297 mm".
        label.Format("%s (%g x %g mm)", p->formName, p->width / 10.0, p->length / 10.0);
        const auto i = static_cast<int>(
            ::SendMessage(hPaper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.GetString())));
        ::SendMessage(hPaper, CB_SETITEMDATA, i, code);
        if (code == s.paper) selected = i;
    }
    // A size without a known paper gets its own row, built from the measures in the settings, and
    // that row becomes the selection.
    if (s.paper == DMPAPER_USER || !print::PaperByCode(s.paper))
    {
        CString label;
        label.Format("%s (%g x %g mm)", Tr("User size").GetString(), s.width / 10.0,
                     s.length / 10.0);
        selected = static_cast<int>(
            ::SendMessage(hPaper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.GetString())));
        ::SendMessage(hPaper, CB_SETITEMDATA, selected, DMPAPER_USER);
    }
    ::SendMessage(hPaper, CB_SETCURSEL, selected, 0);
    int selectedSource = 0;
    for (const Source& src : kSources)
    {
        const auto i = static_cast<int>(::SendMessage(
            hSource, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Tr(src.text).GetString())));
        ::SendMessage(hSource, CB_SETITEMDATA, i, src.bin);
        // A bin that is not in kSources leaves the first row, automatic selection, chosen.
        if (src.bin == s.source) selectedSource = i;
    }
    ::SendMessage(hSource, CB_SETCURSEL, selectedSource, 0);
    pDlg->CheckRadioButton(IDC_PAGE_PORTRAIT, IDC_PAGE_LANDSCAPE,
                           s.orientation == DMORIENT_LANDSCAPE ? IDC_PAGE_LANDSCAPE
                                                               : IDC_PAGE_PORTRAIT);
}

// The code stored with the selected row, or the fallback when no row is selected. Callers pass the
// current setting as the fallback, so it stays unchanged then.
short SelectedData(CDialog* pDlg, int nID, short fallback)
{
    HWND h = ::GetDlgItem(pDlg->GetSafeHwnd(), nID);
    const auto i = ::SendMessage(h, CB_GETCURSEL, 0, 0);
    if (i < 0) return fallback;
    return static_cast<short>(::SendMessage(h, CB_GETITEMDATA, i, 0));
}

// The paper, source and orientation the dialog shows into the settings.
void ReadPaperCombos(CDialog* pDlg, print::PrinterSettings& s)
{
    const short code = SelectedData(pDlg, IDC_PAGE_PAPER, s.paper);
    // A code that PaperByCode does not know changes none of these members, so the measures of a
    // user size stay as they were. Width and length are copied as the paper defines them, without
    // swapping for landscape.
    if (const print::Paper* p = print::PaperByCode(code))
    {
        s.paper = code;
        s.width = p->width;
        s.length = p->length;
        s.formName = p->formName;
    }
    s.source = SelectedData(pDlg, IDC_PAGE_SOURCE, s.source);
    s.orientation =
        pDlg->IsDlgButtonChecked(IDC_PAGE_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

// The settings of a printer with the members of a DEVMODE block applied.
print::PrinterSettings SettingsOf(const std::string& printer, HGLOBAL hDevMode)
{
    print::PrinterSettings s;
    std::string error;
    // When the printer's settings cannot be had, those of the PDF printer stand in, and the error
    // text is dropped; the caller always gets settings to show.
    if (!print::PrinterSettingsFor(printer, s, error)) s = print::PdfPrinterSettings();
    // A block smaller than a DEVMODE is ignored, since reading it would run past its end.
    if (hDevMode && GlobalSize(hDevMode) >= sizeof(DEVMODE))
    {
        const auto* dm = static_cast<const DEVMODE*>(GlobalLock(hDevMode));
        print::ApplyDevMode(*dm, s);
        GlobalUnlock(hDevMode);
    }
    return s;
}

// An empty result means there is no readable DEVNAMES; callers take it as no printer named.
std::string DeviceOf(HGLOBAL hDevNames)
{
    std::string driver, device, output;
    return print::ReadDevNames(hDevNames, driver, device, output) ? device : std::string();
}

// Part 0 is the driver, 1 the device, and any other value the output. Unreadable names give an
// empty string.
CString NamePart(HGLOBAL hDevNames, int part)
{
    std::string driver, device, output;
    if (!print::ReadDevNames(hDevNames, driver, device, output)) return CString();
    return CString(part == 0 ? driver.c_str() : part == 1 ? device.c_str() : output.c_str());
}

// A result other than null leaves the block locked, and the caller has to unlock it with
// GlobalUnlock, as both OnOK methods do. Null means nothing was locked: there is no block, it is
// too small, or the lock failed.
LPDEVMODE LockedDevMode(HGLOBAL hDevMode)
{
    if (!hDevMode || GlobalSize(hDevMode) < sizeof(DEVMODE)) return nullptr;
    return static_cast<LPDEVMODE>(GlobalLock(hDevMode));
}

// Replaces the caller's blocks by new ones; false when memory ran out.
bool ReplaceBlocks(HGLOBAL& hDevMode, HGLOBAL& hDevNames, const DEVMODE& dm,
                   const std::string& device, const std::string& output)
{
    std::string def;
    // The default mark is set when a default printer exists and has exactly this device name.
    const bool isDefault = print::DefaultPrinterName(def) && def == device;
    HGLOBAL newMode = print::NewDevModeBlock(dm);
    HGLOBAL newNames = print::NewDevNamesBlock(print::kPrinterDriver, device, output, isDefault);
    // Both new blocks must exist before the old ones are touched. If either is missing, the one
    // that was made is freed and the caller's handles stay valid.
    if (!newMode || !newNames)
    {
        GlobalFree(newMode);
        GlobalFree(newNames);
        return false;
    }
    // From here the old handles are dead, so any copy of them held elsewhere must be replaced too.
    GlobalFree(hDevMode);
    GlobalFree(hDevNames);
    hDevMode = newMode;
    hDevNames = newNames;
    return true;
}

// Shows the message, then moves the focus to the field at fault. The window must be a CDialog,
// because it is cast to one without a check.
void ShowError(CWnd* pWnd, int nID, const char* text)
{
    AfxMessageBox(Tr(text), MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* pCtl = pWnd->GetDlgItem(nID)) static_cast<CDialog*>(pWnd)->GotoDlgCtrl(pCtl);
}

} // namespace

// ---------------------------------------------------------------------------
// CPrintDialog

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pd(m_pdActual)
{
    // m_pd refers to m_pdActual, so everything set here goes into the object's own structure.
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
    // 0xFFFF stands for a page that was not given. OnInitDialog then shows nMinPage as the first
    // page and nMaxPage as the last.
    m_pd.nFromPage = m_pd.nToPage = 0xFFFF;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

// Builds the template for the mode in Flags, runs it, and makes a device context after OK if the
// caller asked for one. Print setup has paper and orientation controls where printing has the
// range and the copies.
INT_PTR CPrintDialog::DoModal()
{
    const bool setup = (m_pd.Flags & PD_PRINTSETUP) != 0;
    m_template = NewTemplate(setup ? "Print Setup" : "Print", 282, 172);
    auto& items = m_template.items;
    items.push_back(PrintItem(WC_BUTTON, "Printer", BS_GROUPBOX, -1, {5, 4, 277, 62}));
    items.push_back(PrintItem(WC_STATIC, "&Name:", SS_LEFT, -1, {12, 18, 48, 28}));
    items.push_back(PrintItem(WC_COMBOBOX, nullptr,
                              CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                              IDC_PRINT_PRINTER, {52, 16, 270, 120}));
    items.push_back(PrintItem(WC_STATIC, "Status:", SS_LEFT, -1, {12, 32, 48, 42}));
    items.push_back(PrintItem(WC_STATIC, nullptr, SS_LEFT, IDC_PRINT_STATUS, {52, 32, 270, 42}));
    // The check box is left out for setup and when the caller hides it; the file name field below
    // does not depend on that flag.
    if (!(m_pd.Flags & PD_HIDEPRINTTOFILE) && !setup)
        items.push_back(PrintItem(WC_BUTTON, "Print to fi&le", BS_AUTOCHECKBOX | WS_TABSTOP,
                                  IDC_PRINT_TOFILE, {12, 46, 92, 58}));
    // Setup chooses a printer, never a file.
    if (!setup)
    {
        items.push_back(PrintItem(WC_STATIC, "&File name:", SS_LEFT, -1, {96, 48, 140, 58}));
        items.push_back(PrintItem(WC_EDIT, nullptr, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                                  IDC_PRINT_FILENAME, {142, 46, 270, 58}));
    }
    if (setup)
    {
        items.push_back(PrintItem(WC_BUTTON, "Paper", BS_GROUPBOX, -1, {5, 66, 190, 122}));
        AddPaperItems(m_template, 80);
        AddOrientationItems(m_template, 197, 66);
    }
    else
    {
        items.push_back(PrintItem(WC_BUTTON, "Print range", BS_GROUPBOX, -1, {5, 66, 150, 144}));
        // The group runs from this button to the "from" field, the next item with WS_GROUP, so the
        // three range buttons exclude one another.
        items.push_back(PrintItem(WC_BUTTON, "&All", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                                  IDC_PRINT_ALL, {12, 80, 100, 92}));
        items.push_back(
            PrintItem(WC_BUTTON, "Pa&ges", BS_AUTORADIOBUTTON, IDC_PRINT_PAGES, {12, 98, 50, 110}));
        items.push_back(PrintItem(WC_BUTTON, "&Selection", BS_AUTORADIOBUTTON, IDC_PRINT_SELECTION,
                                  {12, 116, 100, 128}));
        items.push_back(PrintItem(WC_STATIC, "&from:", SS_LEFT, -1, {52, 100, 72, 110}));
        // ES_NUMBER keeps letters from being typed, but not blanks or pages out of range; OnOK
        // checks those.
        items.push_back(PrintItem(WC_EDIT, nullptr, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER,
                                  IDC_PRINT_FROM, {74, 98, 102, 110}));
        items.push_back(PrintItem(WC_STATIC, "&to:", SS_LEFT, -1, {106, 100, 118, 110}));
        items.push_back(PrintItem(WC_EDIT, nullptr, WS_BORDER | WS_TABSTOP | ES_NUMBER,
                                  IDC_PRINT_TO, {120, 98, 146, 110}));
        items.push_back(PrintItem(WC_BUTTON, "Copies", BS_GROUPBOX, -1, {156, 66, 277, 144}));
        items.push_back(
            PrintItem(WC_STATIC, "Number of &copies:", SS_LEFT, -1, {163, 82, 232, 92}));
        items.push_back(PrintItem(WC_EDIT, nullptr, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER,
                                  IDC_PRINT_COPIES, {234, 80, 270, 92}));
        items.push_back(PrintItem(WC_BUTTON, "C&ollate", BS_AUTOCHECKBOX | WS_TABSTOP,
                                  IDC_PRINT_COLLATE, {163, 100, 270, 112}));
    }
    items.push_back(PrintItem(WC_BUTTON, "OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, IDOK,
                              {170, 152, 220, 166}));
    items.push_back(
        PrintItem(WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, {226, 152, 276, 166}));
    // The bytes are held in a member because m_lpDialogTemplate points into them and they have to
    // last while the dialog runs.
    m_templateBytes = AfxWriteDialogTemplate(m_template);
    m_lpDialogTemplate = reinterpret_cast<LPCDLGTEMPLATE>(m_templateBytes.data());
    const INT_PTR result = CDialog::DoModal();
    // Comes after the dialog has ended, because OnOK has by then put the new blocks into m_pd, and
    // the context is made from them.
    if (result == IDOK && (m_pd.Flags & PD_RETURNDC)) CreatePrinterDC();
    return result;
}

// Fetches the default printer's blocks without showing a dialog.
BOOL CPrintDialog::GetDefaults()
{
    GlobalFree(m_pd.hDevMode);
    GlobalFree(m_pd.hDevNames);
    // The handles are cleared before new ones are requested, so that a failure does not leave
    // freed handles in m_pd.
    m_pd.hDevMode = m_pd.hDevNames = nullptr;
    if (!GetPrinterHandles(nullptr, &m_pd.hDevMode, &m_pd.hDevNames)) return FALSE;
    if (m_pd.Flags & PD_RETURNDC) CreatePrinterDC();
    return TRUE;
}

// Deletes the context it made before, so a handle returned by an earlier call is no longer valid.
HDC CPrintDialog::CreatePrinterDC()
{
    if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
    m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

// With PD_USEDEVMODECOPIES the count is taken from the DEVMODE, provided its DM_COPIES bit says
// the member is set; otherwise nCopies is used. OnOK stores the count to match, putting 1 in
// nCopies when the DEVMODE carries it.
int CPrintDialog::GetCopies() const
{
    if (m_pd.Flags & PD_USEDEVMODECOPIES)
        if (const LPDEVMODE dm = GetDevMode(); dm && (dm->dmFields & DM_COPIES))
            return dm->dmCopies;
    return m_pd.nCopies;
}

// Follows the same rule as GetCopies: the DEVMODE when the flag and the DM_COLLATE bit allow it,
// else PD_COLLATE.
BOOL CPrintDialog::PrintCollate() const
{
    if (m_pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE)
        if (const LPDEVMODE dm = GetDevMode(); dm && (dm->dmFields & DM_COLLATE))
            return dm->dmCollate != 0;
    return (m_pd.Flags & PD_COLLATE) != 0;
}

LPDEVMODE CPrintDialog::GetDevMode() const
{
    return LockedDevMode(m_pd.hDevMode);
}

CString CPrintDialog::GetDriverName() const
{
    return NamePart(m_pd.hDevNames, 0);
}

CString CPrintDialog::GetDeviceName() const
{
    return NamePart(m_pd.hDevNames, 1);
}

CString CPrintDialog::GetPortName() const
{
    return NamePart(m_pd.hDevNames, 2);
}

// Returns the text of the selected row. The PDF printer's row holds a translated label, so callers
// test the item data first and use kPdfPrinterName for it.
CString CPrintDialog::SelectedPrinter() const
{
    HWND h = ::GetDlgItem(m_hWnd, IDC_PRINT_PRINTER);
    const auto i = ::SendMessage(h, CB_GETCURSEL, 0, 0);
    if (i < 0) return CString();
    char buf[256] = {};
    // CB_GETLBTEXT takes no buffer size, so the length is checked beforehand. A name of 256
    // characters or more gives an empty string, because the closing null would not fit.
    if (::SendMessage(h, CB_GETLBTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof(buf)))
        return CString();
    ::SendMessage(h, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
    return CString(buf);
}

BOOL CPrintDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The queues, then the PDF printer; the one the caller's DEVNAMES
    // names, else the default one, else the PDF printer is chosen.
    HWND hList = ::GetDlgItem(m_hWnd, IDC_PRINT_PRINTER);
    std::vector<std::string> names = print::PrinterNames();
    names.push_back(print::kPdfPrinterName);
    std::string want = DeviceOf(m_pd.hDevNames);
    if (want.empty() && !print::DefaultPrinterName(want)) want = print::kPdfPrinterName;
    // Starts at the last row, the PDF printer, which stays chosen when the wanted name is not in
    // the list.
    int selected = static_cast<int>(names.size()) - 1;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // The PDF printer's name is shown translated; its item data marks it.
        const bool pdf = i + 1 == names.size();
        const CString label = pdf ? Tr(print::kPdfPrinterName) : CString(names[i].c_str());
        const auto n = static_cast<int>(
            ::SendMessage(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.GetString())));
        ::SendMessage(hList, CB_SETITEMDATA, n, pdf ? 1 : 0);
        if (names[i] == want) selected = n;
    }
    ::SendMessage(hList, CB_SETCURSEL, selected, 0);
    // The output name in DEVNAMES is where OnOK stores the file, so the file of an earlier run
    // shows up here again.
    SetDlgItemText(IDC_PRINT_FILENAME, GetPortName());

    if (!(m_pd.Flags & PD_PRINTSETUP))
    {
        // A count of 0 or less is shown as 1, the least that OnOK accepts.
        SetDlgItemInt(IDC_PRINT_COPIES, static_cast<UINT>(std::max(1, GetCopies())), FALSE);
        CheckDlgButton(IDC_PRINT_COLLATE, PrintCollate() ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_PRINT_TOFILE, PrintToFile() ? BST_CHECKED : BST_UNCHECKED);
        if (m_pd.Flags & PD_DISABLEPRINTTOFILE)
            ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_TOFILE), FALSE);
        const bool pages = !(m_pd.Flags & PD_NOPAGENUMS);
        const bool selection = !(m_pd.Flags & PD_NOSELECTION);
        // The selection wins over the page range, and both give way to "All" when the caller has
        // ruled them out with PD_NOSELECTION or PD_NOPAGENUMS.
        CheckRadioButton(IDC_PRINT_ALL, IDC_PRINT_PAGES,
                         (m_pd.Flags & PD_SELECTION) && selection ? IDC_PRINT_SELECTION
                         : (m_pd.Flags & PD_PAGENUMS) && pages    ? IDC_PRINT_PAGES
                                                                  : IDC_PRINT_ALL);
        for (int id : {IDC_PRINT_PAGES, IDC_PRINT_FROM, IDC_PRINT_TO})
            ::EnableWindow(::GetDlgItem(m_hWnd, id), pages);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_SELECTION), selection);
        if (pages)
        {
            // With no pages given, a minimum of 1 and a maximum of 20, the fields show 1 and 20.
            const UINT from = m_pd.nFromPage == 0xFFFF ? m_pd.nMinPage : m_pd.nFromPage;
            const UINT to = m_pd.nToPage == 0xFFFF ? m_pd.nMaxPage : m_pd.nToPage;
            SetDlgItemInt(IDC_PRINT_FROM, from, FALSE);
            // An unknown last page leaves the field blank, and OnOK reads a blank as the same page
            // as the first.
            if (to != 0xFFFF) SetDlgItemInt(IDC_PRINT_TO, to, FALSE);
        }
    }
    // Has to come last, since it reads the selected printer and the state of the file check box.
    UpdateForPrinter();
    return TRUE;
}

// The status line, the paper lists and the file name follow the printer.
void CPrintDialog::UpdateForPrinter()
{
    HWND hList = ::GetDlgItem(m_hWnd, IDC_PRINT_PRINTER);
    const auto i = ::SendMessage(hList, CB_GETCURSEL, 0, 0);
    // Item data 1 marks the PDF printer; a missing selection counts as an ordinary printer with an
    // empty name.
    const bool pdf = i >= 0 && ::SendMessage(hList, CB_GETITEMDATA, i, 0) == 1;
    const std::string name = pdf ? print::kPdfPrinterName : SelectedPrinter().GetString();
    // The caller's DEVMODE holds for the printer it came with (and for the
    // PDF printer when it came without one).
    const std::string from = DeviceOf(m_pd.hDevNames);
    const bool same = from == name || (from.empty() && pdf);
    // For another printer no DEVMODE is passed, so its own settings are shown and not those of the
    // caller's printer.
    const print::PrinterSettings s = SettingsOf(name, same ? m_pd.hDevMode : nullptr);
    const print::Paper* paper = print::PaperByCode(s.paper);
    CString status;
    status.Format("%s, %s, %d dpi", paper ? paper->formName : s.formName.c_str(),
                  Tr(s.orientation == DMORIENT_LANDSCAPE ? "landscape" : "portrait").GetString(),
                  s.dpi);
    SetDlgItemText(IDC_PRINT_STATUS, status);
    // Refilling the lists replaces a paper or source that was picked before the printer was
    // changed.
    if (m_pd.Flags & PD_PRINTSETUP) FillPaperCombos(this, s);
    // The PDF printer needs a file name whether or not the check box is set.
    const bool toFile = pdf || IsDlgButtonChecked(IDC_PRINT_TOFILE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_FILENAME), toFile);
}

BOOL CPrintDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // Both the printer and the file check box decide whether the file name field is enabled, so
    // either change runs the same update.
    if ((id == IDC_PRINT_PRINTER && HIWORD(wParam) == CBN_SELCHANGE) ||
        (id == IDC_PRINT_TOFILE && HIWORD(wParam) == BN_CLICKED))
    {
        UpdateForPrinter();
        return TRUE;
    }
    // The file name holds the last file written: however the field is
    // reached, a click included, the whole name is selected (after the
    // click has placed the caret), so what the user types replaces it.
    if (id == IDC_PRINT_FILENAME && HIWORD(wParam) == EN_SETFOCUS)
        ::PostMessage(reinterpret_cast<HWND>(lParam), EM_SETSEL, 0, -1);
    return CDialog::OnCommand(wParam, lParam);
}

// Checks the file name, the copies and the pages in turn, stopping at the first error with the
// dialog still open. After that it builds a DEVMODE from the settings and the controls and stores
// everything in m_pd.
void CPrintDialog::OnOK()
{
    HWND hList = ::GetDlgItem(m_hWnd, IDC_PRINT_PRINTER);
    const auto sel = ::SendMessage(hList, CB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    const bool pdf = ::SendMessage(hList, CB_GETITEMDATA, sel, 0) == 1;
    const std::string name = pdf ? print::kPdfPrinterName : SelectedPrinter().GetString();
    const bool setup = (m_pd.Flags & PD_PRINTSETUP) != 0;
    const bool toFile = !setup && IsDlgButtonChecked(IDC_PRINT_TOFILE);
    CString file;
    GetDlgItemText(IDC_PRINT_FILENAME, file);
    file.Trim();
    // Setup writes no file, so the name is required just for printing to the PDF printer or to a
    // file.
    if (!setup && (pdf || toFile) && file.IsEmpty())
    {
        ShowError(this, IDC_PRINT_FILENAME, "Enter the name of the PDF file to write.");
        return;
    }
    // The ending is compared without regard to case: "report" becomes "report.pdf", while "A.PDF"
    // stays as it is.
    if (!setup && !file.IsEmpty() && file.Right(4).CompareNoCase(".pdf") != 0) file += ".pdf";

    BOOL ok = FALSE;
    int copies = 1;
    UINT from = 0, to = 0;
    DWORD range = PD_ALLPAGES;
    if (!setup)
    {
        copies = static_cast<int>(GetDlgItemInt(IDC_PRINT_COPIES, &ok, FALSE));
        // ok is FALSE for a blank field or one that is not a number, so the count is not used in
        // that case.
        if (!ok || copies < 1 || copies > 999)
        {
            ShowError(this, IDC_PRINT_COPIES, "The number of copies must be from 1 to 999.");
            return;
        }
        if (IsDlgButtonChecked(IDC_PRINT_PAGES))
        {
            range = PD_PAGENUMS;
            BOOL okFrom = FALSE, okTo = FALSE;
            from = GetDlgItemInt(IDC_PRINT_FROM, &okFrom, FALSE);
            to = GetDlgItemInt(IDC_PRINT_TO, &okTo, FALSE);
            // A blank last page means one page: "from" 3 with "to" empty prints page 3 alone.
            if (!okTo) to = from;
            // With pages 1 to 10 allowed, 5 to 12 is refused, and so is 5 to 3.
            if (!okFrom || from < m_pd.nMinPage || to > m_pd.nMaxPage || from > to)
            {
                CString text;
                text.Format(Tr("Enter pages from %u to %u.").GetString(), m_pd.nMinPage,
                            m_pd.nMaxPage);
                AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
                GotoDlgCtrl(GetDlgItem(IDC_PRINT_FROM));
                return;
            }
        }
        else if (IsDlgButtonChecked(IDC_PRINT_SELECTION))
            range = PD_SELECTION;
    }

    const std::string fromDevice = DeviceOf(m_pd.hDevNames);
    // The same test as in UpdateForPrinter, so the result is based on the settings that were
    // shown.
    const bool same = fromDevice == name || (fromDevice.empty() && pdf);
    print::PrinterSettings s = SettingsOf(name, same ? m_pd.hDevMode : nullptr);
    // The paper controls exist in setup alone. When printing, the paper in s comes from the
    // DEVMODE or from the printer.
    if (setup) ReadPaperCombos(this, s);
    DEVMODE dm = print::MakeDevMode(s);
    if (same)
        if (const LPDEVMODE old = GetDevMode())
        {
            // Members the printer settings do not carry stay as they were.
            dm.dmCopies = old->dmCopies;
            dm.dmCollate = old->dmCollate;
            // The field bits are copied too, so members that were not valid in the old block are
            // not marked valid in the new one.
            dm.dmFields |= old->dmFields & (DM_COPIES | DM_COLLATE);
            // The lock has to be released before ReplaceBlocks frees this block.
            GlobalUnlock(m_pd.hDevMode);
        }
    if (!setup)
    {
        const bool collate = IsDlgButtonChecked(IDC_PRINT_COLLATE) != 0;
        // Overwrites the values carried over above, since the print dialog has its own fields for
        // them.
        dm.dmCopies = static_cast<short>(copies);
        dm.dmCollate = collate ? 1 : 0;
        dm.dmFields |= DM_COPIES | DM_COLLATE;
        // The result bits are cleared first, so that a choice from an earlier run does not remain.
        // PD_ALLPAGES is 0: all pages are meant when neither of the other range bits is set.
        m_pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE);
        m_pd.Flags |= range | (collate ? PD_COLLATE : 0) | (toFile ? PD_PRINTTOFILE : 0);
        // The count is handed over in one place. For 3 copies with PD_USEDEVMODECOPIES, dmCopies
        // is 3 and nCopies is 1, so a caller that uses both does not print 9.
        m_pd.nCopies = (m_pd.Flags & PD_USEDEVMODECOPIES) ? 1 : static_cast<WORD>(copies);
        // The casts lose nothing, because from <= to <= nMaxPage was checked above and nMaxPage is
        // a WORD.
        if (range == PD_PAGENUMS)
        {
            m_pd.nFromPage = static_cast<WORD>(from);
            m_pd.nToPage = static_cast<WORD>(to);
        }
    }
    // Stays empty for setup and for a print queue, even if the disabled field still shows a file
    // name.
    const std::string output = (!setup && (pdf || toFile)) ? file.GetString() : std::string();
    // When memory runs out the dialog stays open and the caller's old blocks are still valid.
    if (!ReplaceBlocks(m_pd.hDevMode, m_pd.hDevNames, dm, name, output)) return;
    CDialog::OnOK();
}

// ---------------------------------------------------------------------------
// CPageSetupDialog

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    m_psd.lStructSize = sizeof(m_psd);
    m_psd.Flags = dwFlags;
}

// Takes hundredths of a millimetre and gives the caller's unit, which is the same one or
// thousandths of an inch: 2540 becomes 1000.
LONG CPageSetupDialog::ToUnit(int hmm) const
{
    return Inches() ? std::lround(hmm * 1000.0 / 2540.0) : hmm;
}

// The reverse of ToUnit: 1000 thousandths of an inch become 2540 hundredths of a millimetre.
// Rounding means that a value converted both ways can differ slightly.
int CPageSetupDialog::FromUnit(LONG v) const
{
    return Inches() ? static_cast<int>(std::lround(v * 2540.0 / 1000.0)) : static_cast<int>(v);
}

// Settles the unit and the printer before building the template, because the caption of the margin
// box depends on the unit. With PSD_RETURNDEFAULT it stops there and shows nothing.
INT_PTR CPageSetupDialog::DoModal()
{
    // Without either unit the dialog measures in millimetres.
    if (!(m_psd.Flags & (PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS)))
        m_psd.Flags |= PSD_INHUNDREDTHSOFMILLIMETERS;
    // The printer: the caller's, else the default one; without either the
    // PDF printer's paper is edited and no printer goes back.
    m_printer = DeviceOf(m_psd.hDevNames);
    // A DEVMODE that came without names is kept rather than replaced by the default printer's.
    if (m_printer.empty() && !m_psd.hDevMode)
    {
        HGLOBAL hMode = nullptr, hNames = nullptr;
        if (GetPrinterHandles(nullptr, &hMode, &hNames))
        {
            m_psd.hDevMode = hMode;
            m_psd.hDevNames = hNames;
            m_printer = DeviceOf(hNames);
        }
    }
    // IDOK here means there are names to give back; IDCANCEL means that no printer was found.
    if (m_psd.Flags & PSD_RETURNDEFAULT) return m_psd.hDevNames ? IDOK : IDCANCEL;

    m_template = NewTemplate("Page Setup", 262, 150);
    auto& items = m_template.items;
    items.push_back(PrintItem(WC_BUTTON, "Paper", BS_GROUPBOX, -1, {5, 4, 257, 58}));
    AddPaperItems(m_template, 16);
    AddOrientationItems(m_template, 5, 62);
    items.push_back(PrintItem(WC_BUTTON, Inches() ? "Margins (inches)" : "Margins (millimetres)",
                              BS_GROUPBOX, IDC_PAGE_UNIT, {90, 62, 257, 114}));
    // The place of each label, with its field 34 units to the right. The table order is also the
    // tab order: left, right, top, bottom.
    const struct
    {
        const char* label;
        int id;
        int x, y;
    } margins[] = {{"&Left:", IDC_PAGE_LEFT, 96, 76},
                   {"&Right:", IDC_PAGE_RIGHT, 176, 76},
                   {"&Top:", IDC_PAGE_TOP, 96, 94},
                   {"&Bottom:", IDC_PAGE_BOTTOM, 176, 94}};
    for (const auto& m : margins)
    {
        items.push_back(
            PrintItem(WC_STATIC, m.label, SS_LEFT, -1, {m.x, m.y + 2, m.x + 32, m.y + 12}));
        items.push_back(PrintItem(WC_EDIT, nullptr, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, m.id,
                                  {m.x + 34, m.y, m.x + 74, m.y + 12}));
    }
    items.push_back(PrintItem(WC_BUTTON, "&Printer...", BS_PUSHBUTTON | WS_TABSTOP,
                              IDC_PAGE_PRINTER, {5, 130, 65, 144}));
    items.push_back(PrintItem(WC_BUTTON, "OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, IDOK,
                              {150, 130, 200, 144}));
    items.push_back(
        PrintItem(WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, {206, 130, 256, 144}));
    // Written after all the items have been added, since the bytes are what the dialog is created
    // from.
    m_templateBytes = AfxWriteDialogTemplate(m_template);
    m_lpDialogTemplate = reinterpret_cast<LPCDLGTEMPLATE>(m_templateBytes.data());
    return CDialog::DoModal();
}

void CPageSetupDialog::ShowMargin(int nID, LONG value)
{
    CString text;
    // The stored unit is divided down to inches or millimetres: 1250 thousandths show as "1.25"
    // and 2540 hundredths as "25.4". The precision counts significant digits, not decimals.
    text.Format(Inches() ? "%.3g" : "%.4g", Inches() ? value / 1000.0 : value / 100.0);
    SetDlgItemText(nID, text);
}

// Reads a number in the unit shown and stores it in the caller's finer one. A blank field, text
// after the number, a negative value or one above 1000 is refused, and the value is then left
// unchanged.
bool CPageSetupDialog::ReadMargin(int nID, LONG& value)
{
    CString text;
    GetDlgItemText(nID, text);
    text.Trim();
    // A decimal comma is accepted: "25,4" in millimetres is read as 25.4 and stored as 2540.
    text.Replace(',', '.');
    char* end = nullptr;
    const double v = std::strtod(text.GetString(), &end);
    if (text.IsEmpty() || !end || *end || v < 0 || v > 1000) return false;
    value = std::lround(v * (Inches() ? 1000.0 : 100.0));
    return true;
}

BOOL CPageSetupDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without a printer name the PDF printer's settings are used, with the caller's DEVMODE
    // applied if there is one.
    const print::PrinterSettings s =
        SettingsOf(m_printer.empty() ? print::kPdfPrinterName : m_printer, m_psd.hDevMode);
    FillPaperCombos(this, s);
    // Margins the printer cannot print on are the least the dialog takes.
    m_psd.rtMinMargin = RECT{ToUnit(s.marginLeft), ToUnit(s.marginTop), ToUnit(s.marginRight),
                             ToUnit(s.marginBottom)};
    if (!(m_psd.Flags & PSD_MARGINS))
    {
        // Without PSD_MARGINS the caller gave no margins, so each starts at one inch, written in
        // the unit in use.
        const LONG inch = Inches() ? 1000 : 2540;
        m_psd.rtMargin = RECT{inch, inch, inch, inch};
    }
    ShowMargin(IDC_PAGE_LEFT, m_psd.rtMargin.left);
    ShowMargin(IDC_PAGE_TOP, m_psd.rtMargin.top);
    ShowMargin(IDC_PAGE_RIGHT, m_psd.rtMargin.right);
    ShowMargin(IDC_PAGE_BOTTOM, m_psd.rtMargin.bottom);
    auto enable = [this](std::initializer_list<int> ids, bool on)
    {
        for (int id : ids)
            ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
    };
    // The caller's flags grey out controls but do not hide them, so OnOK still reads their values.
    enable({IDC_PAGE_PRINTER}, !(m_psd.Flags & PSD_DISABLEPRINTER));
    enable({IDC_PAGE_LEFT, IDC_PAGE_TOP, IDC_PAGE_RIGHT, IDC_PAGE_BOTTOM},
           !(m_psd.Flags & PSD_DISABLEMARGINS));
    enable({IDC_PAGE_PORTRAIT, IDC_PAGE_LANDSCAPE}, !(m_psd.Flags & PSD_DISABLEORIENTATION));
    enable({IDC_PAGE_PAPER, IDC_PAGE_SOURCE}, !(m_psd.Flags & PSD_DISABLEPAPER));
    return TRUE;
}

BOOL CPageSetupDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_PAGE_PRINTER && HIWORD(wParam) == BN_CLICKED)
    {
        // Print setup works on the same blocks as this dialog. Its OnOK frees them when it
        // replaces them, so after IDOK the new handles must be taken over at once; after a cancel
        // the old ones are still in place.
        CPrintDialog dlg(TRUE, PD_ALLPAGES, this);
        dlg.m_pd.hDevMode = m_psd.hDevMode;
        dlg.m_pd.hDevNames = m_psd.hDevNames;
        if (dlg.DoModal() == IDOK)
        {
            m_psd.hDevMode = dlg.m_pd.hDevMode;
            m_psd.hDevNames = dlg.m_pd.hDevNames;
            // The name is read from the new block, so that later calls to SettingsOf ask for the
            // printer just chosen.
            m_printer = DeviceOf(m_psd.hDevNames);
            FillPaperCombos(this, SettingsOf(m_printer, m_psd.hDevMode));
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Everything is read into locals and checked before m_psd changes, so a refused margin leaves the
// previous values in place.
void CPageSetupDialog::OnOK()
{
    RECT m{};
    const int ids[] = {IDC_PAGE_LEFT, IDC_PAGE_TOP, IDC_PAGE_RIGHT, IDC_PAGE_BOTTOM};
    // In the same order as ids, so that each field is read into its own side of the rectangle.
    LONG* values[] = {&m.left, &m.top, &m.right, &m.bottom};
    for (int i = 0; i < 4; ++i)
        if (!ReadMargin(ids[i], *values[i]))
        {
            ShowError(this, ids[i], "Enter a margin as a number.");
            return;
        }
    const std::string printer = m_printer.empty() ? print::kPdfPrinterName : m_printer;
    print::PrinterSettings s = SettingsOf(printer, m_psd.hDevMode);
    ReadPaperCombos(this, s);
    const bool landscape = s.orientation == DMORIENT_LANDSCAPE;
    // The settings hold the paper upright in tenths of a millimetre. For 2100 by 2970 in landscape
    // the sides are swapped, giving a width of 2970 * 10 = 29700 hundredths, or 11693 thousandths
    // of an inch.
    const LONG width = ToUnit((landscape ? s.length : s.width) * 10);
    const LONG height = ToUnit((landscape ? s.width : s.length) * 10);
    const RECT& mn = m_psd.rtMinMargin;
    if (m.left < mn.left || m.top < mn.top || m.right < mn.right || m.bottom < mn.bottom)
    {
        ShowError(this, IDC_PAGE_LEFT, "The margins are smaller than the printer can print.");
        return;
    }
    // Some paper must remain between the margins: on a width of 21000, left and right margins of
    // 10500 each are refused.
    if (m.left + m.right >= width || m.top + m.bottom >= height)
    {
        ShowError(this, IDC_PAGE_LEFT, "The margins leave no room on the paper.");
        return;
    }
    // With neither block there is no printer to describe, so the margins and the paper size are
    // all that goes back.
    if (m_psd.hDevMode || m_psd.hDevNames)
    {
        DEVMODE dm = print::MakeDevMode(s);
        if (const LPDEVMODE old = GetDevMode())
        {
            // The page-setup dialog has no fields for copies or collating, so these are carried
            // over from the old block.
            dm.dmCopies = old->dmCopies;
            dm.dmCollate = old->dmCollate;
            dm.dmFields |= old->dmFields & (DM_COPIES | DM_COLLATE);
            // Unlocked here because ReplaceBlocks below frees the block.
            GlobalUnlock(m_psd.hDevMode);
        }
        // Read before the names are replaced, so that the new block keeps the same output.
        const std::string output = GetPortName().GetString();
        if (!ReplaceBlocks(m_psd.hDevMode, m_psd.hDevNames, dm, printer, output)) return;
    }
    m_psd.rtMargin = m;
    // The size is given as the page is turned, with the longer side as the width for a landscape
    // sheet.
    m_psd.ptPaperSize = POINT{width, height};
    // Marks the margins as given, so that a further run starts from them and not from one inch.
    m_psd.Flags |= PSD_MARGINS;
    CDialog::OnOK();
}

// Either pointer may be null when that rectangle is not wanted.
void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const
{
    if (lpRectMargins) *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins) *lpRectMinMargins = m_psd.rtMinMargin;
}

// The block comes back locked, as described at LockedDevMode.
LPDEVMODE CPageSetupDialog::GetDevMode() const
{
    return LockedDevMode(m_psd.hDevMode);
}

CString CPageSetupDialog::GetDriverName() const
{
    return NamePart(m_psd.hDevNames, 0);
}

CString CPageSetupDialog::GetDeviceName() const
{
    return NamePart(m_psd.hDevNames, 1);
}

CString CPageSetupDialog::GetPortName() const
{
    return NamePart(m_psd.hDevNames, 2);
}

// The context is not kept in the object, unlike the one CPrintDialog makes, so the caller has to
// delete it.
HDC CPageSetupDialog::CreatePrinterDC()
{
    return AfxCreateDC(m_psd.hDevNames, m_psd.hDevMode);
}
