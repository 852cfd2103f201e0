// Test games for the mini-game manager: a plain game of any id, driven
// through a row of its own that records every call in the shared call list
// ("107 setUp 5", "112 release 1"), with the answers a test sets on the
// object; the row installed for a scope. Only the manager's library is
// needed, so the field and application tests use them too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/memory_base.h"
#include "game/minigames/minigame_manager.h"
#include "game/minigames/minigame_rows.h"

namespace MinigameTest {

inline std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}

inline std::size_t countCalls(const std::string& call) {
    std::size_t n = 0;
    for (const std::string& c : calls()) {
        n += c == call ? 1 : 0;
    }
    return n;
}

struct PlainGame : Zizuz::PMemoryBase {
    std::int32_t id = 0;
    std::int32_t argument = 0;
    MinigameStartValues values;
    // What the steps and queries answer.
    std::int32_t stepAnswer = 1;
    bool releases = true;
    bool busy = false;
    std::uint16_t mappedId = 0xFFFF;
    bool takesEffects = false;
    // What the manager held for this id when the set-up ran.
    void* heldAtSetUp = nullptr;
    MinigameMgr* manager = nullptr;
};

inline MinigameMgr*& currentManager() {
    static MinigameMgr* manager = nullptr;
    return manager;
}

inline PlainGame* plain(void* game) { return static_cast<PlainGame*>(game); }

inline void record(void* game, const std::string& what) {
    calls().push_back(std::to_string(plain(game)->id) + " " + what);
}

template <std::int32_t Id>
const MinigameRow& plainRow() {
    static const MinigameRow row = [] {
        MinigameRow r;
        r.create = []() -> void* {
            auto* game = new PlainGame();
            if (game != nullptr) {
                game->id = Id;
                calls().push_back(std::to_string(Id) + " create");
            }
            return game;
        };
        r.setUp = [](void* game, std::int32_t argument) {
            plain(game)->argument = argument;
            if (MinigameMgr* manager = currentManager()) {
                plain(game)->heldAtSetUp = manager->getGameObject(Id);
            }
            record(game, "setUp " + std::to_string(argument));
        };
        r.setStartValues = [](void* game, const MinigameStartValues& values) {
            plain(game)->values = values;
            record(game, "setStartValues");
        };
        r.stepScript = [](void* game, float) {
            record(game, "stepScript");
            return plain(game)->stepAnswer;
        };
        r.stepField = [](void* game, float) {
            record(game, "stepField");
            return plain(game)->stepAnswer;
        };
        r.updateResult = [](void* game, float) { record(game, "updateResult"); };
        r.drawScene = [](void* game, Zizuz::PRendering::PRenderer*) { record(game, "drawScene"); };
        r.drawUnderMenus = [](void* game) { record(game, "drawUnderMenus"); };
        r.draw = [](void* game) { record(game, "draw"); };
        r.render3D = [](void* game) { record(game, "render3D"); };
        r.release = [](void* game, bool leavingMap) {
            record(game, std::string("release ") + (leavingMap ? "1" : "0"));
            return plain(game)->releases;
        };
        r.destroy = [](void* game) {
            record(game, "destroy");
            delete plain(game);
        };
        r.resume = [](void* game) { record(game, "resume"); };
        r.isBusy = [](void* game) { return plain(game)->busy; };
        r.mapCharId = [](void* game, std::uint16_t id, ScriptThread*) {
            return plain(game)->mappedId != 0xFFFF ? plain(game)->mappedId : id;
        };
        r.hookEffect = [](void* game, EffectPlayWork*) { return plain(game)->takesEffects; };
        return r;
    }();
    return row;
}

// A row for a scope; the previous one comes back after it.
class ScopedRow {
public:
    ScopedRow(std::int32_t id, const MinigameRow* row) : m_id(id), m_previous(findMinigameRow(id)) {
        setMinigameRow(id, row);
    }
    ~ScopedRow() { setMinigameRow(m_id, m_previous); }
    ScopedRow(const ScopedRow&) = delete;
    ScopedRow& operator=(const ScopedRow&) = delete;

private:
    std::int32_t m_id;
    const MinigameRow* m_previous;
};

template <std::int32_t Id>
struct ScopedPlainRow : ScopedRow {
    ScopedPlainRow() : ScopedRow(Id, &plainRow<Id>()) {}
};

}  // namespace MinigameTest
