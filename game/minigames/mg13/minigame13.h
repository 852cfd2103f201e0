// Mini-game 13 as far as the manager and the scene scripts drive it: loaded
// with its partner's character id, released and giving the field back. Its
// dial, ring and turns come with the game itself: until then it is over at
// its first script step, and what reached it is recorded.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_base.h"
#include "game/minigames/common/script_call_record.h"
#include "game/minigames/minigame_script_sides.h"

class MiniGame13 : public MinigameBase, public MiniGame13Script {
public:
    ~MiniGame13() override = default;
    // load: the start argument is the partner's character id.
    void setUp(std::int32_t argument);
    std::int32_t stepScript(float dt) override;
    std::int32_t stepField(float dt) override;
    void draw() {}
    // The release, then the field restore unless the map is being left.
    bool release(bool leavingMap);
    void putOnEyewear() override;
    // The partner and the calls that reached the game.
    void writeFrameState(FrameStateWriter& writer) const;

    std::int32_t partnerId = 0;
    ScriptCallRecord calls;
};

// Installs game 13's row (113) in the manager's table.
void installMiniGame13();
