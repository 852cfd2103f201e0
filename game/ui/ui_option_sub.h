// One row of the options screen: a caption, up to six value labels or a
// slider, and the eased value the slider shows. The row edits one system
// settings word (or a field of the screen, such as the difficulty picked)
// through OptionValue, never through the settings block's bytes.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Text;

namespace Zizuz::PRendering {
class PTexture2D;
}

// The cursor bar of the option pages: a three-slice bar cut from the
// 48-texel slices at (0, 288) of the sheet.
void drawOptionCursorBar(Zizuz::PRendering::PTexture2D* sheet, float x, float y, float width, float height,
                         const float colour[4]);
// Its pulsing alpha, sin(time) + 0.5 held to 0-1.
float optionCursorPulse();

// What a row edits: a system settings word of the application, a 16-bit
// field of its owner, or nothing.
class OptionValue {
public:
    static OptionValue setting(std::uint32_t word);
    static OptionValue field(std::int16_t* value);

    bool present() const { return word >= 0 || fieldValue != nullptr; }
    // 0 without a value (or an application for a settings word).
    std::int32_t get() const;
    void set(std::int32_t value) const;
    std::int32_t getWord() const { return word; }

private:
    std::int32_t word = -1;
    std::int16_t* fieldValue = nullptr;
};

class UIItem_OptionSub : public UIItem {
public:
    // Row kinds.
    static constexpr std::int16_t kPlain = 0;
    static constexpr std::int16_t kTwoChoices = 1;
    static constexpr std::int16_t kThreeChoices = 2;
    static constexpr std::int16_t kSlider = 4;
    static constexpr std::int16_t kSliderAlt = 5;
    static constexpr std::int16_t kAction = 6;
    static constexpr std::int16_t kHeader = 7;
    static constexpr std::int16_t kSeparator = 8;
    static constexpr std::int16_t kOtherLabels = 9;
    static constexpr std::int16_t kPreviousLabels = 10;
    static constexpr std::uint32_t kLabels = 6;
    static constexpr float kSliderFill = 370.0f;

    UIItem_OptionSub() = default;
    ~UIItem_OptionSub() override;

    // Null labels leave a label empty.
    void setup(const char* caption, std::int16_t kind, const char* const labels[kLabels], float fontSize,
               bool compact, std::int16_t spare);
    // Steps the value (wrapping, clamping or keeping it by kind); whether it
    // changed. Sliders apply the system settings at every step.
    bool step(std::int32_t amount);
    // Stores the value and jumps the shown value to it.
    void setValue(std::int32_t newValue);
    // The shown value jumps to the stored one.
    void reload();
    void setLabel(std::uint32_t n, const char* text);
    void setCaptionColour(float r, float g, float b, float a);
    Vector2 getCursorPosition() const override;
    bool update(float dt) override;
    void render() override;
    void renderSlider();

    UIItem_Text* caption = nullptr;
    std::int16_t kind = kPlain;
    std::int16_t action = 0;
    OptionValue value;
    std::int16_t previousValue = 0;
    std::int16_t minimum = 0;
    std::int16_t maximum = 10;
    UIItem_Text* labels[kLabels] = {};
    LerpedValue<float> level;
    std::int16_t actionIndex = -1;
    std::int16_t help = 0;
    std::int16_t marker = 0;
    std::int16_t spare = -1;
    std::uint8_t compact = 0;
    std::uint8_t editable = 1;
    float fontSize = 36.0f;
};
