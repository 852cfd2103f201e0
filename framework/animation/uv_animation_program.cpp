// UV animation programs: the file loader and the interpreter that runs a
// program one frame at a time.
#include <cstring>

#include "framework/animation/uv_animation.h"
#include "framework/core/file.h"
#include "framework/core/text_helpers.h"

namespace {

constexpr float kFramesPerSecond = 30.0f;
constexpr std::uint32_t kHeaderBytes = 8;
constexpr std::uint32_t kPathCapacity = 64;

// Operand words after each opcode.
constexpr std::uint8_t kOperandCounts[FDaeUvAnimationState::kLastOpcode + 1] = {
    0, 1, 1, 4, 2, 2, 2, 2, 2, 2, 2, 5, 5, 1, 1, 3, 3, 1, 5, 1, 0,
};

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

void fadeFrom(FDaeUvColorFade& fade, const std::uint32_t* operands) {
    float colour[4];
    for (int i = 0; i < 4; ++i) {
        colour[i] = asFloat(operands[1 + i]);
    }
    startColorFade(fade, operands[0], colour);
}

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
            if (std::uint64_t{file.m_size} == kHeaderBytes + std::uint64_t{words} * 4) {
                loaded = readProgramWords(file, words);
            }
        }
        file.close();
    }
    if (!loaded) {
        frameworkLog(1, "UVa: file cannot load: %s\n", path);
    }
    return loaded;
}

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
    for (std::uint32_t& word : m_program) {
        word = readWord(reinterpret_cast<const std::uint8_t*>(&word));
    }
    return true;
}

void FDaeUvAnimationState::fail(const char* format, const char* entryName, const char* rootNodeName) const {
    frameworkLog(1, format, entryName != nullptr ? entryName : "", rootNodeName != nullptr ? rootNodeName : "");
}

int FDaeUvAnimationState::execute(const std::uint32_t* words, std::uint32_t count, float dt, const char* entryName,
                                  const char* rootNodeName) {
    const float step = dt * kFramesPerSecond;
    if (words == nullptr) {
        count = 0;
    }
    for (std::uint32_t passes = 0;;) {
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
        if (++passes > kMaxPasses) {
            fail("error: loop too long: [%s:%s]\r\n", entryName, rootNodeName);
            return 9;
        }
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
        const std::uint32_t* w = words + m_pc + 1;
        std::uint32_t next = m_pc + 1 + kOperandCounts[op];
        switch (op) {
            case 0:
                return 0;
            case 1:
                if (static_cast<std::int32_t>(w[0]) == -1) {
                    return 0;
                }
                next = w[0];
                break;
            case 2:
                m_wait = static_cast<float>(w[0]);
                break;
            case 3:
                for (int i = 0; i < 4; ++i) {
                    m_range[i] = asFloat(w[i]);
                }
                break;
            case 4:
                readPair(m_waveAmplitude, w);
                break;
            case 5:
                readPair(m_position, w);
                break;
            case 6:
                addPair(m_position, w);
                break;
            case 7:
                readPair(m_speed, w);
                break;
            case 8:
                readPair(m_scale, w);
                break;
            case 9:
                addPair(m_scale, w);
                break;
            case 10:
                readPair(m_scaleSpeed, w);
                break;
            case 11:
                fadeFrom(m_colorA, w);
                break;
            case 12:
                fadeFrom(m_colorB, w);
                break;
            case 13:
                if (w[0] < 3) {
                    m_counters[w[0]] = 0;
                }
                break;
            case 14:
                if (w[0] < 3) {
                    ++m_counters[w[0]];
                }
                break;
            case 15:
                // Loops back until the counter reaches the value.
                if (!(w[0] < 3 && m_counters[w[0]] == w[1])) {
                    next = w[2];
                }
                break;
            case 16:
                // Branches when the counter equals the value.
                if (!(w[0] < 3 && m_counters[w[0]] != w[1])) {
                    next = w[2];
                }
                break;
            case 17:
                m_targets = static_cast<std::int32_t>(w[0]);
                break;
            case 18:
                fadeFrom(m_colorC, w);
                break;
            case 19:
                m_rampFrom[0] = m_speed[0];
                m_rampFrom[1] = m_speed[1];
                m_rampFrames = w[0];
                m_rampElapsed = 0.0f;
                break;
            case 20:
                m_timeStop = true;
                break;
            default:
                break;
        }
        m_pc = next;
    }
}
