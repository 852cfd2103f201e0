// The face patterns of a character's five face parts: the pattern
// language each part runs every interval of scaled time (poses, waits,
// speeds, loops and the named "FC_" blocks of the face script or the
// character's ani script).
#include "game/field/char_face.h"

#include <cstdlib>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/bounded_text.h"
#include "game/script/kx3_script.h"

namespace {

// Runs a small text language that turns a pattern into pose numbers over time. start() copies the
// text and rewinds the clock, step() decides each frame whether a new interval has begun, and
// interpret() then reads tokens from the cursor until one of them ends the step. A negative result
// means no new pose, and a negative elapsed means the pattern has finished. The cursor points into
// the part's own buffers, either pattern or blockText, so a FacePart that is copied while running
// would still read the old one's text.
constexpr std::uint32_t kMaxDigits = 16;

// The "FC_" block of a name: the face script's first, then the character's
// ani script; copied into out (255 characters at most, never past the
// image's end). False when neither has it.
bool findFaceBlock(const CharWork& character, const char* name, char* out, const char** block) {
    // Names arrive cut to 16 characters, so with "FC_" and the end mark at most 20 of the 32 bytes
    // are used.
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
        // A result outside the script's image counts as not found, so the next script still gets
        // its turn.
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
// Digits give 0 to 9 and capitals go on from there: 'A' is 10 and 'Z' is 35. Only valid for
// characters that isPose accepts.
float poseOf(char c) { return c <= '9' ? static_cast<float>(c - '0') : static_cast<float>(c - 'A' + 10); }

}  // namespace

// Leaves the part idle: with no cursor and a negative elapsed, step() yields nothing until start()
// is called.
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
    // An empty text leaves the running pattern untouched instead of stopping it.
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    // The longest text accepted is 254 characters, which keeps every position within the 8-bit
    // field. A longer one empties both buffers, and the part then runs an empty pattern that gives
    // no pose.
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
        // The huge weight marks a disabled part that was given a pattern; the character's face
        // step compares with exactly this value to show the part anyway.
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
    // No first step can equal 0xFF, so the first token is read on the next step() call and not one
    // interval later.
    stepCount = 0xFF;
    speed = 1.0f;
    wait = 0.0f;
}

float FacePart::getBlendTime() const {
    if (interpolate == 0) {
        return 0.0f;
    }
    // At speed 1 this is about 0.11 seconds, at speed 2 about 0.056. Speed 0 is caught first
    // because it would divide by zero.
    return speed == 0.0f ? 0.1f : 0.1f / (speed * 0.9f);
}

float FacePart::step(float dt) {
    if (paused != 0) {
        return -1.0f;
    }
    if (wait != 0.0f) {
        // Waits run in plain time, not scaled by speed. When one runs out, the same call goes on
        // to the checks below.
        wait -= dt;
        if (wait > 0.0f) {
            return -1.0f;
        }
        wait = 0.0f;
    }
    // Tested before elapsed, so a pattern that has already finished can still be read once more
    // from its start.
    if (restartPending != 0) {
        restartPending = 0;
        return interpret(true);
    }
    // The zero interval has to be turned away here, before the division below.
    if (elapsed < 0.0f || interval == 0.0f) {
        return -1.0f;
    }
    elapsed += dt * speed;
    const auto n = static_cast<std::uint32_t>(elapsed / interval);
    // Only a change of step number counts. With an interval of 0.1, elapsed 0.25 is step 2; a long
    // frame that jumps from step 2 to step 5 still reads just one step.
    if (static_cast<std::uint8_t>(n) == stepCount) {
        return -1.0f;
    }
    stepCount = static_cast<std::uint8_t>(n);
    return interpret(false);
}

// Normally reads on from position and stops after one token that ends the step. With fromStart it
// begins at 0, does not stop between tokens and leaves position alone, so the last pose before the
// end or the first '[' wins: "123" gives 3.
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
            // A '+' adds a half and a ',' makes the pose snap without blending: "3+," is pose 3.5
            // with a blend time of 0.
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
            // With no digits the number is 0.
            const int number = std::atoi(digits);
            const char letter = p < length ? cursor[p++] : '\0';
            switch (letter) {
                case 'b':
                    pose = kFollowPartZero;
                    took = true;
                    break;
                case 'w':
                    // Hundredths of a second: "#50w" waits half a second.
                    wait = static_cast<float>(number) * 0.01f;
                    break;
                case 'r':
                    // A random wait from 4 to just under 6 seconds.
                    wait = 4.0f + 2.0f * static_cast<float>(std::rand() % 1000) / 1000.0f;
                    break;
                case 's':
                    // A percentage: "#200s" doubles the speed. It does not end the step, so the
                    // token after it is read at once.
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
                        // A number of 0 or 1 repeats without end. "#3x" restarts while loopsRun is
                        // 1 or 2 and passes on at 3, so the pattern plays three times in all.
                        if (number <= 1 || loopsRun < number) {
                            // A bracket may have replaced the working text, so it is restored from
                            // the saved copy before the rewind.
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
                // Characters past the sixteenth are dropped, but reading goes on to the ']' or to
                // the end of the text.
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
                // The fifth letter of the name picks the use. With 'E', as in "autoE0", the block
                // replaces the whole pattern and its saved copy, so later loops repeat the block.
                if (count >= 5 && name[4] == 'E') {
                    std::memcpy(pattern, blockText, sizeof pattern);
                    std::memcpy(savedPattern, blockText, sizeof savedPattern);
                    cursor = pattern;
                    p = 0;
                } else {
                    // Other blocks, as for "autoM0", are only offered through fcBlock. The
                    // position stays on the bracket, so the pattern rests there and looks the
                    // block up again on later steps.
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
        // A bracket straight after a pose belongs to the same step: "0[autoM0]" gives pose 0 and
        // sets up the block in one call.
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
