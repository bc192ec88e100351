/*
 * Checks how message boxes are answered with no user present. AfxMessageBox passes its text, type
 * and caption to the current presenter. The headless one takes the next answer queued in a
 * CMessageBoxScript, or the default button if none is queued, and the script logs the box. The
 * program title and the presenter outlive a call, so tests that change them set them back.
 */
#include "platform/base/MessageBox.h"

#include "platform/base/Places.h"
#include "platform/base/WinApp.h"

#include <gtest/gtest.h>

namespace
{

TEST(MessageBox, ScriptedAnswerIsReturnedAndRecorded)
{
    CWinApp app("Fabrikon");
    CMessageBoxScript script;
    // Answers are used up in the order they were pushed: the first box gets IDNO, the second
    // IDYES.
    script.PushAnswer(IDNO);
    script.PushAnswer(IDYES);

    EXPECT_EQ(AfxMessageBox("****Unknow Error****\nContinue?", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("Again?", MB_YESNOCANCEL | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(script.GetPendingAnswerCount(), 0);

    std::vector<CMessageBoxRecord> log = script.GetLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].strText, "****Unknow Error****\nContinue?");
    EXPECT_EQ(log[0].strCaption, "Fabrikon");
    EXPECT_EQ(log[0].GetButtons(), MB_YESNO);
    EXPECT_EQ(log[0].GetIcon(), 0u);
    EXPECT_EQ(log[0].nAnswer, IDNO);
    EXPECT_TRUE(log[0].bScripted);
    EXPECT_EQ(log[1].GetButtons(), MB_YESNOCANCEL);
    EXPECT_EQ(log[1].GetIcon(), MB_ICONQUESTION);

    script.Clear();
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(MessageBox, EmptyQueueAnswersTheDefaultButton)
{
    struct Case
    {
        UINT nType;
        int nExpected;
    };
    // The default-button flag picks by place within the set: the second button of abort, retry,
    // ignore is retry, the third of yes, no, cancel is cancel.
    const Case cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_YESNO | MB_DEFBUTTON3, IDYES}, // fewer buttons than asked: the first
        {MB_OK | MB_DEFBUTTON4, IDOK},
    };
    CMessageBoxScript script;
    for (const Case& c : cases)
    {
        EXPECT_EQ(AfxMessageBox("text", c.nType), c.nExpected) << std::hex << c.nType;
        CMessageBoxRecord last = script.GetLast();
        // Tells a default answer from a queued one, even where both would be the same button.
        EXPECT_FALSE(last.bScripted);
        EXPECT_EQ(last.nAnswer, c.nExpected);
    }
    EXPECT_EQ(script.GetCount(), static_cast<int>(std::size(cases)));
}

TEST(MessageBox, PromptIdShowsTheStringTableText)
{
    AfxSetStringResource(4005, "Duplicate Code, Please input code again.");
    CMessageBoxScript script;
    EXPECT_EQ(AfxMessageBox(4005u, MB_OK | MB_ICONSTOP), IDOK);
    CMessageBoxRecord last = script.GetLast();
    EXPECT_EQ(last.strText, "Duplicate Code, Please input code again.");
    // MB_ICONSTOP and MB_ICONERROR are two names for one value.
    EXPECT_EQ(last.GetIcon(), MB_ICONERROR);
    // With no help id given, the prompt's own id serves as one.
    EXPECT_EQ(last.nIDHelp, 4005u);
}

TEST(MessageBox, CaptionIsTheApplicationNameUnlessGiven)
{
    CMessageBoxScript script;
    // The program title is the caption only while no CWinApp exists; the application created below
    // takes over with its own name.
    AfxSetProgramTitle("Tablovex");
    AfxMessageBox("no application yet");
    EXPECT_EQ(script.GetLast().strCaption, "Tablovex");
    // Cleared so that the title does not carry over into later tests.
    AfxSetProgramTitle(nullptr);

    CWinApp app("Fabrikon");
    CMessageBoxRequest request;
    request.strText = "Access is denied.";
    request.strCaption = "ERROR:CULTabCtrl::Create";
    request.nType = MB_ICONINFORMATION;
    AfxShowMessageBox(request);
    EXPECT_EQ(script.GetLast().strCaption, "ERROR:CULTabCtrl::Create");
    AfxMessageBox("plain");
    EXPECT_EQ(script.GetLast().strCaption, "Fabrikon");
}

TEST(MessageBox, InstalledPresenterTakesOverEveryBox)
{
    struct FakePresenter : CMessageBoxPresenter
    {
        int Show(const CMessageBoxRequest& request) override
        {
            texts.push_back(request.strText);
            // Differs from IDOK, the default for this box, so the answer can only have come from
            // here.
            return IDCANCEL;
        }
        std::vector<CString> texts;
    } fake;

    CMessageBoxScript script;
    CMessageBoxPresenter* pOld = AfxSetMessageBoxPresenter(&fake);
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_OKCANCEL), IDCANCEL);
    // The old presenter must be back before fake goes out of scope, or later boxes would call a
    // destroyed object.
    AfxSetMessageBoxPresenter(pOld);

    ASSERT_EQ(fake.texts.size(), 1u);
    EXPECT_EQ(fake.texts[0], "Save changes?");
    EXPECT_EQ(script.GetCount(), 0);

    // With the presenter removed the headless one answers again.
    EXPECT_EQ(AfxMessageBox("Back to headless", MB_OKCANCEL), IDOK);
    EXPECT_EQ(script.GetCount(), 1);
}

} // namespace
