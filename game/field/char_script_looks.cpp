// The character as the scene script's look commands steer its head.
#include <cstdio>
#include <cstring>

#include "game/field/char_world.h"
#include "game/field/char_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_text.h"

using Zizuz::Math::Vector4;

// Steers the head and face for script commands. The look methods hand a target, direction or mode
// to the character's own look code with a time to ease over, and stepLook advances the result. The
// face methods choose patterns for numbered face parts, where the automatic ones for M and B
// depend on the world's face script.
void CharWork::lookAtObjectFor(ScriptCharacter* target, float time, bool immediate) {
    setLookAtObject(dynamic_cast<CharWork*>(target), time, immediate);
}

void CharWork::lookAtCameraFor(float time) { setLookAtCamera(time, false); }
void CharWork::lookForwardFor(float time) { setLookAhead(time, false); }
void CharWork::stepLook(float step) { updateHeadLook(step); }
void CharWork::setLookRatio(float ratio, float time, std::int32_t ease) { setChrEasedScalar(this, ratio, time, ease); }

std::uint16_t CharWork::lookTargetId() const {
    const auto* target = dynamic_cast<const CharWork*>(m_lookTarget);
    // The stored target counts only in object mode and only when it is a character; otherwise the
    // answer is 0, not kNoId.
    return m_lookMode == kLookObject && target != nullptr ? target->getId() : 0;
}

std::uint16_t CharWork::getLookTargetId() const { return lookTargetId(); }

void CharWork::lookAtDirectionFor(const float direction[4], float time) {
    lookAtDirection(Vector4(direction[0], direction[1], direction[2], direction[3]), time);
}

void CharWork::resetLookJoints() {
    resetSpringJoints();
    resetHeadLinkedNodes();
    resetIkChains(CharFootIk::kHairFix);
}

namespace {

constexpr float kLookFaceInterval = 0.1f;
constexpr const char* kFaceDefaults[CharWork::kFacePartCount] = {"0[autoE0]", "#b", "0[autoM0]", "0[autoB0]", "0"};

}  // namespace

void CharWork::setFaceParts(const char* const parts[5]) {
    setFaceAnime(parts[0], parts[1], parts[2], parts[3], parts[4]);
}

void CharWork::setFaceDefaults(const char* const names[5]) {
    // The built-in patterns go in first so that the given names are applied over them.
    setDefaultFacePatterns(kFaceDefaults);
    setDefaultFacePatterns(names);
}

void CharWork::setAutoFacePart(char c, char letter) {
    char pattern[16];
    if (letter == 'M' || letter == 'B') {
        char function[16];
        (void)std::snprintf(function, sizeof function, "FC_auto%c%c", letter, c);
        // These patterns need a matching function in the face script, or the part stays as it is.
        // Letter M with '3' looks for FC_autoM3, then puts "[autoM3]" on part 2.
        const KX3Script* face = getCharWorld().getFaceScript();
        if (face == nullptr || !face->hasFunction(function)) {
            return;
        }
        (void)std::snprintf(pattern, sizeof pattern, "[auto%c%c]", letter, c);
        face_chr_anime(letter == 'M' ? 2 : 3, pattern, kLookFaceInterval, 1);
    } else if (letter == 'E' && (c == '0' || c == '2' || c == '4' || c == '6' || c == '8')) {
        (void)std::snprintf(pattern, sizeof pattern, "[autoE%c]", c);
        face_chr_anime(0, pattern, kLookFaceInterval, 1);
        // Part 1 is set along with part 0, so a pattern it had before does not stay beside the new
        // one.
        face_chr_anime(1, "#b", kLookFaceInterval, 1);
    }
}

// A zero step brings the face up to date without advancing its time.
void CharWork::applyFace() { updateFace(0.0f); }

void CharWork::endAutoMouth() {
    // Only the talk bit is cleared, on the same part that letter M drives; its other mode bits
    // stay.
    m_faceParts[2].modeFlags = static_cast<std::uint16_t>(m_faceParts[2].modeFlags & ~FacePart::kTalkMode);
}
