// The base class of the mini-games the manager drives through virtual
// operations (games 07, 12, 13, 14, 15 and 16), with the result screen it
// owns. minigameBaseRow builds a game's manager row from these operations
// and the game's own set-up, draws and release.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/memory_base.h"
#include "game/minigames/minigame_rows.h"
#include "game/minigames/minigame_script_sides.h"
#include "game/objects/object_base.h"

class MinigameResult;

class MinigameBase : public Zizuz::PMemoryBase, public KX3Interface {
public:
    MinigameBase() = default;
    MinigameBase(const MinigameBase&) = delete;
    MinigameBase& operator=(const MinigameBase&) = delete;
    // Deletes the result screen.
    virtual ~MinigameBase();

    virtual void resume() {}
    // Nonzero while the game runs.
    virtual std::int32_t stepScript(float dt) {
        (void)dt;
        return 0;
    }
    virtual std::int32_t stepField(float dt) {
        (void)dt;
        return 0;
    }
    // The result screen's update, when the game has one.
    virtual void updateResult(float dt);
    virtual bool isBusy() { return false; }
    virtual std::uint16_t mapCharId(std::uint16_t id, ScriptThread* thread) {
        (void)thread;
        return id;
    }
    virtual bool hookEffect(EffectPlayWork* work) {
        (void)work;
        return false;
    }

    // The result screen for the game id, built once (a second call keeps it).
    void createResult(std::int32_t gameId);
    void closeResult();
    // Deletes it; harmless without one.
    void releaseResult();

    MinigameResult* resultScreen = nullptr;
};

// The row of a MinigameBase game: Game is created with new and deleted
// through the base's virtual destructor; the virtual operations are the
// row's steps and queries; Game's own setUp(argument), draw(),
// release(leavingMap) (false: the object stays) and, where it has them,
// setStartValues, drawScene(renderer), drawUnderMenus(), render3D() and its
// script side fill the rest.
template <class Game>
MinigameRow minigameBaseRow() {
    static_assert(std::is_base_of_v<MinigameBase, Game>);
    MinigameRow row;
    row.create = []() -> void* { return new Game(); };
    row.destroy = [](void* game) { delete static_cast<MinigameBase*>(static_cast<Game*>(game)); };
    row.setUp = [](void* game, std::int32_t argument) { static_cast<Game*>(game)->setUp(argument); };
    row.release = [](void* game, bool leavingMap) { return static_cast<Game*>(game)->release(leavingMap); };
    row.draw = [](void* game) { static_cast<Game*>(game)->draw(); };
    row.resume = [](void* game) { static_cast<Game*>(game)->resume(); };
    row.stepScript = [](void* game, float dt) { return static_cast<Game*>(game)->stepScript(dt); };
    row.stepField = [](void* game, float dt) { return static_cast<Game*>(game)->stepField(dt); };
    row.updateResult = [](void* game, float dt) { static_cast<Game*>(game)->updateResult(dt); };
    row.isBusy = [](void* game) { return static_cast<Game*>(game)->isBusy(); };
    row.mapCharId = [](void* game, std::uint16_t id, ScriptThread* thread) {
        return static_cast<Game*>(game)->mapCharId(id, thread);
    };
    row.hookEffect = [](void* game, EffectPlayWork* work) { return static_cast<Game*>(game)->hookEffect(work); };
    if constexpr (requires(Game& g, const MinigameStartValues& v) { g.setStartValues(v); }) {
        row.setStartValues = [](void* game, const MinigameStartValues& values) {
            static_cast<Game*>(game)->setStartValues(values);
        };
    }
    if constexpr (requires(Game& g, Zizuz::PRendering::PRenderer* r) { g.drawScene(r); }) {
        row.drawScene = [](void* game, Zizuz::PRendering::PRenderer* renderer) {
            static_cast<Game*>(game)->drawScene(renderer);
        };
    }
    if constexpr (requires(Game& g) { g.drawUnderMenus(); }) {
        row.drawUnderMenus = [](void* game) { static_cast<Game*>(game)->drawUnderMenus(); };
    }
    if constexpr (requires(const Game& g, FrameStateWriter& w) { g.writeFrameState(w); }) {
        row.writeFrameState = [](void* game, FrameStateWriter& writer) {
            static_cast<const Game*>(game)->writeFrameState(writer);
        };
    }
    if constexpr (requires(const Game& g) { g.getUiTexture(); }) {
        row.uiTexture = [](void* game) { return static_cast<const Game*>(game)->getUiTexture(); };
    }
    if constexpr (requires(Game& g) { g.render3D(); }) {
        row.render3D = [](void* game) { static_cast<Game*>(game)->render3D(); };
    }
    if constexpr (std::is_base_of_v<MiniGame13Script, Game>) {
        row.game13Script = [](void* game) -> MiniGame13Script* { return static_cast<Game*>(game); };
    }
    if constexpr (std::is_base_of_v<MiniGame14Script, Game>) {
        row.game14Script = [](void* game) -> MiniGame14Script* { return static_cast<Game*>(game); };
    }
    if constexpr (std::is_base_of_v<MiniGame16Script, Game>) {
        row.game16Script = [](void* game) -> MiniGame16Script* { return static_cast<Game*>(game); };
    }
    return row;
}
