// UV animation programs: the file loader and the interpreter that runs a
// program one frame at a time.
#include <cstring>

#include "framework/animation/uv_animation.h"
#include "framework/animation/uv_program_format.h"
#include "framework/core/file.h"
#include "framework/core/text_helpers.h"

namespace {

using namespace FUvProgram;

// Loads a UV program into memory and then interprets it, one call per frame. Loading checks the
// file's size against its header before readProgramWords fills m_program. The interpreter keeps
// its place in m_pc and its delay in m_wait, so a call runs instructions until a wait, an end or
// an error stops it. Instructions only set values; scrolling and colour fades advance in the
// waiting branch, once per call. A failed call logs the entry and root node names and returns 9, a
// normal one 0.
constexpr std::uint32_t kPathCapacity = 64;

// Operand words hold a float's bits, so they are copied rather than converted: 0x3F800000 becomes
// 1.0, not 1065353216.0.
float asFloat(std::uint32_t word) {
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

void readPair(float* to, const std::uint32_t* operands) {
    to[0] = asFloat(operands[0]);
    to[1] = asFloat(operands[1]);
}

void addPair(float* to, const std::uint32_t* operands) {
    to[0] += asFloat(operands[0]);
    to[1] += asFloat(operands[1]);
}

// Takes five operand words: the frame count as an integer first, then the four colour floats,
// hence the 1 + i.
void fadeFrom(FDaeUvColorFade& fade, const std::uint32_t* operands) {
    float colour[4];
    for (int i = 0; i < 4; ++i) {
        colour[i] = asFloat(operands[1 + i]);
    }
    startColorFade(fade, operands[0], colour);
}

// Builds the word from bytes in file order, so the host's byte order does not matter: 10 02 00 00
// (hex) gives 0x210. Each byte is widened before its shift, because a promoted int could not hold
// a top byte of 0x80 or more shifted by 24.
std::uint32_t readWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

bool FDaeUvAnimation::loadProgram(const char* directory, const char* fileName) {
    char path[kPathCapacity];
    // A longer path is cut to what the buffer holds.
    snprintf_s(path, kPathCapacity, "%s/%s", directory != nullptr ? directory : "", fileName != nullptr ? fileName : "");
    FFile file;
    std::uint8_t header[kHeaderBytes];
    bool loaded = false;
    // The size must be the header and exactly N words: a count that
    // disagrees is refused before anything is allocated for it.
    if (file.open(path, 0)) {
        if (file.m_size >= kHeaderBytes && file.read(header, kHeaderBytes) == kHeaderBytes) {
            const std::uint32_t words = readWord(header + 4);
            // The sum is 64-bit so that a huge count cannot wrap: 0x40000000 words times 4 would
            // be 0 in 32 bits and would match a file of 8 bytes. A count of 3 needs exactly 20
            // bytes.
            if (std::uint64_t{file.m_size} == kHeaderBytes + std::uint64_t{words} * 4) {
                loaded = readProgramWords(file, words);
            }
        }
        file.close();
    }
    // A file refused by the size checks leaves the previously loaded program untouched, while a
    // short read of the words has already cleared it.
    if (!loaded) {
        frameworkLog(1, "UVa: file cannot load: %s\n", path);
    }
    return loaded;
}

// Expects the file to stand just behind the header. Storage is reused only when the array owns it,
// since the words are read straight into it. A count of 0 succeeds without a read.
bool FDaeUvAnimation::readProgramWords(FFile& file, std::uint32_t words) {
    // The storage stays when the count does not change.
    if ((words != m_program.count() || !m_program.isOwned()) && m_program.resize(words) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    if (words != 0 && file.read(m_program.begin(), words * 4) != words * 4) {
        // Half a program is no program.
        m_program.reset();
        return false;
    }
    // Converts in place; readWord takes all four bytes before the word is overwritten.
    for (std::uint32_t& word : m_program) {
        word = readWord(reinterpret_cast<const std::uint8_t*>(&word));
    }
    return true;
}

// The format must hold two %s, entry name first. Null names become empty strings, since passing
// null to %s is undefined.
void FDaeUvAnimationState::fail(const char* format, const char* entryName, const char* rootNodeName) const {
    frameworkLog(1, format, entryName != nullptr ? entryName : "", rootNodeName != nullptr ? rootNodeName : "");
}

int FDaeUvAnimationState::execute(const std::uint32_t* words, std::uint32_t count, float dt, const char* entryName,
                                  const char* rootNodeName) {
    const float step = dt * kUvFramesPerSecond;
    // A null program counts as empty: a state still at word 0 ends normally, one further on
    // reports an overflow.
    if (words == nullptr) {
        count = 0;
    }
    for (std::uint32_t passes = 0;;) {
        // Standing exactly at the end is a normal finish; anything beyond comes from a bad jump
        // target. Targets are not checked where they are read, but here on the next pass.
        if (m_pc >= count) {
            if (m_pc == count) {
                return 0;
            }
            fail("error: pointer overflow: [%s:%s]\r\n", entryName, rootNodeName);
            return 9;
        }
        const std::uint32_t op = words[m_pc];
        if (op > kLastOpcode) {
            fail("error: pointer invalid opcode: [%s:%s]\r\n", entryName, rootNodeName);
            return 9;
        }
        // Bounds the instructions of one call, so a loop without a wait cannot hang the frame.
        if (++passes > kMaxPasses) {
            fail("error: loop too long: [%s:%s]\r\n", entryName, rootNodeName);
            return 9;
        }
        // The call that runs a wait also spends its first step here. With a step of 1, a wait of 3
        // covers three calls (3, 2, 1) and the fourth goes on. Overshoot is not carried into the
        // next wait.
        if (m_wait > 0.0f) {
            stepScroller(step);
            stepColorFade(m_colorA);
            stepColorFade(m_colorB);
            stepColorFade(m_colorC);
            m_wait -= step;
            return 0;
        }
        // An instruction cut off by the end of the program would read past it.
        if (count - m_pc - 1 < kOperandCounts[op]) {
            fail("error: pointer overflow: [%s:%s]\r\n", entryName, rootNodeName);
            return 9;
        }
        // m_pc is below count here, so the subtraction above cannot wrap. With count 5, m_pc 3 and
        // a two-operand opcode, one word remains and the program is refused.
        const std::uint32_t* w = words + m_pc + 1;
        std::uint32_t next = m_pc + 1 + kOperandCounts[op];
        switch (op) {
            case kEnd:
                return 0;
            case kJump:
                // Returning leaves m_pc on this instruction, so later calls stop here again, as
                // they do at kEnd.
                if (static_cast<std::int32_t>(w[0]) == -1) {
                    return 0;
                }
                next = w[0];
                break;
            case kWait:
                m_wait = static_cast<float>(w[0]);
                break;
            case kRange:
                for (int i = 0; i < 4; ++i) {
                    m_range[i] = asFloat(w[i]);
                }
                break;
            case kWave:
                readPair(m_waveAmplitude, w);
                break;
            case kSetPosition:
                readPair(m_position, w);
                break;
            case kAddPosition:
                addPair(m_position, w);
                break;
            case kSpeed:
                readPair(m_speed, w);
                break;
            case kSetScale:
                readPair(m_scale, w);
                break;
            case kAddScale:
                addPair(m_scale, w);
                break;
            case kScaleSpeed:
                readPair(m_scaleSpeed, w);
                break;
            case kFadeA:
                fadeFrom(m_colorA, w);
                break;
            case kFadeB:
                fadeFrom(m_colorB, w);
                break;
            case kClearCounter:
                if (w[0] < 3) {
                    m_counters[w[0]] = 0;
                }
                break;
            case kCountUp:
                if (w[0] < 3) {
                    ++m_counters[w[0]];
                }
                break;
            // With the counter cleared first, a body that ends in a count-up and a loop until 3
            // runs three times: the jump is taken at 1 and 2 and not at 3. An index above 2 also
            // jumps.
            case kLoopUntil:
                // Loops back until the counter reaches the value.
                if (!(w[0] < 3 && m_counters[w[0]] == w[1])) {
                    next = w[2];
                }
                break;
            case kBranchIfEqual:
                // Branches when the counter equals the value.
                if (!(w[0] < 3 && m_counters[w[0]] != w[1])) {
                    next = w[2];
                }
                break;
            case kTargets:
                m_targets = static_cast<std::int32_t>(w[0]);
                break;
            case kFadeC:
                fadeFrom(m_colorC, w);
                break;
            case kSpeedRamp:
                // The ramp starts from the speed in force now, so a program sets its speed before
                // this instruction.
                m_rampFrom[0] = m_speed[0];
                m_rampFrom[1] = m_speed[1];
                m_rampFrames = w[0];
                m_rampElapsed = 0.0f;
                break;
            case kTimeStop:
                m_timeStop = true;
                break;
            default:
                break;
        }
        m_pc = next;
    }
}
