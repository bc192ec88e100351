/*
 * Moves option values between the pages' member variables and their controls. The base page
 * creates the child dialog, wraps the plain buttons and static texts in objects and then
 * translates the page; the derived pages add only their exchange, and the general page one
 * command. The framework calls DoDataExchange in both directions: once while a page opens, to fill
 * the controls, and on each UpdateData(TRUE), to read them back. Only the reading direction can
 * refuse a value, and the first refusal ends that page's exchange, so the order of the calls
 * decides which field is reported. The members hold accepted values only after such a read has
 * succeeded.
 */
#include "shell/SysOptionPages.h"

#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/base/OleDateTime.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WinApi.h"
#include "resources/shell/SysOptionResource.h"

#include <climits>
#include <cstring>

namespace
{

// The ranges the integer options accept.
constexpr int kMaxDayOfMonth = 31;
// Shared by the quantity and price fields and inclusive: 6 decimals are accepted, 7 are refused.
constexpr int kMaxDecimals = 6;

// Exchanges an integer edit and tests it against nMin and nMax, both inclusive. The number reaches
// the member before its range is tested, so after typing month 13 the member can hold 13 although
// the page refused it.
void DDX_Range(CDataExchange* pDX, int nIDC, int& value, int nMin, int nMax)
{
    DDX_Text(pDX, nIDC, value);
    // Must directly follow the DDX call: the validation reports against the edit that was
    // exchanged last, and that edit gets the focus.
    DDV_MinMaxInt(pDX, value, nMin, nMax);
}

} // namespace

// The common page.

CSysOptionPage::CSysOptionPage(UINT nIDTemplate)
    : CDialog(nIDTemplate, nullptr), m_nTemplate(nIDTemplate)
{
}

CSysOptionPage::~CSysOptionPage() = default;

BOOL CSysOptionPage::Create(CWnd* pParent)
{
    // CDialog::Create wants the template again, which is why the constructor keeps its id in
    // m_nTemplate.
    return CDialog::Create(m_nTemplate, pParent);
}

BOOL CSysOptionPage::OnInitDialog()
{
    // Goes first because it runs the initial exchange, and any control that exchange attaches to
    // an object must be known before the loop looks for unattached ones.
    CDialog::OnInitDialog();
    // Labels, check boxes and group boxes become objects of their classes,
    // which is how the translation knows them.
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        // A window can belong to one permanent object only, so a child that already has one is
        // left alone.
        if (CWnd::FromHandlePermanent(hChild)) continue;
        char szClass[32] = {};
        ::GetClassName(hChild, szClass, sizeof(szClass));
        std::unique_ptr<CWnd> pText;
        if (std::strcmp(szClass, "Button") == 0)
            pText = std::make_unique<CButton>();
        else if (std::strcmp(szClass, "Static") == 0)
            pText = std::make_unique<CStatic>();
        else
            continue;
        // Kept only when the subclassing worked; otherwise the object dies at the end of this
        // pass. m_texts owns the wrappers for as long as the page object lives.
        if (pText->SubclassWindow(hChild)) m_texts.push_back(std::move(pText));
    }
    // Has to follow the loop, as a label without an object would keep its untranslated text.
    TranslateDialog(this);
    return TRUE;
}

// General.

BEGIN_MESSAGE_MAP(CSysOptionGeneralPage, CSysOptionPage)
ON_COMMAND(IDC_SET_TO_CURDATE, OnSetToCurDate)
END_MESSAGE_MAP()

CSysOptionGeneralPage::CSysOptionGeneralPage() : CSysOptionPage(IDD_SYSOPTION_GENERAL) {}

// The year takes any integer, while the month must be 1 to 12 and the day 0 to 31. The warning
// interval must be at least 1 even when its check box is cleared, because each field is tested
// regardless of the flags.
void CSysOptionGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CSysOptionPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CHECK_NEW_VERSION, m_bCheckNewVersion);
    DDX_Range(pDX, IDC_LAST_ACC_DAY, m_nLastAccDayOfMonth, 0, kMaxDayOfMonth);
    DDX_Range(pDX, IDC_CUR_ACC_MONTH, m_nCurAccMonth, 1, 12);
    DDX_Text(pDX, IDC_CUR_ACC_YEAR, m_nCurAccYear);
    DDX_Check(pDX, IDC_WARN_NOT_CHECK, m_bWarnNotCheck);
    DDX_Range(pDX, IDC_WARN_NOT_CHECK_TIME, m_nWarnNotCheckTime, 1, INT_MAX);
}

void CSysOptionGeneralPage::OnSetToCurDate()
{
    // Fills the edits only, so the members follow with the next read of the page. In March 2024
    // the edits get "2024" and "3", and the month is always within the range tested above.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    CString str;
    str.Format("%d", now.GetYear());
    SetDlgItemText(IDC_CUR_ACC_YEAR, str);
    str.Format("%d", now.GetMonth());
    SetDlgItemText(IDC_CUR_ACC_MONTH, str);
}

// Sale.

CSysOptionSalePage::CSysOptionSalePage() : CSysOptionPage(IDD_SYSOPTION_SALE) {}

void CSysOptionSalePage::DoDataExchange(CDataExchange* pDX)
{
    CSysOptionPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SALEOUT_OUTDATE, m_bSaleOutOutDate);
    DDX_Check(pDX, IDC_SALEOUT_RECENT, m_bSaleOutRecent);
    // With INT_MAX as the upper limit only negative numbers are out of range; 0 days is accepted.
    // The number is tested even when the check box for recent entries is off.
    DDX_Range(pDX, IDC_SALEOUT_RECENT_DAYS, m_nSaleOutRecentDays, 0, INT_MAX);
    DDX_Check(pDX, IDC_SALEOUT_TODAY, m_bSaleOutToday);
    DDX_Check(pDX, IDC_SALERET_TO_SALE, m_bSaleRetToSale);
    DDX_Check(pDX, IDC_REV_OUTDATE, m_bRevOutDate);
    DDX_Check(pDX, IDC_REV_RECENT, m_bRevRecent);
    DDX_Range(pDX, IDC_REV_RECENT_DAYS, m_nRevRecentDays, 0, INT_MAX);
    DDX_Check(pDX, IDC_REV_TODAY, m_bRevToday);
}

// Request.

CSysOptionRequestPage::CSysOptionRequestPage() : CSysOptionPage(IDD_SYSOPTION_REQUEST) {}

void CSysOptionRequestPage::DoDataExchange(CDataExchange* pDX)
{
    CSysOptionPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ONE_PROD_AT_PO, m_bOneProdAtPO);
    // Hidden controls are exchanged as well, so a loaded value comes back unchanged on Save. They
    // must therefore stay in the dialog template.
    DDX_Check(pDX, IDC_ONE_SALEORDER_AT_PO, m_bOneSaleOrderAtPO);
    DDX_Check(pDX, IDC_ONE_PO_AT_PURC, m_bOnePOAtPurc);
}

// Purchase.

CSysOptionPurchasePage::CSysOptionPurchasePage() : CSysOptionPage(IDD_SYSOPTION_PURCHASE) {}

void CSysOptionPurchasePage::DoDataExchange(CDataExchange* pDX)
{
    CSysOptionPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PURCIN_OUTDATE, m_bPurcInOutDate);
    DDX_Check(pDX, IDC_PURCIN_RECENT, m_bPurcInRecent);
    DDX_Range(pDX, IDC_PURCIN_RECENT_DAYS, m_nPurcInRecentDays, 0, INT_MAX);
    DDX_Check(pDX, IDC_PURCIN_TODAY, m_bPurcInToday);
    DDX_Check(pDX, IDC_PURCRET_TO_PURC, m_bPurcRetToPurc);
    DDX_Check(pDX, IDC_PAY_OUTDATE, m_bPayOutDate);
    DDX_Check(pDX, IDC_PAY_RECENT, m_bPayRecent);
    DDX_Range(pDX, IDC_PAY_RECENT_DAYS, m_nPayRecentDays, 0, INT_MAX);
    DDX_Check(pDX, IDC_PAY_TODAY, m_bPayToday);
}

// StockInOut.

CSysOptionStockInOutPage::CSysOptionStockInOutPage() : CSysOptionPage(IDD_SYSOPTION_STOCKINOUT) {}

void CSysOptionStockInOutPage::DoDataExchange(CDataExchange* pDX)
{
    // Flags only, so nothing typed on this page can be refused.
    CSysOptionPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SALEOUT_TO_SALE, m_bSaleOutToSale);
    DDX_Check(pDX, IDC_SALEOUT_QTY_NOT_GREAT, m_bSaleOutQtyNotGreat);
    DDX_Check(pDX, IDC_SALERETIN_TO_SALERET, m_bSaleRetInToSaleRet);
    DDX_Check(pDX, IDC_PURCIN_TO_PURC, m_bPurcInToPurc);
    DDX_Check(pDX, IDC_PURCIN_QTY_NOT_GREAT, m_bPurcInQtyNotGreat);
    DDX_Check(pDX, IDC_PURCRETOUT_TO_PURCRET, m_bPurcRetOutToPurcRet);
    DDX_Check(pDX, IDC_TAKEMATE_TO_PRODUCE, m_bTakeMateToProduce);
    DDX_Check(pDX, IDC_PRODUCEIN_TO_PRODUCE, m_bProduceInToProduce);
    DDX_Check(pDX, IDC_ALLOW_NEGATIVE_ONHAND, m_bAllowNegativeOnHand);
}

// Produce.

CSysOptionProducePage::CSysOptionProducePage() : CSysOptionPage(IDD_SYSOPTION_PRODUCE) {}

void CSysOptionProducePage::DoDataExchange(CDataExchange* pDX)
{
    CSysOptionPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PRODUCE_TO_PO, m_bProduceToPO);
    DDX_Check(pDX, IDC_ONE_MATE_AT_PRODUCE, m_bOneMateAtProduce);
    DDX_Check(pDX, IDC_ONE_MATE_AT_TAKEMATE, m_bOneMateAtTakeMate);
    DDX_Check(pDX, IDC_ALLOW_FINISH_BEFORE_TAKEMATE, m_bAllowProduceFinishBeforeTakeMate);
}

// Other.

CSysOptionOtherPage::CSysOptionOtherPage() : CSysOptionPage(IDD_SYSOPTION_OTHER) {}

void CSysOptionOtherPage::DoDataExchange(CDataExchange* pDX)
{
    CSysOptionPage::DoDataExchange(pDX);
    DDX_Range(pDX, IDC_QTY_DOT, m_nQtyDot, 0, kMaxDecimals);
    DDX_Range(pDX, IDC_PRICE_DOT, m_nPriceDot, 0, kMaxDecimals);
}
