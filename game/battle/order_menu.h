// The battle's order menu as its scripts steer it: the fighters it lists
// (the party on the field when it opens), whether it is open, the chosen
// entry and the page shown.
#pragma once

#include <cstdint>

class BattleCharList;
class BattleCharWork;

class OrderMenu {
public:
    static constexpr std::uint32_t kEntries = 8;

    // Lists the members in their order (the first kEntries), the first one
    // chosen, page 0.
    void open(const BattleCharList& members);
    void close() { opened = false; }
    // An entry past the list is not chosen.
    void select(std::uint32_t entry);
    void setPage(std::uint32_t value) { page = value; }
    // The fighter's place in the list, -1 when it is not listed.
    std::int32_t indexOf(const BattleCharWork* character) const;
    // Whether a listed fighter from the entry on has the character id; with
    // whileOpen only while the menu is open.
    bool contains(std::uint16_t id, std::uint32_t from, bool whileOpen) const;

    bool isOpen() const { return opened; }
    std::uint32_t count() const { return entryCount; }
    std::uint32_t selected() const { return chosen; }
    std::uint32_t currentPage() const { return page; }

private:
    const BattleCharWork* entries[kEntries] = {};
    std::uint32_t entryCount = 0;
    std::uint32_t chosen = 0;
    std::uint32_t page = 0;
    bool opened = false;
};
