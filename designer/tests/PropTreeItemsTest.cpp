// The property tree's row kinds: integer edits, list positions against the
// sorted drop-down, the colour palette and "More Colors".
#include "PropTreeTestSupport.h"

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/dlg/ColorDialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/wm/WinKeys.h"

namespace
{

// These tests take a row from opening its editor to the committed value and the notice its parent
// receives. Integer and list rows are edited in the row itself, while a colour row opens a popup
// that can in turn open a modal colour dialog. Commits are counted through PTN_ITEMCHANGED notices
// at the parent, so a double commit shows up as well as a lost one. Input arrives partly as
// simulated clicks and typing and partly as messages sent straight to the editor.
TEST(PropTreeItemEdit, LeadingIntegerOfTheText)
{
    struct Case
    {
        const char* text;
        int value;
    };
    // Leading blanks and a sign are accepted, but the sign must touch the digits, so "- 4" gives
    // 0. Reading stops at the first other character: "3.9" gives 3. Values out of range are held
    // at the limits of int: "99999999999" gives 2147483647. The lowest int is written as a
    // difference because 2147483648 itself does not fit an int.
    for (const Case& c :
         {Case{"12abc", 12}, Case{"-5", -5}, Case{"x", 0}, Case{"", 0}, Case{"  +7 ", 7},
          Case{"3.9", 3}, Case{"- 4", 0}, Case{"99999999999", 2147483647},
          Case{"-2147483648", -2147483647 - 1}, Case{"-99999999999", -2147483647 - 1}})
        EXPECT_EQ(CPropTreeItemEdit::LeadingInteger(c.text), c.value) << c.text;
}

TEST_F(PropTreeTest, TypingSevenIntoAnIntegerRowGivesSeven)
{
    MakeTree(200, 300);
    CPropTreeItem* pPage = AddPage("Position");
    CPropTreeItemEdit* pLeft = AddEdit("Left", pPage, "120", CPropTreeItemEdit::kInteger);
    EXPECT_EQ(pLeft->GetValue(), 120);
    Paint();
    ClickRows(ValuePoint(pLeft));
    ASSERT_TRUE(pLeft->IsEditorOpen());
    // Selecting the whole text makes the typed 7 replace the 120 instead of being added to it.
    pLeft->SetSel(0, -1);
    TypeText("7");
    RunUntilIdle();
    pLeft->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(pLeft->GetValue(), 7);
    EXPECT_STREQ(pLeft->GetText(), "7");
    EXPECT_EQ(m_parent.Notices(PTN_ITEMCHANGED).size(), 1u);

    // Text that is no number keeps showing as typed; its value is what it
    // begins with.
    pLeft->BeginEdit();
    pLeft->SetWindowText("12abc");
    pLeft->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(pLeft->GetValue(), 12);
    EXPECT_STREQ(pLeft->GetText(), "12abc");
}

TEST_F(PropTreeTest, ListRowValueIsThePositionInTheOptionListNotInTheSortedDropDown)
{
    MakeTree(200, 300);
    CPropTreeItem* pPage = AddPage("Frame");
    // In this order "Dot" is at position 3 and "Dot Dot Dash line" at 5. The sorted drop-down
    // reads Dash, Dot, Dot Dash line, Dot Dot Dash line, Real line, Transparent, which puts them
    // at 1 and 3. A row that mixed up the two numberings would fail below.
    CStringArray options;
    for (const char* psz :
         {"Transparent", "Real line", "Dash", "Dot", "Dot Dash line", "Dot Dot Dash line"})
        options.Add(psz);
    auto* pRow = new CPropTreeItemCombo;
    m_tree->InsertItem(pRow, pPage);
    pRow->SetLabel("Frame Type");
    // The row keeps a pointer to the array, so the array has to stay alive while the row uses it.
    pRow->m_pOptions = &options;
    ASSERT_TRUE(pRow->CreateList(CBS_DROPDOWNLIST | CBS_SORT));
    EXPECT_FALSE(pRow->IsWindowVisible());
    pRow->SetBinding(VT_I2, 3);
    CString strShown;
    pRow->GetLBText(pRow->GetCurSel(), strShown);
    EXPECT_STREQ(strShown, "Dot");
    // Sorted: the fifth entry shown is "Dot Dot Dash line" (list position 5).
    pRow->GetLBText(3, strShown);
    EXPECT_STREQ(strShown, "Dot Dot Dash line");
    Paint();

    ClickRows(ValuePoint(pRow));
    ASSERT_TRUE(pRow->IsWindowVisible());
    EXPECT_TRUE(pRow->GetDroppedState());
    pRow->SetCurSel(3);
    // SetCurSel sends no notification, so the one a user's choice would cause is sent by hand to
    // the rows window. Index 3 of the drop-down must then come out as value 5.
    m_tree->GetRowsWnd().SendMessage(WM_COMMAND, MAKEWPARAM(pRow->GetCtrlID(), CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(pRow->m_hWnd));
    EXPECT_EQ(pRow->GetValue(), 5);
    EXPECT_FALSE(pRow->IsWindowVisible());
    RunUntilIdle();
    EXPECT_EQ(m_parent.Notices(PTN_ITEMCHANGED).size(), 1u);

    // A stored value with no entry shows nothing and commits as 0.
    pRow->SetCurSel(-1);
    pRow->SetValue(17);
    EXPECT_EQ(pRow->GetCurSel(), -1);
    // Opening and closing the editor without a choice still writes the value, so the 17 is
    // replaced by 0.
    pRow->BeginEdit();
    pRow->EndEdit();
    EXPECT_EQ(pRow->GetValue(), 0);
}

class PropTreeColorTest : public PropTreeTest
{
protected:
    void SetUp() override
    {
        PropTreeTest::SetUp();
        MakeTree(200, 300);
        CPropTreeItem* pPage = AddPage("Color");
        m_pColor = new CPropTreeItemColor;
        m_tree->InsertItem(m_pColor, pPage);
        m_pColor->SetLabel("BgColor");
        // The row starts out white; the first round of the dialog test depends on this when it
        // expects "255" in the red field.
        m_pColor->SetBinding(VT_I4, RGB(255, 255, 255));
        Paint();
    }
    void Open()
    {
        ClickRows(ValuePoint(m_pColor));
        RunUntilIdle();
        ASSERT_TRUE(m_pColor->m_hWnd && m_pColor->IsWindowVisible());
    }
    // The count runs from the start of the test, so a caller compares it with an earlier count or
    // with the total so far.
    int Commits() const { return static_cast<int>(m_parent.Notices(PTN_ITEMCHANGED).size()); }

    CPropTreeItemColor* m_pColor = nullptr;
    CDialogScript m_dialogs;
};

TEST_F(PropTreeColorTest, PaletteEntryOfRowOneColumnFiveIsBlueAndShownAsItsRgbText)
{
    Open();
    // The palette has eight entries to a row: 13 = 1 * 8 + 5. Cells are 18 pixels wide and high,
    // so the swatch begins at 5 * 18 + 3 = 93 across and 18 + 3 = 21 down, and measures 13 by 13.
    EXPECT_EQ(CPropTreeItemColor::GetPaletteColor(13), RGB(0, 0, 255));
    const CRect rcSwatch = CPropTreeItemColor::GetSwatchRect(13);
    EXPECT_EQ(rcSwatch, CRect(5 * 18 + 3, 18 + 3, 5 * 18 + 16, 18 + 16));
    CRect rcPopup;
    m_pColor->GetWindowRect(&rcPopup);
    EXPECT_EQ(rcPopup.Width(), CPropTreeItemColor::kPopupWidth + 1);
    const CPoint pt = rcSwatch.CenterPoint();
    m_pColor->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    m_pColor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(m_pColor->GetValue(), static_cast<LPARAM>(RGB(0, 0, 255)));
    EXPECT_FALSE(m_pColor->IsWindowVisible());
    RunUntilIdle();
    EXPECT_EQ(Commits(), 1);

    // The row: a blue swatch, then the text.
    Paint();
    const CRect& rcValue = m_pColor->GetValueRect();
    HDC hdc = ::GetDC(m_tree->GetRowsWnd().m_hWnd);
    EXPECT_EQ(::GetPixel(hdc, rcValue.left + 8, rcValue.top + 10), RGB(0, 0, 255));
    ::ReleaseDC(m_tree->GetRowsWnd().m_hWnd, hdc);
    EXPECT_STREQ(m_pColor->GetValueText(), "RGB(0,0,255)");
}

TEST_F(PropTreeColorTest, MoreColorsCommitsOnceChosenOrCancelledAndFocusLossStillCommitsLater)
{
    struct Case
    {
        int nResult;
        COLORREF crExpected;
    };
    // The order of the rounds matters: the second starts from the colour the first one committed,
    // so its dialog must open with "10" in the red field, and cancelling must leave that colour in
    // place.
    for (const Case& c : {Case{IDOK, RGB(10, 20, 30)}, Case{IDCANCEL, RGB(10, 20, 30)}})
    {
        const int nBefore = Commits();
        Open();
        // The script is queued before the button is pressed, because the modal dialog runs its own
        // message loop and the test could not reach it afterwards.
        m_dialogs.Push(
            [&](CDialog* pDlg)
            {
                // Fully open, starting from the row's colour.
                EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(*pDlg, COLOR_RED)));
                CString strRed;
                pDlg->GetDlgItemText(COLOR_RED, strRed);
                EXPECT_STREQ(strRed, c.nResult == IDOK ? "255" : "10");
                // The sheet is disabled while the dialog runs.
                EXPECT_FALSE(m_parent.IsWindowEnabled());
                EXPECT_TRUE(m_tree->IsInputDisabled());
                // Typed keys go to the window with the focus, so the focus is set first; the
                // selection makes the new digits replace the old ones.
                for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE})
                {
                    ::SetFocus(::GetDlgItem(*pDlg, id));
                    pDlg->SendDlgItemMessage(id, EM_SETSEL, 0, -1);
                    TypeText(id == COLOR_RED ? "10" : id == COLOR_GREEN ? "20" : "30");
                    RunUntilIdle();
                }
                if (c.nResult != IDOK)
                {
                    ::SetFocus(::GetDlgItem(*pDlg, COLOR_RED));
                    // The fields now hold the row's own colour again, so a cancel that took the
                    // dialog's colour by mistake would go unnoticed. Typing 99 into the red field
                    // makes the two differ.
                    pDlg->SendDlgItemMessage(COLOR_RED, EM_SETSEL, 0, -1);
                    TypeText("99");
                    RunUntilIdle();
                }
                pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(c.nResult, BN_CLICKED), 0);
            });
        const CPoint pt = m_pColor->GetButtonRect().CenterPoint();
        m_pColor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        RunUntilIdle();
        // An empty queue proves that the dialog did open and that the checks inside the script
        // were run.
        EXPECT_EQ(m_dialogs.GetPendingCount(), 0);
        EXPECT_EQ(m_pColor->GetValue(), static_cast<LPARAM>(c.crExpected));
        // The dialog takes the focus from the popup, which would be a reason to commit as well;
        // the count may still rise by one and no more, even on Cancel.
        EXPECT_EQ(Commits(), nBefore + 1);
        EXPECT_TRUE(m_parent.IsWindowEnabled());
        EXPECT_FALSE(m_tree->IsInputDisabled());
        EXPECT_FALSE(m_pColor->IsWindowVisible());
    }

    // After the dialog the popup still closes and commits when it loses
    // the focus.
    Open();
    // The two rounds above made two commits, so losing the focus makes the third and WM_CLOSE the
    // fourth.
    m_tree->GetRowsWnd().SetFocus();
    RunUntilIdle();
    EXPECT_EQ(Commits(), 3);
    EXPECT_FALSE(m_pColor->IsWindowVisible());
    // WM_CLOSE ends an opening too.
    Open();
    m_pColor->SendMessage(WM_CLOSE);
    EXPECT_EQ(Commits(), 4);
}

} // namespace
