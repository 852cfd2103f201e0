// Words on screen: the text widget (plain through the font manager or
// tagged through the application's text drawer, squeezed to fit a width),
// and the counter, a framed number-entry box with a digit cursor.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class KX3App;
class UIScript;
class UIItem_Frame;

class UIItem_Text : public UIItem {
public:
    // Flag bit: nothing is drawn while the tracked point is behind the camera.
    static constexpr std::uint32_t kHideBehind = 0x40;

    UIItem_Text() = default;
    ~UIItem_Text() override;

    static UIItem_Text* create(UIItem* parent, const char* text, float fontSize, bool shadow, bool tagged, float x,
                               float y, float alpha);
    static UIItem_Text* createInScript(UIScript* script, std::int32_t index, const char* text, float fontSize,
                                       bool shadow, bool tagged, std::int16_t priority, std::int16_t parentIndex);

    // Stores a copy and squeezes the text into maxWidth (1 when it fits or
    // measures 0 wide).
    void setText(const char* newText, float maxWidth);
    // Measures and squeezes the current text.
    void fitToWidth(float maxWidth) { setText(getText(), maxWidth); }
    const char* getText() const { return text; }
    // (width, height) as the text services measure it.
    Vector2 getTextSize() const;
    void render() override;
    // The draw body of render, for a given text.
    void Str(const char* shown);

    KX3App* textApp = nullptr;
    char* text = nullptr;
    float fontSize = 42.0f;
    std::uint8_t shadow = 0;
    std::int32_t align = 0;
    // The outline option of the text drawers.
    std::int32_t textColor = 0;
    std::uint8_t tagged = 0;
    std::uint8_t proportional = 1;
    std::int32_t drawFlags = 0;
    std::int32_t wrapWidth = 0;
    float scaleX = 1.0f;
    float lineScale = 1.0f;

    // Stores a copy of the text; the squeeze stays as it was.
    void assign(const char* newText);

private:
    // Measured under the fixed pitch the widget draws with.
    float measureWidth(const char* shown) const;
};

// The digit-by-digit counter of number-entry widgets: up and down change
// the digit under the cursor within 0 and the maximum, left and right move
// the cursor (past the top digit: the maximum; past the units: 0).
class UIItemParts_CounterCursor {
public:
    // The decimal digits of a maximum, at least 1.
    static std::int32_t digitsOf(std::int32_t maximum);
    // The value held to 0 .. maximum; the cursor on the units.
    void setCounterMaximum(std::int32_t maximum);
    void counterUp();
    void counterDown();
    void counterLeft();
    void counterRight();
    // 10 to the digit position - 1.
    std::int32_t counterStep() const;

    std::int32_t counterValue = 0;
    std::int32_t counterMaximum = 0;
    std::int32_t digitPosition = 1;
    std::int32_t counterDigits = 1;
};

class UIItem_Counter : public UIItem, public UIItemParts_CounterCursor {
public:
    static constexpr std::uint32_t kLabelLength = 127;
    // counterFlags bit 0: a new label keeps the width.
    static constexpr std::uint8_t kFixedWidth = 0x1;

    UIItem_Counter() = default;
    ~UIItem_Counter() override;

    virtual void createFrame();
    virtual void destroyFrame();
    // The value drawing after the frame: the title, then drawDigits at the
    // counter's place in its world colours.
    virtual void drawContents();
    void renderValue() { drawContents(); }
    // "*" and the value in the digit strip right-aligned in the counter's
    // size from (x, y), the digit arrows over the digit being edited; the
    // camp's experience counter draws it at its own place.
    void drawDigits(float x, float y, const float* colour, const float* addColour);
    virtual void formatValue(char* buffer, std::uint32_t size) const;
    virtual void increase();
    virtual void decrease();
    virtual void cursorLeft();
    virtual void cursorRight();

    // The caption in front of the number; resizes to fit it unless fixed.
    void setTitle(const char* title);
    // The value and maximum; as many editable digits as the maximum has.
    void setRange(std::int32_t newValue, std::int32_t maximum);
    bool update(float dt) override;
    void render() override;

    UIItem_Frame* frame = nullptr;
    std::int32_t format = 2;
    std::int32_t digitCount = 2;
    std::int32_t maxValue = 99;
    std::int32_t minValue = 1;
    std::int32_t cursorDigit = 1;
    std::int32_t value = 0;
    std::uint8_t counterFlags = 0;
    float digitColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    char label[kLabelLength + 1] = {};
};
