// The account of the requirement-calculation benchmarks: materials on six
// levels (products, four levels of sub-assemblies, bought materials) with
// their bills of materials, stock in their main stock, checked sale orders
// of one to three lines and checked produce plans of stock. Built the same
// way on every run (a fixed pseudo-random sequence).
#pragma once

#include "testing/fixtures/BusinessFixture.h"

#include <cstdint>

namespace planningbench
{
// The size of an account: materials per level, orders and plans.
struct CBenchSize
{
    int nProducts;
    int nPerLevel; // sub-assemblies on each of the four levels
    int nBought;
    int nOrders;
    int nPlans; // ten lines each

    int Materials() const { return nProducts + 4 * nPerLevel + nBought; }
};

constexpr CBenchSize kWhole{1000, 1500, 3000, 1000, 100};
constexpr CBenchSize kTenth{100, 150, 300, 100, 10};

// A fixed pseudo-random sequence, so every run builds the same account.
class CSequence
{
public:
    int Next(int nBound)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((m_state >> 33) % static_cast<uint64_t>(nBound));
    }

private:
    uint64_t m_state = 42;
};

inline CString Code(const char* pszPrefix, int i)
{
    CString str;
    str.Format("%s%05d", pszPrefix, i);
    return str;
}

// The material on a level (0 products, 1-4 sub-assemblies, 5 bought).
inline CString Material(int nLevel, int i)
{
    static const char* const prefixes[] = {"P", "A", "B", "C", "D", "M"};
    return Code(prefixes[nLevel], i);
}

inline void BuildAccount(const CBenchSize& size, const ConnectionPtr& pConn)
{
    CAccountBuilder build(pConn);
    CSequence seq;
    const int counts[] = {size.nProducts, size.nPerLevel, size.nPerLevel,
                          size.nPerLevel, size.nPerLevel, size.nBought};
    pConn->BeginTrans();
    build.Stock("S1").Stock("S2");
    for (int nLevel = 0; nLevel <= 5; ++nLevel)
        for (int i = 0; i < counts[nLevel]; ++i)
        {
            const CString strCode = Material(nLevel, i);
            build.Mate(strCode, {.stockCode = "S1", .fromType = nLevel == 5 ? 0 : 1 + i % 2})
                .OnHand("S1", strCode, "L1", seq.Next(30))
                .OnHand("S2", strCode, "L1", 5);
        }
    auto bom = [&](const CString& strProd, const CString& strMate)
    {
        build.Row("INSERT INTO BOM(ProdCode, WP, MateCode, Qty, WasteRate) VALUES(?, 'AllWP', ?, "
                  "?, ?)",
                  {_variant_t(strProd), _variant_t(strMate), _variant_t(1.0 + seq.Next(3)),
                   _variant_t(seq.Next(4) == 0 ? 5.0 : 0.0)});
    };
    auto bought = [&] { return Material(5, seq.Next(size.nBought)); };
    for (int i = 0; i < size.nProducts; ++i)
    {
        const int a = seq.Next(size.nPerLevel);
        bom(Material(0, i), Material(1, a));
        bom(Material(0, i), Material(1, (a + 1 + seq.Next(size.nPerLevel - 1)) % size.nPerLevel));
        bom(Material(0, i), bought());
    }
    for (int nLevel = 1; nLevel <= 4; ++nLevel)
        for (int i = 0; i < size.nPerLevel; ++i)
        {
            const CString strProd = Material(nLevel, i);
            const int nBought = nLevel == 4 ? 2 + seq.Next(2) : 1 + seq.Next(2);
            if (nLevel < 4) bom(strProd, Material(nLevel + 1, seq.Next(size.nPerLevel)));
            const int m = seq.Next(size.nBought);
            for (int k = 0; k < nBought; ++k)
                bom(strProd, Material(5, (m + k) % size.nBought));
        }
    for (int i = 0; i < size.nOrders; ++i)
    {
        const CString strOrder = Code("SO", i);
        build.SaleOrder(strOrder, {.checked = 1});
        const int nLines = 1 + seq.Next(3);
        const int p = seq.Next(size.nProducts);
        for (int k = 0; k < nLines; ++k)
            build.SaleLine(strOrder, Material(0, (p + k) % size.nProducts), 1 + seq.Next(20));
    }
    for (int i = 0; i < size.nPlans; ++i)
    {
        const CString strPlan = Code("PL", i);
        build.ProducePlan(strPlan, {.checked = 1});
        const int p = seq.Next(size.nProducts);
        for (int k = 0; k < 10; ++k)
            build.Row("INSERT INTO PODtl(POCode, SaleCode, TopProdCode, MateCode, Qty, BeginDate, "
                      "EndDate) VALUES(?, '', ?, ?, ?, ?, ?)",
                      {_variant_t(strPlan), _variant_t(Material(0, (p + k) % size.nProducts)),
                       _variant_t(Material(0, (p + k) % size.nProducts)),
                       _variant_t(1.0 + seq.Next(10)), _variant_t::FromDate(38000 + k),
                       _variant_t::FromDate(38030)});
    }
    pConn->CommitTrans();
}

} // namespace planningbench
