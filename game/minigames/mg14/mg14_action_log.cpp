/*
 * Records and searches a character's recent entries in a ring that grows backwards: push either
 * refreshes the newest slot or moves the index one down, so back(n) walks from newer to older.
 */
#include "game/minigames/mg14/mg14_action_log.h"

namespace MG14 {

namespace {

std::uint16_t actionIdOf(const MG14Actoin* row) { return row != nullptr ? row->actionId : 0; }

}  // namespace

void ActionLog::push(std::int32_t kind, std::int32_t task, const MG14Actoin* row) {
    const Entry& top = m_entries[m_index];
    if (top.task != task || actionIdOf(top.row) != actionIdOf(row)) {
        // Adding kSize - 1 steps back without unsigned underflow: from 0, (0 + 3) % 4 gives 3, the
        // oldest slot.
        m_index = (m_index + kSize - 1) % kSize;
    }
    Entry& e = m_entries[m_index];
    e.kind = kind;
    e.task = task;
    e.row = row;
    e.age = 0.0f;
}

void ActionLog::age(float dt) {
    for (Entry& e : m_entries) {
        e.age += dt;
    }
}

void ActionLog::clear() {
    for (Entry& e : m_entries) {
        e = Entry();
    }
    m_index = 0;
}

const ActionLog::Entry* ActionLog::findNewest(std::int32_t kind) const {
    for (std::uint32_t n = 0; n < kSize; ++n) {
        if (back(n).kind == kind) {
            return &back(n);
        }
    }
    return nullptr;
}

}  // namespace MG14
