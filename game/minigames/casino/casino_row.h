// The manager's row of a casino table (109 blackjack, 110 poker): made,
// set up with the dealer, stepped, drawn, its portrait rendered, ended and
// deleted, its frame state written, all through the table's own operations.
#pragma once

#include "game/minigames/minigame_rows.h"

template <class Table>
void installCasinoRow() {
    static const MinigameRow row = [] {
        MinigameRow r;
        r.create = []() -> void* { return new Table(); };
        r.destroy = [](void* game) { delete static_cast<Table*>(game); };
        r.setUp = [](void* game, std::int32_t argument) { (void)static_cast<Table*>(game)->setup(argument); };
        r.stepScript = [](void* game, float dt) { return static_cast<Table*>(game)->step(dt); };
        r.draw = [](void* game) { static_cast<Table*>(game)->draw(); };
        r.render3D = [](void* game) { static_cast<Table*>(game)->render3D(); };
        r.release = [](void* game, bool) {
            (void)static_cast<Table*>(game)->end();
            return true;
        };
        r.writeFrameState = [](void* game, FrameStateWriter& writer) {
            static_cast<const Table*>(game)->writeFrameState(writer);
        };
        return r;
    }();
    setMinigameRow(Table::kGameId, &row);
}
