// CPageTransmit: the follow-on routines that turn a source page into the
// pages of the next kind (a purchase order into purchase-in pages, a sale
// order into sale-out pages, ...), and the offer to open the page made
// last.
//
// A command constructs one CPageTransmit on the stack, calls one or more of
// its routines and destroys it. Each routine makes its pages in one
// transaction of the application's connection (nested in the caller's when
// there is one) and commits only when it made at least one page.
//
// The object keeps no state between calls; it only holds the opener it was
// given, through which the made page is opened in its list and editor.
#pragma once

#include "platform/base/String.h"

// Opens a made page: the list view of its kind, then its editor on the
// code, the editor refreshing that list when it saves. The page layer
// supplies one; tests record the calls.
class IMadePageOpener
{
public:
    virtual ~IMadePageOpener() = default;
    virtual void OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                              const CString& strCode) = 0;
};

// Where the pages of one made kind open: the rights byte (the kind's module
// id) whose read bit lets the user be asked, and the runtime-class names of
// the kind's list view and editor.
struct CMadePageView
{
    int nModuleID;
    const char* pszListClass;
    const char* pszEditorClass;
};

inline constexpr CMadePageView kPurcInView{24, "CPurcInView", "CPurcInDlg"};
inline constexpr CMadePageView kPurcRetOutView{32, "CPurcRetOut", "CPurcRetOutDlg"};
inline constexpr CMadePageView kSaleOutView{25, "CSaleOutView", "CSaleOutDlg"};
inline constexpr CMadePageView kSaleRetInView{31, "CSaleRetIn", "CSaleRetInDlg"};

// The stock-page kinds (InOut.TypeCode) the purchase and sale routines make.
inline constexpr int kPurcInType = 1;
inline constexpr int kSaleOutType = 2;
inline constexpr int kSaleRetInType = 32;
inline constexpr int kPurcRetOutType = 64;

class CPageTransmit
{
public:
    // Without an opener the made page is never offered.
    explicit CPageTransmit(IMadePageOpener* pOpener = nullptr) : m_pOpener(pOpener) {}
    virtual ~CPageTransmit();
    CPageTransmit(const CPageTransmit&) = delete;
    CPageTransmit& operator=(const CPageTransmit&) = delete;

    // Purchase and sale follow-ons: from the order strPageCode, one stock
    // page per main stock of its materials for what earlier pages of the
    // kind have not taken yet. strOutCode receives the code of each page as
    // it is written, so it ends on the last one. TRUE when at least one page
    // was made. With nothing left to send shows "Not Need to gernate pages
    // or had been gernted before!" and returns FALSE. Any failed statement
    // (shown by the data layer) rolls the whole run back, empties strOutCode
    // and returns FALSE.
    BOOL PurcToPurcIn(const CString& strPageCode, CString& strOutCode);
    BOOL PurcReturnToRetOut(const CString& strPageCode, CString& strOutCode);
    BOOL SaleToSaleOut(const CString& strPageCode, CString& strOutCode);
    BOOL SaleReturnToRetIn(const CString& strPageCode, CString& strOutCode);

    // After a follow-on made pages: when there is an opener and the user
    // holds the read right of the made kind, asks "Transmit Success! Turn to
    // the made page now?" and on Yes opens the page strCode. TRUE when it
    // was opened.
    BOOL OfferMadePage(const CMadePageView& view, const CString& strCode);

private:
    IMadePageOpener* m_pOpener;
};
