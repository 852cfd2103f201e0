// The stage shooter's interface as the game object and the stage flow drive
// it: the in-play HUD (party and enemy bars, the boss bar, the bomb gauge,
// the assist slots, its entry request), the front layer with the pause,
// game-over and hint windows and the help pages, the title with its
// choices, and the pause's field-menu state. They keep the values the flow
// sets and the answers the windows give; their widgets and drawing come
// with the HUD.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/camp/field_menu_base.h"
#include "game/minigames/common/minigame_ui_mgr_base.h"
#include "game/minigames/mg16/mg16_gauges.h"
#include "game/minigames/mg16/mg16_windows.h"

class UIItem_Effect;
class UIItem_Sprite2;
struct MG16Assist;

namespace Mg16 {

class Chr;
struct PlayState;

class UIMgr : public MiniGameUIMgrBase {
public:
    static constexpr std::uint32_t kEnemyBars = 48;
    // An enemy bar whose point is behind the camera is not drawn.
    static constexpr std::uint32_t kBehindCamera = 0x200000;

    UIMgr() = default;
    explicit UIMgr(HudTexture* atlas) : texture(atlas) {}
    ~UIMgr() override;

    // Every HUD item, in drawing order; once (a second call does nothing).
    void build();
    bool isBuilt() const { return root != nullptr; }
    // The per-frame HUD: entry animation, slot and bar slides, score,
    // portraits, the plane before the camera, enemy bars, then the items.
    virtual void updateFrame(float dt, const PlayState& play, bool paused);
    // Binds and sets the character's bar: a party member's party bar, the
    // boss bar, else its own or the last free enemy bar. init resets the bar
    // and sets the value at once; otherwise it eases over 0.5 s.
    void setHpBar(const Chr& chr, const PlayState& play, bool init);
    void removeHpBar(const Chr& chr);
    // The HUD's part of a play start: no request, assist timers 0, no enemy
    // bar owners.
    void resetForPlay();
    UIItem_hpGuage* findEnemyBar(const Chr& chr);

    // The slots of a play start or an ended assist: slot 0 to 5 slides in
    // alone with its charge emptied, any other value resets every offered
    // slot; the running assist, its timers and effects end either way.
    void resetAssistSlots(PlayState& play, std::int32_t slot);
    // The offered slots shown, the others hidden.
    void showAssistSlots(const PlayState& play);
    bool isBombReady() const { return bombGauge != nullptr && bombGauge->isFull(); }
    // Ready slot 0 or 1 is shown and charged to its maximum.
    bool isAssistReady(std::int32_t index) const;
    // The cut-in of assist 0 to 5 on the first assist effect item.
    void playAssistCutIn(std::int32_t index);
    // The root's alpha (the event fades).
    void setRootAlpha(float alpha);
    // The slot's charge (0 without the slot).
    float slotCharge(std::uint32_t slot) const;
    float bombValue() const { return bombGauge != nullptr ? bombGauge->value : 0.0f; }
    // The bar of party place k takes the character at once (warning 20).
    void bindPartyBar(std::uint32_t k, const Chr* chr);

    std::int32_t request = 0;
    UIItem* root = nullptr;
    UIItem_particle* particleAnchor = nullptr;
    UIItem_barGuage* bossBar = nullptr;
    UIItem_barGuage* partyBars[4] = {};
    UIItem_bombGuage* bombGauge = nullptr;
    UIItem_assistUse* assistUse = nullptr;
    UIItem_assistGuage* assistSlots[6] = {};
    UIItem_Sprite2* portraits[4] = {};
    UIItem_Sprite2* buttonIcon = nullptr;
    UIItem_Sprite2* bossLabel = nullptr;
    UIItem_Sprite2* partyLabel = nullptr;
    UIItem_Sprite2* scoreLabel = nullptr;
    UIItem_Sprite2* scoreDigits[8] = {};
    UIItem_Effect* assistEffectA = nullptr;
    UIItem_Effect* assistEffectB = nullptr;
    UIItem_Effect* assistStartEffect = nullptr;
    UIItem_Effect* assistEndEffect = nullptr;
    LerpedValue<float> scorePulse;
    LerpedValue<float> slotSlideX;
    LerpedValue<float> useSlideX;
    LerpedValue<float> useSlideY;
    UIItem_hpGuage* enemyBars[kEnemyBars] = {};
    std::uint32_t enemyBarCount = 0;
    HudTexture* texture = nullptr;
    float assistTime = 0.0f;
    float assistStartTime = 0.0f;
    bool endEffectShown = false;
    // The assist slot (0 or 1) whose assist runs, -1 none.
    std::int32_t runningAssistSlot = -1;

private:
    void buildBars();
    void buildScoreAndFaces();
    void buildEffects();
    void playEntry(const PlayState& play);
    void showScore(std::uint32_t score);
    void showPortraits(const PlayState& play);
    void placeEnemyBars();
    void place(UIItem* item, float x, float y, float turn);
};

// The pause's field-menu state: the field paused and, unless silent, the
// sound groups and the music lowered while it is begun.
class PauseMenu : public FieldMenuBase {
public:
    void begin(bool silent);
    void end();

    bool begun = false;
    bool fadedVolumes = false;
};

// A list window: open, its cursor and scroll, and what it reports
// (-1 nothing yet, -2 cancel, a decided row otherwise).
struct MenuWindow {
    bool open = false;
    std::int32_t cursor = 0;
    std::int32_t scroll = 0;
    std::int32_t decided = -1;
    // The focused row of a help list (-1: none).
    std::int32_t focus = -1;
};

class UIMgrFront : public MiniGameUIMgrBase {
public:
    UIMgrFront() = default;
    UIMgrFront(HudTexture* frames, HudTexture* icons) : frameTexture(frames), iconTexture(icons) {}

    // The root and the screen effect item; once.
    void build();
    bool isBuilt() const { return root != nullptr; }
    // The plane before the camera; while paused the front effect goes on
    // with the application's unscaled step time.
    virtual void updateFrame(float dt, const PlayState& play, bool paused);
    void setRootAlpha(float alpha);

    // Menu kinds besides the game-over kinds 3 and 4.
    static constexpr std::int32_t kPause = 6;
    static constexpr std::int32_t kFreeze = 7;
    static constexpr std::int32_t kHint = 8;

    // The window of the kind: the pause and game-over menus play the retry
    // effect from their part; the hint window shows its help page.
    void openMenu(std::int32_t kind, std::uint16_t hintFlag);
    // Hides what the kind showed; the pause, freeze and hint kinds end the
    // pause's field-menu state, the game-over kinds keep it.
    void closeMenu();
    // The menu's rows: retry, quit, and with the full menu return and help.
    void buildMenu(bool withRetry, bool withReturnAndHelp);
    void showQuestion(std::int32_t textId);
    void showYesNo();
    // The help window's two picture items.
    void showPictures() { picturesShown = true; }
    void hidePictures() { picturesShown = false; }
    // 0 while unanswered, 1 yes, anything else no.
    std::int32_t yesNoAnswer() const { return yesNo; }
    void openHelp(std::int32_t page);

    std::int32_t menuKind = 0;
    // The effect part the front effect plays ("" when stopped).
    const char* frontEffectPart = "";
    bool frontEffectShown = false;
    MenuWindow menuWindow;
    bool menuHasRetry = false;
    bool menuHasReturnAndHelp = false;
    bool questionOpen = false;
    std::int32_t questionText = 0;
    bool yesNoOpen = false;
    std::int32_t yesNo = 0;
    MenuWindow helpState;
    std::int32_t helpPage = 0;
    bool picturesShown = false;
    float pageAlpha = 1.0f;
    PauseMenu pauseMenu;
    UIItem* root = nullptr;
    HudTexture* frameTexture = nullptr;
    HudTexture* iconTexture = nullptr;
    UIItem_Effect* frontEffect = nullptr;
    // The menu, question and yes/no windows.
    UIItem_MG16Window* windows[3] = {};
    UIItem_MG16WindowHelp* helpWindow = nullptr;

private:
    // What the windows' lists answered, into the records the flow reads.
    void readWindows();
    // One row of one cell of a system text.
    static void addTextRow(UIItem_MG16Window& window, std::int32_t value, std::int32_t text);
};


}  // namespace Mg16
