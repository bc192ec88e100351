#include <gtest/gtest.h>
TEST(MainPagePlaceholder, Builds) {}
