// MultiByteToWideBuf: UTF-8 to a fixed UTF-16 buffer.
#include "common/WideText.h"

#include <gtest/gtest.h>

#include <string>

TEST(WideText, ConvertsCutsAndAlwaysTerminates)
{
    char16_t buf[kWideBufChars + 1];
    MultiByteToWideBuf("单号 A1", buf);
    EXPECT_EQ(std::u16string(buf), u"单号 A1");

    MultiByteToWideBuf(nullptr, buf);
    EXPECT_EQ(buf[0], 0);

    const std::string longText(300, 'x');
    MultiByteToWideBuf(longText.c_str(), buf);
    EXPECT_EQ(std::u16string(buf).size(), static_cast<size_t>(kWideBufChars));

    // A character outside the basic plane that would be cut in half goes.
    const std::string edge = std::string(kWideBufChars - 1, 'x') + "\xF0\x9F\x98\x80";
    MultiByteToWideBuf(edge.c_str(), buf);
    EXPECT_EQ(std::u16string(buf).size(), static_cast<size_t>(kWideBufChars - 1));
}
