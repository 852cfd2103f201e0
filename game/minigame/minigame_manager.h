// The mini-game manager as the application asks it: its nine game pointers
// and whether a mini-game runs. The games themselves come with the
// mini-game framework.
#pragma once

#include <cstdint>

class KX3App;

class MinigameManager {
public:
    static constexpr std::uint32_t kGameCount = 9;

    // True while a mini-game object exists, or while scenario flag 826 is set
    // and work 108 is 22-24 (the mini-game quests).
    bool isRunning(const KX3App& app) const;
    bool hasAnyGame() const;

    void* m_games[kGameCount] = {};
    void* m_current = nullptr;
};
