// TextAddressHints: where a text was last found in a keyed table, by the
// address of its characters. Texts that code runs again and again mostly
// stay where they are (literals, or strings an owner keeps), and comparing a
// text with the key it was found under costs less than hashing it for the
// table. A hint only: the caller takes a place after comparing the texts,
// and a hint made before ForgetAll (entries of the table went) is not given.
//
// A hint may also be made for a text found together with a number (nWith):
// the serial of the table it was looked up in, when one set of hints serves
// many tables, or the address of a second text it was found with. A hint is
// given only for the same address and the same number. This is the one
// table of its kind on the statement path (see common/db/SqlExec.h).
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

template <class Place, size_t kSlots = 256, size_t kWays = 4>
class TextAddressHints
{
    static_assert(kSlots >= 4 && (kSlots & (kSlots - 1)) == 0, "a power of two slots");
    static_assert(kWays >= 1 && kWays <= kSlots, "ways within the slots");

public:
    // The place remembered for a text at this address (found with nWith),
    // or nullptr.
    const Place* Find(const char* pszText, std::uint64_t nWith = 0) const
    {
        const size_t nHome = Home(pszText, nWith);
        for (size_t k = 0; k < kWays; ++k)
        {
            const Slot& slot = m_slots[(nHome + k) & (kSlots - 1)];
            if (slot.pszText == pszText && slot.nWith == nWith &&
                slot.nGeneration == m_nGeneration)
                return &slot.place;
        }
        return nullptr;
    }

    // Remembers where the text at this address was found: in its own slot
    // if it has one, else in a free or stale slot near its home, else in
    // one of those slots taken in turn.
    void Remember(const char* pszText, const Place& place, std::uint64_t nWith = 0)
    {
        const size_t nHome = Home(pszText, nWith);
        Slot* pFree = nullptr;
        for (size_t k = 0; k < kWays; ++k)
        {
            Slot& slot = m_slots[(nHome + k) & (kSlots - 1)];
            const bool bOwn = slot.pszText == pszText && slot.nWith == nWith;
            if (bOwn || slot.nGeneration != m_nGeneration)
            {
                pFree = &slot;
                if (bOwn) break;
            }
        }
        if (!pFree) pFree = &m_slots[(nHome + (m_nTurn++ % kWays)) & (kSlots - 1)];
        *pFree = Slot{pszText, nWith, place, m_nGeneration};
    }

    // Every hint made so far is void (entries went from the table).
    void ForgetAll()
    {
        ++m_nGeneration;
        // A generation is never given twice: a slot of an earlier one is
        // never taken for a current hint.
        assert(m_nGeneration != 0);
    }

private:
    struct Slot
    {
        const char* pszText = nullptr;
        std::uint64_t nWith = 0;
        Place place{};
        std::uint64_t nGeneration = 0;
    };

    // Texts lie close together (literals of one routine, a few bytes
    // apart): a multiplicative hash spreads their addresses over the slots;
    // the number found with a text moves its home far from that of the
    // same address found with another.
    static size_t Home(const char* pszText, std::uint64_t nWith)
    {
        const std::uint64_t n = reinterpret_cast<std::uintptr_t>(pszText) ^ (nWith << 20);
        return static_cast<size_t>((n * 0x9E3779B97F4A7C15ull) >> 40) & (kSlots - 1);
    }

    std::array<Slot, kSlots> m_slots{};
    // Starts above the 0 of slots never written, so those are never current.
    std::uint64_t m_nGeneration = 1;
    unsigned m_nTurn = 0;
};
