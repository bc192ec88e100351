// The code/name combo on a fresh account of each provider: the list it
// fills, selecting by code, the user's picks and their reports, the table
// commands through the code/name dialog, the employee rights and the
// alignment of the drawn items.
#include "LookupTest.h"

#include "grid/CodeNameDataInputDialog.h"
#include "grid/ComboBoxMC.h"
#include "platform/base/MessageBox.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiObjects.h"

#include <memory>
#include <string>
#include <utility>

namespace
{

constexpr UINT kMcComboId = 300;

// Every payment style twice, so one code stands in two rows.
class CTwiceCombo : public CComboBoxMC
{
public:
    CTwiceCombo()
    {
        SetupTable("Select Code,Name from PayStyle UNION ALL Select Code,Name from PayStyle",
                   "Name", "Code", 1, nullptr);
    }
};

class ComboBoxMCTest : public LookupTest
{
protected:
    void TearDown() override
    {
        m_pCombo.reset();
        LookupTest::TearDown();
    }

    template <typename T> T& Make(std::unique_ptr<T> p)
    {
        EXPECT_TRUE(p->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                              CRect(10, 10, 210, 200), &m_parent, kMcComboId,
                              p->GetExtraItemCount() >= 3));
        T& combo = *p;
        m_pCombo = std::move(p);
        Pump();
        m_parent.Clear();
        return combo;
    }

    int ItemCount() const { return static_cast<int>(m_pCombo->SendMessage(CB_GETCOUNT)); }
    int Sel() const { return static_cast<int>(m_pCombo->SendMessage(CB_GETCURSEL)); }
    int Data(int i) const
    {
        return static_cast<int>(m_pCombo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i)));
    }
    std::string ItemText(int i) const
    {
        char sz[256] = {};
        m_pCombo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
        return sz;
    }
    // The user picks the item with that data: the selection, then the
    // combo's own report of the end of the pick, reflected by the parent.
    void Pick(int nData)
    {
        int i = 0;
        while (i < ItemCount() && Data(i) != nData)
            ++i;
        ASSERT_LT(i, ItemCount()) << "no item with data " << nData;
        m_pCombo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(i));
        m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(kMcComboId, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(m_pCombo->m_hWnd));
        Pump();
    }
    // The row item of a code: -1 when none.
    int ItemOf(const char* pszCode) const
    {
        for (int i = 0; i < ItemCount(); ++i)
            if (Data(i) >= 0 && m_pCombo->GetRowKey(Data(i)) == pszCode) return i;
        return -1;
    }

    CDialogScript m_dialogs;
    std::unique_ptr<CComboBoxMC> m_pCombo;
};

TEST_P(ComboBoxMCTest, FillsTheRowsUnderTheExtraItemsAndSelectsByTheExactCode)
{
    Exec("INSERT INTO PayStyle(Code,Name) VALUES('a1','Lower')");
    const int nRows = static_cast<int>(Count("PayStyle"));
    auto& combo = Make(std::make_unique<CPayStyleCombo>(1, 1, 1));
    ASSERT_EQ(ItemCount(), 5 + nRows);
    EXPECT_EQ(ItemText(0), "=====All=====");
    EXPECT_EQ(ItemText(4), "=====Find=====");
    for (int i = 0; i < ItemCount(); ++i)
    {
        EXPECT_EQ(Data(i), i < 5 ? -1 - i : i - 5) << i;
    }
    // The name is shown between single blanks; the code is kept.
    EXPECT_EQ(ItemText(ItemOf("0001")), " Cash ");
    EXPECT_EQ(Sel(), -1) << "filling selects nothing";

    combo.SetCode("0002");
    EXPECT_EQ(Sel(), ItemOf("0002"));
    EXPECT_EQ(m_parent.NotifyCount(1), 1);
    combo.SetCode("0002");
    EXPECT_EQ(m_parent.NotifyCount(1), 1) << "the same code is no change";

    // Codes compare byte for byte; an unknown or empty code selects "All".
    for (const char* code : {"A1", "nope", ""})
    {
        combo.SetCode(code);
        EXPECT_EQ(Sel(), 0) << code;
        EXPECT_STREQ(combo.GetCode(), code);
    }
    combo.SetCode("a1");
    EXPECT_EQ(Sel(), ItemOf("a1"));

    // Without the All option nothing is selected for them; the code stays
    // the value through a refill.
    combo.SetOptions(0, 0, 0);
    combo.Refill();
    EXPECT_EQ(ItemCount(), nRows);
    EXPECT_STREQ(combo.GetCode(), "a1");
    for (const char* code : {"A1", ""})
    {
        combo.SetCode(code);
        EXPECT_EQ(Sel(), -1) << code;
    }
    EXPECT_EQ(m_parent.m_nFieldChanged, 0) << "the program's changes are not the user's";
}

TEST_P(ComboBoxMCTest, OfTwoRowsWithOneCodeTheFirstIsSelected)
{
    Make(std::make_unique<CTwiceCombo>());
    ASSERT_EQ(ItemCount(), 2 * Count("PayStyle"));
    int first = -1;
    for (int i = 0; i < ItemCount() && first < 0; ++i)
        if (m_pCombo->GetRowKey(Data(i)) == "0003") first = i;
    m_pCombo->SetCode("0003");
    EXPECT_EQ(Sel(), first);
}

TEST_P(ComboBoxMCTest, AnEmptyTableShowsOnlyTheExtraItems)
{
    Exec("DELETE FROM PayStyle");
    Make(std::make_unique<CPayStyleCombo>(1, 1, 1));
    EXPECT_EQ(ItemCount(), 5);
    m_pCombo->SetOptions(0, 0, 0);
    m_pCombo->Refill();
    EXPECT_EQ(ItemCount(), 0);
}

TEST_P(ComboBoxMCTest, PicksSetTheCodeReportOnlyChangesAndAlwaysMarkTheField)
{
    auto& combo = Make(std::make_unique<CPayStyleCombo>(1, 0, 1));
    Pick(1); // the row of 0002
    EXPECT_STREQ(combo.GetCode(), "0002");
    EXPECT_EQ(m_parent.NotifyCount(1), 1);
    EXPECT_EQ(m_parent.m_nFieldChanged, 1);
    EXPECT_TRUE(combo.IsModified());

    Pick(1); // the same row again: no change report, but 3024
    EXPECT_EQ(m_parent.NotifyCount(1), 1);
    EXPECT_EQ(m_parent.m_nFieldChanged, 2);

    for (int nExtra : {ComboMCAll, ComboMCFind})
    {
        m_parent.Clear();
        combo.SetCode("0001");
        m_parent.Clear();
        Pick(nExtra);
        EXPECT_STREQ(combo.GetCode(), "");
        EXPECT_EQ(m_parent.NotifyCount(1), 1) << nExtra;
        EXPECT_EQ(m_parent.m_nFieldChanged, 1) << nExtra;
        Pick(nExtra); // already empty: no report, 3024 again
        EXPECT_EQ(m_parent.NotifyCount(1), 1) << nExtra;
        EXPECT_EQ(m_parent.m_nFieldChanged, 2) << nExtra;
    }
}

// A choice made with the keys is the code as soon as the field shows it,
// and marks the field changed, as a pick does; a grid's cell and a page's
// field read both from the combo: Down with the list closed; F4, Down and
// Enter; a typed first letter, then the focus leaves (Tab).
TEST_P(ComboBoxMCTest, AChoiceMadeWithTheKeysIsTheCodeAndMarksTheField)
{
    enum class Keys
    {
        Down,
        OpenDownEnter,
        LetterLeave
    };
    const std::pair<Keys, const char*> cases[] = {
        {Keys::Down, "0003"}, {Keys::OpenDownEnter, "0003"}, {Keys::LetterLeave, "0001"}};
    for (const auto& [keys, pszWant] : cases)
    {
        SCOPED_TRACE(pszWant);
        auto& combo = Make(std::make_unique<CPayStyleCombo>(0, 0, 0));
        combo.SetCode("0002");
        combo.SetFocus();
        Pump();
        m_parent.Clear();
        switch (keys)
        {
        case Keys::Down:
            PressKey(VK_DOWN);
            break;
        case Keys::OpenDownEnter:
            PressKey(VK_F4);
            PressKey(VK_DOWN);
            PressKey(VK_RETURN);
            break;
        case Keys::LetterLeave:
            TypeText("c");
            Pump();
            m_parent.SetFocus();
            break;
        }
        Pump();
        EXPECT_STREQ(combo.GetCode(), pszWant);
        EXPECT_TRUE(combo.IsModified());
        EXPECT_GE(m_parent.m_nFieldChanged, 1);
        EXPECT_EQ(Sel(), ItemOf(pszWant)) << "the field shows the code kept";
    }
}

TEST_P(ComboBoxMCTest, AddEditAndDeleteWorkThroughTheDialogAndKeepTheCode)
{
    Exec("INSERT INTO PayStyle(Code,Name) VALUES('X''1','Quoted')");
    const long nRows = Count("PayStyle");
    auto& combo = Make(std::make_unique<CPayStyleCombo>(0, 1, 0));

    // Edit and Delete need a code.
    for (int nCmd : {ComboMCEdit, ComboMCDelete})
    {
        m_boxes.Clear();
        Pick(nCmd);
        EXPECT_STREQ(m_boxes.GetLast().strText, "You must select a row!") << nCmd;
    }
    EXPECT_TRUE(m_dialogs.GetLog().empty());

    // Add: the new row's code becomes the value.
    m_dialogs.Push(
        [](CDialog* pDlg)
        {
            pDlg->SetDlgItemText(CCodeNameDataInputDialog::kCodeEditId, "0009");
            pDlg->SetDlgItemText(CCodeNameDataInputDialog::kNameEditId, "Card");
            pDlg->SendMessage(WM_COMMAND, IDOK);
        });
    Pick(ComboMCAdd);
    EXPECT_EQ(Count("PayStyle"), nRows + 1);
    EXPECT_STREQ(combo.GetCode(), "0009");
    EXPECT_EQ(Sel(), ItemOf("0009"));

    // A cancelled Add keeps the code.
    Pick(ComboMCAdd);
    EXPECT_STREQ(combo.GetCode(), "0009");

    // Delete, answered with Enter (the default button, No): the row stays
    // selected.
    Pick(ComboMCDelete);
    EXPECT_EQ(Count("PayStyle"), nRows + 1);
    EXPECT_EQ(Sel(), ItemOf("0009"));

    // Delete, answered Yes, of a code with a quote in it: the row is gone,
    // the code stays the value and nothing is selected.
    combo.SetCode("X'1");
    m_boxes.PushAnswer(IDYES);
    Pick(ComboMCDelete);
    EXPECT_EQ(Count("PayStyle"), nRows);
    EXPECT_EQ(ItemOf("X'1"), -1);
    EXPECT_STREQ(combo.GetCode(), "X'1");
    EXPECT_EQ(Sel(), -1);
    EXPECT_EQ(Text("SELECT Name FROM PayStyle WHERE Code='0009'"), "Card");
}

TEST_P(ComboBoxMCTest, TheEmployeeComboFollowsTheEmployeeRightsAndKeepsAdmin)
{
    Exec("INSERT INTO Empl(Code,Name) VALUES('E2','Second')");
    const std::string admin = Text("SELECT Code FROM Empl WHERE Code<>'E2'");
    auto& combo = Make(std::make_unique<CEmployeeCombo>(0, 1, 0));
    for (int nBit : {1, 3, 4})
        Allow(0, nBit, false);
    EXPECT_EQ(ItemText(ItemOf("E2")), " Second ") << "names shown, codes kept";

    // Without the bits nothing opens and nothing is deleted.
    combo.SetCode("E2");
    for (int nCmd : {ComboMCAdd, ComboMCEdit, ComboMCDelete})
    {
        m_boxes.Clear();
        Pick(nCmd);
        EXPECT_STREQ(m_boxes.GetLast().strText, "You have no right to do this!") << nCmd;
    }
    EXPECT_TRUE(m_dialogs.GetLog().empty());
    EXPECT_EQ(Count("Empl"), 2);

    // With the delete bit: never the user admin, any other employee.
    Allow(0, 4);
    combo.SetCode(admin.c_str());
    m_boxes.Clear();
    m_boxes.PushAnswer(IDYES);
    Pick(ComboMCDelete);
    EXPECT_STREQ(m_boxes.GetLog().front().strText, "The user admin can't be deleted!");
    EXPECT_EQ(Count("Empl"), 2);
    combo.SetCode("E2");
    m_boxes.Clear();
    m_boxes.PushAnswer(IDYES);
    Pick(ComboMCDelete);
    EXPECT_EQ(Count("Empl"), 1);

    // With the new and edit bits the dialog opens.
    Allow(0, 3);
    Allow(0, 1);
    combo.SetCode(admin.c_str());
    Pick(ComboMCEdit);
    Pick(ComboMCAdd);
    EXPECT_EQ(m_dialogs.GetLog().size(), 2u);
    EXPECT_STREQ(m_dialogs.GetLast().strCaption, "员工授权资料");
}

TEST_P(ComboBoxMCTest, ExtraItemsAreDrawnCentredAndRowsLeftAligned)
{
    auto& combo = Make(std::make_unique<CPayStyleCombo>(1, 0, 0));
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 300, 20);
    CBitmap* pOld = dc.SelectObject(&bitmap);

    // The leftmost dark pixel of item n drawn into a 300-pixel line.
    auto leftInk = [&](int nItem)
    {
        CBrush white;
        white.CreateSolidBrush(RGB(255, 255, 255));
        CRect rc(0, 0, 300, 20);
        dc.FillRect(&rc, &white);
        dc.SetBkColor(RGB(255, 255, 255));
        dc.SetTextColor(RGB(0, 0, 0));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = static_cast<UINT>(nItem);
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = rc;
        combo.DrawItem(&dis);
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 20; ++y)
                if (GetRValue(dc.GetPixel(x, y)) < 128) return x;
        return -1;
    };
    EXPECT_GT(leftInk(0), 60) << "\"All\" centred";
    const int nRowInk = leftInk(1);
    EXPECT_GE(nRowInk, 0);
    EXPECT_LT(nRowInk, 12) << "a row left-aligned";

    // With no extra items every row is left-aligned, the first one too.
    combo.SetOptions(0, 0, 0);
    combo.Refill();
    const int nFirstInk = leftInk(0);
    EXPECT_GE(nFirstInk, 0);
    EXPECT_LT(nFirstInk, 12);
    dc.SelectObject(pOld);
    ::ReleaseDC(nullptr, screen.Detach());
}

FAB_BUSINESS_PROVIDERS(ComboBoxMCTest);

} // namespace
