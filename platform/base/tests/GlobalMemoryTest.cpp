// Movable memory blocks: sizes, locks, resizing and checked handles.
#include "platform/base/GlobalMemory.h"

#include <gtest/gtest.h>

namespace
{

TEST(GlobalMemory, BlocksAreCheckedHandles)
{
    HGLOBAL h = GlobalAlloc(GHND, 8);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 8u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    EXPECT_EQ(p[7], 0);
    // A resize may move the block, which would leave the locked pointer p dangling.
    EXPECT_EQ(GlobalReAlloc(h, 16, 0), nullptr) << "locked";
    // False here means that the last lock is gone, not that the call failed.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalReAlloc(h, 16, 0), h);
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_EQ(GlobalFree(h), nullptr);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(h), h) << "freed twice";
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
}

} // namespace
