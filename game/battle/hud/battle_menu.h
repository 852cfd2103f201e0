// The battle's command menu: the list window the player picks a craft, an
// art, an item or a brave order from, with its own store of entries (label,
// cost text, icon, tab, selection flags and efficacy rank), a tab strip with
// the page keys' icons, a title line with its icon, a help frame, and the
// banner that names a special command while it runs. The battle owns one
// for the field map's life, fills it anew for each list, polls its result
// every frame and closes it once a choice is made or cancelled.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/draw/windows/list_menu.h"
#include "game/draw/windows/text_window.h"

class BattleProc;
class BattleTable;
class UIItem;
class UIItem_Frame;
class UIItem_Line;
class UIItem_Sprite;
class UIItem_WaveSprite;
class UIScript;
struct BattleUIData;

// One entry: the label is the list entry's text, the value the caller's.
struct BattleMenuEntry : ListMenuEntry {
    // flags bits besides the list's dimmed (0x1), refused (0x2), marked
    // (0x4) and mark filled (0x8).
    static constexpr std::uint32_t kRefused = 0x2;
    static constexpr std::uint32_t kMarked = 0x4;
    static constexpr std::uint32_t kMarkFilled = 0x8;
    static constexpr std::uint32_t kRefusedMessage = 0x10;

    char* costText = nullptr;
    std::int32_t iconId = 0;
    std::uint8_t tab = 0;
    std::int32_t rank = 1;
};

class BattleMenu : public ListMenu {
public:
    static constexpr std::uint32_t kCapacity = 1024;
    static constexpr std::int16_t kRefusedResult = -10;
    static constexpr float kTextSize = 36.0f;
    static constexpr std::int32_t kRowHeight = 43;
    static constexpr float kHelpWidthLimit = 1300.0f;
    static constexpr std::uint32_t kTitleLength = 64;
    static constexpr std::uint32_t kHelpLength = 384;
    // Layout rows.
    static constexpr std::int32_t kLeftPageRow = 10254;
    static constexpr std::int32_t kRightPageRow = 10255;
    static constexpr std::int32_t kPressTitleRow = 10370;
    static constexpr std::int32_t kMenuRow = 10402;
    static constexpr std::int32_t kTitleLineRow = 10403;
    static constexpr std::int32_t kHelpFrameRow = 10404;
    static constexpr std::int32_t kTabCursorRow = 10405;
    static constexpr std::int32_t kTabRow = 10406;
    static constexpr std::int32_t kFirstTabRow = 10407;
    static constexpr std::int32_t kLastTabRow = 10412;
    static constexpr std::int32_t kTabLineRow = 10413;
    static constexpr std::int32_t kTabDecorationRow = 10414;
    static constexpr std::int32_t kTitleIconRow = 11004;
    // The battle image slot of the rank plates (I_BTL040).
    static constexpr std::uint32_t kPlateImage = 31;
    // Sounds.
    static constexpr std::uint16_t kRefuseSe = 35004;
    static constexpr std::uint16_t kDecideSe = 35002;
    // The system text shown for a refused entry with kRefusedMessage.
    static constexpr std::int32_t kRefusedText = 167;
    // The marks before a marked label, "□" and "■" in UTF-8.
    static constexpr const char* kOpenMark = "\xE2\x96\xA1";
    static constexpr const char* kFilledMark = "\xE2\x96\xA0";

    // Variant 1 keeps the help text across openings. The widgets come from
    // the layout rows on the battle images (no table: none); the owner (the
    // battle, or null) locks the input and marks giant-robot battles, which
    // show no page icons.
    BattleMenu(std::int32_t variant, BattleProc* owner, const BattleTable* table, UIScript* ui);
    ~BattleMenu() override;
    BattleMenu(const BattleMenu&) = delete;
    BattleMenu& operator=(const BattleMenu&) = delete;

    // ---- Filling and opening ----
    // The list's create, then no entries, tab 0 of none, row height 43 and
    // margins 40/32/40/32; the tab total stays until the next add.
    bool create(DrawList* list) override;
    // Null (with a line) once 1024 entries exist.
    BattleMenuEntry* addBattleMenuItem(const char* label, const char* costText, std::int64_t value,
                                       std::uint8_t tab, std::int32_t iconId, std::uint32_t flags, std::int32_t rank);
    // Only rows 10407-10412; one call a tab.
    void addTabSprite(std::int32_t rowId);
    // x or y below 0 centre the window on 960 or 540; a width or height
    // below 0 keeps the measured size, else the inner size plus margins.
    // menuFlags bit 0 allows cancelling.
    void openMenu(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int16_t rows,
                  std::int16_t flags, std::int32_t titleKind, const char* title, bool costAfterLabel, bool icons);
    // The title and help frame only, for a special command while it runs.
    void openBanner(std::int32_t titleKind, const char* title, const char* help);
    void setHelpText(const char* text);
    void clearCursorMemory();

    // ---- Results ----
    // The value of the decided entry of the current tab, -1 when none.
    std::int64_t getResultData() const override;
    // The low 32 bits of the value under the cursor, -1 when none.
    virtual std::int32_t getCursorValue() const;
    const BattleMenuEntry* getEntry(std::int32_t index) const override;
    std::int32_t getCount() const override { return entryCount; }
    // The n-th entry of the tab (n counted within it), or null.
    const BattleMenuEntry* entryOfTab(std::uint8_t tabNumber, std::int32_t n) const;
    // Entries of the tab, at least 1.
    std::int16_t rowsOfTab(std::uint8_t tabNumber) const;

    // ---- Window slots ----
    void update(float dt) override;
    void release() override;
    void drawBack() override;
    void drawText() override;
    void drawCursor() override;
    void cursorUp() override;
    void cursorDown() override;
    void select() override;
    void cancel() override;
    void onPadAction3() override;
    void onPadAction0() override;
    void layoutItems() override;

    const char* getHelpText() const { return helpText; }
    const char* getTitleText() const { return title; }
    bool isBanner() const { return bannerMode != 0; }

    BattleMenuEntry* entries = nullptr;
    std::uint8_t costFollowsLabel = 0;
    std::uint8_t iconMode = 1;
    std::int16_t entryCount = 0;
    std::uint8_t currentTab = 0;
    std::uint8_t tabCount = 0;
    std::int32_t titleKind = 0;
    char title[kTitleLength] = {};
    char helpText[kHelpLength] = {};
    std::int32_t variant = 0;
    std::uint8_t cursorMoved = 0;
    std::uint8_t labelsPlain = 1;
    std::uint8_t costsPlain = 1;
    std::uint8_t bannerMode = 0;
    std::int16_t savedCursorRow = 0;
    std::uint8_t savedTab = 0;
    std::int16_t savedScrollTop = 0;
    std::int16_t totalEntries = 0;
    UIItem_WaveSprite* leftPageIcon = nullptr;
    UIItem_WaveSprite* rightPageIcon = nullptr;
    UIItem_Line* titleLine = nullptr;
    UIItem_Frame* helpFrame = nullptr;
    float helpTextSize = kTextSize;
    UIItem_Line* tabLine = nullptr;
    UIItem_Sprite* tabLineDecoration = nullptr;
    UIItem_Sprite* tabCursor = nullptr;
    Zizuz::PArray<UIItem_Sprite*> tabSprites;
    MsgWindow messageWindow;

private:
    void buildWidgets();
    void releaseTabSprites();
    void freeEntryTexts(BattleMenuEntry& entry);
    // The frame's input (Algorithms of the per-frame update, steps 4-8).
    void takeInput(float dt);
    void changeTab(std::int32_t step);
    void placeTabs();
    void fadeWidgets(float dt);
    void drawTabs();
    void drawTitle();
    void drawHelp();
    void drawRows();
    const BattleUIData* row(std::int32_t id) const;

    BattleProc* m_owner = nullptr;
    const BattleTable* m_table = nullptr;
    UIScript* m_ui = nullptr;
    float m_markWidth = 0.0f;
};
