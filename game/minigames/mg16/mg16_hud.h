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

struct MG16Assist;

namespace Mg16 {

class Chr;
struct PlayState;

// One hit-point bar.
struct HpBar {
    const Chr* owner = nullptr;
    std::int32_t maxValue = 0;
    std::int32_t value = 0;
    std::int32_t warnPercent = 0;
    bool refilling = false;
    float scale = 1.0f;
    bool hidden = false;
    // Where the bar stays once its owner is down: above its aim point.
    Zizuz::Math::Vector3 lastPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
};

// The boss's bar (a Guage of its own kind) with its seven marks.
struct UIItem_barGuage {
    // Fades out and narrows over the time (0: at once).
    void disappear(float time);
    // Grows in over the time.
    void appear(float time, float markTime, float step);

    HpBar bar;
    bool shown = false;
    LerpedValue<Zizuz::Math::Vector4> colour;
    LerpedValue<Zizuz::Math::Vector3> scale;
    LerpedValue<Zizuz::Math::Vector4> marks[7];
    float appearTime = 0.0f;
};

// The bomb gauge: its value, set at once or eased.
struct UIItem_bombGuage {
    static constexpr float kFull = 279.5f;
    static constexpr float kMax = 280.0f;

    void set(float to, float time) {
        ease.set(to, time, 0);
        value = ease.current;
    }
    // The charge clamped to 0..280 (279.5 and more is full), the bar easing
    // there; true when it was already full, false when it just filled
    // (sound 14036 and flag 28016 once, with a time) or is not full.
    bool setValue(float v, float time);
    float value = 0.0f;
    bool hidden = false;
    LerpedValue<float> ease;
    // The name of the current character's bomb.
    const char* nameText = "";
};

// One assist slot widget: the assist it shows and its two gauges.
struct UIItem_assistGuage {
    // Shows the assist's row; both gauges are full at its gauge amount.
    void setAssist(const MG16Assist* assist);
    // The charge at once.
    void setValue(float value) { charge = value; }

    const MG16Assist* row = nullptr;
    bool shown = false;
    float charge = 0.0f;
    float maxCharge = 0.0f;
    float maxRunning = 0.0f;
    // The two marks of a running or ready assist.
    bool activeMarks[2] = {};
    Zizuz::Math::Vector4 colour = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
};

// An effect the HUD shows: shown or hidden, its effect (and the part of it)
// playing or told to finish its loop.
struct HudEffect {
    bool shown = false;
    bool playing = false;
    bool finishing = false;
    const char* part = "";
};

// The running assist's bar: its remaining time against its maximum, and the
// cell of the HUD sheet its icon shows.
struct UIItem_assistUse {
    // Eases the bar to the value over the time (0: at once).
    void setValue(float to, float time) {
        ease.set(to, time, 0);
        value = ease.current;
    }
    bool shown = false;
    float maxValue = 0.0f;
    float value = 0.0f;
    LerpedValue<float> ease;
    // Left, right, top and bottom of the icon on the HUD texture.
    float iconCell[4] = {};
};

class UIMgr {
public:
    static constexpr std::uint32_t kEnemyBars = 16;

    // Binds the character's bar: a party character's party bar, a boss's
    // bar, else the first free enemy bar; the value follows its hit points.
    void setHpBar(const Chr& chr, const PlayState& play, bool updateBar);
    void removeHpBar(const Chr& chr);
    // The HUD's reset of a play start: no request, assist timers 0, no
    // enemy bar owners, the bomb gauge 0.
    void resetForPlay();
    HpBar* findEnemyBar(const Chr& chr);

    // The slots of a play start: slot 0 to 5 slides in alone with its
    // charge emptied, any other value resets every offered slot; the
    // running assist, its timers and effects end either way.
    void resetAssistSlots(PlayState& play, std::int32_t slot);
    // The offered slots shown at once, the others hidden.
    void showAssistSlots(const PlayState& play);
    // The bomb gauge is shown and full.
    bool isBombReady() const { return !bombGauge.hidden && bombGauge.value >= UIItem_bombGuage::kFull; }
    // Ready slot 0 or 1 is shown and charged to its maximum.
    bool isAssistReady(std::int32_t index) const;
    // The cut-in of assist 0 to 5 on the first assist effect item.
    void playAssistCutIn(std::int32_t index);

    std::int32_t request = 0;
    float assistTime = 0.0f;
    float assistStartTime = 0.0f;
    // The slots' slide in and the use mark's, x and y.
    LerpedValue<float> slotSlideX;
    LerpedValue<float> useSlideX;
    LerpedValue<float> useSlideY;
    UIItem_assistUse assistUse;
    // The closing effect of the running assist has been shown.
    bool endEffectShown = false;
    HudEffect assistEffectA;
    HudEffect assistEffectB;
    HudEffect assistStartEffect;
    // The assist slot (0 or 1) whose assist runs, -1 none.
    std::int32_t runningAssistSlot = -1;
    // The score's pulse, restarted by every score.
    LerpedValue<float> scorePulse;
    HpBar partyBars[4];
    HpBar enemyBars[kEnemyBars];
    UIItem_barGuage bossBar;
    LerpedValue<Zizuz::Math::Vector4> bossLabel;
    UIItem_bombGuage bombGauge;
    UIItem_assistGuage assistSlots[6];
    float rootAlpha = 1.0f;
    bool resourcesBuilt = false;
};

// The pause's field-menu state: volumes fade down while it is begun.
struct PauseMenu {
    void begin(bool withFades);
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

class UIMgrFront {
public:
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
    MenuWindow helpWindow;
    std::int32_t helpPage = 0;
    bool picturesShown = false;
    float pageAlpha = 1.0f;
    PauseMenu pauseMenu;
    float rootAlpha = 1.0f;
};

class Title {
public:
    void show() { shown = true; }
    void closeMenus() { menusOpen = false; }

    // 1 while its main menu runs, back to 0 when the player has chosen.
    std::int32_t state = 0;
    std::int32_t difficultyChoice = 1;
    std::int32_t mainChoice = 0;
    std::int32_t stageChoice = 1;
    std::int32_t entryChoice = 0;
    std::uint32_t flags = 0;
    bool shown = false;
    bool menusOpen = true;
};

}  // namespace Mg16
