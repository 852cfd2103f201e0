// The mini-game manager, held by value in the application: it starts a game
// by its id with one argument, steps it from the script side and the field
// side, lets the field's passes draw it and ends it. While a game runs the
// application's mode word is held at 0 and every heap block carries the
// mini-game tag. The games come through the rows of minigame_rows.h.
#pragma once

#include <cstdint>

#include "game/minigames/minigame_rows.h"

class MiniGame01;
class MiniGame07;
class MiniGame08;
class MiniGame08Title;
class MiniGame09;
class MiniGame10;
class MiniGame11;
class MiniGame12;
class MiniGame13;
class MiniGame14;
class MiniGame15;
class MiniGame16;
class MinigameHost;

class MinigameMgr {
public:
    // The allocation tag of mini-game memory.
    static constexpr std::uint32_t kMemTag = 0x10000000;
    // The fishing spot's consumable and its prompt.
    static constexpr std::uint16_t kBaitItem = 335;
    static constexpr std::uint16_t kSpotTextFirst = 15;
    static constexpr std::uint16_t kSpotTextSecond = 16;

    MinigameMgr() = default;
    ~MinigameMgr() { releaseGames(); }
    MinigameMgr(const MinigameMgr&) = delete;
    MinigameMgr& operator=(const MinigameMgr&) = delete;

    void setHost(MinigameHost* host) { m_host = host; }
    // The running game ends as on leaving the map, without giving anything
    // back to the application, and every object still held is freed (the
    // application's end; the tests' clean-up).
    void releaseGames();
    MinigameHost* getHost() const { return m_host; }

    // Starts a game: false (with a line, nothing changed) while a game's
    // object is current, since a second start would lose the first.
    bool start(std::int32_t id, std::int32_t argument);
    void end(bool leavingMap);
    // 1 while the game runs or nothing was stepped, 0 when the step ended it.
    std::int32_t stepScript(float dt);
    void stepField(float dt);
    void updateResult(float dt);
    void drawScene(Zizuz::PRendering::PRenderer* renderer);
    void drawUnderMenus();
    void draw();
    void render3D();
    void drawFishingItemCount();
    void resume(std::int32_t id);
    bool isBusy() const;
    std::uint16_t mapCharId(std::uint16_t id, ScriptThread* thread) const;
    bool hookEffect(EffectPlayWork* work) const;
    bool isGame13Running() const { return game13 != nullptr; }
    bool isShooterLayout() const;

    // The running game's id, whether it has stepped, and the game's own
    // values, for a replay's frame state.
    void writeFrameState(FrameStateWriter& writer) const;
    // The values the start command hands the game it has just started.
    void setStartValues(const MinigameStartValues& values);
    // The object of a game id (null: none, or not a game id).
    void* getGameObject(std::int32_t id) const;
    bool holdsGame(std::int32_t id) const { return getGameObject(id) != nullptr; }
    // The row that made the object of a game id (null: no object).
    const MinigameRow* rowOf(std::int32_t id) const;
    // The current id names a game whose object exists.
    bool hasCurrentGame() const { return holdsGame(currentId); }
    bool runsGame(std::int32_t id) const { return currentId == id && holdsGame(id); }
    // Any of the twelve objects exists.
    bool hasAnyGame() const;
    // The scene scripts' reach into the running fishing game and games 13,
    // 14 and 16 (null while that game has no object).
    FishDataTable* getFishTable() const;
    MiniGame13Script* getGame13Script() const;
    MiniGame14Script* getGame14Script() const;
    MiniGame16Script* getGame16Script() const;
    // The stage shooter's sheet for the chatter window while it has an
    // object; null otherwise.
    Zizuz::PRendering::PTexture2D* getGame16UiTexture() const;

    bool hasStepped = false;
    std::int32_t savedModeWord = 0;
    // 0 before the first game, -1 after a game ended.
    std::int32_t currentId = 0;
    std::int32_t resultValue = 0;
    MiniGame01* fishing = nullptr;
    MiniGame07* game07 = nullptr;
    MiniGame08* game08 = nullptr;
    MiniGame08Title* game08Title = nullptr;
    MiniGame09* game09 = nullptr;
    MiniGame10* game10 = nullptr;
    MiniGame11* game11 = nullptr;
    MiniGame12* game12 = nullptr;
    MiniGame13* game13 = nullptr;
    MiniGame14* game14 = nullptr;
    MiniGame15* game15 = nullptr;
    MiniGame16* game16 = nullptr;

private:
    // The object with the row that made it, which ends and frees it.
    void setGameObject(std::int32_t id, void* game, const MinigameRow* row);
    // The current game's object with its row, when both exist.
    void* currentGame(const MinigameRow** row) const;
    // The current game, only for the ids the field side drives (112, 113,
    // 114, 116).
    void* fieldSideGame(const MinigameRow** row) const;
    void logLine(std::int32_t id, const char* what) const;

    MinigameHost* m_host = nullptr;
    const MinigameRow* m_objectRows[kMinigameIdCount] = {};
};
