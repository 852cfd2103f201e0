// The builder of material and UV animation entries from a settings
// element's name/value list.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/animation/dae_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/uv_animation.h"
#include "framework/core/text_helpers.h"

namespace {

constexpr const char* kListSeparators = ", ";
// Word lists may also be split by tabs, semicolons and quotes, so a quoted list yields bare words.
constexpr const char* kWordSeparators = ", \t;\"";

// The algorithm named last. It decides which record the algorithm's own keys go to; while it is
// kNone those keys are ignored.
enum class Algorithm { kNone, kScroll, kPattern };

struct TargetWord {
    const char* m_word;
    std::int32_t m_bit;
};

// Words are compared with their case. dudv and wind set the same bit, so naming both is the same
// as naming one.
constexpr TargetWord kTargetWords[] = {
    {"tex", FDaeUvAnimation::kTargetTexcoord},  {"proj", FDaeUvAnimation::kTargetProjection},
    {"muv", FDaeUvAnimation::kTargetMultiUv},   {"muv2", FDaeUvAnimation::kTargetMultiUv2},
    {"dudv", FDaeUvAnimation::kTargetDuDv},     {"wind", FDaeUvAnimation::kTargetDuDv},
};

// Decimal, clamped into 32 bits; 0 for a text without digits.
std::int32_t readInteger(const char* text) {
    // Read in 64 bits so that values outside 32 bits can be seen and clamped: 3000000000 becomes
    // 2147483647.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > 0x7FFFFFFFLL) {
        return 0x7FFFFFFF;
    }
    if (value < -0x80000000LL) {
        return static_cast<std::int32_t>(-0x7FFFFFFF - 1);
    }
    return static_cast<std::int32_t>(value);
}

// Calls visit(token) for every token of the text.
template <class Visit>
void forEachToken(const char* text, const char* separators, Visit visit) {
    char token[kUvTokenCapacity];
    const char* rest = text;
    while (rest != nullptr) {
        // nextToken answers null once the text is used up. The token is still visited before the
        // loop tests that, so the last one is not lost; empty tokens are skipped.
        rest = nextToken(token, kUvTokenCapacity, rest, separators);
        if (token[0] != '\0') {
            visit(token);
        }
    }
}

// Up to count floats, the missing ones 0.
void readFloats(float* values, std::uint32_t count, const char* text) {
    // Zeroed before parsing, so a short list does not keep the former values: one number for a
    // speed gives v a speed of 0, not the record's default.
    for (std::uint32_t i = 0; i < count; ++i) {
        values[i] = 0.0f;
    }
    parseFloats(values, count, text);
}

// The upper bound is 2^31, the first value a 32-bit integer cannot hold, so the casts in
// setSheetSize stay defined. A NaN fails both comparisons.
bool fitsCellCount(float value) { return value >= 1.0f && value < 2147483648.0f; }

// Applies the list's pairs one at a time, in list order, to an entry and its state, which it only
// refers to. Order matters: an algorithm's keys count only after algo has named it. Material ids
// are gathered on the way and become the mask in finishMask, once after the last pair.
class Builder {
public:
    Builder(FDaeUvAnimation& entry, FDaeUvAnimationState& state, const char* directory)
        : m_entry(entry), m_state(state), m_directory(directory) {}

    bool apply(const char* key, const char* value);
    void finishMask();

private:
    bool applyAlgorithmKey(const char* key, const char* value);
    bool applyScrollKey(const char* key, const char* value);
    bool applyPatternKey(const char* key, const char* value);
    void setSheetSize(const char* value);

    FDaeUvAnimation& m_entry;
    FDaeUvAnimationState& m_state;
    const char* m_directory;
    Algorithm m_algorithm = Algorithm::kNone;
    std::uint32_t m_ids[FDaeUvAnimation::kMaxMaterialIds] = {};
    std::uint32_t m_idCount = 0;
};

// False means that something could not be stored. Unknown keys and values that make no sense still
// answer true, so they are not reported as lack of memory.
bool Builder::apply(const char* key, const char* value) {
    if (_stricmp(key, "name") == 0) {
        return Zizuz::PString::assign(m_entry.m_name.m_buffer, value) == Zizuz::ZE_RESULT_NO_ERROR;
    }
    if (_stricmp(key, "applyani") == 0) {
        return Zizuz::PString::assign(m_entry.m_applyAni.m_buffer, value) == Zizuz::ZE_RESULT_NO_ERROR;
    }
    if (_stricmp(key, "suspended") == 0) {
        char token[kUvTokenCapacity];
        nextToken(token, kUvTokenCapacity, value, kListSeparators);
        m_entry.m_suspended = readInteger(token) != 0;
        return true;
    }
    if (_stricmp(key, "gameMateiralIDs") == 0) {
        forEachToken(value, kListSeparators, [this](const char* token) {
            const std::int32_t id = readInteger(token);
            // The sign is tested before the cast, which would turn -1 into a huge id. Ids out of
            // range or past the eighth are dropped; a repeated id uses up a place but marks the
            // same byte.
            if (id >= 0 && static_cast<std::uint32_t>(id) <= FDaeUvAnimation::kMaxMaterialId &&
                m_idCount < FDaeUvAnimation::kMaxMaterialIds) {
                m_ids[m_idCount++] = static_cast<std::uint32_t>(id);
            }
        });
        return true;
    }
    if (_stricmp(key, "source") == 0) {
        // A file that cannot load is logged; the entry goes on without it.
        m_entry.loadProgram(m_directory, value);
        return true;
    }
    if (_stricmp(key, "algo") == 0) {
        // The key ignores case, its value does not; an unknown value leaves the algorithm as it
        // was. A record made by an earlier algo key is kept with its settings, and naming both
        // algorithms leaves the state with both records.
        if (std::strcmp(value, "scroll") == 0) {
            if (m_state.m_scroll == nullptr) {
                m_state.m_scroll = new FDaeUvScroll();
            }
            if (m_state.m_scroll == nullptr) {
                return false;
            }
            m_algorithm = Algorithm::kScroll;
        } else if (std::strcmp(value, "pattern") == 0) {
            if (m_state.m_pattern == nullptr) {
                m_state.m_pattern = new FDaeUvPattern();
            }
            if (m_state.m_pattern == nullptr) {
                return false;
            }
            m_algorithm = Algorithm::kPattern;
        }
        return true;
    }
    // The remaining keys need an algorithm.
    return m_algorithm == Algorithm::kNone || applyAlgorithmKey(key, value);
}

bool Builder::applyAlgorithmKey(const char* key, const char* value) {
    if (_stricmp(key, "uv_target") == 0) {
        // The words replace the record's default target: tex and muv give 0x1 | 0x4 = 0x5, and a
        // list without a known word gives 0.
        std::int32_t mask = 0;
        forEachToken(value, kWordSeparators, [&mask](const char* token) {
            for (const TargetWord& word : kTargetWords) {
                if (std::strcmp(token, word.m_word) == 0) {
                    mask |= word.m_bit;
                }
            }
        });
        // This key and timestop are common to both algorithms, so they go to whichever records
        // exist and not just to that of the algorithm named last.
        if (m_state.m_scroll != nullptr) {
            m_state.m_scroll->m_targets = mask;
        }
        if (m_state.m_pattern != nullptr) {
            m_state.m_pattern->m_targets = mask;
        }
        return true;
    }
    // The key's presence sets the flag; its value is not read.
    if (_stricmp(key, "timestop") == 0) {
        if (m_state.m_scroll != nullptr) {
            m_state.m_scroll->m_timeStop = true;
        }
        if (m_state.m_pattern != nullptr) {
            m_state.m_pattern->m_timeStop = true;
        }
        return true;
    }
    return m_algorithm == Algorithm::kScroll ? applyScrollKey(key, value) : applyPatternKey(key, value);
}

bool Builder::applyScrollKey(const char* key, const char* value) {
    // Never null here: the algorithm becomes kScroll only once the scroll record exists. The
    // pattern keys rely on the same rule.
    FDaeUvScroll& scroll = *m_state.m_scroll;
    if (_stricmp(key, "uv_ofs_dt") == 0) {
        readFloats(scroll.m_speed, 2, value);
    } else if (_stricmp(key, "uv_ofs_set") == 0) {
        readFloats(scroll.m_offset, 2, value);
    } else if (_stricmp(key, "uv_minmax") == 0) {
        readFloats(scroll.m_range, 4, value);
    }
    return true;
}

bool Builder::applyPatternKey(const char* key, const char* value) {
    FDaeUvPattern& pattern = *m_state.m_pattern;
    if (_stricmp(key, "pat_size") == 0) {
        setSheetSize(value);
    } else if (_stricmp(key, "pat_looping") == 0) {
        float looping = 0.0f;
        readFloats(&looping, 1, value);
        // The value's integer part, without converting what no integer holds.
        pattern.m_looping = std::fabs(looping) >= 1.0f;
    } else if (_stricmp(key, "pat_frames") == 0) {
        bool stored = true;
        forEachToken(value, kWordSeparators, [&pattern, &stored](const char* token) {
            // Once one value fails, none after it is stored: a gap in the list would make
            // durations read as cells from there on. A second pat_frames key adds to the list.
            stored = stored && pattern.m_frames.pushBack(readInteger(token)) == Zizuz::ZE_RESULT_NO_ERROR;
        });
        return stored;
    }
    return true;
}

void Builder::setSheetSize(const char* value) {
    FDaeUvPattern& pattern = *m_state.m_pattern;
    float size[2];
    readFloats(size, 2, value);
    // One unusable count resets both, as a sheet with only one of them would cut the cells
    // wrongly. Counts of 4 and 2 give cells of 0.25 by 0.5.
    if (!fitsCellCount(size[0]) || !fitsCellCount(size[1])) {
        // Cells are 1 / columns by 1 / rows: a count below 1 has none.
        frameworkLog(1, "UVa: pat_size %s has a count below 1; the sheet is 1 x 1: [%s]\n", value,
                     m_entry.m_name.c_str() != nullptr ? m_entry.m_name.c_str() : "");
        size[0] = 1.0f;
        size[1] = 1.0f;
    }
    pattern.m_columns = static_cast<std::int32_t>(size[0]);
    pattern.m_rows = static_cast<std::int32_t>(size[1]);
    pattern.m_cellSize[0] = 1.0f / size[0];
    pattern.m_cellSize[1] = 1.0f / size[1];
}

void Builder::finishMask() {
    // Without ids the mask stays empty, and appliesTo is then false for every material.
    if (m_idCount == 0) {
        return;
    }
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < m_idCount; ++i) {
        largest = m_ids[i] > largest ? m_ids[i] : largest;
    }
    // One byte per id up to the largest: ids 3 and 17 need 18 bytes, and appliesTo answers false
    // beyond them. Ids are at most 127, so the mask never exceeds 128 bytes.
    if (m_entry.m_materialMask.resize(largest + 1) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    for (std::uint8_t& byte : m_entry.m_materialMask) {
        byte = 0;
    }
    // Id 0 is every material without an id: it never matches.
    for (std::uint32_t i = 0; i < m_idCount; ++i) {
        if (m_ids[i] != 0) {
            m_entry.m_materialMask[m_ids[i]] = 1;
        }
    }
}

}  // namespace

FDaeUvAnimation::~FDaeUvAnimation() {
    Zizuz::PString::release(m_name.m_buffer);
    Zizuz::PString::release(m_applyAni.m_buffer);
}

FDaeUvAnimation* FDaeUvAnimation::create(const char* directory, FDaeController* controller, const char* const* list) {
    if (controller == nullptr) {
        return nullptr;
    }
    auto* entry = new FDaeUvAnimation();
    auto* state = new FDaeUvAnimationState();
    // Nothing is in the controller's lists yet if this fails, so both objects can simply be
    // deleted; deleting a null pointer does nothing.
    if (entry == nullptr || state == nullptr || controller->m_uvAnimations.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete entry;
        delete state;
        return nullptr;
    }
    if (controller->m_uvAnimationStates.pushBack(state) != Zizuz::ZE_RESULT_NO_ERROR) {
        // An entry and its state share one index in the two lists. The entry just added is taken
        // out again before it is deleted, or the controller would keep a dangling pointer and the
        // lists would differ in length.
        FDaeObjects::removeSwapLast(controller->m_uvAnimations, controller->m_uvAnimations.count() - 1);
        delete entry;
        delete state;
        return nullptr;
    }
    state->reset();
    Builder builder(*entry, *state, directory);
    bool complete = true;
    // Pairs are read up to the first null key; a null value counts as an empty text, and a null
    // list builds an entry with default settings.
    for (std::uint32_t index = 0; list != nullptr && list[index] != nullptr; index += 2) {
        const char* value = list[index + 1] != nullptr ? list[index + 1] : "";
        // apply stands before the && so that it runs for each pair even after one has failed.
        complete = builder.apply(list[index], value) && complete;
    }
    builder.finishMask();
    if (!complete) {
        frameworkLog(1, "UVa: out of memory building %s\n", entry->m_name.c_str() != nullptr ? entry->m_name.c_str() : "");
    }
    // Returned even when incomplete, because the controller's lists already hold the entry and its
    // state.
    return entry;
}
