// The form button, check box and label: the check box's modified flag and
// its one posted message per click, the button's command, border types,
// colours and the repaint of what lies beneath them.
#include "FieldTest.h"

#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintStatic.h"

#include <algorithm>

// Clicks real button, check box and label windows on the recording form, then compares the form's
// lists and the pixels on the screen with what each control should have caused. A check box click
// ends in a posted WM_FIELDCHANGED, which lands in m_posts, while a push button's click arrives as
// a command in m_commands. The two helpers search these lists from the start of the test, so
// counts add up over several clicks. A test that needs only the newest repaints empties m_paints
// first.
class FieldButtons : public FieldTest
{
protected:
    int PostCount(UINT message) const
    {
        return static_cast<int>(std::count_if(m_form.m_posts.begin(), m_form.m_posts.end(),
                                              [&](const FieldPost& p)
                                              { return p.message == message; }));
    }
    bool FormGot(int nID, int nCode) const
    {
        return std::find(m_form.m_commands.begin(), m_form.m_commands.end(),
                         std::make_pair(nID, nCode)) != m_form.m_commands.end();
    }
};

TEST_F(FieldButtons, EachClickMarksTheCheckBoxModifiedAndPostsOnce)
{
    auto pCheck = MakeByName<CPrintCheck>("CPrintCheck");
    ASSERT_TRUE(pCheck);
    // BS_AUTOCHECKBOX makes the box toggle itself on a click, so the checked state changes without
    // any help from the form.
    ASSERT_TRUE(pCheck->Create("Paid 已付", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                               CRect(10, 10, 160, 34), &m_form, 21));
    RunUntilIdle();
    EXPECT_FALSE(pCheck->m_bModified);

    ClickAt(*pCheck, 8, 12);
    EXPECT_TRUE(pCheck->m_bModified);
    EXPECT_EQ(pCheck->SendMessage(BM_GETCHECK), BST_CHECKED);
    // The post is handled inside ClickAt, which runs the loop until idle, so it is already in the
    // list here.
    ASSERT_EQ(PostCount(WM_FIELDCHANGED), 1);
    EXPECT_EQ(m_form.m_posts[0].id, 21);
    EXPECT_EQ(m_form.m_posts[0].wParam, reinterpret_cast<WPARAM>(pCheck.get()));
    // The form learns of the click from the posted message only.
    EXPECT_FALSE(FormGot(21, BN_CLICKED));

    pCheck->m_bModified = FALSE; // the form saved the record
    ClickAt(*pCheck, 8, 12);
    EXPECT_TRUE(pCheck->m_bModified);
    EXPECT_EQ(pCheck->SendMessage(BM_GETCHECK), BST_UNCHECKED);
    // The count is cumulative: one post from the first click and one from this.
    EXPECT_EQ(PostCount(WM_FIELDCHANGED), 2);

    // Setting the check by code is no click.
    pCheck->m_bModified = FALSE;
    // BM_SETCHECK changes the state without a click notification, so neither the flag nor the
    // count of 2 may move.
    pCheck->SendMessage(BM_SETCHECK, BST_CHECKED);
    RunUntilIdle();
    EXPECT_FALSE(pCheck->m_bModified);
    EXPECT_EQ(PostCount(WM_FIELDCHANGED), 2);
}

TEST_F(FieldButtons, AButtonsClickReachesTheFormAsACommand)
{
    auto pButton = MakeByName<CPrintButton>("CPrintButton");
    ASSERT_TRUE(pButton);
    ASSERT_TRUE(
        pButton->Create("Print", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &m_form, 31));
    ClickAt(*pButton, 20, 10);
    EXPECT_TRUE(FormGot(31, BN_CLICKED));
    EXPECT_EQ(PostCount(WM_FIELDCHANGED), 0);
}

TEST_F(FieldButtons, ClickingRepaintsWhatLiesBeneathInTheForm)
{
    CPrintCheck check;
    // BS_NOTIFY is needed for the second half of the loop: without it a button sends no
    // BN_KILLFOCUS.
    ASSERT_TRUE(check.Create("Paid", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_NOTIFY,
                             CRect(40, 40, 160, 64), &m_form, 1));
    CPrintButton button;
    ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_NOTIFY, CRect(40, 80, 160, 110),
                              &m_form, 2));
    RunUntilIdle();
    for (CWnd* pField : {static_cast<CWnd*>(&check), static_cast<CWnd*>(&button)})
    {
        CRect rcField;
        pField->GetWindowRect(&rcField);
        // The form records its paints in its own client coordinates, so the field's screen
        // rectangle has to be converted before the two are compared.
        m_form.ScreenToClient(&rcField);
        // True when a single update rectangle contains the whole field. For the check box at
        // (40,40)-(160,64) a paint of (40,40)-(160,64) counts, but one ending at x = 100 does not.
        auto covered = [&]
        {
            return std::any_of(m_form.m_paints.begin(), m_form.m_paints.end(),
                               [&](const CRect& rc)
                               {
                                   return rc.left <= rcField.left && rc.top <= rcField.top &&
                                          rc.right >= rcField.right && rc.bottom >= rcField.bottom;
                               });
        };
        // Drops the paints from creation and from the previous round, which could otherwise
        // satisfy the check.
        m_form.m_paints.clear();
        ClickAt(*pField, 8, 8);
        EXPECT_TRUE(covered());
        // Losing the focus (BN_KILLFOCUS, with BS_NOTIFY) does it again.
        m_form.m_paints.clear();
        m_form.SetFocus();
        RunUntilIdle();
        EXPECT_TRUE(covered());
        // The control keeps the focus notification for itself; the form sees only the repaint.
        EXPECT_FALSE(FormGot(pField->GetDlgCtrlID(), BN_KILLFOCUS));
    }
}

TEST_F(FieldButtons, BorderTypesAndColours)
{
    // Made from the runtime class: no border even when asked, no line.
    auto pPlain = MakeByName<CPrintButton>("CPrintButton");
    ASSERT_TRUE(pPlain->Create("Plain", WS_CHILD | WS_VISIBLE | WS_BORDER | BS_AUTOCHECKBOX,
                               CRect(10, 10, 160, 34), &m_form, 1));
    EXPECT_FALSE(pPlain->GetStyle() & WS_BORDER);
    // The control is 24 pixels high, so y = 23 is its bottom row, where a line would be. x = 140
    // lies well to the right of the short caption.
    EXPECT_EQ(PixelAt(*pPlain, 140, 23), m_form.m_crFace); // transparent, no line

    CPrintCheck line;
    // The border type is set before Create, because the window's style is settled there.
    line.m_nBorderType = FieldBorderLine;
    ASSERT_TRUE(line.Create("Line", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 50, 160, 74),
                            &m_form, 2));
    EXPECT_FALSE(line.GetStyle() & WS_BORDER);
    EXPECT_EQ(PixelAt(line, 140, 23), RGB(0, 0, 0));
    // Two rows above the line the form's colour shows through, so the line has not filled the
    // background.
    EXPECT_EQ(PixelAt(line, 140, 21), m_form.m_crFace);
    // A click has the form repaint beneath the box; the line stays.
    ClickAt(line, 8, 8);
    EXPECT_EQ(PixelAt(line, 140, 23), RGB(0, 0, 0));

    CPrintCheck box;
    box.m_nBorderType = FieldBorderBox;
    box.m_crBack = RGB(210, 250, 210);
    ASSERT_TRUE(box.Create("Box", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 90, 160, 114),
                           &m_form, 3));
    EXPECT_TRUE(box.GetStyle() & WS_BORDER);
    EXPECT_EQ(PixelAt(box, 130, 10), RGB(210, 250, 210));

    CPrintStatic clear, coloured;
    coloured.m_crBack = RGB(255, 255, 200);
    ASSERT_TRUE(clear.Create("Label", WS_CHILD | WS_VISIBLE, CRect(200, 10, 300, 30), &m_form, 4));
    ASSERT_TRUE(
        coloured.Create("Label", WS_CHILD | WS_VISIBLE, CRect(200, 50, 300, 70), &m_form, 5));
    // The label is 100 pixels wide; x = 95 is past the end of the text and shows background only.
    EXPECT_EQ(PixelAt(clear, 95, 10), m_form.m_crFace);
    EXPECT_EQ(PixelAt(coloured, 95, 10), RGB(255, 255, 200));
}
