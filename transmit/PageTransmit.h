// CPageTransmit: the follow-on routines that turn a source page into the
// pages of the next kind (a purchase order into purchase-in pages, a sale
// order into sale-out pages, ...), and the offer to open the page made
// last.
//
// A command constructs one CPageTransmit on the stack, calls one or more of
// its routines and destroys it. Each routine makes its pages in one
// transaction of the application's connection (nested in the caller's when
// there is one) and commits only when it made at least one page. It first
// locks the source page's row, so a second station sending the same source
// waits for the first and then finds what it sent.
//
// The object keeps no state between calls; it only holds the opener it was
// given, through which the made page is opened in its list and editor.
#pragma once

#include "platform/base/String.h"

#include <vector>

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
inline constexpr CMadePageView kSaleOrderView{23, "CSaleView", "CSaleDlg"};

// The stock-page kinds (InOut.TypeCode) the purchase and sale routines make.
inline constexpr int kPurcInType = 1;
inline constexpr int kSaleOutType = 2;
inline constexpr int kSaleRetInType = 32;
inline constexpr int kPurcRetOutType = 64;

// The pages the planning and production routines make.
inline constexpr CMadePageView kProduceOrderView{29, "CProduceOrderView", "CProduceOrderDlg"};
inline constexpr CMadePageView kExtProduceView{29, "CExtProduceView", "CExtProduceDlg"};
inline constexpr CMadePageView kProducePlanView{28, "CPOView", "CPODlg"};
inline constexpr CMadePageView kPurcOrderView{21, "CPurcView", "CPurcDlg"};
inline constexpr CMadePageView kPurcQuoteView{20, "CPurcQuoteView", "CPurcQuoteDlg"};
inline constexpr CMadePageView kTakeMateView{33, "CTakeMate", "CTakeMateDlg"};
inline constexpr CMadePageView kExtTakeMateView{47, "CExtTakeMateView", "CExtTakeMateDlg"};
inline constexpr CMadePageView kProduceInView{30, "CProduceInView", "CProduceInDlg"};
inline constexpr CMadePageView kExtProduceInView{48, "CExtProduceInView", "CExtProduceInDlg"};

// The kinds of the production pages (InOut.TypeCode).
inline constexpr int kProduceInType = 16;
inline constexpr int kTakeMateType = 128;
inline constexpr int kExtTakeMateType = 32768;
inline constexpr int kExtProduceInType = 65536;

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

    // Planning follow-ons.
    //
    // From the produce plan strPOCode, produce orders for what the plan's
    // made lines still need beyond the orders of the plan not checked (1):
    // the own production in one order of kind 0, the outsourced lines (made
    // outside) in one of kind 1, or each line in an order of its own with
    // the OneMateAtProduce option. Bought lines are skipped with a caution.
    // The orders get their totals and material lists. strOutCode and
    // nOutKind receive the code and kind of the order made last. TRUE when
    // an order was made; nothing to make shows "Not Need to gernate pages
    // or had been gernted before!".
    BOOL POToProduceOrder(const CString& strPOCode, CString& strOutCode, int& nOutKind);
    // From the product requests of the sale (or stock-up) order strSaleCode
    // not planned yet, produce plans: one for the order, or one per request
    // with the OneProdAtPO option; every request read is marked planned.
    // Reports the count and offers the plan made last. TRUE when a plan was
    // made.
    BOOL ProdRequestToPO(const CString& strSaleCode);
    // Rebuilds the material requests (kept whatever follows), then makes
    // purchase pages of kind nKind (1 orders, 0 enquiries) for the bought
    // materials: one per produce plan and supplier, quantities raised to
    // the minimum batch or its multiples. Reports the count and offers the
    // page made last. TRUE when a page was made.
    BOOL MateRequestToPurc(int nKind);

    // Production issue follow-ons. nKind 0 makes take-material pages, 1
    // outsourced ones; any other kind is refused. The generators check the
    // order (checked or finished), run in a transaction of their own
    // (nested in the caller's), add the pages they wrote to nPages and
    // return TRUE for a run that went through, made pages or not; FALSE
    // after a refusal (shown) or a failed statement, nothing of the run
    // kept. strPOCode is the order's plan, passed on and not used. The codes
    // of the pages made are added to pMadeCodes when it is given.
    BOOL GenerateExtTakeMate(const CString& strPOCode, const CString& strOrderCode, int& nPages,
                             int nKind, std::vector<CString>* pMadeCodes = nullptr);
    BOOL GenerateTakeMateByWP(const CString& strPOCode, const CString& strOrderCode, int& nPages,
                              int nKind, std::vector<CString>& madeCodes);
    BOOL ExtProduceToExtTakeWPProd(const CString& strPOCode, const CString& strOrderCode,
                                   int& nPages, int nKind,
                                   std::vector<CString>* pMadeCodes = nullptr);
    BOOL GenerateTakeMateFromBom(const CString& strSaleCode, const CString& strOrderCode,
                                 const CString& strTopProdCode, const CString& strParentMateCode,
                                 const CString& strProdCode, const CString& strLot,
                                 const CString& strWP, int& nPages, int nKind,
                                 std::vector<CString>& madeCodes, double dToProduceQty);
    // The command operations: the generator, then "Caculate result:Generate
    // %d pages!" or "Caculate result:No need to generate any 'take
    // material'!"; then each offers the page made last (for the outsourcing
    // issue, of the pages made by the generator and of those already in
    // pMadeCodes, to which it adds its own). TRUE when pages were made.
    BOOL ExtProduceToExtTakeMate(const CString& strPOCode, const CString& strOrderCode, int nKind,
                                 std::vector<CString>* pMadeCodes = nullptr);
    BOOL ProduceOrderToTakeMate(const CString& strPOCode, const CString& strOrderCode, int nKind);
    BOOL WPToTakeMate(const CString& strSaleCode, const CString& strOrderCode,
                      const CString& strTopProdCode, const CString& strParentMateCode,
                      const CString& strProdCode, const CString& strLot, const CString& strWP,
                      int nProduceType, double dToProduceQty);

    // Production receipt follow-ons, each in its own transaction: from the
    // order's work-procedure progress rows one produce-in page per workroom
    // and stock run, or from an outsourcing order's lines one receipt page.
    // nKind 0 makes kind 16, 1 kind 65536. strMadeCode receives the code of
    // the page made last. TRUE when a page was committed; with nothing to
    // receive shows "ProduceIn had been generated before!" (or
    // "ExtProduceIn had been generated before!").
    BOOL FinishToProduceIn(const CString& strOrderCode, CString& strMadeCode, int nKind);
    BOOL OrderDtlToProduceIn(const CString& strOrderCode, CString& strMadeCode, int nKind);

    // After a follow-on made pages: when there is an opener and the user
    // holds the read right of the made kind, asks "Transmit Success! Turn to
    // the made page now?" and on Yes opens the page strCode. TRUE when it
    // was opened.
    BOOL OfferMadePage(const CMadePageView& view, const CString& strCode);

private:
    IMadePageOpener* m_pOpener;
};
