// The list menu of the field's script choices: each entry a wide button
// image with its text centred on it, the current button glowing with a slow
// pulse, and an arrow that slides to the current button. Everything a list
// does is the list menu's.
#pragma once

#include <cstdint>

#include "game/draw/windows/list_menu.h"

// The arrow that points at the current button: a waving sprite of the widget
// library, which sits above the windows. The library installs its maker at
// start-up; without one a button menu has no arrow.
class ButtonMenuArrow {
public:
    virtual ~ButtonMenuArrow() = default;
    virtual void moveTo(float x, float y, float duration, std::int32_t curve) = 0;
    virtual void update(float dt) = 0;
    virtual void render() = 0;
    // Where the arrow is bound (its top-left corner) and where it stands now.
    virtual void getTarget(float& x, float& y) const = 0;
    virtual void getPosition(float& x, float& y) const = 0;
};
using ButtonMenuArrowMaker = ButtonMenuArrow* (*)();
void setButtonMenuArrowMaker(ButtonMenuArrowMaker maker);

class ButtonMenu : public ListMenu {
public:
    static constexpr float kButtonWidth = 768.0f;
    static constexpr float kButtonHeight = 96.0f;
    static constexpr float kPitch = 90.0f;
    static constexpr float kCursorSlide = 0.075f;
    static constexpr std::uint32_t kDimmedColour = 0xff777777u;
    // Window flag: the arrow is not drawn.
    static constexpr std::uint32_t kNoArrow = 0x800;

    ButtonMenu() = default;
    // The arrow goes with the menu when its owner has not deleted it.
    ~ButtonMenu() override;
    ButtonMenu(const ButtonMenu&) = delete;
    ButtonMenu& operator=(const ButtonMenu&) = delete;

    void render() override;
    void update(float dt) override;
    // Deletes the arrow (the field does it when it is left).
    void releaseSprite() override;
    bool create(DrawList* list) override;
    void drawText() override;
    void setMatrixValues(const float values[16]) override;
    void addItem(const char* text, std::int64_t value, std::uint32_t flags, std::int64_t extra) override;
    void openAt(std::int32_t x, std::int32_t y, bool cancellable) override;

    // Makes the arrow over "I_WINDOW1"'s arrow picture, swinging 12 pixels
    // sideways and back; the field calls it once for each of its button
    // menus when it sets the field up.
    void createCursor();
    int setup() {
        createCursor();
        return 0;
    }
    void moveCursor(float duration);
    void drawButton(float x, float y, const ListMenuEntry& entry, float alpha, float highlight, std::uint32_t colour,
                    float scale);

    // Owned; null until made.
    ButtonMenuArrow* cursorSprite = nullptr;
    float pulseTime = 0.0f;
    float highlight = 0.4f;
    // What the scripts set and the placements read: the width a headset
    // placement takes, the button switch and the layout value.
    float placementWidth = kButtonWidth;
    bool buttonSwitch = false;
    std::uint32_t layoutValue = 0;
};
