/*
 * Turns flag bits into calls on a character, rebuilds the field camera's view and resets small
 * script values. The flag setters and clearers work as pairs on two separate words, and in the
 * first pair the matching side effects run before the word itself changes. The camera reset stops
 * running motion first, then sets angles, distances and target anew.
 */
#include "game/script/support_routines.h"

#include <cmath>

#include "game/script/command_support.h"
#include "game/script/script_world.h"

void resetChrFlags(ScriptCharacter* character, std::uint32_t bits) {
    if (character == nullptr || bits == 0) {
        return;
    }
    if ((bits & 0x1) != 0) {
        character->activate();
    }
    if ((bits & 0x40) != 0) {
        character->showAllMeshes();
    }
    if ((bits & 0x20) != 0) {
        character->enableCollision();
    }
    if ((bits & 0x8000) != 0) {
        // Only the clearing side acts on 0x8000; setChrFlags merely stores that bit.
        character->resetLook();
    }
    character->clearFlags(bits);
}

void clearChrFlags2(ScriptCharacter* character, std::uint32_t bits) {
    if (character != nullptr) {
        character->clearFlags2(bits);
    }
}

void setChrFlags(ScriptCharacter* character, std::uint32_t bits) {
    if (character == nullptr) {
        return;
    }
    if ((bits & 0x40) != 0) {
        character->hideAllMeshes();
    }
    if ((bits & 0x20) != 0) {
        character->disableCollision();
    }
    if ((bits & 0x1) != 0) {
        character->deactivate();
    }
    character->setFlags(bits);
}

void setChrSubFlags(ScriptCharacter* character, std::uint32_t bits) {
    if (character != nullptr) {
        character->setFlags2(bits);
    }
}

void resetFieldCamera(std::uint32_t flags, std::uint16_t timeMs) {
    ScriptFieldMap* field = getFieldMap();
    ScriptCamera* camera = field != nullptr ? field->getCamera() : nullptr;
    // Also covers a null field, so field can be used freely below.
    if (camera == nullptr) {
        return;
    }
    constexpr float kTwoPi = 6.28318530717958647692f;
    camera->blendToBase(static_cast<float>(timeMs) / 1000.0f, 3);
    camera->requestSnap();
    camera->stopKeyAnimation();
    camera->clearStateBits(0x004 | 0x010 | 0x040 | 0x200 | 0x400);
    if ((camera->getSecondFlags() & 0x20) != 0) {
        camera->clearSecondFlags(0x20);
        camera->stopShake();
    }
    // Read before reset() so that bit 2 can still hand the old yaw to setAngles.
    const float rememberedYaw = camera->getYaw();
    camera->reset();
    ScriptCharacter* player = field->getPlayerChara();
    // With bit 0 set this whole block is skipped, so bit 2 then has no effect.
    if ((flags & 1) == 0) {
        camera->restoreBase();
        float yaw = rememberedYaw;
        if ((flags & 4) == 0) {
            yaw = 0.0f;
            if (player != nullptr) {
                // Half a turn added to the player's rotation. fmod keeps the sign of its first
                // operand, so a rotation of -4 gives about -0.86, which the next step lifts to
                // 5.42, inside one turn.
                yaw = std::fmod(player->getRotationY() + kTwoPi / 2.0f, kTwoPi);
                if (yaw < 0.0f) {
                    yaw += kTwoPi;
                }
            }
        }
        camera->setAngles(camera->getBasePitch(), yaw, 0.0f, 5);
        camera->applyAngles();
    }
    camera->setFovFromBase();
    camera->setDistanceFromBase();
    camera->setTargetOffsetFromBase();
    camera->setBaseHeightFromBase();
    if (player != nullptr) {
        float position[3];
        float offset[3];
        player->getPosition(position);
        camera->getFollowOffset(offset);
        const float target[3] = {position[0] + offset[0], position[1] + offset[1], position[2] + offset[2]};
        camera->setTargetPosition(target);
    }
    camera->setFollowSpeedFactor(1.5f);
    if ((flags & 2) == 0) {
        camera->clearFollowDelay();
    }
}

// 2.5 becomes floor(3.0) = 3 and -2.5 becomes ceil(-3.0) = -3. Zero and NaN fail both comparisons
// and give 0.
std::int32_t toNearestInt(float x) {
    if (x > 0.0f) {
        return ScriptCommands::wholeNumber(std::floor(x + 0.5f));
    }
    if (x < 0.0f) {
        return ScriptCommands::wholeNumber(std::ceil(x - 0.5f));
    }
    return 0;
}

void resetScriptWork(ScriptWorkRecord& record, void* owner) {
    record.m_owner = owner;
    record.m_ints.reset();
    record.m_strings.reset();
    record.m_value = 0;
}
