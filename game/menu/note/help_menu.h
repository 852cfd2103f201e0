// The help menu as the player sees it: one reference page drawn like a
// notebook page over the dimmed scene, with the notebook's list and page
// panels in their help mode: 0 the help topics, 1 the story synopsis, 2 the
// card game's cards with the entry that opens the deck selection. No tabs:
// the page stays the one it was opened with until the menu closes.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/camp/field_menus.h"

class UIItem;
class UIItem_NoteInfo;
class UIItem_NoteItemList;
class UIItem_Sprite2;
class UIItem_WaveSprite;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

class HelpMenuScreen : public HelpMenu {
public:
    static constexpr std::int32_t kPageCount = 3;
    // The info page's focus on the synopsis page.
    static constexpr std::int32_t kListFocus = 0;
    static constexpr std::int32_t kInfoFocus = 1;
    // Root, backdrop, note base, title, three times group, list and info,
    // cursor.
    static constexpr std::uint32_t kDrawListCapacity = 4 + 3 * kPageCount + 1;

    HelpMenuScreen();
    ~HelpMenuScreen() override;
    HelpMenuScreen(const HelpMenuScreen&) = delete;
    HelpMenuScreen& operator=(const HelpMenuScreen&) = delete;

    // The field's set-up and its scene exit.
    int setup() override { return init(); }
    int init();
    int term();

    bool open(bool fromCampMenu, std::int16_t page) override;
    bool hasEntries(std::int16_t page) override;
    void update(float dt) override;
    void render() override;
    // Leaves the page (the page handlers, when the list's cancel asks to
    // leave); nothing when closed.
    int close() override;

    // The page handlers, one frame of the open page.
    void updateHelpPage();
    void updateSynopsisPage();
    void updateCardPage();

    bool pageAvailable[kPageCount] = {};
    std::int32_t focusStates[kPageCount] = {};
    Zizuz::PArray<TextureEntry*> loadedTextures;
    UIItem* drawList[kDrawListCapacity] = {};
    std::uint32_t drawCount = 0;
    UIItem* root = nullptr;
    UIItem_Sprite2* pageTitle = nullptr;
    UIItem_Sprite2* backdrop = nullptr;
    UIItem_Sprite2* noteBase = nullptr;
    UIItem_WaveSprite* cursor = nullptr;
    UIItem* pageGroups[kPageCount] = {};
    UIItem_NoteItemList* pageLists[kPageCount] = {};
    UIItem_NoteInfo* pageInfos[kPageCount] = {};

private:
    void buildWidgets();
    void releaseWidgets();
    void releaseTextures();
    // The loaded texture of that name (any case), null when absent.
    TextureEntry* findLoaded(const char* name) const;
    // The list put in help mode and filled with its page; whether it lists
    // anything.
    bool fillPage(std::int16_t page);
    // Every list and info emptied, what the infos loaded released.
    void clearPages();
    void changePage(std::int16_t page);
    void fadeOutPage(std::int16_t page);
    void fadeInPage(std::int16_t page);
    void moveCursorTo(const UIItem* target);
    // The list's input of the three pages: cancel, and the direction moves.
    // Cancel and a move end the frame's input (true).
    bool handleListCancel(UIItem_NoteItemList& list);
    bool handleListMoves(UIItem_NoteItemList& list);
    // One frame of the list's input: cancel, the page's confirm or a move;
    // false when the cancel closed the menu.
    bool runListInput(UIItem_NoteItemList& list, void (HelpMenuScreen::*confirm)(UIItem_NoteItemList&));
    void confirmTopic(UIItem_NoteItemList& list);
    void confirmSynopsis(UIItem_NoteItemList& list);
    void confirmCard(UIItem_NoteItemList& list);
    // While the list's sub-list has the focus the info shows its entry.
    void showCurrentEntry(std::int16_t page);
};
