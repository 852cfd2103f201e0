// The list menu of the field's script choices: each entry a wide button
// image with its text centred on it, the current button glowing with a slow
// pulse, and an arrow that slides to the current button. Everything a list
// does is the list menu's.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/draw/windows/list_menu.h"

class ButtonMenu : public ListMenu {
public:
    static constexpr float kButtonWidth = 768.0f;
    static constexpr float kButtonHeight = 96.0f;
    static constexpr float kPitch = 90.0f;
    static constexpr float kCursorSlide = 0.075f;
    static constexpr std::uint32_t kDimmedColour = 0xff777777u;

    ButtonMenu() = default;
    ~ButtonMenu() override = default;

    void render() override;
    void update(float dt) override;
    bool create(DrawList* list) override;
    void drawText() override;
    void setMatrixValues(const float values[16]) override;
    void addItem(const char* text, std::int64_t value, std::uint32_t flags, std::int64_t extra) override;
    void openAt(std::int32_t x, std::int32_t y, bool cancellable) override;

    // The arrow's start: its place, at rest; the field calls it once for
    // each of its button menus when it sets the field up.
    void createCursor();
    int setup() {
        createCursor();
        return 0;
    }
    void moveCursor(float duration);
    void drawButton(float x, float y, const ListMenuEntry& entry, float alpha, float highlight, std::uint32_t colour,
                    float scale);

    float pulseTime = 0.0f;
    float highlight = 0.4f;
    // Where the arrow stands (its top-left corner), eased as it slides.
    LerpedValue<float> arrowX;
    LerpedValue<float> arrowY;
};
