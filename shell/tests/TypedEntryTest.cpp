// What a user types into the pages is kept, with every module's classes
// linked as in the program, on a fresh account of each provider. Codes
// typed into the lookups of the customer, material and sale order pages:
// however the field is left (Tab, Shift+Tab, a click on another field, or
// a save from the keyboard that leaves no field) the typed text is taken as
// Enter takes it, the page shows what it saves, a text that names nothing
// refuses the save naming the field, and New starts every lookup empty
// again. Closing the main window asks about every page with unsaved
// changes, as closing the page does.
#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "common/LanguageTable.h"
#include "grid/DLLookupCombo.h"
#include "modules/masterdata/MatePage.h"
#include "modules/masterdata/PartnerPage.h"
#include "modules/sales/SaleDlg.h"
#include "shell/MainActions.h"
#include "pages/BasicSaleDlg.h"
#include "platform/data/SqlQuote.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

// The customer page's type, region and currency; the material page's type
// and main stock; the sale order's customer.
constexpr int kCustTypeId = 249;
constexpr int kRegionId = 350;
constexpr int kCurrencyId = 268;
constexpr int kNameId = 251;
constexpr int kMateTypeId = 249;
constexpr int kSaleCustId = 253;

enum class Leave
{
    Tab,
    ShiftTab,
    Click, // on the page's Name field
    Save   // the save command, the focus still in the lookup
};

const char* LeaveName(Leave leave)
{
    switch (leave)
    {
    case Leave::Tab:
        return "Tab";
    case Leave::ShiftTab:
        return "Shift+Tab";
    case Leave::Click:
        return "a click elsewhere";
    case Leave::Save:
        return "no leaving before the save";
    }
    return "";
}

class TypedEntryTest : public PageFrameTest
{
protected:
    void SetUpAccount() override
    {
        // Every library's classes and actions, as the program registers them.
        RegisterMainActions();
        std::fill_n(m_app.GetAllowment(), m_app.GetAllowmentSize(), BYTE(0xFF));
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_11" || row.strTable == "Form_16" ||
                row.strTable == "Form_1")
                Exec(row.strInsert);
    }

    static void Pump() { PumpWaitingMessages(); }

    static CDLLookupCombo* Lookup(CWnd& v, int nID)
    {
        return dynamic_cast<CDLLookupCombo*>(v.GetDlgItem(nID));
    }

    // The user clicks into the lookup, rubs out what it shows and types
    // the text; a list lookup narrows its list in the background first.
    static void TypeInto(CDLLookupCombo& combo, const char* pszText)
    {
        ClickClient(combo.GetEditPart()->m_hWnd, {4, 4});
        Pump();
        PressKey(VK_END);
        for (int i = combo.GetEditText().GetLength(); i > 0; --i)
            PressKey(VK_BACK);
        TypeText(pszText);
        Pump();
        if (CDLDBGrid* pList = combo.GetListGrid())
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (pList->IsFinding() && std::chrono::steady_clock::now() < deadline)
            {
                Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        Pump();
    }

    static void LeaveBy(CDataInputView& v, Leave leave)
    {
        switch (leave)
        {
        case Leave::Tab:
            PressKey(VK_TAB);
            break;
        case Leave::ShiftTab:
            PressKey(VK_TAB, ModShift);
            break;
        case Leave::Click:
            ClickClient(v.GetDlgItem(kNameId)->m_hWnd, {4, 4});
            break;
        case Leave::Save:
            break;
        }
        Pump();
    }

    static std::string Shown(CDLLookupCombo& combo) { return combo.GetEditText().str(); }

    CPartnerPage* NewCustomer(const char* pszCode)
    {
        auto* v = Open<CPartnerPage>(RUNTIME_CLASS(CCustDlg), "Customer", nullptr);
        if (!v) return nullptr;
        v->OnNewRecord();
        Pump();
        Type(*v, kKeyFieldCtrlId, pszCode);
        return v;
    }

    // The columns of the table's row of the code, as "a/b/c".
    std::string Saved(const char* pszTable, const char* pszCode, Strings columns)
    {
        std::string out;
        for (const std::string& c : columns)
            out += (out.empty() ? "" : "/") +
                   Text(CString("SELECT ") + c.c_str() + " FROM " + pszTable +
                        " WHERE Code=" + SqlQuote(pszCode));
        return out;
    }
    std::string CustRow(const char* pszCode)
    {
        return Saved("Cust", pszCode, {"TypeCode", "RegionCode", "CurrencyStyle"});
    }
};

TEST_P(TypedEntryTest, ACodeOrNameTypedIntoTheCustomerPageIsSavedHoweverTheFieldIsLeft)
{
    int n = 0;
    for (const Leave leave : {Leave::Tab, Leave::ShiftTab, Leave::Click, Leave::Save})
    {
        SCOPED_TRACE(LeaveName(leave));
        const std::string code = "ACME" + std::to_string(++n);
        CPartnerPage* v = NewCustomer(code.c_str());
        ASSERT_NE(v, nullptr);
        CDLLookupCombo* pType = Lookup(*v, kCustTypeId);
        CDLLookupCombo* pRegion = Lookup(*v, kRegionId);
        CDLLookupCombo* pCurrency = Lookup(*v, kCurrencyId);
        ASSERT_TRUE(pType && pRegion && pCurrency);
        // New starts every lookup at its layout's default or empty,
        // whatever the last record took.
        EXPECT_EQ((pType->GetCode() + "|" + pRegion->GetCode() + "|" + pCurrency->GetCode()).str(),
                  "0||");
        EXPECT_EQ(Shown(*pCurrency), "");

        // A code, a code in other case, and a name of the list. (Without
        // leaving, only the last field is typed: a click into the next
        // field would land on the open drop-down.)
        const Leave first = leave == Leave::Save ? Leave::Tab : leave;
        TypeInto(*pType, n % 2 ? "1" : "2");
        LeaveBy(*v, first);
        TypeInto(*pRegion, n % 2 ? "CN" : "hk");
        LeaveBy(*v, first);
        TypeInto(*pCurrency, n % 2 ? "RMB" : "usd");
        LeaveBy(*v, leave);
        if (leave != Leave::Save)
        {
            // The page shows what it will save.
            EXPECT_STREQ(pCurrency->GetCode(), n % 2 ? "0001" : "0002");
            EXPECT_EQ(Shown(*pCurrency), n % 2 ? "0001 RMB" : "0002 USD");
            EXPECT_STREQ(pRegion->GetCode(), n % 2 ? "cn" : "hk");
            EXPECT_FALSE(pCurrency->IsDropDownVisible());
        }
        v->SendMessage(WM_COMMAND, kCmdSave);
        Pump();
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_FALSE(v->IsRecordModified()) << "what the save took is saved";
        EXPECT_EQ(CustRow(code.c_str()), n % 2 ? "1/cn/0001" : "2/hk/0002");
        EXPECT_STREQ(pType->GetCode(), n % 2 ? "1" : "2");
        CloseAll();
    }
}

TEST_P(TypedEntryTest, ATextThatNamesNothingRefusesTheSaveNamingTheField)
{
    CPartnerPage* v = NewCustomer("ACME");
    ASSERT_NE(v, nullptr);
    CDLLookupCombo* pCurrency = Lookup(*v, kCurrencyId);
    ASSERT_NE(pCurrency, nullptr);
    TypeInto(*pCurrency, "Zloty");
    PressKey(VK_TAB);
    Pump();
    EXPECT_TRUE(pCurrency->IsUnmatched());
    EXPECT_STREQ(pCurrency->GetCode(), "");
    EXPECT_EQ(Shown(*pCurrency), "Zloty") << "the typed text stays for correcting";

    v->SendMessage(WM_COMMAND, kCmdSave);
    Pump();
    const Strings boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Zloty"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(TranslateText("CurrencyStyle").str()), std::string::npos) << boxes[0];
    EXPECT_EQ(Count("Cust"), 0);
    EXPECT_TRUE(v->IsRecordModified());

    // Emptied, the field names no currency; named again, it saves that one.
    TypeInto(*pCurrency, "");
    PressKey(VK_TAB);
    Pump();
    EXPECT_FALSE(pCurrency->IsUnmatched());
    TypeInto(*pCurrency, "HKD");
    PressKey(VK_TAB);
    Pump();
    v->SendMessage(WM_COMMAND, kCmdSave);
    Pump();
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Text("SELECT CurrencyStyle FROM Cust WHERE Code='ACME'"), "0003");
}

TEST_P(TypedEntryTest, TheMaterialTypeAndStockAndTheOrdersCustomerTakeWhatIsTyped)
{
    Build().Stock("S1").Cust("C9").Mate("M1", {.stockCode = "S1"});
    Exec("UPDATE Cust SET Name='Acme' WHERE Code='C9'");

    auto* m = Open<CMateDlg>(RUNTIME_CLASS(CMateDlg), nullptr, nullptr);
    ASSERT_NE(m, nullptr);
    m->OnNewRecord();
    Pump();
    Type(*m, kKeyFieldCtrlId, "BOLT");
    CDLLookupCombo* pMateType = Lookup(*m, kMateTypeId);
    CDLLookupCombo* pStock = Lookup(*m, CMateDlg::kMainStockId);
    ASSERT_TRUE(pMateType && pStock);
    EXPECT_STREQ(pMateType->GetCode(), "2") << "the layout's default";
    TypeInto(*pMateType, "1");
    PressKey(VK_TAB);
    TypeInto(*pStock, "s1");
    PressKey(VK_TAB);
    Pump();
    m->SendMessage(WM_COMMAND, kCmdSave);
    Pump();
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Saved("Mate", "BOLT", {"TypeCode", "StockCode"}), "1/S1");
    CloseAll();

    auto* s = Open<CDataInputView>(RUNTIME_CLASS(CSaleDlg), "Sale Order", nullptr);
    ASSERT_NE(s, nullptr);
    s->OnNewRecord();
    Pump();
    const CString strCode = s->GetCode();
    ASSERT_FALSE(strCode.IsEmpty());
    CDLLookupCombo* pCust = Lookup(*s, kSaleCustId);
    ASSERT_NE(pCust, nullptr);
    TypeInto(*pCust, "Acme");
    PressKey(VK_TAB);
    Pump();
    EXPECT_STREQ(pCust->GetCode(), "C9");
    auto* pLines = dynamic_cast<CDLDBGrid*>(s->GetDlgItem(kSaleDetailGridId));
    ASSERT_NE(pLines, nullptr);
    TypeLine(*pLines, {{"MateCode", "M1"}, {"Qty", "1"}});
    s->SendMessage(WM_COMMAND, kCmdSave);
    Pump();
    TakeBoxes();
    EXPECT_EQ(Text("SELECT CustCode FROM Sale WHERE Code=" + SqlQuote(strCode)), "C9");
}

TEST_P(TypedEntryTest, ClosingTheWindowAsksForEveryPageWithUnsavedChanges)
{
    Build().Stock("S1");
    const std::string question =
        TranslateText("The data is not saved. Save it before going on?").str();
    CPartnerPage* c = NewCustomer("CU-02");
    ASSERT_NE(c, nullptr);
    Type(*c, kNameId, "Pine Shop");
    auto* m = Open<CMateDlg>(RUNTIME_CLASS(CMateDlg), nullptr, nullptr);
    ASSERT_NE(m, nullptr);
    m->OnNewRecord();
    Pump();
    Type(*m, kKeyFieldCtrlId, "BOLT");
    TypeInto(*Lookup(*m, CMateDlg::kMainStockId), "S1");
    PressKey(VK_TAB);
    Pump();

    // Cancel to the first question: the window stays, with both pages.
    m_boxes.PushAnswer(IDCANCEL);
    m_pFrame->SendMessage(WM_CLOSE);
    Pump();
    ASSERT_TRUE(::IsWindow(m_pFrame->m_hWnd));
    EXPECT_EQ(TakeBoxes(), Strings{question});
    EXPECT_EQ(m_pFrame->GetActiveView(), c) << "the page asked about is shown";
    EXPECT_TRUE(c->IsRecordModified());
    EXPECT_TRUE(m->IsRecordModified());
    EXPECT_EQ(Count("Cust") + Count("Mate"), 0);

    // No to the customer, Yes to the material: the window may close; only
    // the material was saved.
    m_boxes.PushAnswer(IDNO);
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(m_pFrame->CanCloseFrame());
    EXPECT_EQ(TakeBoxes(), (Strings{question, question}));
    EXPECT_EQ(Count("Cust"), 0);
    EXPECT_EQ(Text("SELECT Code FROM Mate"), "BOLT");

    // Yes with a save that is refused (the currency names nothing) keeps
    // the window; with nothing left unsaved nothing is asked.
    for (int i = 0; i < m_pFrame->GetEntryCount(); ++i)
        if (const ViewEntry* e = m_pFrame->GetEntry(i); e->view == c)
            m_pFrame->ActivateView(c, e->title, e->code);
    Pump();
    ASSERT_EQ(m_pFrame->GetActiveView(), c);
    Type(*c, kKeyFieldCtrlId, "CU-03");
    TypeInto(*Lookup(*c, kCurrencyId), "Zloty");
    m_boxes.PushAnswer(IDYES);
    EXPECT_FALSE(m_pFrame->CanCloseFrame());
    EXPECT_EQ(TakeBoxes().size(), 2u) << "the question and the refusal";
    EXPECT_EQ(Count("Cust"), 0);
    TypeInto(*Lookup(*c, kCurrencyId), "USD");
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(m_pFrame->CanCloseFrame());
    EXPECT_EQ(TakeBoxes(), Strings{question});
    EXPECT_EQ(Saved("Cust", "CU-03", {"Code", "CurrencyStyle"}), "CU-03/0002");
    EXPECT_TRUE(m_pFrame->CanCloseFrame());
    EXPECT_EQ(TakeBoxes(), Strings());
}

FAB_BUSINESS_PROVIDERS(TypedEntryTest);

} // namespace
