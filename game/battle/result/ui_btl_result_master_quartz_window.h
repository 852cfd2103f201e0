// The message window of the master-quartz level-up screen: the arts the
// quartz has just taught, or one of its effects that appeared or changed
// (old text, a bouncing arrow, new text), under a title band with the mode's
// label. The window's draw list draws it.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/draw/windows/window.h"

class UIBtlResult_MasterQuartz_Window : public Window {
public:
    enum Mode : std::int32_t { kNothing = 0, kArts, kNewEffect, kChangedEffect };
    static constexpr float kMarginX = 48.0f;
    static constexpr float kMarginY = 32.0f;
    static constexpr float kTextSize = 32.0f;
    static constexpr std::int32_t kArrowIcon = 124;

    UIBtlResult_MasterQuartz_Window() = default;
    ~UIBtlResult_MasterQuartz_Window() override;

    void update(float dt) override;
    // The base reset, the margins (48, 32, 48, 32) and no lines.
    void reset() override;
    void drawText() override;

    // A copy of the text after the others; false (the list unchanged) when
    // there is no room for it.
    bool addLine(const char* text);
    void freeLines();
    std::uint32_t lineCount() const { return lines.count(); }
    const char* line(std::uint32_t n) const { return n < lines.count() ? lines[n] : ""; }

    std::int32_t mode = kNothing;
    // The arrow's vertical offset: -12 to +12 in 0.5 s, again and again.
    LerpedValue<float> bounce;
    Zizuz::PArray<char*> lines;
};
