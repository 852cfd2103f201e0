// The field HUD's active to-do entries as the scripts edit them: the ids of
// the objectives shown. The HUD refills them from the navigation table when
// it comes; until then a refill is counted.
#pragma once

#include <cstdint>

class UIItem_ActiveTodo {
public:
    static constexpr std::uint32_t kCapacity = 8;

    void refill() { ++m_refills; }
    // Refilled from a table whose getActive(n) gives the n-th active entry
    // (with its id) or null past the last: the HUD's list for the route in
    // play and the flags as they stand.
    template <class Source>
    void rebuild(const Source& source) {
        ++m_refills;
        m_count = 0;
        for (std::uint16_t n = 0; n < kCapacity; ++n) {
            const auto* entry = source.getActive(n);
            if (entry == nullptr) {
                break;
            }
            (void)add(entry->id);
        }
    }
    // The n-th entry's id; 0 past the end.
    std::uint16_t at(std::uint32_t n) const { return n < m_count ? m_ids[n] : 0; }
    std::uint32_t getRefillCount() const { return m_refills; }
    // False when full or present.
    bool add(std::uint16_t id) {
        if (m_count == kCapacity || contains(id)) {
            return false;
        }
        m_ids[m_count++] = id;
        return true;
    }
    // The later entries move up: the order on screen stays.
    void remove(std::uint16_t id) {
        for (std::uint32_t n = 0; n < m_count; ++n) {
            if (m_ids[n] == id) {
                for (std::uint32_t k = n + 1; k < m_count; ++k) {
                    m_ids[k - 1] = m_ids[k];
                }
                --m_count;
                return;
            }
        }
    }
    void clear() { m_count = 0; }
    bool contains(std::uint16_t id) const {
        for (std::uint32_t n = 0; n < m_count; ++n) {
            if (m_ids[n] == id) {
                return true;
            }
        }
        return false;
    }
    std::uint32_t count() const { return m_count; }

private:
    std::uint16_t m_ids[kCapacity] = {};
    std::uint32_t m_count = 0;
    std::uint32_t m_refills = 0;
};
