// The manager's life of a game: its start by id, its end, and the steps of
// the script side and the field side.
#include "game/minigames/minigame_manager.h"

#include <cstdio>

#include "engine/core/memory.h"
#include "framework/core/text_helpers.h"
#include "game/minigames/minigame_host.h"

namespace {

// The games the field side steps and asks (the script side never steps 114
// and 116).
bool isFieldSideId(std::int32_t id) { return id == 112 || id == 113 || id == 114 || id == 116; }
// Games that may outlive their end and are reused by the next start.
bool isReusedId(std::int32_t id) { return id == 114 || id == 116; }

}  // namespace

void MinigameMgr::releaseGames() {
    // Nothing is given back to the application meanwhile.
    MinigameHost* host = m_host;
    // With no host, end() skips writing savedModeWord back, while the rest of the ending runs as
    // usual.
    m_host = nullptr;
    if (currentId > 0) {
        end(true);
    }
    // Catches objects that end() left alive, such as a 114 or 116 whose release refused. They are
    // destroyed here without asking release again.
    for (std::int32_t id : {101, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 121}) {
        void* game = getGameObject(id);
        const MinigameRow* row = rowOf(id);
        if (game != nullptr && row != nullptr && row->destroy != nullptr) {
            row->destroy(game);
            setGameObject(id, nullptr, nullptr);
        }
    }
    m_host = host;
}

void MinigameMgr::logLine(std::int32_t id, const char* what) const {
    char line[1024];
    // Id 121 would otherwise print as minigame21; id 107 gives "minigame07 start".
    if (id == 121) {
        (void)std::snprintf(line, sizeof line, "minigame08Title %s\n", what);
    } else {
        (void)std::snprintf(line, sizeof line, "minigame%02d %s\n", static_cast<int>(id - 100), what);
    }
    frameworkLog(2, "%s", line);
}

bool MinigameMgr::start(std::int32_t id, std::int32_t argument) {
    // A kept 114 or 116 does not block a start: end() set currentId to -1, which names no object,
    // although the kept one is still held.
    if (hasCurrentGame()) {
        frameworkLog(1, "MinigameMgr::start(%d): game %d still runs; it has to end first\n", static_cast<int>(id),
                     static_cast<int>(currentId));
        return false;
    }
    // Read before the zero goes in, so that end() can put it back: a mode word of 5 is saved as 5,
    // held at 0 and restored to 5.
    savedModeWord = m_host != nullptr ? m_host->getModeWord() : 0;
    if (m_host != nullptr) {
        m_host->setModeWord(0);
    }
    // Set ahead of create and setUp, so that a set-up asking for the running game already finds
    // this id.
    currentId = id;
    resultValue = 0;
    SetMemTag(kMemTag);
    const MinigameRow* row = isMinigameId(id) ? findMinigameRow(id) : nullptr;
    if (row != nullptr && row->create != nullptr) {
        void* game = isReusedId(id) ? getGameObject(id) : nullptr;
        if (game != nullptr) {
            // A kept object goes on with the row that made it, even if setMinigameRow() has
            // installed another row for the id since.
            row = rowOf(id);
        } else {
            game = row->create();
        }
        if (game != nullptr) {
            // Stored first: the set-up may ask the manager for its game.
            setGameObject(id, game, row);
            if (row->setUp != nullptr) {
                row->setUp(game, argument);
            }
            logLine(id, "start");
        } else {
            frameworkLog(1, "MinigameMgr::start(%d): the game's object could not be made\n", static_cast<int>(id));
        }
    }
    hasStepped = false;
    return true;
}

// The object, its row and the log line are all looked up by currentId, so it may be reset only
// after them.
void MinigameMgr::end(bool leavingMap) {
    if (m_host != nullptr) {
        m_host->setModeWord(savedModeWord);
    }
    if (void* game = getGameObject(currentId); game != nullptr) {
        const MinigameRow* row = rowOf(currentId);
        if (row == nullptr || row->destroy == nullptr) {
            frameworkLog(1, "MinigameMgr::end: game %d has no row that frees it\n", static_cast<int>(currentId));
        } else if (row->release == nullptr || row->release(game, leavingMap)) {
            row->destroy(game);
            setGameObject(currentId, nullptr, nullptr);
            logLine(currentId, "end");
        }
    }
    // Also reached when release returned false: the object then stays held, but runsGame() is
    // false for it.
    currentId = -1;
    SetMemTag(0);
}

void MinigameMgr::setStartValues(const MinigameStartValues& values) {
    const MinigameRow* row = nullptr;
    if (void* game = currentGame(&row); game != nullptr && row->setStartValues != nullptr) {
        row->setStartValues(game, values);
    }
}

std::int32_t MinigameMgr::stepScript(float dt) {
    // 114 and 116 are stepped and ended by stepField(); here they count as running and hasStepped
    // is left alone.
    if (isReusedId(currentId)) {
        return 1;
    }
    const MinigameRow* row = nullptr;
    void* game = currentGame(&row);
    if (game == nullptr || row->stepScript == nullptr) {
        return 1;
    }
    std::int32_t result = 1;
    if (row->stepScript(game, dt) == 0) {
        end(false);
        result = 0;
    }
    hasStepped = true;
    return result;
}

void MinigameMgr::stepField(float dt) {
    const MinigameRow* row = nullptr;
    void* game = fieldSideGame(&row);
    if (game == nullptr || row->stepField == nullptr) {
        return;
    }
    // hasStepped is not set for 112 and 113 on this path, so their drawing waits for stepScript().
    if (!isReusedId(currentId)) {
        // Games 112 and 113 end from their script side only.
        (void)row->stepField(game, dt);
        return;
    }
    if (row->stepField(game, dt) == 0) {
        end(false);
    }
    hasStepped = true;
}

void MinigameMgr::updateResult(float dt) {
    const MinigameRow* row = nullptr;
    if (void* game = fieldSideGame(&row); game != nullptr && row->updateResult != nullptr) {
        row->updateResult(game, dt);
    }
}

// Makes the id current without going through start(): the saved mode word, the memory tag and
// hasStepped keep their values. An id outside the field side's four gets no resume call.
void MinigameMgr::resume(std::int32_t id) {
    currentId = id;
    const MinigameRow* row = nullptr;
    if (void* game = fieldSideGame(&row); game != nullptr && row->resume != nullptr) {
        row->resume(game);
    }
}

void* MinigameMgr::currentGame(const MinigameRow** row) const {
    void* game = getGameObject(currentId);
    *row = rowOf(currentId);
    // rowOf() gives null without an object, so a non-null result promises the caller both the game
    // and its row.
    return *row != nullptr ? game : nullptr;
}

void* MinigameMgr::fieldSideGame(const MinigameRow** row) const {
    *row = nullptr;
    return isFieldSideId(currentId) ? currentGame(row) : nullptr;
}
