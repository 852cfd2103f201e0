// The to-do entries' texts as the minimap, the application, the save menu
// and the information panels read them: the navigation table's rows of the
// listed ids.
#pragma once

#include "game/camp/active_todo.h"

// The table row of entry index: null past the count, for id 0 or without
// the table.
template <class Table>
const auto* getTodoNaviText(const UIItem_ActiveTodo& list, const Table* table, std::uint32_t index) {
    using Row = decltype(table->find(0));
    const std::uint16_t id = list.at(index);
    return table != nullptr && id != 0 ? table->find(id) : static_cast<Row>(nullptr);
}
