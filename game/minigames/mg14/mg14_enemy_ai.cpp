/*
 * Picks the enemy's next action from the table's AI rows. The first update() after a reset() calls
 * build(), which collects the rows of the owner's key; later updates try them in file order and
 * request the first one that passes checkCondition(). Entries point into the table's array, so
 * reset() has to come before the table is read again or freed. The result is left in the owner's
 * requestedAction and requestedTask.
 */
#include "game/minigames/mg14/mg14_enemy_ai.h"

#include <cmath>
#include <cstring>
#include <new>

#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/minigame14.h"

namespace MG14 {

void EnemyAi::reset() {
    delete[] entries;
    entries = nullptr;
    entryCount = 0;
    state = kUnbuilt;
}

void EnemyAi::build() {
    reset();
    if (game == nullptr || game->table == nullptr || owner == nullptr) {
        return;
    }
    // The rows are counted first so that one array of the exact size can be made; the second loop
    // must use the same test or it would write past the end.
    std::uint32_t n = 0;
    for (const MG14Algo& row : game->table->algos) {
        n += row.used && std::strcmp(row.owner.text(), owner->key) == 0 ? 1 : 0;
    }
    if (n == 0) {
        return;
    }
    entries = new Entry[n];
    if (entries == nullptr) {
        return;
    }
    for (const MG14Algo& row : game->table->algos) {
        if (row.used && std::strcmp(row.owner.text(), owner->key) == 0) {
            entries[entryCount++].row = &row;
        }
    }
}

bool EnemyAi::checkCondition(const Entry& entry, const MG14Actoin& row, const Relation& relation) const {
    // A range of 0 means no limit. Otherwise the player must be nearer than the action reaches,
    // whatever the rule's own condition says.
    if (row.range != 0.0f && relation.distance >= row.range) {
        return false;
    }
    const float threshold = static_cast<float>(entry.row->distance);
    bool passes = false;
    switch (entry.row->condition) {
        // Conditions 1 and 4 add no test of their own; range and chance alone decide.
        case 1:
        case 4: passes = true; break;
        case 2:
            passes = relation.playerAction != nullptr && relation.playerAction->kind == 1 &&
                     relation.distance < threshold;
            break;
        case 3: passes = owner->log.back(0).kind == ActionLog::kHitTaken || owner->log.back(1).kind == ActionLog::kHitTaken; break;
        case 5: passes = relation.distance < threshold; break;
        case 6: passes = relation.distance > threshold; break;
        default: passes = false; break;
    }
    // The remainder is 0 to 99, so a probability of 30 passes for 0 to 29, 100 passes for any
    // number and 0 for none. No random number is drawn when the condition has failed.
    return passes && static_cast<std::int32_t>(randomUint() % 100) < entry.row->probability;
}

void EnemyAi::update(float dt) {
    Chr* player = game != nullptr ? game->player : nullptr;
    if (player == nullptr || player->chara == nullptr || owner == nullptr || owner->chara == nullptr) {
        return;
    }
    Relation relation;
    relation.self = owner->chara->getPosition();
    relation.player = player->chara->getPosition();
    const float dx = relation.player.getX() - relation.self.getX();
    const float dz = relation.player.getZ() - relation.self.getZ();
    relation.distance = std::sqrt(dx * dx + dz * dz);
    if (relation.distance > 0.0f) {
        relation.direction = Zizuz::Math::Vector3(dx / relation.distance, 0.0f, dz / relation.distance);
    }
    relation.selfAction = owner->action;
    relation.playerAction = player->action;
    owner->target = player;
    if (state == kUnbuilt) {
        build();
        // Set even when build() found no rows, so the table is not searched again each frame.
        state = kRunning;
    }
    const std::uint16_t current = owner->action != nullptr ? owner->action->actionId : 0;
    if (state == kRunning && (!owner->busy || (owner->taskFlags & Chr::kInterruptible) != 0)) {
        for (std::uint32_t n = 0; n < entryCount; ++n) {
            Entry& e = entries[n];
            const auto id = static_cast<std::uint16_t>(e.row->actionId);
            if (id == current || e.remaining > 0.0f) {
                continue;
            }
            const MG14Actoin* row = owner->findAction(id);
            // The cooldown starts with the attempt, not with success: a rule that fails its
            // condition or its chance also has to wait before it is tried again.
            e.remaining = e.row->cooldown;
            if (checkCondition(e, *row, relation)) {
                owner->requestedAction = id;
                owner->requestedTask = taskAction;
                // Rules after the chosen one are not tried and keep their cooldowns, so earlier
                // rows in the file have priority.
                break;
            }
        }
        if (!owner->busy && owner->requestedTask == 0) {
            owner->requestedTask = taskWait;
            owner->requestedAction = 1;
            owner->chara->turnToPoint(relation.player, owner->chara->m_turnSpeed, 0.0f);
        }
    }
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        Entry& e = entries[n];
        // The rule of the action now being performed does not recharge until another action takes
        // over. A remaining time of kNeverRecharges or more stays put, so such a rule gets a
        // single attempt per build.
        if (static_cast<std::uint16_t>(e.row->actionId) != current && e.remaining < kNeverRecharges) {
            e.remaining = e.remaining > dt ? e.remaining - dt : 0.0f;
        }
    }
}

}  // namespace MG14
