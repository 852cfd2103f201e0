// The options screen: a framed panel with two tabs of option rows under
// section headers that edit the system settings (volumes, display, camera
// and control switches), the difficulty choice with its warnings, the game
// mode applied when the screen closes, and two sub-pages, the display
// adjustment and the key configuration. The title builds it restricted
// (no difficulty or game-mode rows), the camp menu whole; both feed it the
// player's input through the cursor, step, decide and cancel operations.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"
#include "game/ui/ui_option_sub.h"
#include "game/ui/ui_tabs.h"

class UIItem_Frame;
class UIItem_Line;
class UIItem_List;
class UIItem_DisplayAdjustMgr;
class UIItem_OptionKeyConfig;

// A section header (or, with number 0, a separator line) of a page.
struct OptionHeader {
    UIItem_Line* line = nullptr;
    char text[64] = {};
    std::int16_t number = 0;
};

// One description of a page's row: kinds of UIItem_OptionSub, 7 a section
// header (caption: its number), 8 a separator line.
struct OptionRowDef {
    std::int16_t kind = 0;
    std::int16_t caption = 0;
    std::int16_t action = 0;
    OptionValue value;
    std::int16_t help = 0;
    std::int16_t actionIndex = -1;
};

struct OptionPage {
    static constexpr std::uint32_t kMaxRows = 24;
    static constexpr std::uint32_t kMaxHeaders = 8;
    UIItem_OptionSub* rows[kMaxRows] = {};
    std::uint32_t rowCount = 0;
    OptionHeader headers[kMaxHeaders];
    std::uint32_t headerCount = 0;
    float height = 0.0f;

    UIItem_OptionSub* row(std::int32_t n) const {
        return n >= 0 && static_cast<std::uint32_t>(n) < rowCount ? rows[n] : nullptr;
    }
};

class UIItem_OptionMgr : public UIItem {
public:
    // Modes.
    static constexpr std::int16_t kRows = 0;
    static constexpr std::int16_t kKeyConfig = 1;
    static constexpr std::int16_t kDisplayAdjust = 2;
    static constexpr std::int16_t kChoiceList = 3;
    static constexpr std::int16_t kWarning = 4;
    static constexpr std::int16_t kChoiceApplied = 5;
    // Row actions.
    static constexpr std::int16_t kActionEffectSample = 2;
    static constexpr std::int16_t kActionVoiceSample = 3;
    static constexpr std::int16_t kActionDisplayPage = 6;
    static constexpr std::int16_t kActionKeyPage = 7;
    static constexpr std::int16_t kActionDifficulty = 8;
    static constexpr std::int16_t kActionGameMode = 9;
    // Sounds.
    static constexpr std::uint16_t kSeCursor = 35005;
    static constexpr std::uint16_t kSeDecide = 35002;
    static constexpr std::uint16_t kSeBuzzer = 35004;
    static constexpr std::uint16_t kSePage = 35006;
    static constexpr std::uint16_t kSeEffectSample = 35010;
    static constexpr std::uint16_t kSeWarning = 12105;
    static constexpr std::uint16_t kVoiceSample = 2400;
    // Lists and pages slide this far in this long as they open and close.
    static constexpr float kSlide = 75.0f;
    static constexpr float kSlideTime = 0.075f;
    static constexpr float kWidth = 1120.0f;
    static constexpr float kHeight = 640.0f;
    // The scenario flag of a difficulty once chosen below 4.
    static constexpr std::uint16_t kFlagEasyChosen = 799;

    UIItem_OptionMgr() = default;
    ~UIItem_OptionMgr() override;

    static UIItem_OptionMgr* create(UIItem* parent, float x, float y);

    // Restricted: without the difficulty and game-mode rows.
    void build(bool restricted);
    // Makes the rows and header lines of the descriptions, the first at y.
    void buildRows(OptionPage& target, const OptionRowDef* defs, std::uint32_t count, float y);
    // The shown values from the settings (with reload also the game mode).
    void resetValues(std::int32_t reload);
    void updateDifficultyLabel();
    void cursorUp();
    void cursorDown();
    void cursorLeft();
    void cursorRight();
    // 1 when the page changed.
    std::int32_t previousPage();
    std::int32_t nextPage();
    // 0 when nothing happened.
    std::int32_t decide();
    // 1 leave the screen, 2 a sub-page or list was closed.
    std::int32_t cancel();
    void applyChoice();
    // The warning's text of a change of difficulty from a to b, 0 for none.
    static std::int32_t difficultyWarning(std::int32_t a, std::int32_t b);
    void resetToDefaults();
    void closeList();
    void clear();
    Vector2 getCursorPosition() const override;
    bool update(float dt) override;
    void render() override;
    void renderHeaders();
    void renderCursorBar(float height);

    // The game mode chosen on the screen into the game data (work 27 with
    // its scenario flags).
    void applyOption725();
    // The first tab and page from its first row, the difficulty as the game
    // data holds it.
    void showFirstPage();
    // The title's names.
    void returnToFirst();
    std::int32_t back() { return cancel(); }
    void left() { cursorLeft(); }
    void right() { cursorRight(); }
    void up() { cursorUp(); }
    void down() { cursorDown(); }
    std::int32_t previousTab() { return previousPage(); }
    std::int32_t nextTab() { return nextPage(); }
    void resetPageDefaults() { resetToDefaults(); }
    void resetKeyAssignment();
    // 1 the key page, 2 the display page, 0 otherwise.
    std::int32_t getPageKind() const { return mode == kKeyConfig || mode == kDisplayAdjust ? mode : 0; }
    UIItem_OptionKeyConfig* getKeyConfigItem() const { return keyConfig; }
    std::int32_t getHelpTextNumber() const;
    bool alternate() const { return currentTab == 1; }

    UIItem_OptionSub* currentRow() const { return page != nullptr ? page->row(cursorRow) : nullptr; }
    // The first row of the action on either page, or null.
    UIItem_OptionSub* findRow(std::int16_t rowAction) const;

    UIItem_Frame* frame = nullptr;
    OptionPage* page = nullptr;
    OptionPage pages[2];
    std::int16_t pageCount = 0;
    std::int16_t currentTab = 0;
    UIItem_List* list = nullptr;
    std::int16_t mode = kRows;
    std::int16_t cursorRow = 0;
    std::int16_t m_difficulty = 0;
    std::int16_t m_option725 = 0;
    UIItem_DisplayAdjustMgr* display = nullptr;
    UIItem_OptionKeyConfig* keyConfig = nullptr;
    LerpedValue<float> dim;
    UI_TabMgr tabs;
    // The key page's header lines are narrower.
    float headerLineWidth = 1030.0f;

protected:
    static void playOptionSe(std::uint16_t id);
    UIItem_Frame* makeFrame(float width, float height);
    UIItem_List* makeList();
    // Moves the row cursor through the current page's rows, wrapping.
    void stepCursor(std::int32_t amount);
    void releasePage(OptionPage& target);

private:
    void openDisplayPage();
    void openKeyPage();
    void openDifficultyList();
};
