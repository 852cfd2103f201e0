/*
 * Passes the manager's calls on to a game object that this shell creates and deletes, and draws
 * the result screen over the game's HUD. The calls test for a null game, and a step without one
 * returns 0.
 */
#include "game/minigames/boat/minigame12.h"

#include "game/app/frame_state_record.h"
#include "game/minigames/boat/mg12_game.h"
#include "game/minigames/common/minigame_result.h"
#include "game/title/minigame_record.h"

MiniGame12::MiniGame12() : game(new Mg12::Game()) {}

MiniGame12::~MiniGame12() {
    delete game;
    game = nullptr;
}

void MiniGame12::setUp(std::int32_t argument) {
    if (game != nullptr) {
        game->setUp(this, argument);
    }
}

std::int32_t MiniGame12::stepScript(float dt) { return game != nullptr ? game->step(dt) : 0; }

std::int32_t MiniGame12::stepField(float) { return 1; }

bool MiniGame12::isBusy() { return game != nullptr && game->isPaused(); }

void MiniGame12::draw() {
    if (game != nullptr) {
        game->hud.draw();
    }
    if (resultScreen != nullptr) {
        resultScreen->render();
    }
}

// The game object survives this call and is deleted only in the destructor. The teardown comes
// before the field restore, and the return is true even without a game.
bool MiniGame12::release(bool leavingMap) {
    if (game != nullptr) {
        game->end();
        if (!leavingMap) {
            game->restoreField();
        }
    }
    return true;
}

void MiniGame12::writeFrameState(FrameStateWriter& writer) const {
    if (game == nullptr) {
        return;
    }
    const Mg12::Game& g = *game;
    // One byte each from the bottom: state, depth, menu state. State 5 at depth 1 with menu state
    // 3 gives 0x030105. The mask keeps a state of -1 to 0xFF, so it cannot overwrite the other
    // bytes.
    writer.addU32("mg12State", static_cast<std::uint32_t>(g.states.current() & 0xFF) |
                                   static_cast<std::uint32_t>(g.states.depth()) << 8 |
                                   static_cast<std::uint32_t>(g.hud.titleMenu.states.current() & 0xFF) << 16);
    // Course and difficulty take four bits each: course 2 on difficulty 1 gives a low byte of
    // 0x12.
    writer.addU32("mg12Run", static_cast<std::uint32_t>(g.course) | static_cast<std::uint32_t>(g.difficulty) << 4 |
                                 static_cast<std::uint32_t>(g.normalFlags) << 8 |
                                 static_cast<std::uint32_t>(g.specialFlags) << 16 |
                                 static_cast<std::uint32_t>(g.misses) << 24);
    if (g.banana != nullptr) {
        writer.addFloat("mg12Roll", g.banana->roll);
        writer.addU32("mg12Float", static_cast<std::uint32_t>(g.banana->states.current() & 0xFF));
    }
    if (g.boat != nullptr) {
        writer.addFloat("mg12Progress", g.boat->progress());
    }
    writer.addU32("mg12Best", Mg12::storedBest(g.course, g.difficulty));
    if (resultScreen != nullptr && !isUIItemHidden(resultScreen)) {
        resultScreen->writeFrameState(writer);
    }
}

void installMiniGame12() {
    // Static because its address is handed to the table.
    static const MinigameRow row = minigameBaseRow<MiniGame12>();
    setMinigameRow(MiniGame12::kGameId, &row);
}
