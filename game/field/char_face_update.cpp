// A character's face from its five parts: the parts switched on and off,
// patterns started by text, the talk's mouth following the voice, and the
// face step that holds each changed pose as a frame of its face clip (the
// eyeballs following the look while their pattern asks for it).
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/bounded_text.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// Turns the pose values of the five parts into held clip frames and texture choices, once per
// frame. updateFace first lets the voice steer the mouth, then steps the parts, works out where
// the eyeballs point, and plays a clip only where a pose differs from the one in m_faceShown.
// Setting an entry of m_faceShown to -1 is therefore how other methods force a pose to be played
// again. The sub character gets the same poses but runs no patterns of its own here.
constexpr float kFaceInterval = 0.1f;
// Must stay equal to the weight FacePart::start gives a disabled part, since it is compared
// exactly.
constexpr float kWeightWhileDisabled = 1000000.0f;
// This is 40 degrees in radians, the same angle at which updateFace lets the neutral eye pose fade
// out completely.
constexpr float kEyeAngle = 0.6981317f;
// In part order: left eye, right eye, mouth, eyeballs, texture. "#b" makes the right eye copy the
// left.
constexpr const char* kStandardPatterns[CharWork::kFacePartCount] = {"0[autoE0]", "#b", "0[autoM0]", "0[autoB0]",
                                                                       "0"};

// A part switched off has weight 0 and is not shown, but starting a pattern on it afterwards
// brings it back.
bool shownWhenEnabled(const FacePart& part) { return part.enabled != 0 || part.weight == kWeightWhileDisabled; }

// The eyeball pattern's pose 1-8 as the eyes' (pitch, yaw): up, up right,
// right, down right, down, down left, left, up left; else straight.
Vector3 patternEyeAnglesOf(float pose) {
    switch (static_cast<std::int32_t>(pose)) {
        case 1: return Vector3(-kEyeAngle, 0.0f, 0.0f);
        case 2: return Vector3(-kEyeAngle, kEyeAngle, 0.0f);
        case 3: return Vector3(0.0f, kEyeAngle, 0.0f);
        case 4: return Vector3(kEyeAngle, kEyeAngle, 0.0f);
        case 5: return Vector3(kEyeAngle, 0.0f, 0.0f);
        case 6: return Vector3(kEyeAngle, -kEyeAngle, 0.0f);
        case 7: return Vector3(0.0f, -kEyeAngle, 0.0f);
        case 8: return Vector3(-kEyeAngle, -kEyeAngle, 0.0f);
        default: return Vector3(0.0f, 0.0f, 0.0f);
    }
}

}  // namespace

// Brings the parts to rest and restores the standard pattern names without starting them; a later
// "def" does that.
void CharWork::resetFace() {
    for (std::uint8_t n = 0; n < kFacePartCount; ++n) {
        m_faceParts[n].reset(this, n);
        m_faceShown[n] = -1.0f;
    }
    // The right eye copies the left from the first frame, before any pattern has run on it.
    m_faceParts[1].value = FacePart::kFollowPartZero;
    m_faceNeutralShown = 0.0f;
    // Makes the next updateFace play its poses without blending, so the face does not slide out of
    // its old state.
    m_faceRefresh = 1;
    m_eyeLookBlend.set(1.0f, 0.0f, 0);
    m_eyeScriptActive = 0;
    if (m_subCharacter != nullptr && m_subCharacter != this) {
        m_subCharacter->resetFace();
    }
    for (std::uint32_t n = 0; n < kFacePartCount; ++n) {
        setFacePartEnabled(n, true);
    }
    for (std::uint32_t n = 0; n < kFacePartCount; ++n) {
        ObjectText::copyBounded(m_facePatternNames[n], sizeof m_facePatternNames[n] - 1, kStandardPatterns[n]);
    }
}

void CharWork::face_chr_anime(std::uint32_t part, const char* pattern, float interval, std::uint16_t loopCount) {
    if (part < kFacePartCount) {
        // Set before start(), which logs with the owner's name and picks the weight by index.
        m_faceParts[part].owner = this;
        m_faceParts[part].index = static_cast<std::uint8_t>(part);
        m_faceParts[part].start(pattern, interval, loopCount);
    }
}

void CharWork::setFacePart(const char* text, std::uint32_t index) {
    if (text == nullptr || index >= kFacePartCount) {
        return;
    }
    // Three words are commands and anything else is pattern text. "def" starts the pattern kept
    // for this part.
    if (std::strcmp(text, "enable") == 0 || std::strcmp(text, "disable") == 0) {
        setFacePartEnabled(index, text[0] == 'e');
    } else if (std::strcmp(text, "def") == 0) {
        face_chr_anime(index, m_facePatternNames[index], kFaceInterval, 1);
    } else {
        face_chr_anime(index, text, kFaceInterval, 1);
    }
}

void CharWork::setFaceAnime(const char* leftEye, const char* rightEye, const char* mouth, const char* eyeballs,
                            const char* faceTexture) {
    if (mouth != nullptr && mouth[0] != '\0') {
        // An explicit mouth pattern ends the talk, which would otherwise go on driving the same
        // part.
        m_talking = 0;
    }
    setFacePart(leftEye, 0);
    setFacePart(rightEye, 1);
    setFacePart(eyeballs, 3);
    setFacePart(mouth, 2);
    setFacePart(faceTexture, 4);
}

void CharWork::setDefaultFacePatterns(const char* const texts[kFacePartCount]) {
    for (std::uint32_t n = 0; n < kFacePartCount; ++n) {
        // A null or empty text keeps the present default. Running patterns are not touched; the
        // new text is used at the next "def".
        if (texts[n] != nullptr && texts[n][0] != '\0') {
            ObjectText::copyBounded(m_facePatternNames[n], sizeof m_facePatternNames[n] - 1, texts[n]);
        }
    }
}

void CharWork::setFacePartEnabled(std::uint32_t index, bool enable) {
    struct Switch {
        std::uint32_t parts[2];
        std::uint32_t partCount;
        std::uint32_t slots[2];
        std::uint32_t slotCount;
    };
    // Index 0 switches both eyes together with slots 4 and 5, and index 3 the eyeballs with slots
    // 6 and 7. Indices 1 and 4 have no switch of their own and do nothing.
    Switch which;
    switch (index) {
        case 0: which = {{0, 1}, 2, {4, 5}, 2}; break;
        case 2: which = {{2, 0}, 1, {3, 0}, 1}; break;
        case 3: which = {{3, 0}, 1, {6, 7}, 2}; break;
        default: return;
    }
    const float weight = enable ? 1.0f : 0.0f;
    const std::uint8_t on = enable ? 1 : 0;
    bool changed = false;
    for (std::uint32_t n = 0; n < which.partCount; ++n) {
        FacePart& part = m_faceParts[which.parts[n]];
        // The weight is compared too, because start() may have changed it while the enabled flag
        // stayed the same.
        if (part.enabled != on || part.weight != weight) {
            part.enabled = on;
            part.weight = weight;
            changed = true;
        }
    }
    if (!changed) {
        return;
    }
    for (std::uint32_t n = 0; n < which.slotCount; ++n) {
        setSlotBlendWeight(which.slots[n], weight, 0.0f, 0);
    }
    for (std::uint32_t n = 0; n < which.partCount; ++n) {
        // No pose equals -1, so the next updateFace plays the current one again at the new weight.
        m_faceShown[which.parts[n]] = -1.0f;
    }
}

void CharWork::setTalking(bool on) {
    FacePart& mouth = m_faceParts[2];
    // Talking needs the block that a bracket in the mouth's pattern has fetched; without one the
    // request is dropped.
    if (mouth.fcBlock == nullptr) {
        m_talking = 0;
        return;
    }
    m_talking = on ? 1 : 0;
    // updateFace calls this on every frame with a voice, so the mouth is rewound only on entering
    // talk mode and not again while it lasts.
    if ((mouth.modeFlags & FacePart::kTalkMode) == 0) {
        mouth.modeFlags = FacePart::kTalkMode;
        mouth.loopCount = 0;
        mouth.elapsed = 0.0f;
        mouth.restartPending = 0;
        mouth.paused = 0;
        mouth.position = 0;
        mouth.stepCount = 0xFF;
        mouth.speed = 1.0f;
        mouth.wait = 0.0f;
        mouth.interval = 0.1f;
        mouth.cursor = mouth.fcBlock;
    }
}

void CharWork::updateTalking(bool syncToVoice) {
    FacePart& mouth = m_faceParts[2];
    if (syncToVoice && m_talking != 0) {
        const std::int32_t voice = getCharWorld().getCharacterVoiceState(m_chrId);
        if (voice == 2) {
            // Playing but silent now: the talk's first pose, held.
            mouth.value = mouth.interpret(true);
            mouth.restartPending = 1;
            mouth.paused = 1;
            return;
        }
        if (voice == 1) {
            mouth.restartPending = 0;
            mouth.paused = 0;
            return;
        }
    }
    // Reached when there is no voice any more, or when the caller does not sync to it.
    m_talking = 0;
    if ((mouth.modeFlags & FacePart::kTalkMode) != 0) {
        mouth.value = mouth.interpret(true);
        mouth.modeFlags = 0;
        // Stops the timed steps, while restartPending still lets step() read the text once from
        // its start.
        mouth.elapsed = -1.0f;
        mouth.restartPending = 1;
    }
}

void CharWork::updateFace(float dt) {
    // Once the voice is gone m_talking is still set, so the call below runs one more time and
    // closes the talk.
    if (getCharWorld().getCharacterVoiceState(m_chrId) != 0) {
        setTalking(true);
    }
    if (m_talking != 0) {
        updateTalking(true);
    }
    static constexpr std::uint32_t kOrder[kFacePartCount] = {0, 1, 3, 2, 4};
    for (std::uint32_t n : kOrder) {
        const float pose = m_faceParts[n].step(dt);
        // A negative result means no change, so the part keeps its last pose.
        if (pose >= 0.0f) {
            m_faceParts[n].value = pose;
        }
    }
    FacePart& eyes = m_faceParts[0];
    FacePart& rightEyes = m_faceParts[1];
    FacePart& mouth = m_faceParts[2];
    FacePart& eyeballs = m_faceParts[3];
    const float u = eyes.value;
    float t = rightEyes.value;
    const float m = mouth.value;
    float o = eyeballs.value;
    float rightBlend = rightEyes.getBlendTime();
    // The marker is swapped for the left eye's pose and blend time, so both eyes move alike.
    if (t == FacePart::kFollowPartZero) {
        t = u;
        rightBlend = eyes.getBlendTime();
    }
    const float v = m_faceRefresh != 0 ? 0.0f : 1.0f;

    // Where the eyeballs look: with their automatic pattern, the look
    // target blended with the pattern's pose; else the pattern's pose.
    float w = 1.0f;
    if (eyeballs.fcBlock != nullptr) {
        // With no look point the pattern's own pose stays in o.
        if (!(m_lookPoint.getX() == 0.0f && m_lookPoint.getY() == 0.0f)) {
            const float k = m_eyeLookBlend.current;
            // At k = 1 the eyes hold the pattern's pose, at 0 they look fully at the target.
            const Vector3 angles = m_eyeAngles + (m_patternEyeAngles - m_eyeAngles) * k;
            const Vector4 d = Matrix4::rotationY(angles.getY()) * Matrix4::rotationX(angles.getX()) *
                              Vector4(0.0f, 0.0f, 1.0f, 0.0f);
            // Straight ahead has no heading, so o is kept and w stays 1, fully neutral.
            if (angles.getX() != 0.0f || angles.getY() != 0.0f) {
                float heading = std::atan2(d.getX(), d.getY()) * 57.29578f;
                if (heading < 0.0f) {
                    heading += 360.0f;
                }
                // Eight directions of 45 degrees, numbered from 1 as in patternEyeAnglesOf: a
                // heading of 90 gives 3, right, and 270 gives 7, left. Values in between are kept
                // as fractions.
                o = heading / 45.0f + 1.0f;
                // Rounding can push the cosine just past 1, where acos would give no number, hence
                // the clamp. An offset of 20 degrees gives w = 0.5, and 40 or more gives 0.
                const float off = std::acos(std::fmax(-1.0f, std::fmin(1.0f, d.getZ()))) * 57.29578f;
                w = std::fmax(0.0f, std::fmin(1.0f, 1.0f - std::fmin(off, 40.0f) / 40.0f));
            }
        }
    } else {
        w = o == 0.0f ? 1.0f : 0.0f;
        if (o != m_faceShown[3]) {
            // Remembered so that a later change to looking starts from the pose last shown.
            m_patternEyeAngles = patternEyeAnglesOf(o);
        }
    }
    const std::uint8_t active = eyeballs.fcBlock != nullptr ? 1 : 0;
    if (active != m_eyeScriptActive) {
        m_eyeScriptActive = active;
        if (active != 0) {
            const float time = eyeballs.getBlendTime();
            // Two calls on purpose: the first puts the blend at 1 at once, the second takes it
            // from there to 0 over the blend time.
            m_eyeLookBlend.set(1.0f, 0.0f, 0);
            m_eyeLookBlend.set(0.0f, time, 0);
        } else {
            m_eyeLookBlend.set(1.0f, 0.0f, 0);
        }
    }
    (void)m_eyeLookBlend.update(dt);
    // The pattern's "#e" value and the look are added and clamped: neutralMix 0.75 with w = 0.5
    // gives 0.25 + 0.5 = 0.75.
    const float neutral = std::fmax(0.0f, std::fmin(1.0f, std::fmax(0.0f, 1.0f - eyeballs.neutralMix) + w));

    // Changed poses are held as frames of the face clips, on the face double too.
    auto hold = [&](const char* clip, float time, float blend, std::uint32_t slot) {
        // Start and end time are the same, which holds the clip on one frame. Mouth pose 3 gives
        // (3 + 10) / 30, about 0.43 seconds.
        const bool played = playAnimation(clip, blend, 0, 0, time, time, -1.0f, 0, 0, 0, 1.0f, slot, 0, 0);
        if (played && m_subCharacter != nullptr) {
            (void)m_subCharacter->playAnimation(clip, blend, 0, 0, time, time, -1.0f, 0, 0, 0, 1.0f, slot, 0, 0);
        }
        return played;
    };
    if (shownWhenEnabled(mouth) && m >= 0.0f && m != m_faceShown[2]) {
        setSlotBlendWeight(3, mouth.weight, 0.0f, 0);
        (void)hold("FACE_MOUTH00", (m + 10.0f) / 30.0f, mouth.getBlendTime() * v, 3);
    }
    if (shownWhenEnabled(eyes)) {
        if (u >= 0.0f && u != m_faceShown[0]) {
            setSlotBlendWeight(4, eyes.weight, 0.0f, 0);
            // A model without a separate left clip uses the common one.
            const char* clip = hasClip("FACE_EYEBROW_L") ? "FACE_EYEBROW_L" : "FACE_EYEBROW00";
            (void)hold(clip, (u + 50.0f) / 30.0f, eyes.getBlendTime() * v, 4);
        }
        if (t >= 0.0f && t != m_faceShown[1]) {
            setSlotBlendWeight(5, rightEyes.weight, 0.0f, 0);
            (void)hold("FACE_EYEBROW_R", (t + 50.0f) / 30.0f, rightBlend * v, 5);
        }
    }
    // A change in the neutral share alone is enough, since it shifts the weights of slots 6 and 7
    // even when the direction is the same.
    if (shownWhenEnabled(eyeballs) && o >= 0.0f && (o != m_faceShown[3] || neutral != m_faceNeutralShown)) {
        // The fade shrinks as the look takes over and is 0 once it is complete, so the eyeballs
        // then follow without lag.
        const float fade = eyeballs.getBlendTime() * v * m_eyeLookBlend.current;
        // The two slots share the eyeballs' weight: at neutral 0.75, slot 6 with the direction
        // gets a quarter and slot 7 with the straight pose the rest.
        setSlotBlendWeight(6, (1.0f - neutral) * eyeballs.weight, fade, 0);
        setSlotBlendWeight(7, neutral * eyeballs.weight, fade, 0);
        (void)playAnimation("FACE_EYEBALL00", fade, 0, 0, (o + 90.0f) / 30.0f, (o + 90.0f) / 30.0f, -1.0f, 0, 0, 0,
                            1.0f, 6, 0, 0);
        if (neutral != 0.0f) {
            (void)playAnimation("FACE_EYEBALL00", 0.0f, 0, 1, 0.0f, 0.0f, -1.0f, 0, 0, 0, 1.0f, 7, 0, 0);
        }
    }
    // The face texture: a changed value picks the second texture; an
    // unchanged one goes as -1, which names no texture of a set.
    float f = m_faceParts[4].value;
    const float shownTexture = m_faceShown[4];
    if (f == shownTexture) {
        f = -1.0f;
    }
    const std::int32_t frame = static_cast<std::int32_t>(f);
    applyFaceMaterials(frame);
    if (m_subCharacter != nullptr && (m_driveSubCharacter != 0 || m_updateWhenInactive != 0)) {
        m_subCharacter->applyFaceMaterials(frame);
    }
    // Kept before the update below, because the sub character's check at the end needs the old
    // value.
    const float previousEyeballs = m_faceShown[3];
    if (m >= 0.0f) {
        m_faceShown[2] = m;
    }
    if (u >= 0.0f) {
        m_faceShown[0] = u;
    }
    if (o >= 0.0f) {
        m_faceShown[3] = o;
    }
    // An unchanged texture was turned into -1 above; storing that would make the same value look
    // new on the next frame.
    if (f >= 0.0f) {
        m_faceShown[4] = f;
    }
    if (t >= 0.0f) {
        m_faceShown[1] = t;
    }
    m_faceNeutralShown = neutral;
    // Cleared last, as the blend factor v above was taken from it.
    m_faceRefresh = 0;
    // The face double's eyeballs follow the owner's.
    if (m_subCharacter != nullptr && o >= 0.0f && o != previousEyeballs) {
        // The sub character takes the direction at full weight, without the neutral share.
        m_subCharacter->setSlotBlendWeight(6, 1.0f, 0.0f, 0);
        m_subCharacter->setSlotBlendWeight(7, 0.0f, 0.0f, 0);
        (void)m_subCharacter->playAnimation("FACE_EYEBALL00", eyeballs.getBlendTime(), 0, 0, (o + 90.0f) / 30.0f,
                                            (o + 90.0f) / 30.0f, -1.0f, 0, 0, 0, 1.0f, 6, 0, 0);
    }
}
