// The plate menu: a vertical menu whose entries are shown as plates (bars
// with a normal and a selected look), an embedded list menu taking the
// input, a cursor drawn additively over the current plate, a highlight that
// follows it, and a help text showing the current plate's text. Mini-game
// title screens derive theirs from it.
#pragma once

#include <cstdint>

#include "game/draw/windows/list_menu.h"
#include "game/ui/ui_frame.h"

class UIItem_Text;

class UIItem_PlateMenuElement : public UIItem_Line {
public:
    // What the plate looks like, normal or selected.
    struct Look {
        Zizuz::PRendering::PTexture2D* texture = nullptr;
        float imageU = 0.0f, imageV = 0.0f;
        std::int16_t leftWidth = 0, centreWidth = 0, rightWidth = 0;
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float addColour[4] = {};
    };

    UIItem_PlateMenuElement() = default;
    ~UIItem_PlateMenuElement() override;

    // Applies the look of its state at once.
    void setSelected(bool selected);
    bool update(float dt) override;

    Look looks[2];
    const char* text = nullptr;
    const ListMenuEntry* entry = nullptr;
    std::int64_t entryValue = 0;
    // Drawn after all plates (an icon or a label); owned.
    UIItem* child = nullptr;
    UIItem_Text* label = nullptr;
    std::int16_t labelIndent = 0;
    std::uint8_t selected = 0;
};

class UIItem_PlateMenu : public UIItem {
public:
    // The field menus (FieldScene::isMenuOpen) that pause the plate menu.
    static constexpr std::int32_t kMenuOpenMask = static_cast<std::int32_t>(0x80000000u);
    // The plate menu's list: a disabled plate buzzes and records itself as
    // pressed, deciding nothing; a cancel leaves the window to the owner.
    class MListMenu : public ListMenu {
    public:
        void select() override;
        void cancel() override;
        std::int16_t pressedIndex = -1;
    };

    // Entry flag of a plate that cannot be chosen.
    static constexpr std::uint32_t kDisabled = 0x2;

    UIItem_PlateMenu() = default;
    ~UIItem_PlateMenu() override;

    virtual int open(UIItem* parent, std::int32_t argument);
    virtual void activate();
    virtual void deactivate();
    virtual void select(std::int32_t newIndex, std::int32_t oldIndex);
    // A hook for subclasses, after each marker move (old -1 at the first).
    virtual void onCursorChanged(std::int32_t newIndex, std::int32_t oldIndex) {
        (void)newIndex;
        (void)oldIndex;
    }

    // A plate for a new entry of that value, placed below (and x step right
    // of) the ones before it; the screen keeps owning the plate.
    bool addPlate(std::int64_t value, UIItem_PlateMenuElement* plate, std::uint32_t entryFlags, float xStep,
                  float yGap);
    void moveCursorMarker(std::int32_t index, bool instant);
    bool update(float dt) override;
    void render() override;

    UIItem_PlateMenuElement* getPlate(std::int32_t n) const {
        return n >= 0 && static_cast<std::uint32_t>(n) < plateCount ? plates[n] : nullptr;
    }

    MListMenu menu;
    UIItem_PlateMenuElement** plates = nullptr;
    std::uint32_t plateCount = 0;
    // Drawn additively over the current plate, pulsing.
    UIItem* cursorWidget = nullptr;
    // Moved to the current plate's centre.
    UIItem* highlight = nullptr;
    UIItem_Text* helpText = nullptr;
    std::uint8_t pressed = 0;
    std::int32_t firstPlacement = -1;
    std::uint8_t locked = 0;
};
