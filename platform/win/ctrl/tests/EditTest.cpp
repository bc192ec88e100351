// The edit control driven as a user drives it.
#include "ControlTest.h"

class EditControl : public ControlTest
{
};

TEST_F(EditControl, TypesAsciiAndChinese)
{
    HWND e = Make(WC_EDIT, "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
    ClickAt(e, 5, 5);
    Type("Hi, 5!");
    Type("你好");
    EXPECT_STREQ(TextOf(e), "Hi, 5!你好");
    EXPECT_EQ(Sel(e), std::make_pair(12, 12));
}
