// The window wrappers and the registered window base: creation by class
// name, owner drawing handed back to the object, and CRegisterWnd's class,
// refusal and background.
#include "FieldTest.h"

#include "platform/base/Exceptions.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/framework/DCWindow.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/GroupBoxMC.h"
#include "ui/controls/MyButton.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/PrintStatic.h"
#include "ui/controls/RegisterWnd.h"

#include <algorithm>
#include <string>

namespace
{

// Checks the control wrappers through live windows on the fixture's form. The test by class name
// makes an object from its name, lets CreateField choose the fitting Create by downcast, and
// compares the platform class that WindowClassOf reads back. Small subclasses record their virtual
// calls or change one hook, which shows whether a message sent to a window reached the object
// behind it. Tests of refused and failed creation read the recorded message boxes, and the
// background test reads pixels.
CString WindowClassOf(const CWnd& w)
{
    char cls[64] = {};
    ::GetClassName(w.m_hWnd, cls, sizeof(cls));
    return cls;
}

// Gives the object a window the way its own Create does.
BOOL CreateField(CObject* pObject, CWnd* pParent, UINT nID)
{
    const CRect rc(10, 10, 150, 34);
    const DWORD style = WS_CHILD | WS_VISIBLE;
    // DYNAMIC_DOWNCAST also accepts derived classes, so the first fitting branch wins. A base
    // class has to stand below the classes derived from it.
    if (auto* p = DYNAMIC_DOWNCAST(CMyEdit, pObject)) return p->Create(style, rc, pParent, nID);
    if (auto* p = DYNAMIC_DOWNCAST(CMyButton, pObject))
        return p->Create("OK", style, rc, pParent, nID);
    // The creation height of a combo box includes its dropped list, hence 110 pixels here against
    // the 24 of rc.
    if (auto* p = DYNAMIC_DOWNCAST(CMyComboBox, pObject))
        return p->Create(style | CBS_DROPDOWNLIST, CRect(10, 10, 150, 120), pParent, nID);
    if (auto* p = DYNAMIC_DOWNCAST(CRegisterWnd, pObject))
        return p->Create(style, rc, pParent, nID);
    if (auto* p = DYNAMIC_DOWNCAST(CButton, pObject))
        return p->Create("Group", style, rc, pParent, nID);
    if (auto* p = DYNAMIC_DOWNCAST(CStatic, pObject))
        return p->Create("Label", style, rc, pParent, nID);
    if (auto* p = DYNAMIC_DOWNCAST(CDateTimeMC, pObject))
        return p->Create(style | DTS_SHOWNONE, rc, pParent, nID);
    return FALSE;
}

// Notes each owner-draw callback, so a test can see which ones reached the object and for which
// item. Only CompareItem goes on to the base, because its result decides where a sorted item is
// placed.
class CNotedCombo : public CMyComboBox
{
public:
    std::vector<std::string> m_notes;
    void MeasureItem(LPMEASUREITEMSTRUCT p) override
    {
        m_notes.push_back("measure");
        // With CBS_OWNERDRAWFIXED this height holds for the whole list and is not asked item by
        // item.
        p->itemHeight = 18;
    }
    void DrawItem(LPDRAWITEMSTRUCT p) override
    {
        // itemID is unsigned; the cast makes the "no item" value read as draw:-1.
        m_notes.push_back("draw:" + std::to_string(static_cast<int>(p->itemID)));
    }
    int CompareItem(LPCOMPAREITEMSTRUCT p) override
    {
        m_notes.push_back("compare");
        return CMyComboBox::CompareItem(p);
    }
    void DeleteItem(LPDELETEITEMSTRUCT p) override
    {
        m_notes.push_back("delete:" + std::to_string(p->itemData));
    }
};

// Counts the drawing requests and paints nothing, so the count alone proves that the request
// reached the object.
class CDrawnButton : public CMyButton
{
public:
    int m_draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++m_draws; }
};

// A window that keeps the base's background, and one without any.
class CGreyWnd : public CRegisterWnd
{
};

class CClearWnd : public CRegisterWnd
{
public:
    void InitBkColor() override { m_crBkColor = CLR_NONE; }

protected:
    // CPaintDC validates the update region, without which WM_PAINT would keep coming. The
    // background mode and colour are left unset on purpose of the pixel check below.
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(4, 4, CString("WWWW"));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClearWnd, CRegisterWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class CFailingWnd : public CRegisterWnd
{
protected:
    // Throws in the hook that runs before the window is made, so Create has to turn an exception
    // into FALSE and a message.
    BOOL PreCreateWindow(CREATESTRUCT&) override { throw CResourceException(); }
};

} // namespace

class Wrappers : public FieldTest
{
};

TEST_F(Wrappers, EveryFieldClassIsCreatedByItsNameOnItsPlatformClass)
{
    struct Case
    {
        const char* name;
        const char* windowClass; // null: the registered window base's own class
    };
    const Case cases[] = {
        {"CMyEdit", "Edit"},
        {"CMyButton", "Button"},
        {"CMyComboBox", "ComboBox"},
        {"CRegisterWnd", nullptr},
        {"CPrintEdit", "Edit"},
        {"CNotesEdit", "Edit"},
        {"CReadOnlyEdit", "Edit"},
        {"CPasswordEdit", "Edit"},
        {"CPrintButton", "Button"},
        {"CPrintCheck", "Button"},
        {"CPrintStatic", "Static"},
        {"CGroupBoxMC", "Button"},
        {"CDateTimeMC", "SysDateTimePick32"},
    };
    UINT nID = 100;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pWnd = MakeByName<CWnd>(c.name);
        ASSERT_TRUE(pWnd);
        // Compares the object's own runtime-class record with the name asked for; a class lacking
        // its own record would report its base's name here.
        EXPECT_STREQ(pWnd->GetRuntimeClass()->m_lpszClassName, c.name);
        ASSERT_TRUE(CreateField(pWnd.get(), &m_form, ++nID));
        ASSERT_TRUE(::IsWindow(pWnd->m_hWnd));
        // The handle must lead to this very object and not to a temporary wrapper, since messages
        // find their object through the permanent map.
        EXPECT_EQ(CWnd::FromHandlePermanent(pWnd->m_hWnd), pWnd.get());
        if (c.windowClass)
            EXPECT_STREQ(WindowClassOf(*pWnd), c.windowClass);
        else
            EXPECT_STREQ(WindowClassOf(*pWnd).Left(4), "Afx:");
        // The object owns its window.
        const HWND hWnd = pWnd->m_hWnd;
        // The handle was copied first because the object is gone after this line, and its
        // destructor must have taken the window along.
        pWnd.reset();
        EXPECT_FALSE(::IsWindow(hWnd));
    }
    // The form fields are serial (schema 1), the two plain wrappers are not.
    for (const char* name :
         {"CMyButton", "CRegisterWnd", "CPrintEdit", "CNotesEdit", "CReadOnlyEdit", "CPasswordEdit",
          "CPrintButton", "CPrintCheck", "CPrintStatic", "CGroupBoxMC", "CDateTimeMC"})
        EXPECT_EQ(CRuntimeClass::FromName(name)->m_wSchema, 1u) << name;
    EXPECT_FALSE(RUNTIME_CLASS(CMyEdit)->IsSerializable());
    EXPECT_FALSE(RUNTIME_CLASS(CMyComboBox)->IsSerializable());
}

TEST_F(Wrappers, OwnerDrawnComboHandsItsItemsToTheObjectAndKeepsInsertionOrder)
{
    CNotedCombo combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT,
                     CRect(10, 10, 200, 150), &m_form, 7));
    // Sorted insertions all compare equal (0), so each new item goes last.
    const LRESULT added[] = {30, 10, 20};
    // Owner-drawn without CBS_HASSTRINGS, the combo stores lParam itself as the item's data, so
    // plain numbers can be sent. With that style added, 30 would be read as a string pointer.
    for (LRESULT data : added)
        combo.SendMessage(CB_ADDSTRING, 0, data);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(combo.SendMessage(CB_GETITEMDATA, i), added[i]);
    // Item 1 becomes the one drawn in the closed field, giving "draw:1". Deleting index 0 later
    // removes the item with data 30, giving "delete:30".
    combo.SendMessage(CB_SETCURSEL, 1);
    combo.Invalidate();
    RunUntilIdle();
    combo.SendMessage(CB_DELETESTRING, 0);
    const auto& notes = combo.m_notes;
    // Only the presence of each note is checked, as the number of paints and comparisons is up to
    // the control.
    EXPECT_NE(std::find(notes.begin(), notes.end(), "compare"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "measure"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "draw:1"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "delete:30"), notes.end());
}

TEST_F(Wrappers, OwnerDrawnButtonDrawsThroughItsObject)
{
    CDrawnButton button;
    ASSERT_TRUE(button.Create("Draw", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40),
                              &m_form, 3));
    // Painting waits in the message queue, so the count is still open until the messages have run.
    RunUntilIdle();
    EXPECT_GE(button.m_draws, 1);
}

TEST_F(Wrappers, RegisteredWindowRefusesANonChildWithAnId)
{
    CGreyWnd wnd;
    // Id 5 without a parent is refused before any window exists: the handle stays null and one
    // message is logged.
    EXPECT_FALSE(wnd.Create(WS_POPUP, CRect(0, 0, 100, 80), nullptr, 5));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_STREQ(m_boxes.GetLog()[0].strText,
                 "If the parent wnd is null, the wnd's uID must be NULL!");
    EXPECT_EQ(m_boxes.GetLog()[0].GetButtons(), MB_OK);

    // A popup with id 0 is a top-level window of the registered class.
    ASSERT_TRUE(wnd.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 80), nullptr, 0, "top"));
    EXPECT_EQ(::GetParent(wnd.m_hWnd), nullptr);
    EXPECT_EQ(::GetClassLongPtr(wnd.m_hWnd, GCL_STYLE) & (CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW),
              static_cast<ULONG_PTR>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    // Still one box, the one from the refusal: the successful Create added none.
    EXPECT_EQ(m_boxes.GetCount(), 1);
    wnd.DestroyWindow();
}

TEST_F(Wrappers, RegisteredWindowReportsAFailedCreation)
{
    CFailingWnd wnd;
    EXPECT_FALSE(wnd.Create(WS_CHILD, CRect(0, 0, 10, 10), &m_form, 1));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_STREQ(m_boxes.GetLog()[0].strCaption, "CRegisterWnd::Create Error!\n\n");
    EXPECT_EQ(m_boxes.GetLog()[0].GetIcon(), MB_ICONINFORMATION);
}

TEST_F(Wrappers, LightGreyBackgroundOrNoneAtAll)
{
    CGreyWnd grey;
    CClearWnd clear;
    ASSERT_TRUE(grey.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &m_form, 1));
    ASSERT_TRUE(clear.Create(WS_CHILD | WS_VISIBLE, CRect(10, 80, 110, 130), &m_form, 2));
    EXPECT_EQ(grey.m_crBkColor, RGB(192, 192, 192));
    EXPECT_EQ(clear.m_crBkColor, CLR_NONE);
    grey.Invalidate();
    clear.Invalidate();
    EXPECT_EQ(PixelAt(grey, 60, 40), RGB(192, 192, 192));
    // Nothing erased: the form's face shows, also between the letters of
    // text drawn with the context's defaults.
    EXPECT_EQ(PixelAt(clear, 90, 40), m_form.m_crFace);
    // Samples 7 rows of 36 columns, 252 pixels, across the text that starts at (4, 4). No face
    // pixels would mean that the text filled a box behind its letters; no ink pixels, that it was
    // not drawn.
    int face = 0, ink = 0;
    for (int y = 9; y < 16; ++y)
        for (int x = 4; x < 40; ++x)
        {
            const COLORREF c = PixelAt(clear, x, y);
            face += c == m_form.m_crFace;
            ink += c != m_form.m_crFace;
        }
    EXPECT_GT(face, 0);
    EXPECT_GT(ink, 0);
}
