// The field HUD's to-do entries: the navigation ids of up to three current
// objectives, refreshed from the navigation table as the story moves on.
// Only the ids are kept; the texts are the table's rows. The HUD's widget
// animates and draws them; the scripts, the save menu and the route screen
// refresh or edit them.
#pragma once

#include <cstdint>

class UIItem_ActiveTodo {
public:
    static constexpr std::uint32_t kCapacity = 3;
    // The navigation flag bit a listed entry is marked with.
    static constexpr std::uint32_t kShownNaviBit = 0x2;

    // Refilled from a table whose getActive(n) gives the n-th active row
    // (with its id) or null past the last; each listed id goes to mark
    // (the application's navigation flags).
    template <class Table, class Mark>
    void refresh(const Table* table, Mark&& mark) {
        clear();
        if (table == nullptr) {
            return;
        }
        for (std::uint32_t n = 0; n < kCapacity; ++n) {
            const auto* row = table->getActive(static_cast<std::uint16_t>(count));
            if (row == nullptr) {
                break;
            }
            entryId[count++] = row->id;
            mark(row->id);
        }
    }
    // The same without marking anything (a look at another route's list).
    template <class Table>
    void rebuild(const Table* table) {
        refresh(table, [](std::uint16_t) {});
    }
    // The entry of the row with that navigation id goes, the later ones
    // moving up; an id without a row or not listed changes nothing.
    template <class Table>
    void removeEntry(const Table* table, std::uint16_t naviId) {
        const auto* row = count != 0 && table != nullptr ? table->find(naviId) : nullptr;
        if (row == nullptr) {
            return;
        }
        for (std::uint32_t n = 0; n < count; ++n) {
            if (entryId[n] == row->id) {
                for (std::uint32_t k = n + 1; k < count; ++k) {
                    entryId[k - 1] = entryId[k];
                }
                entryId[--count] = 0;
                return;
            }
        }
    }
    void clear() {
        count = 0;
        for (std::uint16_t& id : entryId) {
            id = 0;
        }
    }
    // The n-th entry's id; 0 past the end.
    std::uint16_t at(std::uint32_t n) const { return n < count ? entryId[n] : 0; }

    std::uint16_t count = 0;
    std::uint16_t entryId[kCapacity] = {};
};
