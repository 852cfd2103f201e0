// The face patterns of a character's five face parts and the face step:
// each part advances its pattern every interval of scaled time, the mouth
// runs its talk pattern while the voice sounds and holds while it is
// silent, and changed poses are held as frames of the face clips.
#include "game/field/char_face.h"

#include <cstdlib>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/bounded_text.h"
#include "game/script/kx3_script.h"

namespace {

constexpr std::uint32_t kMaxDigits = 16;

// The "FC_" block of a name: the face script's first, then the character's
// ani script; copied into out (255 characters at most, never past the
// image's end). False when neither has it.
bool findFaceBlock(const CharWork& character, const char* name, char* out, const char** block) {
    char key[32];
    if (snprintf_s(key, sizeof key, "FC_%s", name) < 0) {
        return false;
    }
    KX3Script* scripts[2] = {getCharWorld().getFaceScript(), character.getAniScript()};
    for (KX3Script* script : scripts) {
        if (script == nullptr || script->m_image == nullptr) {
            continue;
        }
        const std::uint8_t* found = script->findFunction(key);
        const std::uint8_t* end = script->m_image + script->m_imageSize;
        if (found == nullptr || found < script->m_image || found >= end) {
            continue;
        }
        std::size_t n = 0;
        while (n < FacePart::kTextSize - 1 && found + n < end && found[n] != 0) {
            out[n] = static_cast<char>(found[n]);
            ++n;
        }
        out[n] = '\0';
        *block = reinterpret_cast<const char*>(found);
        return true;
    }
    return false;
}

bool isPose(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }
float poseOf(char c) { return c <= '9' ? static_cast<float>(c - '0') : static_cast<float>(c - 'A' + 10); }

}  // namespace

void FacePart::reset(CharWork* character, std::uint8_t partIndex) {
    pattern[0] = savedPattern[0] = blockText[0] = '\0';
    cursor = nullptr;
    fcBlock = nullptr;
    owner = character;
    index = partIndex;
    position = 0;
    stepCount = 0xFF;
    value = -1.0f;
    paused = 0;
    interpolate = 1;
    restartPending = 0;
    enabled = 1;
    elapsed = -1.0f;
    interval = 0.0f;
    speed = 1.0f;
    wait = 0.0f;
    modeFlags = 0;
    loopCount = 0;
    loopsRun = 0;
    weight = 1.0f;
    neutralMix = 1.0f;
}

void FacePart::start(const char* text, float stepInterval, std::uint16_t loops) {
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    if (strnlen(text, kTextSize) >= kTextSize - 1) {
        if (owner != nullptr) {
            frameworkLog(1, "face_chr_anime(%s, %s): pattern is too long\n", owner->getName(), text);
        }
        pattern[0] = savedPattern[0] = '\0';
    } else {
        std::strcpy(pattern, text);
        std::strcpy(savedPattern, text);
    }
    neutralMix = 1.0f;
    if (index < 4) {
        weight = enabled != 0 ? 1.0f : 1000000.0f;
    }
    interval = stepInterval;
    modeFlags = 0;
    fcBlock = nullptr;
    restartPending = 0;
    elapsed = 0.0f;
    loopCount = loops;
    loopsRun = 0;
    paused = 0;
    interpolate = 1;
    cursor = pattern;
    position = 0;
    stepCount = 0xFF;
    speed = 1.0f;
    wait = 0.0f;
}

float FacePart::getBlendTime() const {
    if (interpolate == 0) {
        return 0.0f;
    }
    return speed == 0.0f ? 0.1f : 0.1f / (speed * 0.9f);
}

float FacePart::step(float dt) {
    if (paused != 0) {
        return -1.0f;
    }
    if (wait != 0.0f) {
        wait -= dt;
        if (wait > 0.0f) {
            return -1.0f;
        }
        wait = 0.0f;
    }
    if (restartPending != 0) {
        restartPending = 0;
        return interpret(true);
    }
    if (elapsed < 0.0f || interval == 0.0f) {
        return -1.0f;
    }
    elapsed += dt * speed;
    const auto n = static_cast<std::uint32_t>(elapsed / interval);
    if (static_cast<std::uint8_t>(n) == stepCount) {
        return -1.0f;
    }
    stepCount = static_cast<std::uint8_t>(n);
    return interpret(false);
}

float FacePart::interpret(bool fromStart) {
    if (cursor == nullptr) {
        return -1.0f;
    }
    const std::size_t length = strnlen(cursor, kTextSize - 1);
    std::size_t p = fromStart ? 0 : position;
    if (p >= length) {
        return -1.0f;
    }
    float pose = -1.0f;
    bool took = false;
    for (;;) {
        if (p >= length) {
            if (!fromStart) {
                elapsed = -1.0f;
                position = static_cast<std::uint8_t>(p);
            }
            break;
        }
        bool ends = true;
        const char c = cursor[p];
        if (isPose(c)) {
            pose = poseOf(c);
            ++p;
            if (p < length && cursor[p] == '+') {
                pose += 0.5f;
                ++p;
            }
            if (p < length && cursor[p] == ',') {
                interpolate = 0;
                ++p;
            } else {
                interpolate = 1;
            }
            took = true;
        } else if (c == '#') {
            ++p;
            char digits[kMaxDigits + 1] = {};
            std::uint32_t count = 0;
            while (p < length && count < kMaxDigits && cursor[p] >= '0' && cursor[p] <= '9') {
                digits[count++] = cursor[p++];
            }
            const int number = std::atoi(digits);
            const char letter = p < length ? cursor[p++] : '\0';
            switch (letter) {
                case 'b':
                    pose = kFollowPartZero;
                    took = true;
                    break;
                case 'w':
                    wait = static_cast<float>(number) * 0.01f;
                    break;
                case 'r':
                    wait = 4.0f + 2.0f * static_cast<float>(std::rand() % 1000) / 1000.0f;
                    break;
                case 's':
                    speed = static_cast<float>(number) * 0.01f;
                    ends = false;
                    break;
                case 'e':
                    neutralMix = static_cast<float>(number) * 0.01f;
                    ends = false;
                    break;
                case 'f':
                    ends = false;
                    break;
                case 'x':
                    if (!fromStart) {
                        ++loopsRun;
                        if (number <= 1 || loopsRun < number) {
                            std::memcpy(pattern, savedPattern, sizeof pattern);
                            cursor = pattern;
                            position = 0;
                            elapsed = 0.0f;
                            stepCount = 0xFF;
                            return took ? pose : -1.0f;
                        }
                    }
                    break;
                default:
                    if (owner != nullptr) {
                        frameworkLog(1, "未知のフェイスコマンド(%s)(%s) cmdPoint(%d) \"%c\"\n", owner->getName(), cursor,
                                     static_cast<int>(p), letter);
                    }
                    break;
            }
        } else if (c == '[') {
            const std::size_t at = p;
            ++p;
            char name[kMaxDigits + 1] = {};
            std::uint32_t count = 0;
            while (p < length && cursor[p] != ']') {
                if (count < kMaxDigits) {
                    name[count++] = cursor[p];
                }
                ++p;
            }
            if (p < length) {
                ++p;
            }
            const char* block = nullptr;
            if (owner != nullptr && findFaceBlock(*owner, name, blockText, &block)) {
                if (count >= 5 && name[4] == 'E') {
                    std::memcpy(pattern, blockText, sizeof pattern);
                    std::memcpy(savedPattern, blockText, sizeof savedPattern);
                    cursor = pattern;
                    p = 0;
                } else {
                    fcBlock = blockText;
                    p = at;
                }
            } else {
                p = at;
            }
            if (!fromStart) {
                elapsed = 0.0f;
                position = static_cast<std::uint8_t>(p);
            }
            break;
        } else {
            if (owner != nullptr) {
                frameworkLog(1, "未知のフェイスコマンド(%s)(%s) cmdPoint(%d) \"%c\"\n", owner->getName(), cursor,
                             static_cast<int>(p), c);
            }
            ++p;
        }
        if (ends && !fromStart && !(p < length && cursor[p] == '[')) {
            position = static_cast<std::uint8_t>(p);
            if (p >= length) {
                elapsed = -1.0f;  // nothing follows: the pattern has ended
            }
            break;
        }
    }
    if (took) {
        value = pose;
    }
    return took ? pose : -1.0f;
}

void CharWork::resetFace() {
    for (std::uint8_t n = 0; n < kFacePartCount; ++n) {
        m_faceParts[n].reset(this, n);
        m_faceShown[n] = -1.0f;
    }
    static const char* const kDefaults[kFacePartCount] = {"0[autoE0]", "#b", "0[autoM0]", "0[autoB0]", "0"};
    for (std::uint32_t n = 0; n < kFacePartCount; ++n) {
        ObjectText::copyBounded(m_facePatternNames[n], sizeof m_facePatternNames[n] - 1, kDefaults[n]);
    }
}

void CharWork::face_chr_anime(std::uint32_t part, const char* pattern, float interval, std::uint16_t loopCount) {
    if (part < kFacePartCount) {
        m_faceParts[part].owner = this;
        m_faceParts[part].index = static_cast<std::uint8_t>(part);
        m_faceParts[part].start(pattern, interval, loopCount);
    }
}

void CharWork::setTalking(bool on) {
    FacePart& mouth = m_faceParts[2];
    if (mouth.fcBlock == nullptr) {
        m_talking = 0;
        return;
    }
    m_talking = on ? 1 : 0;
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

void CharWork::updateFace(float dt) {
    CharWorld& world = getCharWorld();
    FacePart& mouth = m_faceParts[2];
    const std::int32_t voice = world.getCharacterVoiceState(m_chrId);
    if (voice != 0) {
        setTalking(true);
    }
    if (m_talking != 0) {
        if (voice == 2) {
            mouth.value = mouth.interpret(true);
            mouth.restartPending = 1;
            mouth.paused = 1;
        } else if (voice == 1) {
            mouth.restartPending = 0;
            mouth.paused = 0;
        } else {
            m_talking = 0;
            if ((mouth.modeFlags & FacePart::kTalkMode) != 0) {
                mouth.value = mouth.interpret(true);
                mouth.modeFlags = 0;
                mouth.elapsed = -1.0f;
                mouth.restartPending = 1;
            }
        }
    }
    for (FacePart& part : m_faceParts) {
        const float pose = part.step(dt);
        if (pose >= 0.0f) {
            part.value = pose;
        }
    }
    // Changed poses are held as frames of the face clips.
    const float m = mouth.value;
    if ((mouth.enabled != 0 || mouth.weight == 1000000.0f) && m >= 0.0f && m != m_faceShown[2]) {
        setSlotBlendWeight(3, mouth.weight, 0.0f, 0);
        const float time = (m + 10.0f) / 30.0f;
        if (playAnimation("FACE_MOUTH00", mouth.getBlendTime(), 0, 0, time, time, -1.0f, 0, 0, 0, 1.0f, 3, 0, 0)) {
            m_faceShown[2] = m;
        }
    }
    // The face texture: a changed value picks the second texture; an
    // unchanged one goes as -1, which names no texture of a set.
    float f = m_faceParts[4].value;
    if (f == m_faceShown[4]) {
        f = -1.0f;
    } else {
        m_faceShown[4] = f;
    }
    const std::int32_t frame = static_cast<std::int32_t>(f);
    applyFaceMaterials(frame);
    if (m_subCharacter != nullptr && (m_driveSubCharacter != 0 || m_updateWhenInactive != 0)) {
        m_subCharacter->applyFaceMaterials(frame);
    }
}
