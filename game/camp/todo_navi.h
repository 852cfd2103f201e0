// The field HUD's to-do list (the objectives shown on the field), as far as
// the application reads it: its entries' texts in order. The HUD fills it
// from the navigation table as the story moves on.
#pragma once

#include <cstdint>

class TodoNaviList {
public:
    static constexpr std::uint32_t kCapacity = 8;
    static constexpr std::uint32_t kTextCapacity = 128;

    // False (nothing kept) when the list is full; the text is cut to fit.
    bool add(const char* text);
    void clear() { m_count = 0; }
    std::uint32_t count() const { return m_count; }
    // Null past the end.
    const char* text(std::uint32_t index) const { return index < m_count ? m_texts[index] : nullptr; }

private:
    char m_texts[kCapacity][kTextCapacity] = {};
    std::uint32_t m_count = 0;
};
