/*
 * Places a character for a script and brings its mount to the same spot, with one heading in
 * radians shared by both.
 */
#include "game/script/chara_operations.h"

#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "game/script/script_world.h"

using Zizuz::Math::kDegreesToRadians;

void setChrPos(ScriptCharacter* character, const float position[3], float headingDegrees) {
    if (character == nullptr) {
        return;
    }
    const float heading = headingDegrees * kDegreesToRadians;
    character->placeForScript(position, heading, true);
    if ((character->getFlags() & kChrFlagRiding) == 0) {
        return;
    }
    ScriptCharacter* mount = nullptr;
    std::uint8_t mountKind = 0;
    // Stops at the first attached character that is not null, so mountKind describes that one when
    // the kind is tested below.
    for (std::uint32_t n = 0; n < character->getAttachedCharaCount() && mount == nullptr; ++n) {
        mount = character->getAttachedChara(n, &mountKind);
    }
    if (mount == nullptr) {
        frameworkLog(1, "set_chr_pos(): %.71s(%d)  ──  CHR_FLAG_RIDEHORSE が立ちっぱなしです。\n",
                     character->getDisplayName(), static_cast<int>(character->getId()));
    } else if (mountKind == 1) {
        // A mount of another kind stays where it is, without a log line.
        mount->placeForScript(position, heading, false);
    }
}

