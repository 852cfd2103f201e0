// Mini-game 12 (id 112), the boat course: the player and a partner ride a
// float towed by a boat over a lake, leaning it through the flags of one of
// four courses on one of two difficulties; the best score of each course
// and difficulty and the rank rewards are kept. The game object holds
// everything; this shell is what the manager drives.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_base.h"

class FrameStateWriter;

namespace Mg12 {
class Game;
}

class MiniGame12 : public MinigameBase {
public:
    static constexpr std::int32_t kGameId = 112;

    MiniGame12();
    ~MiniGame12() override;

    // The start argument is the partner's character id.
    void setUp(std::int32_t argument);
    std::int32_t stepScript(float dt) override;
    std::int32_t stepField(float dt) override;
    bool isBusy() override;
    void draw();
    // The teardown, then the field restore unless the map is being left.
    bool release(bool leavingMap);
    void writeFrameState(FrameStateWriter& writer) const;

    Mg12::Game* game = nullptr;
};

// Installs game 12's row (112) in the manager's table.
void installMiniGame12();
