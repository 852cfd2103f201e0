// The boat course's 2D layer: the title menu with its course and
// difficulty lists, the score board with its popups, the route's progress
// bar and the lean warning beside the partner while the float lies at its
// limit. Positions are in the 1920 x 1080 screen.
#pragma once

#include <cstdint>

#include "game/minigames/boat/mg12_banana.h"
#include "game/minigames/boat/mg12_title_menu.h"

class UIItem;
class UIItem_CircleGauge;
class UIItem_Num;
class UIItem_Sprite;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

namespace Mg12 {

class Hud {
public:
    static constexpr std::int32_t kPopupSlots = 6;
    static constexpr std::int32_t kMaxMisses = 99;
    static constexpr float kProgressLeft = 462.0f;
    static constexpr float kProgressRight = 1344.0f;
    static constexpr float kProgressY = 46.0f;

    struct Popup {
        UIItem_Num* plus = nullptr;
        UIItem_Num* minus = nullptr;
        // 0 plus, 1 minus.
        std::int32_t kind = 0;
        bool active = false;
    };

    Hud() = default;
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;
    ~Hud() { release(); }

    // Loads "I_MG12_00" and makes every widget (a missing asset leaves the
    // HUD texture null; the widgets draw the default picture).
    void create();
    void reset();
    void update(float dt);
    void draw();
    void release();

    // The field's message window with text 633 and the like-level window.
    void showTitleMessage() { titleMenu.showMessage(633, false); }
    // A "+points" and a "-1" popup in the first free slot of six (none
    // free: nothing shown).
    void popPlus(std::int32_t points);
    void popMinus();
    // The float's warning has just started on a side: the arrow and the
    // side's button icon shown at once.
    void startWarning(std::int32_t side);

    void showScoreBoard(bool shown) { scoreShown = shown; }
    void showProgress(bool shown) { progressShown = shown; }
    // The miss count the board shows goes up, at most 99.
    void addMiss() { misses = misses < kMaxMisses ? misses + 1 : kMaxMisses; }
    // Where the warning root goes for a projected anchor and a side (the
    // screen's margins hold it).
    static void warningPlace(float screenX, float screenY, std::int32_t side, float& x, float& y);
    // The marker's x at a progress.
    static float progressX(float progress) { return kProgressLeft + (kProgressRight - kProgressLeft) * progress; }

    Zizuz::PRendering::PTexture2D* texture = nullptr;
    TextureEntry* textureEntry = nullptr;
    TitleMenu titleMenu;
    bool menuActive = false;
    // The score board.
    std::int32_t score = 0;
    std::int32_t misses = 0;
    UIItem_Sprite* flagIcon = nullptr;
    UIItem_Num* scoreNumber = nullptr;
    UIItem_Sprite* missIcon = nullptr;
    UIItem_Num* missNumber = nullptr;
    UIItem_Sprite* scorePanel = nullptr;
    UIItem_Sprite* missPanel = nullptr;
    Popup popups[kPopupSlots];
    bool scoreShown = false;
    UIItem_Sprite* progressMarker = nullptr;
    UIItem_Sprite* progressBar = nullptr;
    float progress = 0.0f;
    bool progressShown = false;
    // The lean warning the float writes.
    LeanWarning warning;
    std::int32_t shownSide = 0;
    UIItem* warningRoot = nullptr;
    UIItem_Sprite* warningArrow = nullptr;
    UIItem_Sprite* buttonIcons[2] = {};
    UIItem_Sprite* warningPanelA = nullptr;
    UIItem_Sprite* warningPanelB = nullptr;
    UIItem_CircleGauge* ringGaugeA = nullptr;
    UIItem_CircleGauge* ringGaugeB = nullptr;

private:
    void createScoreBoard(Zizuz::PRendering::PTexture2D* hud);
    void createWarning(Zizuz::PRendering::PTexture2D* hud);
    void updatePopups(float dt);
    void updateWarning(float dt);
    Popup* freeSlot();
};

}  // namespace Mg12
