// The character's blob shadow: whether it is drawn this frame.
#include "game/field/char_work.h"
#include "game/field/char_world.h"

void CharWork::drawShadow() {
    if ((m_stateBits & kFlagShadowOff) != 0) {
        return;
    }
    // With real shadows on, a character flagged for them casts its own.
    if ((m_stateBits & kFlagShadowOn) != 0 && !getCharWorld().areRealShadowsOff()) {
        return;
    }
    if (getOption1() != 0) {
        return;
    }
    m_shadowSprite.draw();
}
