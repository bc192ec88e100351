// TextAddressHints: where a text was last found in a keyed table, by the
// address of its characters. Texts that code runs again and again mostly
// stay where they are (literals, or strings an owner keeps), and comparing a
// text with the key it was found under costs less than hashing it for the
// table. A hint only: the caller takes a place after comparing the texts,
// and a hint made before ForgetAll (entries of the table went) is not given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

template <class Place, size_t kSlots = 256>
class TextAddressHints
{
    static_assert(kSlots >= 4 && (kSlots & (kSlots - 1)) == 0, "a power of two slots");

public:
    // The place remembered for a text at this address, or nullptr.
    const Place* Find(const char* pszText) const
    {
        const size_t nHome = Home(pszText);
        for (size_t k = 0; k < kWays; ++k)
        {
            const Slot& slot = m_slots[(nHome + k) & (kSlots - 1)];
            if (slot.pszText == pszText && slot.nGeneration == m_nGeneration) return &slot.place;
        }
        return nullptr;
    }

    // Remembers where the text at this address was found: in its own slot
    // if it has one, else in a free or stale slot near its home, else in
    // one of those slots taken in turn.
    void Remember(const char* pszText, const Place& place)
    {
        const size_t nHome = Home(pszText);
        Slot* pFree = nullptr;
        for (size_t k = 0; k < kWays; ++k)
        {
            Slot& slot = m_slots[(nHome + k) & (kSlots - 1)];
            if (slot.pszText == pszText || slot.nGeneration != m_nGeneration)
            {
                pFree = &slot;
                if (slot.pszText == pszText) break;
            }
        }
        if (!pFree) pFree = &m_slots[(nHome + (m_nTurn++ % kWays)) & (kSlots - 1)];
        *pFree = Slot{pszText, place, m_nGeneration};
    }

    // Every hint made so far is void (entries went from the table).
    void ForgetAll() { ++m_nGeneration; }

private:
    static constexpr size_t kWays = 4;

    struct Slot
    {
        const char* pszText = nullptr;
        Place place{};
        std::uint64_t nGeneration = 0;
    };

    // Texts lie close together (literals of one routine, a few bytes
    // apart): a multiplicative hash spreads their addresses over the slots.
    static size_t Home(const char* pszText)
    {
        const std::uint64_t n = reinterpret_cast<std::uintptr_t>(pszText);
        return static_cast<size_t>((n * 0x9E3779B97F4A7C15ull) >> 40) & (kSlots - 1);
    }

    std::array<Slot, kSlots> m_slots{};
    std::uint64_t m_nGeneration = 1;
    unsigned m_nTurn = 0;
};
