// The print dialogs. CPrintDialog chooses a printer among the print queues
// and "Print to PDF file" (always offered), with copies, collation, the
// page range and printing to a file; in its setup form it chooses the
// printer with its paper and orientation instead. CPageSetupDialog chooses
// paper, orientation, paper source and margins. Both hand the chosen
// printer back as DEVMODE and DEVNAMES blocks (print/DevMode.h) the caller
// frees, run through the modal-dialog point and translate their texts.
#pragma once

#include "platform/base/String.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/print/DevMode.h"

#include <string>

struct PRINTDLG
{
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    void* lpfnPrintHook;
    void* lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
using LPPRINTDLG = PRINTDLG*;

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000
#define PD_NONETWORKBUTTON 0x00200000

struct PAGESETUPDLG
{
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    DWORD Flags;
    POINT ptPaperSize; // in the dialog's unit
    RECT rtMinMargin;
    RECT rtMargin;
    HINSTANCE hInstance;
    LPARAM lCustData;
    void* lpfnPageSetupHook;
    void* lpfnPagePaintHook;
    LPCSTR lpPageSetupTemplateName;
    HGLOBAL hPageSetupTemplate;
};
using LPPAGESETUPDLG = PAGESETUPDLG*;

#define PSD_DEFAULTMINMARGINS 0x00000000
#define PSD_INWININIINTLMEASURE 0x00000000
#define PSD_MINMARGINS 0x00000001
#define PSD_MARGINS 0x00000002
#define PSD_INTHOUSANDTHSOFINCHES 0x00000004
#define PSD_INHUNDREDTHSOFMILLIMETERS 0x00000008
#define PSD_DISABLEMARGINS 0x00000010
#define PSD_DISABLEPRINTER 0x00000020
#define PSD_NOWARNING 0x00000080
#define PSD_DISABLEORIENTATION 0x00000100
#define PSD_DISABLEPAPER 0x00000200
#define PSD_RETURNDEFAULT 0x00000400

// The dialogs' controls, by their usual numbers.
#define IDC_PRINT_PRINTER 1139   // printer list
#define IDC_PRINT_COPIES 1154    // number of copies
#define IDC_PRINT_ALL 1056       // range: all pages
#define IDC_PRINT_SELECTION 1057 // range: the selection
#define IDC_PRINT_PAGES 1058     // range: pages from-to
#define IDC_PRINT_FROM 1152
#define IDC_PRINT_TO 1153
#define IDC_PRINT_TOFILE 1040
#define IDC_PRINT_COLLATE 1041
#define IDC_PRINT_FILENAME 1159 // the PDF file written
#define IDC_PRINT_STATUS 1093   // the printer's paper and resolution
#define IDC_PAGE_PAPER 1137     // paper list
#define IDC_PAGE_SOURCE 1138    // paper source list
#define IDC_PAGE_PORTRAIT 1056
#define IDC_PAGE_LANDSCAPE 1057
#define IDC_PAGE_LEFT 1155
#define IDC_PAGE_TOP 1156
#define IDC_PAGE_RIGHT 1157
#define IDC_PAGE_BOTTOM 1158
#define IDC_PAGE_UNIT 1090    // the margins' unit
#define IDC_PAGE_PRINTER 1026 // "Printer..." button

class CPrintDialog : public CDialog
{
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);

    PRINTDLG& m_pd;

    // IDOK with new DEVMODE and DEVNAMES blocks in m_pd (the old ones
    // freed) and, with PD_RETURNDC, the printer context in m_pd.hDC.
    INT_PTR DoModal() override;
    // The default printer's blocks into m_pd without a dialog; FALSE when
    // there is no print queue (no default printer).
    BOOL GetDefaults();
    // A printer context for m_pd's blocks (kept in m_pd.hDC); null when
    // there is no printer.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }

    // The chosen settings.
    int GetCopies() const;
    BOOL PrintCollate() const;
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    // The DEVMODE block, locked (it stays locked: the caller reads it while
    // the dialog lives); null without one.
    LPDEVMODE GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    // The output: the PDF file chosen, else empty.
    CString GetPortName() const;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateForPrinter();
    CString SelectedPrinter() const;

    PRINTDLG m_pdActual{};
    AfxDialogTemplate m_template;
    std::vector<BYTE> m_templateBytes;
};

class CPageSetupDialog : public CDialog
{
    DECLARE_DYNAMIC(CPageSetupDialog)
public:
    explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS | PSD_INWININIINTLMEASURE,
                              CWnd* pParentWnd = nullptr);

    PAGESETUPDLG m_psd{};

    // IDOK with the margins and paper size in m_psd (in its unit, which
    // PSD_INTHOUSANDTHSOFINCHES or PSD_INHUNDREDTHSOFMILLIMETERS then
    // names) and new DEVMODE and DEVNAMES blocks when a printer was given
    // or a default one exists; without any the blocks stay null.
    INT_PTR DoModal() override;
    CSize GetPaperSize() const { return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y); }
    void GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const;
    LPDEVMODE GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    HDC CreatePrinterDC();

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool Inches() const { return (m_psd.Flags & PSD_INTHOUSANDTHSOFINCHES) != 0; }
    // Hundredths of a millimetre into the dialog's unit and back.
    LONG ToUnit(int hmm) const;
    int FromUnit(LONG v) const;
    void ShowMargin(int nID, LONG value);
    bool ReadMargin(int nID, LONG& value);

    std::string m_printer; // the printer whose settings are edited
    AfxDialogTemplate m_template;
    std::vector<BYTE> m_templateBytes;
};
