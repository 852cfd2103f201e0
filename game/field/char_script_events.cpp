// The field character as the event commands turn it, wait for its turns
// and give it a talk script.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/objects/bounded_text.h"
#include "game/tables/text_tables.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kPi;

// Turns a character for event commands, reports whether a turn is still going on, and chooses the
// script and function used when it is talked to. A turn sets a target that the facing approaches
// over time, so an event starts it with turn and then polls isTurning. Angles are radians inside,
// and only the polling tolerance is in degrees.
bool CharWork::isTurning(float degrees) {
    // The logical facing turns; the model's rotation follows it when there is a model.
    float remaining = std::fmod(m_facingTarget.getY() - m_facing.getY(), 2.0f * kPi);
    // The difference is wrapped to the short way round: from 170 to -170 degrees it is -340, which
    // becomes 20.
    if (remaining > kPi) {
        remaining -= 2.0f * kPi;
    } else if (remaining < -kPi) {
        remaining += 2.0f * kPi;
    }
    // A wrapped difference never exceeds 180 degrees, so the cap at 179 keeps a character facing
    // directly away counted as turning. A turn target id counts as turning at any angle.
    return std::fabs(remaining) / kDegreesToRadians > std::min(degrees, 179.0f) || m_turnTargetId != kNoId;
}

void CharWork::getFacing(float out[2]) const {
    const Vector3 forward = getForwardVector();
    out[0] = forward.getX();
    out[1] = forward.getZ();
}

void CharWork::getRotationAngles(float out[3]) const {
    out[0] = m_rotation.getX();
    out[1] = m_rotation.getY();
    out[2] = m_rotation.getZ();
}

void CharWork::turn(const float rotation[3], float time, std::uint32_t flags) {
    const Vector3 target(rotation[0], rotation[1], rotation[2]);
    // Zero time turns at once and returns before any turn animation can start; the springs are
    // reset so they do not swing from the jump.
    if (time == 0.0f) {
        turnTo(target, 0.0f, 0.0f);
        resetSpringJoints();
        return;
    }
    if ((flags & 0x2) != 0) {
        turnAtConstantRate(target, time);
    } else {
        turnTo(target, time, 2.0f);
    }
    // Bit 0x1 suppresses the animation. The need is tested after the new target is set, so turning
    // to the present facing should not start it.
    if (time > 0.0f && (flags & 0x1) == 0 && isTurnNeeded()) {
        (void)play_ani(0, "AniTurn", true, false, true, -1.0f, 1.0f, 0.0f, 0);
    }
}

void CharWork::setTalkScript(const char* text) {
    // The old script and function name go first, so each early return below leaves the character
    // with neither.
    releaseTalkScript();
    setTalkFunctionName("");
    char function[64] = {};
    char script[64] = {};
    if (text != nullptr && text[0] != '\0') {
        if (std::strcmp(text, "null") == 0) {
            return;
        }
        const char* colon = std::strchr(text, ':');
        // Text before the colon names the function and text after it the script: "abc:def" gives
        // "abc" and "def", while "abc" alone loads no script.
        const std::size_t head = colon != nullptr ? static_cast<std::size_t>(colon - text) : std::strlen(text);
        std::memcpy(function, text, std::min<std::size_t>(head, sizeof function - 1));
        if (colon != nullptr) {
            ObjectText::copyBounded(script, sizeof script - 1, colon + 1);
        }
    } else {
        KX3App* app = getApp();
        const NameTable* names = app == nullptr                    ? nullptr
                                 : app->getTables().name != nullptr ? app->getTables().name
                                                                    : app->getNameTable();
        const NameTableData* row = names != nullptr ? names->find(m_chrId) : nullptr;
        if (row == nullptr) {
            return;
        }
        // The talk name is preferred and the plain name fills in when it is empty; "abc" gives
        // script "tk_abc" and function "TK_abc".
        const char* name = row->m_talkName.c_str()[0] != '\0' ? row->m_talkName.c_str() : row->m_name.c_str();
        if (std::strcmp(name, "null") == 0) {
            return;
        }
        snprintf_s(script, sizeof script, "tk_%s", name);
        snprintf_s(function, sizeof function, "TK_%s", name);
    }
    if (script[0] != '\0') {
        loadTalkScript(script);
    }
    if (function[0] != '\0') {
        setTalkFunctionName(function);
    }
}
