// The in-memory dialog base: the template it builds, the caption it sets at
// start, and OK reading the controls back and ending only when the data
// checks.
#include "PromptTest.h"

#include "platform/win/ctrl/Edit.h"
#include "platform/win/ctrl/StandardControls.h"
#include "ui/dialogs/EBBaseDialog.h"

namespace
{

// A dialog with one edit and a name member; without bCheck every name is
// accepted (the base's CheckData), with it an empty name is refused.
class CNameDialog : public CEBBaseDialog
{
public:
    // The title is stored here but doesn't reach the window until the base's OnInitDialog, which
    // the caption test relies on.
    explicit CNameDialog(bool bCheck) : m_bCheck(bCheck) { m_strTitle = "Name"; }

    // The order matters. The caption is read before the base call, which sets it from the title.
    // The edit is made in code because the template has no items, and ShowData comes last because
    // it writes to that edit.
    BOOL OnInitDialog() override
    {
        GetWindowText(m_strCaptionBeforeStart);
        CEBBaseDialog::OnInitDialog();
        m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 34), this, 100);
        ShowData();
        return TRUE;
    }
    void ShowData() override { m_edit.SetWindowText(m_strName); }
    // Counts its calls, so a test can tell that OK read the controls once and that Cancel didn't
    // read them at all.
    void ReadData() override
    {
        ++m_nReads;
        m_edit.GetWindowText(m_strName);
    }
    // Judges the member, not the control, so it depends on ReadData having copied the text first.
    BOOL CheckData() override
    {
        if (!m_bCheck) return CEBBaseDialog::CheckData();
        return !m_strName.IsEmpty();
    }

    CString m_strName = "first";
    // Starts with a text that no test expects, so a dialog whose OnInitDialog never ran can't pass
    // for one with an empty caption.
    CString m_strCaptionBeforeStart = "unset";
    int m_nReads = 0;

private:
    bool m_bCheck;
    CEdit m_edit;
};

// Builds the template and parses it again, so the tests check the block a dialog would be created
// from and not the fields it was made of. The block's size is passed along as the limit for the
// parser.
AfxDialogTemplate ReadBack(const CEBBaseDialog& dlg)
{
    const std::vector<BYTE> block = dlg.BuildTemplate();
    AfxDialogTemplate tmpl;
    EXPECT_TRUE(AfxReadDialogTemplate(block.data(), tmpl, block.size()));
    return tmpl;
}

} // namespace

using EBBaseDialogTest = UiDialogTest;

TEST_F(EBBaseDialogTest, OkReadsTheControlsAndEndsOnlyWhenTheDataChecks)
{
    // Without the check, the first OK accepts the empty name and ends the dialog with "". With it,
    // the first OK leaves the dialog running, and a second OK with "second" ends it.
    for (const bool bCheck : {false, true})
    {
        CNameDialog dlg(bCheck);
        m_dialogs.Push(
            [&](CDialog* p)
            {
                p->SetDlgItemText(100, "");
                Click(*p, IDOK);
                EXPECT_EQ(dlg.m_nReads, 1);
                EXPECT_EQ(p->IsModalRunning() != FALSE, bCheck)
                    << "an empty name is refused only by a dialog that checks";
                // The dialog that doesn't check has already ended at this point, so there is
                // nothing more to drive.
                if (!bCheck) return;
                EXPECT_TRUE(dlg.m_strName.IsEmpty()) << "the values read stay in the members";
                p->SetDlgItemText(100, "second");
                Click(*p, IDOK);
                EXPECT_FALSE(p->IsModalRunning());
            });
        EXPECT_EQ(dlg.DoModal(), IDOK) << bCheck;
        EXPECT_STREQ(dlg.m_strName, bCheck ? "second" : "");
    }
    // The refusal itself shows no message; a dialog that wants one has to show it in its own
    // CheckData.
    EXPECT_TRUE(m_boxes.GetLog().empty());
}

TEST_F(EBBaseDialogTest, CaptionIsEmptyUntilStartThenTheTitleAndCancelReadsNothing)
{
    CNameDialog dlg(true);
    m_dialogs.Push(
        [&](CDialog* p)
        {
            EXPECT_EQ(Caption(*p), "Name");
            EXPECT_EQ(Text(*p, 100), "first") << "the subclass showed its data";
            Click(*p, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_strCaptionBeforeStart, "");
    EXPECT_EQ(dlg.m_nReads, 0);
    // The template still has an empty caption after the dialog has run, so the title seen inside
    // came from the start code and not from the template.
    EXPECT_EQ(ReadBack(dlg).caption, "");
}

TEST_F(EBBaseDialogTest, DialogHasTheHeaderSizeInDialogUnits)
{
    struct Case
    {
        short cx, cy;
    };
    for (const Case c : {Case{400, 316}, Case{210, 130}})
    {
        CNameDialog dlg(false);
        // The 400 by 316 case leaves the template fields alone and so tests the defaults. The 210
        // by 130 case overwrites them before the template is built.
        if (c.cx != 400)
        {
            dlg.m_dlgTempl.x = 167;
            dlg.m_dlgTempl.y = 96;
            dlg.m_dlgTempl.cx = c.cx;
            dlg.m_dlgTempl.cy = c.cy;
        }
        const AfxDialogTemplate tmpl = ReadBack(dlg);
        EXPECT_EQ(tmpl.style, 0x90C800C0u);
        EXPECT_EQ(tmpl.cx, c.cx);
        EXPECT_EQ(tmpl.cy, c.cy);
        EXPECT_TRUE(tmpl.items.empty());
        m_dialogs.Push(
            [&](CDialog* p)
            {
                // The template's size is in dialog units, which depend on the font. MapDialogRect
                // turns them into pixels, and the result must match the client area, without the
                // frame and caption.
                CRect expected(0, 0, c.cx, c.cy);
                p->MapDialogRect(&expected);
                CRect client;
                p->GetClientRect(&client);
                EXPECT_EQ(client.Width(), expected.Width()) << c.cx;
                EXPECT_EQ(client.Height(), expected.Height()) << c.cy;
            });
        dlg.DoModal();
        EXPECT_EQ(m_dialogs.GetLast().nTemplateID, 0u) << "an in-memory template";
    }
}

TEST_F(EBBaseDialogTest, FaceFollowsTheLanguageCodePage)
{
    for (const auto& [nCodePage, pszFace] : {std::pair{950, "新細明體(CHINESE_BIG5)"},
                                             std::pair{936, "system"}, std::pair{437, "system"}})
    {
        // Set before the dialog is built and its template read, because the face is chosen by the
        // code page: 950 gets its own face, while 936 and 437 get "system". The size stays at 9
        // points.
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CNameDialog dlg(false);
        const AfxDialogTemplate tmpl = ReadBack(dlg);
        EXPECT_EQ(tmpl.face, pszFace) << nCodePage;
        EXPECT_EQ(tmpl.points, 9);
    }
}
