// The notebook's and the help menu's left-hand column: a main list of note
// entries and, for the entries that group others, a sub-list of twelve rows
// of one group that opens in place of the main list; both cursors, what
// confirm and cancel mean for the entry under the cursor, which entry a
// section opens on, the lists built from the tables and the player's
// progress, the animated switch between the levels, the fade of rows at the
// edges and the badges drawn over the rows.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"
#include "game/ui/ui_note_entry.h"

class UIItem_Sprite;
class UIItem_Text;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_NoteItemList : public UIItem {
public:
    // Enough for every enemy note (902) in the extra list.
    static constexpr std::uint32_t kCapacity = 1024;
    static constexpr std::int16_t kSubRows = 12;
    static constexpr float kMainPitch = 56.0f;
    static constexpr float kSubPitch = 50.0f;
    static constexpr float kTransitionTime = 0.2f;
    static constexpr std::uint16_t kNoId = 0xFFFF;

    static constexpr std::int16_t kVisibleRows = 12;
    static constexpr float kSubTop = 62.0f;
    static constexpr float kStepTime = 0.02f;
    static constexpr float kMoveTime = 0.1f;
    // The position memory slot of each extra entry kind (-1 none).
    static std::int32_t memorySlotOf(std::int16_t kind);
    using Entry = NoteEntry;

    UIItem_NoteItemList() = default;
    ~UIItem_NoteItemList() override;

    void init(Zizuz::PRendering::PTexture2D* sheet);
    // Appends a row to the main list (0) or the second list (1); refused
    // with a log line when the list is full.
    // The row's keys are copied into the entry; data is the table row.
    Entry* addRow(std::int32_t list, const char* text, std::int16_t kind, const NoteListRow* row, bool dim,
                  std::uint16_t group = kNoId, const void* data = nullptr, std::uint16_t flags = 0);
    void clearLists();
    void clear();

    static std::uint16_t getEntryItemId(const Entry* entry);
    // The row's first word; 0xFFFF without a row.
    static std::uint16_t getRowId(const Entry* entry);
    // The width scale of a label of so many characters, and whether it is
    // cut to 24 characters and text 521.
    static float squeezeFor(std::uint32_t characters);
    Entry* getCurrentListEntry();
    bool isUnreadEntry();
    Entry* findEntryToSelect(std::int32_t section);
    std::int32_t decide();
    std::int32_t cancel();
    bool cursorDown();
    bool cursorUp();
    bool cursorLeft();
    bool cursorRight();
    // Fills the second level with the second entries of the group; their
    // number.
    std::uint32_t openSub(std::uint16_t id);
    void refreshMain(std::int16_t top);
    void refreshSub(std::int16_t top);
    void markSeen(std::int32_t markMode);

    // Fills the lists for the tab from the tables and the progress, and
    // restores the remembered cursor.
    void buildList(std::int32_t tabIndex);
    // Fills the sub-list with the group's entries and restores its cursor.
    void openGroup(std::uint16_t key);
    void scrollMain(std::int32_t top, bool instant, bool force);
    void scrollSub(std::int32_t top, bool instant, bool force);
    // Opens the group of the book with that key and puts the sub cursor on
    // it; false when the book is not listed.
    bool selectByKey(std::uint16_t key);
    void saveMainPosition(std::int32_t tabIndex);
    void saveSubPosition(std::int32_t tabIndex);
    // ORs the bits into the progress record of the selected entry.
    void markRead(std::uint8_t bits);
    bool busy() const { return transition != 0 || transitionDelay > 0.0f; }
    Vector2 getCursorPosition() const override;

    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    Entry entries[kCapacity];
    std::uint32_t entryCount = 0;
    Entry extraEntries[kCapacity];
    std::uint32_t extraCount = 0;
    UIItem_Sprite* subItems[kCapacity] = {};
    Entry* subEntries[kCapacity] = {};
    std::uint32_t subCount = 0;
    UIItem subScrollBarAnchor;
    UIItem scrollBarAnchor;
    // 0 notebook, 1 help menu.
    std::int16_t helpMode = 0;
    // 0 main list shown, 1 sub-list shown.
    std::int16_t listMode = 0;
    // The level switch: 1-2-5 opening a group, 3-4-5 closing it, 0 idle.
    std::int16_t transition = 0;
    float transitionDelay = 0.0f;
    std::int16_t cursorRow = 0;
    std::int16_t marker = -1;
    std::int16_t topRow = 0;
    std::int16_t visibleRows = kVisibleRows;
    std::int16_t subMarker = -1;
    std::int16_t subTopRow = 0;
    std::int16_t subCursorRow = 0;
    std::int16_t tab = 0;
    std::int16_t previousTopRow = -1;
    std::int16_t previousSubTopRow = -1;

private:
    // Direction moves over n entries of v visible rows.
    static void moveDown(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v, bool fresh);
    static void moveUp(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v, bool fresh);
    static void pageUp(std::int16_t& row, std::int16_t& top, std::int32_t v);
    static void pageDown(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v);
    template <typename Move>
    bool move(Move moveFn);
    void startTransition(std::int16_t kind);
    float mainRowY(std::int32_t index) const;
    bool firstIsHeader() const;
    void runTransition(float dt);
    void fadeEdges();
    // Every row's update; whether each row is then at rest.
    bool updateRows(float dt);
    // What the rows' last pass and edge fade found: every row at rest, the
    // widgets' world epoch then and the layout the fade read. While all
    // stand, another pass would step each row to the state it holds and
    // give it the alpha it has.
    struct RowsAtRest {
        std::uint64_t epoch = 0;  // 0: nothing kept
        std::uint32_t entryCount = 0;
        std::uint32_t extraCount = 0;
        std::uint32_t subCount = 0;
        std::int16_t listMode = 0;
        std::int16_t visibleRows = 0;
        bool header = false;
        bool operator==(const RowsAtRest&) const = default;
    };
    RowsAtRest rowsAtRest;
    RowsAtRest currentRowsAtRest() const;
    void drawRow(const Entry& entry);
    // The entry selected by listMode (null when none).
    const Entry* selectedEntry() const;
    void restoreMainCursor(std::int32_t found);
    // The per-tab list builders.
    void buildHints();
    void buildQuests();
    void buildEnemies();
    void buildCharacters();
    void buildRecipes();
    void buildFish();
    void buildBooks(bool helpBooks);
    void buildHelpTopics();
    void buildCards();
};
