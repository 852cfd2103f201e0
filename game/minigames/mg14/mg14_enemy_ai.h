// The mech battle's enemy action chooser: the AI rows of the enemy's battle
// key, each with a condition, a chance in percent and a cooldown. It only
// requests actions (task 9) or an idle wait facing the player.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"
#include "game/minigames/mg14/mg14_data_table.h"

class MiniGame14;

namespace MG14 {

class Chr;

// The enemy and the player as the conditions see them this frame.
struct Relation {
    Zizuz::Math::Vector3 self = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 player = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // Horizontal unit vector and distance from the enemy to the player.
    Zizuz::Math::Vector3 direction = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float distance = 0.0f;
    const MG14Actoin* selfAction = nullptr;
    const MG14Actoin* playerAction = nullptr;
};

class EnemyAi {
public:
    static constexpr std::int32_t kUnbuilt = 0;
    static constexpr std::int32_t kRunning = 2;
    // A cooldown this long never recharges.
    static constexpr float kNeverRecharges = 1000.0f;

    struct Entry {
        const MG14Algo* row = nullptr;
        float remaining = 0.0f;
    };

    EnemyAi() = default;
    EnemyAi(const EnemyAi&) = delete;
    EnemyAi& operator=(const EnemyAi&) = delete;
    ~EnemyAi() { reset(); }

    // State 0 and an empty list: rebuilt on the next update.
    void reset();
    void build();
    void update(float dt);
    bool checkCondition(const Entry& entry, const MG14Actoin& row, const Relation& relation) const;

    MiniGame14* game = nullptr;
    Chr* owner = nullptr;
    std::int32_t state = kUnbuilt;
    Entry* entries = nullptr;
    std::uint32_t entryCount = 0;
};

}  // namespace MG14
