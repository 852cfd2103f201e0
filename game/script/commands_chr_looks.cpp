// Scene commands that steer a character's head and face: look_chr (at a
// character, a point, the camera or straight ahead, the look ratio, and two
// queries), look_chr_dir (a direction given as angles), set_chr_face (the
// five face parts directly, by markup, or their defaults) and chr_balloon
// (a popup balloon opened or closed). None waits.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/angles.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

using Zizuz::Math::kDegreesToRadians;

namespace ScriptCommands {

namespace {

// A look step that lets the new look land at once.
constexpr float kStepAtOnce = 9999.0f;
// One frame at 60 frames per second, in seconds.
constexpr float kFrameStep = 1.0f / 60.0f;

// Called after the new look has been set, so the step already works towards it. Only a time of
// exactly 0 jumps; 1 ms still takes an ordinary frame step.
void stepLook(ScriptCharacter& c, std::int16_t time) { c.stepLook(time == 0 ? kStepAtOnce : kFrameStep); }

// Every sub carries the id, the target id and the time, whether it uses them or not; only subs 1
// and 3 have further operands. Subs 4 and 5 are queries, the others change the look.
int lookChrCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto targetId = thread.readCode<std::uint16_t>(pos);
    const auto time = thread.readCode<std::int16_t>(pos);
    float point[3] = {};
    float ratio = 0.0f;
    std::int8_t ease = 0;
    if (sub == 1) {
        for (float& value : point) {
            value = thread.readCode<float>(pos);
        }
    } else if (sub == 3) {
        ratio = thread.readCode<float>(pos);
        ease = thread.readCode<std::int8_t>(pos);
    }
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    ScriptCharacter* c = script.resolveChara(id, &thread, 0);
    // Only sub 0 uses the target, and it may be null there, as nothing checks it before the call.
    ScriptCharacter* target = script.resolveChara(targetId, &thread, 0);
    // The operand is in milliseconds: 1500 gives 1.5 seconds. Being a signed 16-bit value, it ends
    // at 32.767 seconds.
    const float seconds = static_cast<float>(time) / 1000.0f;
    // Answered ahead of the null check, so a missing character gives a definite 0 instead of
    // leaving an older result in place. Sub 4 returns the look target's id, sub 5 whether the
    // camera is looked at.
    if (sub == 4 || sub == 5) {
        script.m_intResult = c == nullptr ? 0 : sub == 4 ? c->getLookTargetId() : c->isLookingAtCameraMode() ? 1 : 0;
        return next(thread, pos);
    }
    if (c == nullptr) {
        return next(thread, pos);
    }
    switch (sub) {
        case 0:
            c->lookAtObjectFor(target, seconds, time == 0);
            stepLook(*c, time);
            break;
        case 1:
            c->lookAtPointOver(point, seconds);
            stepLook(*c, time);
            break;
        case 2:
            c->lookAtCameraFor(seconds);
            stepLook(*c, time);
            break;
        // A negative ratio asks for the usual 0.5. Zero is kept as zero, and there is no upper
        // bound here: -1 gives 0.5, while 1.5 goes through unchanged.
        case 3: c->setLookRatio(ratio < 0.0f ? 0.5f : ratio, seconds, ease); break;
        case 6:
            // The full ratio is set over 0 seconds before the look turns forward, so the turn does
            // not run with an earlier, weaker ratio.
            c->setLookRatio(1.0f, 0.0f, 0);
            c->lookForwardFor(seconds);
            stepLook(*c, time);
            break;
        case 7:
            // Puts the ratio back to the 0.5 that sub 3 uses for negative values and looks at no
            // object, over a fixed second. The time operand plays no part.
            c->setLookRatio(0.5f, 0.0f, 0);
            c->lookAtObjectFor(nullptr, 1.0f, false);
            break;
        default: break;
    }
    return next(thread, pos);
}

int lookChrDirCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const float yaw = thread.readCode<float>(pos) * kDegreesToRadians;
    const float pitch = thread.readCode<float>(pos) * kDegreesToRadians;
    const float twist = thread.readCode<float>(pos) * kDegreesToRadians;
    const auto time = thread.readCode<std::int16_t>(pos);
    const auto faceDouble = thread.readCode<std::int16_t>(pos);
    // A faulted read skips the lookup and shares the exit for a missing character.
    ScriptCharacter* c = thread.m_codeFault ? nullptr : script.resolveChara(id, &thread, 0);
    if (c == nullptr) {
        return next(thread, pos);
    }
    // (0, 0, 1) turned about X by -pitch, then about Y by yaw.
    const float y = std::sin(pitch);
    // The horizontal share of the unit vector. Yaw 90 with pitch 0 gives (1, 0, 0); yaw 0 with
    // pitch 30 gives about (0, 0.5, 0.866), so a positive pitch looks up. The twist rides along as
    // a fourth value in radians and is not part of the vector.
    const float flat = std::cos(pitch);
    const float direction[4] = {flat * std::sin(yaw), y, flat * std::cos(yaw), twist};
    // A nonzero operand sends the direction to the double alone. If there is none, nobody turns,
    // yet a time of 0 still resets the character's own look joints below.
    ScriptCharacter* target = faceDouble != 0 ? c->getPartnerObject() : c;
    if (target != nullptr) {
        target->lookAtDirectionFor(direction, static_cast<float>(time) / 1000.0f);
    }
    if (time == 0) {
        c->resetLookJoints();
    }
    return next(thread, pos);
}

// The face parts in the character's order.
constexpr char kFaceLetters[5] = {'E', 'e', 'M', 'B', 'H'};
// How far past the opening bracket the closing one is searched for. A pattern is thus at most 99
// characters long, well within the buffer size below.
constexpr std::uint32_t kFacePatternLimit = 100;
constexpr std::uint32_t kFacePatternSize = 256;

// Case matters: 'E' is part 0 and 'e' is part 1. The markup scan also uses the -1 to pass over
// characters that name no part.
std::int32_t facePartOf(char letter) {
    for (std::int32_t n = 0; n < 5; ++n) {
        if (kFaceLetters[n] == letter) {
            return n;
        }
    }
    return -1;
}

// The markup "#L_c" (an automatic pattern) and "#L[pattern]" (brackets
// inside are kept) for each part letter L; anything else is passed over.
void applyFaceMarkup(ScriptCharacter& c, const char* text) {
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        while (p < end && *p != '#') {
            ++p;
        }
        // Steps over the '#' too, as it is no part letter, and stops at the first letter that is
        // one. The letter therefore has a valid index when it is used further down.
        while (p < end && facePartOf(*p) < 0) {
            ++p;
        }
        // A letter needs at least one character after it, so reading *p past the letter stays
        // inside the text.
        if (p + 1 >= end) {
            return;
        }
        const char letter = *p++;
        if (*p == '_') {
            if (p + 1 >= end) {
                return;
            }
            // The pattern character goes first, the part letter second: "#E_3" passes '3' and then
            // 'E'. The scan goes on after the '3'.
            c.setAutoFacePart(p[1], letter);
            c.applyFace();
            p += 2;
            continue;
        }
        if (*p != '[') {
            ++p;
            continue;
        }
        const char* open = p;
        const char* close = nullptr;
        std::uint32_t depth = 0;
        // The first character is the opening bracket, so depth starts at 1 and cannot drop below
        // zero before the loop ends. For "[a[b]c]" it runs 1, 2, 1, 0, and the pattern is "a[b]c".
        for (const char* q = open; q < end && q <= open + kFacePatternLimit; ++q) {
            depth += *q == '[' ? 1 : 0;
            if (*q == ']' && --depth == 0) {
                close = q;
                break;
            }
        }
        if (close == nullptr) {
            // An unclosed pattern is dropped; the scan resumes further on,
            // never beyond the text's end.
            p = end - open > static_cast<std::ptrdiff_t>(kFacePatternLimit) + 1 ? open + kFacePatternLimit + 1 : end;
            continue;
        }
        // Zero-filled, so the copied text is terminated without a further step; "[]" yields an
        // empty pattern.
        char pattern[kFacePatternSize] = {};
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(close - open - 1), kFacePatternSize - 1);
        std::memcpy(pattern, open + 1, length);
        // The other four entries stay null, so each markup hands over a pattern for its own part
        // only. Several markups in one text are applied one after another, in text order.
        const char* parts[5] = {};
        parts[facePartOf(letter)] = pattern;
        c.setFaceParts(parts);
        c.applyFace();
        p = close + 1;
    }
}

int setChrFaceCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    // Subs 3 and 5 stand E, M, B, e, H in the code.
    const char* texts[5] = {};
    const char* markup = "";
    // Sub 1 carries two strings that are not used. They are read only to move pos past them, and
    // the sub changes nothing.
    if (sub == 1) {
        (void)thread.readCodeString(pos);
        (void)thread.readCodeString(pos);
    } else if (sub == 3 || sub == 5) {
        for (const char*& text : texts) {
            text = thread.readCodeString(pos);
        }
    } else if (sub == 4) {
        markup = thread.readCodeString(pos);
    }
    ScriptCharacter* c = thread.m_codeFault ? nullptr : script.resolveChara(id, &thread, 0);
    if (c == nullptr) {
        return next(thread, pos);
    }
    // Reorders the code's E, M, B, e, H into the character's E, e, M, B, H, so texts[3] moves up
    // to slot 1. For subs other than 3 and 5 the entries are null and are not used.
    const char* parts[5] = {texts[0], texts[3], texts[1], texts[2], texts[4]};
    if (sub == 3) {
        c->setFaceParts(parts);
        // Slot 2 is the M part. Only a non-empty pattern there ends the automatic mouth; an empty
        // one leaves it as it is.
        if (parts[2] != nullptr && parts[2][0] != '\0') {
            c->endAutoMouth();
        }
    } else if (sub == 5) {
        // The new defaults are stored first and then all five parts are set to "def", so the parts
        // are switched only once the defaults are in place.
        c->setFaceDefaults(parts);
        const char* const defaults[5] = {"def", "def", "def", "def", "def"};
        c->setFaceParts(defaults);
    } else if (sub == 4) {
        applyFaceMarkup(*c, markup);
    }
    return next(thread, pos);
}

// Serves both as the kind operand that asks for closing and as the argument given to closeBalloon.
constexpr std::uint8_t kCloseBalloon = 255;
constexpr std::uint16_t kBalloonWindowed = 0x4;
// Keeps the balloon off the face double and lets it go on to the world balloon when no face window
// or clone replacement takes it.
constexpr std::uint16_t kBalloonOwnFace = 0x400;
// Makes the time operand decide how long the balloon lasts instead of the built-in value.
constexpr std::uint16_t kBalloonOwnTime = 0x200;

// A balloon may have been opened on the character or on its face double, so both are closed.
void closeBalloons(ScriptCharacter& c) {
    c.closeBalloon(kCloseBalloon);
    if (ScriptCharacter* face = c.getPartnerObject()) {
        face->closeBalloon(kCloseBalloon);
    }
}

int chrBalloonCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto kind = thread.readCode<std::uint8_t>(pos);
    const float height = thread.readCode<float>(pos);
    const auto flags = thread.readCode<std::uint16_t>(pos);
    const float time = thread.readCode<float>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    // The id for all field characters works only for closing; any other kind leaves without
    // opening a balloon.
    if (id == kEveryFieldChara) {
        if (kind == kCloseBalloon) {
            for (std::uint32_t n = 0; n < field->getCharacterCount(); ++n) {
                if (ScriptCharacter* c = field->getCharacter(n)) {
                    closeBalloons(*c);
                }
            }
        }
        return next(thread, pos);
    }
    ScriptCharacter* c = script.resolveChara(id, &thread, 0);
    if (c == nullptr) {
        return next(thread, pos);
    }
    if (kind == kCloseBalloon) {
        closeBalloons(*c);
        return next(thread, pos);
    }
    // A character with this flag bit gets no balloon unless the windowed flag is given.
    if ((c->getFlags() & 0x1) != 0 && (flags & kBalloonWindowed) == 0) {
        return next(thread, pos);
    }
    // Tries the places for a windowed balloon in a fixed order and stops at the first that
    // applies: the character's face window, its clone replacement, then its face double.
    if ((flags & (kBalloonWindowed | kBalloonOwnFace)) != 0) {
        // Half the operand, or half a second without the own-time flag: an operand of 3 lasts 1.5
        // seconds.
        const float t = (flags & kBalloonOwnTime) != 0 ? time * 0.5f : 0.5f;
        // Adds 0x20 and the windowed bit 0x4, so a request with only the own-face flag, 0x400, is
        // passed on as 0x424.
        const auto windowed = static_cast<std::uint16_t>(flags | 0x24);
        if (field->hasFaceWindow(c)) {
            c->openBalloon(kind, height, t, windowed);
            return next(thread, pos);
        }
        const std::uint16_t clone = field->isCloneModeOn() ? field->getCloneReplacement(c->getId()) : 0xFFFF;
        if (clone != 0xFFFF) {
            // Once a replacement id exists the command ends here, even if that character is not
            // found; the original does not open a balloon in its place.
            if (ScriptCharacter* shown = field->findChara(clone, 1)) {
                shown->openBalloon(kind, height, t, windowed);
            }
            return next(thread, pos);
        }
        if (ScriptCharacter* face = c->getPartnerObject(); face != nullptr && (flags & kBalloonOwnFace) == 0) {
            face->openBalloon(kind, height, t, windowed);
            return next(thread, pos);
        }
    }
    // The windowed flag alone ends here, since no window took the balloon. With the own-face flag,
    // or with neither flag, a world balloon follows.
    if ((flags & (kBalloonWindowed | kBalloonOwnFace)) == kBalloonWindowed) {
        return next(thread, pos);
    }
    // A world balloon lasts by its distance to the camera: nearer is shorter.
    float at[3];
    c->getPosition(at);
    float eye[3];
    float target[3];
    float view[3];
    field->getCameraVectors(eye, target, view);
    // Measured from the camera's eye to the point height above the character's position, not to
    // the position itself.
    const float d = std::sqrt((at[0] - eye[0]) * (at[0] - eye[0]) + (at[1] + height - eye[1]) * (at[1] + height - eye[1]) +
                              (at[2] - eye[2]) * (at[2] - eye[2]));
    // A distance of 2 gives 0.5 seconds; from 4 onwards it stays at 1.
    float t = d < 4.0f ? d * 0.25f : 1.0f;
    if ((flags & kBalloonOwnTime) != 0) {
        t = time;
    }
    // The longer of t and the operand counts, even without the own-time flag: at distance 2 an
    // operand of 0 gives 0.5 seconds and one of 3 gives 3. With the flag, an operand of 0 or less
    // opens nothing.
    if (t > 0.0f) {
        c->openBalloon(kind, height, std::max(t, time), static_cast<std::uint16_t>(flags | 0x20));
    }
    return next(thread, pos);
}

}  // namespace

// As in the equipment table, each index is the command's number in the script code. The table must
// reach at least index 70.
void registerChrLookCommands(ScriptCommand* scene) {
    scene[68] = chrBalloonCommand;
    scene[60] = setChrFaceCommand;
    scene[69] = lookChrDirCommand;
    scene[70] = lookChrCommand;
}

}  // namespace ScriptCommands
