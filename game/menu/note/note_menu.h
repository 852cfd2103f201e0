// The notebook as the player sees it: one of seven pages over the dimmed
// scene, chosen with the page buttons through a strip of tabs, each page a
// list of notes on the left and the page of the note under the cursor on
// the right; the recipe page cooks. It belongs to one protagonist at a time;
// while the routes share it the player switches between the protagonists of
// the group. On page 10 it is the reader of the books scene scripts show:
// page 6's reading panel alone, full screen.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/camp/field_menus.h"
#include "game/tables/notebook_tables.h"
#include "game/ui/ui_note_entry.h"

class UIItem;
class UIItem_CookWindow;
class UIItem_Counter;
class UIItem_NoteInfo;
class UIItem_NoteItemList;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIItem_WaveSprite;
struct TextureEntry;

class NoteMenuScreen : public NoteMenu {
public:
    static constexpr std::int32_t kPageCount = 7;
    static constexpr std::int32_t kTabIcons = 6;
    static constexpr std::int32_t kPortraits = 3;
    static constexpr std::int32_t kStoryPage = 0;
    static constexpr std::int32_t kCharacterPage = 3;
    static constexpr std::int32_t kRecipePage = 4;
    static constexpr std::int32_t kFishPage = 5;
    static constexpr std::int32_t kBookPage = 6;
    // The page states: the list has the input, or the info (10 on the fish
    // and recipe pages).
    static constexpr std::int32_t kListFocus = 0;
    static constexpr std::int32_t kInfoFocus = 1;
    static constexpr std::int32_t kLongInfoFocus = 10;
    // The recipe page's cooking states.
    static constexpr std::int32_t kCookCounter = 1;
    static constexpr std::int32_t kCookWindow = 2;
    static constexpr std::uint32_t kDrawListCapacity = 48;

    NoteMenuScreen();
    ~NoteMenuScreen() override;
    NoteMenuScreen(const NoteMenuScreen&) = delete;
    NoteMenuScreen& operator=(const NoteMenuScreen&) = delete;

    int setup() override { return init(); }
    int init();
    int term();
    bool open(bool fromCampMenu, std::int16_t page) override;
    bool selectBook(std::uint16_t itemId) override;
    void update(float dt) override;
    void render() override;
    // Leaves the notebook (the page handlers) or the reader; nothing when
    // closed.
    int close() override;

    // The reader: opens on the book script (false, nothing changed, when
    // it cannot be loaded or the notebook is up), its appearance, its
    // input (page turns; cancel once a must-finish book was read to its
    // end) and its closing.
    bool openEventBook(const char* scriptName, const char* secondName, bool mustFinish, std::uint16_t value) override;
    void showEventBook();
    void updateEventBook();
    void closeEventBook();

    // Whether the page's own rule offers it.
    bool isPageAvailable(std::int32_t page) const;
    // The protagonists the notebook can switch between share it.
    bool isRouteMerged() const;
    void changePage(std::int16_t page);
    void stepPage(std::int32_t direction);
    void switchCharacter();
    void moveCursorTo(const UIItem* target);
    void addToDrawList(UIItem* item);
    TextureEntry* findTexture(const char* name) const;

    // The page handlers.
    void updateStoryPage();
    void updateQuestPage();
    void updateEnemyPage();
    void updateCharacterPage();
    void updateRecipePage();
    void updateFishPage();
    void updateBookPage();

    // Page 4's focus state.
    std::int32_t& cookState() { return focusStates[kRecipePage]; }
    std::int32_t getPageFocus() const override {
        return m_page >= 0 && m_page < kPageCount ? focusStates[m_page] : 0;
    }
    std::int32_t getCookState() const override { return focusStates[kRecipePage]; }

    TextureEntry* tabIcons[kTabIcons] = {};
    bool infoFocused = false;
    bool pageAvailable[kPageCount] = {};
    std::int32_t focusStates[kPageCount] = {};
    Zizuz::PArray<TextureEntry*> loadedTextures;
    UIItem* drawList[kDrawListCapacity] = {};
    std::uint32_t drawCount = 0;
    UIItem* root = nullptr;
    UIItem_Sprite2* backdrop = nullptr;
    UIItem_Sprite2* cover = nullptr;
    UIItem_Sprite* pageTitle = nullptr;
    UIItem_Sprite2* tabs[kPageCount] = {};
    UIItem_Sprite2* portraits[kPortraits] = {};
    UIItem* hintGroup = nullptr;
    UIItem_WaveSprite* previousHint = nullptr;
    UIItem_WaveSprite* nextHint = nullptr;
    UIItem_WaveSprite* cursor = nullptr;
    UIItem_Counter* counter = nullptr;
    UIItem_CookWindow* cookWindow = nullptr;
    UIItem* pageGroups[kPageCount] = {};
    UIItem_NoteItemList* pageLists[kPageCount] = {};
    UIItem_NoteInfo* pageInfos[kPageCount] = {};
    bool pendingStoryRelease = false;
    bool pendingCharacterRelease = false;
    std::int32_t noteCharacter = 0;
    // The reader's book: its picture, the record laid out as a book row
    // and the list entry that page 6's info shows.
    TextureEntry* bookTexture = nullptr;
    BookData bookRecord;
    NoteEntry bookEntry;

private:
    void clearEventBook();
    // The backdrop shows the scene the opening captured (white without one).
    void showCapturedScene();
    void buildWidgets();
    void releaseWidgets();
    void releaseTabIcons();
    void detachCovers();
    void clearPages();
    // The protagonist bits of the current group (work 92 widened).
    std::uint32_t groupMask() const;
    void chooseCharacter();
    void prepareOpen();
    void loadNoteCover(std::int32_t character);
    void resetAppearance();
    void layoutPortraits();
    void layoutTabs(std::int16_t page);
    void showPage(std::int16_t page);
    void fadeOutPage(std::int16_t page);
    void setInfoFocus(bool focused);
    // The family of page handlers (0, 1, 2, 3, 5, 6) by their differences.
    struct PageRules;
    void runListPage(std::int16_t page, const PageRules& rules);
    bool runPageButtons(std::int16_t page, bool always, bool saveFirst);
    void showOnInfo(std::int16_t page);
    // Cooking.
    std::int32_t portionsOf(const void* entry) const;
    bool dishesFull(const void* entry) const;
    void confirmRecipe();
    void updateCounter();
    void updateCookWindow();
    void finishCooking();
    void slideCounterIn();
    void slideCounterOut();
    void slideCookWindowOut();
    void placeCursorByCounter();
};
