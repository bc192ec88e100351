// The statement cache finds a shape by its text wherever the text lies,
// never by where a text lay before, and lets the least recently used shape
// go first.
#include "platform/data/StatementCache.h"

#include <gtest/gtest.h>

namespace
{
CachedStatement Adapted(const char* pszText)
{
    CachedStatement statement;
    statement.adapted = pszText;
    return statement;
}

TEST(StatementCacheTest, FindsByTextNotByWhereTheTextLies)
{
    StatementCache cache;
    cache.Add("SELECT a FROM t WHERE k=?", Adapted("A"));
    cache.Add("SELECT b FROM t WHERE k=?", Adapted("B"));

    std::string text = "SELECT a FROM t WHERE k=?";
    ASSERT_NE(cache.Find(text), nullptr);
    EXPECT_EQ(cache.Find(text)->adapted, "A");
    // The same string now holds another text, at the same address.
    const char* const pszBefore = text.data();
    text.replace(7, 1, "b");
    ASSERT_EQ(text.data(), pszBefore);
    ASSERT_NE(cache.Find(text), nullptr);
    EXPECT_EQ(cache.Find(text)->adapted, "B");
    text.replace(7, 1, "c");
    EXPECT_EQ(cache.Find(text), nullptr);
    // A copy elsewhere finds the entry as well.
    EXPECT_EQ(cache.Find(std::string("SELECT a FROM t WHERE k=?"))->adapted, "A");
}

TEST(StatementCacheTest, TheLeastRecentlyUsedShapeGoesFirst)
{
    StatementCache cache(2);
    const std::string a = "A", b = "B", c = "C";
    cache.Add(a, Adapted("a"));
    cache.Add(b, Adapted("b"));
    ASSERT_NE(cache.Find(b), nullptr);
    ASSERT_NE(cache.Find(a), nullptr); // a is now the more recent
    cache.Add(c, Adapted("c"));
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Find(b), nullptr); // b went, though its text was found before
    ASSERT_NE(cache.Find(a), nullptr);
    ASSERT_NE(cache.Find(c), nullptr);
    EXPECT_EQ(cache.Find(a)->adapted, "a");

    // After a clear nothing is found, not even at a remembered place.
    cache.Clear();
    EXPECT_EQ(cache.Find(a), nullptr);
    EXPECT_EQ(cache.Find(c), nullptr);
    cache.Add(a, Adapted("a2"));
    EXPECT_EQ(cache.Find(a)->adapted, "a2");
}

TEST(StatementCacheTest, TicketsHoldUntilAnEntryGoes)
{
    StatementCache cache(2), other(2);
    const std::string a = "A", b = "B", c = "C";
    const StatementTicket ticketA = cache.TicketFor(cache.Add(a, Adapted("a")));
    const StatementTicket ticketB = cache.TicketFor(cache.Add(b, Adapted("b")));
    ASSERT_NE(cache.Redeem(ticketA), nullptr);
    EXPECT_EQ(cache.Redeem(ticketA)->adapted, "a");
    EXPECT_EQ(other.Redeem(ticketA), nullptr) << "another cache's ticket";
    EXPECT_EQ(cache.Redeem(StatementTicket()), nullptr);

    // Redeeming is a use: b, used before, goes first, and with it every
    // ticket given so far.
    cache.Add(c, Adapted("c"));
    ASSERT_EQ(cache.Find(b), nullptr);
    EXPECT_EQ(cache.Redeem(ticketA), nullptr);
    EXPECT_EQ(cache.Redeem(ticketB), nullptr);
    const StatementTicket ticketC = cache.TicketFor(*cache.Find(c));
    EXPECT_EQ(cache.Redeem(ticketC)->adapted, "c");
    cache.Clear();
    EXPECT_EQ(cache.Redeem(ticketC), nullptr);
}
} // namespace
