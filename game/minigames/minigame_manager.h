// The mini-game manager as the application asks it: its nine game pointers
// and whether a mini-game runs. The games themselves come with the
// mini-game framework.
#pragma once

#include <cstdint>

class MinigameManager {
public:
    static constexpr std::uint32_t kGameCount = 9;

    // True while a mini-game object exists, or while scenario flag 826 is set
    // and work 108 is 22-24 (the mini-game quests), as the application reads
    // them: the manager is the application's member, below its game data.
    bool isRunning(bool flag826, std::int32_t work108) const;
    bool hasAnyGame() const;
    // The id of the game that runs, -1 for none.
    std::int32_t getRunningGameId() const { return m_current != nullptr ? m_currentId : -1; }
    // The running game holds the field (no player step) while it says so.
    bool isBlocking() const { return m_current != nullptr && m_blocksField != 0; }
    std::uint8_t m_blocksField = 0;

    std::int32_t m_currentId = -1;
    // The scripts' start of game id with its argument, and the step that
    // runs the game's script side: nonzero while the game goes on. No game
    // comes with the framework yet, so nothing starts and the step ends.
    void start(std::int32_t id, std::int32_t argument) {
        (void)id;
        (void)argument;
    }
    std::int32_t stepScript(std::int32_t* result, float dt) {
        (void)result;
        (void)dt;
        return 0;
    }

    void* m_games[kGameCount] = {};
    void* m_current = nullptr;
};
