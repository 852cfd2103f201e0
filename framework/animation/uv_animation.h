// Material and UV animation entries of the model controller: texture
// coordinates and colours of selected materials, produced each frame by a
// scroll, a sprite-sheet pattern or a small word-coded program, with the run
// state all three share and the scroll and fade steps that advance it.
// Frames count 1/30 second.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"

class FDaeController;
class FFile;

// The text of an entry is read in tokens of at most 29 characters.
constexpr std::uint32_t kUvTokenCapacity = 30;
// UV animations and their programs count 30 frames a second.
constexpr float kUvFramesPerSecond = 30.0f;

// Scroll parameters (algo "scroll"), copied into the run state on its first
// advance.
struct FDaeUvScroll : public Zizuz::PMemoryBase {
    std::int32_t m_targets = 1;
    bool m_started = false;
    bool m_timeStop = false;
    // u min, v min, u max, v max.
    float m_range[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float m_offset[2] = {0.0f, 0.0f};
    // Offset change per frame.
    float m_speed[2] = {0.0001f, 0.0001f};
};

// Sprite-sheet parameters (algo "pattern").
struct FDaeUvPattern : public Zizuz::PMemoryBase {
    std::int32_t m_targets = 1;
    bool m_started = false;
    bool m_timeStop = false;
    bool m_looping = false;
    // 1 / columns, 1 / rows.
    float m_cellSize[2] = {1.0f, 1.0f};
    std::int32_t m_columns = 1;
    std::int32_t m_rows = 1;
    // Pairs of (cell index, duration in frames).
    Zizuz::PArray<std::int32_t> m_frames;
    // Index of the current pair.
    std::int32_t m_currentFrame = 0;
};

struct FDaeUvColorFade {
    float m_value[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_from[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_to[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t m_step = 1;
    std::uint32_t m_steps = 1;
};

// The run state of one entry; it owns the entry's scroll and pattern
// parameters. Pairs are (u, v).
class FDaeUvAnimationState : public Zizuz::PMemoryBase {
public:
    // Passes one call may make, the pass that waits included.
    static constexpr std::uint32_t kMaxPasses = 99;

    FDaeUvAnimationState() { reset(); }
    FDaeUvAnimationState(const FDaeUvAnimationState&) = delete;
    FDaeUvAnimationState& operator=(const FDaeUvAnimationState&) = delete;
    ~FDaeUvAnimationState();

    // Back to the start; the parameter records stay, and are copied in again
    // on the next advance, so a restarted entry scrolls from its offset.
    void reset();
    // Runs the program from m_pc until it waits, ends or fails: 0, or 9 after
    // a failure (logged with both names; m_pc stays on the failing word, so
    // it fails again next frame).
    int execute(const std::uint32_t* words, std::uint32_t count, float dt, const char* entryName,
                const char* rootNodeName);
    // Wraps the position into the range, sets the outputs, then moves the
    // scale and the position on by the frames (through a speed ramp while
    // one runs).
    void stepScroller(float frames);
    // One step of a fade; the progress goes up by 2 / steps a call and stops
    // at the end colour.
    static void stepColorFade(FDaeUvColorFade& fade);

    FDaeUvScroll* m_scroll = nullptr;
    FDaeUvPattern* m_pattern = nullptr;
    float m_uvOffset[2];
    float m_uvScale[2];
    float m_position[2];
    float m_speed[2];
    float m_scale[2];
    float m_scaleSpeed[2];
    // When non-zero the output offset is sin(position) x amplitude.
    float m_waveAmplitude[2];
    // u min, v min, u max, v max.
    float m_range[4];
    float m_rampFrom[2];
    std::int32_t m_targets;
    // 0: no speed ramp.
    std::uint32_t m_rampFrames;
    float m_rampElapsed;
    FDaeUvColorFade m_colorA;
    FDaeUvColorFade m_colorB;
    FDaeUvColorFade m_colorC;
    std::uint32_t m_pc;
    float m_wait;
    std::uint16_t m_counters[3];
    bool m_timeStop;
    // Frames the current pattern cell has been shown.
    float m_patternElapsed;

private:
    void fail(const char* format, const char* entryName, const char* rootNodeName) const;
};

// Colour fades start from the current value; 0 frames sets the colour at once.
void startColorFade(FDaeUvColorFade& fade, std::uint32_t frames, const float* colour);

// One settings element's entry; owned by the controller's m_uvAnimations,
// its run state at the same index of m_uvAnimationStates.
class FDaeUvAnimation : public Zizuz::PMemoryBase {
public:
    // Bits of the target mask.
    static constexpr std::int32_t kTargetTexcoord = 0x1;
    static constexpr std::int32_t kTargetProjection = 0x2;
    static constexpr std::int32_t kTargetMultiUv = 0x4;
    static constexpr std::int32_t kTargetMultiUv2 = 0x8;
    static constexpr std::int32_t kTargetDuDv = 0x10;
    // Game material ids an entry can name, and how many.
    static constexpr std::uint32_t kMaxMaterialId = 127;
    static constexpr std::uint32_t kMaxMaterialIds = 8;

    FDaeUvAnimation() = default;
    FDaeUvAnimation(const FDaeUvAnimation&) = delete;
    FDaeUvAnimation& operator=(const FDaeUvAnimation&) = delete;
    ~FDaeUvAnimation();

    // Builds an entry and its run state from (key, value) pairs ended by a
    // null key and appends both to the controller's lists, so an entry exists
    // even when its element is faulty; null only without memory. directory
    // is the settings file's folder, for "source".
    static FDaeUvAnimation* create(const char* directory, FDaeController* controller, const char* const* list);
    // Reads "directory/fileName" into m_program; a file that cannot be opened
    // or whose size is not 8 + 4 N leaves the program as it was. False then.
    bool loadProgram(const char* directory, const char* fileName);
    // One frame: 1 for a suspended entry; else the scroll, else the pattern,
    // else the program (its answer) advances the state.
    int run(FDaeUvAnimationState& state, const char* rootNodeName, float dt) const;
    // Whether materials of this game material id take the entry's values.
    bool appliesTo(std::uint32_t gameMaterialId) const {
        return gameMaterialId < m_materialMask.count() && m_materialMask[gameMaterialId] != 0;
    }

    Zizuz::PString m_name;
    Zizuz::PString m_applyAni;
    Zizuz::PArray<std::uint32_t> m_program;
    Zizuz::PArray<std::uint8_t> m_materialMask;
    bool m_suspended = false;

private:
    bool readProgramWords(FFile& file, std::uint32_t words);
};
