/*
 * Starts a play record with every assist slot marked empty.
 */
#include "game/minigames/mg16/mg16_play_state.h"

namespace Mg16 {

PlayState::PlayState() {
    for (std::int32_t& slot : assistSlot) {
        slot = kNoAssist;
    }
}

}  // namespace Mg16
