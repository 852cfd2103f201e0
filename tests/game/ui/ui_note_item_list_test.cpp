// The notebook's item list: entry ids by kind, the moves and their wraps
// on a fresh press, the second level opening and closing, the cursor's
// place during both transitions, the squeeze of long labels and the entry
// a section opens on.
#include <gtest/gtest.h>

#include <string>

#include "game/app/kx3_app.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

constexpr std::uint32_t kNoteListDown = 14;

class NoteItemListTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        m_list.init(window5());
        m_list.moveTo(100, 50, 0.0f, 0);
    }
    static NoteListRow row(std::initializer_list<std::pair<std::uint32_t, std::uint16_t>> values) {
        NoteListRow made;
        for (const auto& [byte, value] : values) {
            made.words[byte / 2] = value;
        }
        return made;
    }
    void settle() {
        for (int n = 0; n < 20; ++n) {
            ASSERT_TRUE(m_list.update(0.05f));
        }
    }
    UIItem_NoteItemList m_list;
    NoteListRow m_rows[8];
};

TEST_F(NoteItemListTest, TheItemIdIsReadWhereTheKindKeepsIt) {
    const NoteListRow r = row({{0, 11}, {2, 12}, {8, 13}, {10, 14}, {32, 15}});
    const struct {
        std::int16_t kind;
        std::uint16_t id;
    } cases[] = {{2, 11}, {3, 11}, {5, 11}, {7, 11}, {4, 14}, {6, 13}, {9, 15},
                 {11, 15}, {8, 12}, {10, 12}, {12, 12}, {1, 0xFFFF}, {13, 0xFFFF}};
    for (const auto& c : cases) {
        UIItem_NoteItemList::Entry entry;
        entry.kind = c.kind;
        entry.row = &r;
        EXPECT_EQ(UIItem_NoteItemList::getEntryItemId(&entry), c.id) << "kind " << c.kind;
        entry.row = nullptr;
        EXPECT_EQ(UIItem_NoteItemList::getEntryItemId(&entry), 0xFFFF) << "no row, kind " << c.kind;
    }
}

TEST_F(NoteItemListTest, DownWrapsOnlyOnAFreshPress) {
    for (int n = 0; n < 5; ++n) {
        m_rows[n] = row({{0, static_cast<std::uint16_t>(n)}});
        ASSERT_TRUE(m_list.addRow(0, "entry", 5, &m_rows[n], false));
    }
    m_list.mainRow = 4;
    m_app->setActionHoldFrames(kNoteListDown, 30);
    EXPECT_TRUE(m_list.cursorDown());
    EXPECT_EQ(m_list.mainRow, 4) << "a held repeat stays";
    m_app->setActionHoldFrames(kNoteListDown, 1);
    EXPECT_TRUE(m_list.cursorDown());
    EXPECT_EQ(m_list.mainRow, 0) << "a fresh press wraps";
    m_app->setActionHoldFrames(kNoteListDown, 0);
    EXPECT_TRUE(m_list.cursorRight());
    EXPECT_EQ(m_list.mainRow, 4) << "page down on a short list";
}

TEST_F(NoteItemListTest, TheSecondLevelOpensClosesAndBlocksMovesWhileSliding) {
    m_rows[0] = row({{0, 40}});
    m_rows[1] = row({{0, 41}});
    ASSERT_TRUE(m_list.addRow(0, "group", 1, &m_rows[0], false));
    ASSERT_TRUE(m_list.addRow(0, "empty group", 1, &m_rows[1], false));
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(m_list.addRow(1, "member", 3, &m_rows[2], false, 40));
    }
    m_list.mainRow = 1;
    EXPECT_EQ(m_list.decide(), 0);
    EXPECT_EQ(m_list.level, 0) << "a group without members stays closed";
    EXPECT_EQ(m_list.transition, 0);

    m_list.mainRow = 0;
    EXPECT_EQ(m_list.decide(), 0);
    EXPECT_EQ(m_list.level, 1);
    EXPECT_EQ(m_list.transition, 1);
    EXPECT_EQ(m_list.subCount, 3u);
    EXPECT_FALSE(m_list.cursorDown()) << "no moves while it slides";
    EXPECT_EQ(m_list.subRow, 0);
    EXPECT_EQ(m_list.decide(), -1);
    EXPECT_EQ(m_list.cancel(), -1);
    m_list.subRow = 2;
    UIItem::Vector2 at = m_list.getCursorPosition();
    EXPECT_FLOAT_EQ(at.getX(), 60.0f);
    EXPECT_FLOAT_EQ(at.getY(), 50.0f + 2 * 50.0f + 62.0f + 32.0f);
    settle();
    EXPECT_EQ(m_list.decide(), 1) << "at the second level confirm chooses";

    EXPECT_EQ(m_list.cancel(), 0);
    EXPECT_EQ(m_list.level, 0);
    EXPECT_EQ(m_list.transition, 3);
    m_list.mainRow = 1;
    at = m_list.getCursorPosition();
    EXPECT_FLOAT_EQ(at.getY(), 50.0f + 56.0f + 32.0f);
    settle();
    EXPECT_EQ(m_list.cancel(), 1) << "leave the section";
}

TEST_F(NoteItemListTest, LongLabelsAreSqueezedOrCut) {
    const struct {
        std::uint32_t length;
        float scale;
        bool cut;
    } cases[] = {{18, 1.0f, false}, {19, 0.9f, false}, {20, 0.9f, false}, {27, 0.8f, false}, {28, 0.8f, true}};
    for (const auto& c : cases) {
        m_list.clear();
        const std::string label(c.length, 'a');
        ASSERT_TRUE(m_list.addRow(1, label.c_str(), 3, nullptr, false));
        ASSERT_TRUE(m_list.addRow(0, label.c_str(), 2, nullptr, false));
        const UIItem_Text* second = m_list.secondEntries[0].label;
        ASSERT_NE(second, nullptr);
        EXPECT_FLOAT_EQ(second->scaleX, c.scale) << c.length;
        EXPECT_EQ(std::string(second->getText()), c.cut ? std::string(24, 'a') + "..." : label);
        EXPECT_FLOAT_EQ(m_list.mainEntries[0].label->scaleX, 1.0f) << "main rows of kind 2 keep their width";
    }
    // Characters, not bytes: 28 two-byte letters are cut after 24 of them.
    m_list.clear();
    std::string wide;
    for (int n = 0; n < 28; ++n) {
        wide += "\xC3\xA9";
    }
    ASSERT_TRUE(m_list.addRow(1, wide.c_str(), 3, nullptr, false));
    EXPECT_EQ(std::string(m_list.secondEntries[0].label->getText()), wide.substr(0, 48) + "...");
}

TEST_F(NoteItemListTest, ASectionOpensOnItsRememberedEntry) {
    m_rows[0] = row({{0, 0xFFFF}});
    m_rows[1] = row({{8, 21}});
    m_rows[2] = row({{8, 48}});
    m_rows[3] = row({{0, 1}});
    ASSERT_TRUE(m_list.addRow(0, "chapter", 6, &m_rows[1], false));
    ASSERT_TRUE(m_list.addRow(0, "new", 6, &m_rows[2], false));
    ASSERT_TRUE(m_list.addRow(0, "route", 2, &m_rows[3], false));
    ASSERT_TRUE(m_list.addRow(1, "member", 3, &m_rows[3], false, 5));
    EXPECT_EQ(m_list.findEntryToSelect(0), &m_list.mainEntries[1]) << "nothing remembered: the unread entry";
    m_app->noteMemory.pages[0].entryId = 21;
    EXPECT_EQ(m_list.findEntryToSelect(0), &m_list.mainEntries[0]);
    m_app->noteMemory.pages[0].entryId = 99;
    m_app->setWork(92, 2);
    EXPECT_EQ(m_list.findEntryToSelect(0), &m_list.mainEntries[2]) << "the route's entry";
    m_app->noteMemory.pages[4].entryId = 48;
    EXPECT_EQ(m_list.findEntryToSelect(4), &m_list.mainEntries[1]);
    m_app->noteMemory.pages[2].entryId = 1;
    EXPECT_EQ(m_list.findEntryToSelect(2), &m_list.secondEntries[0]);
    m_app->noteMemory.pages[2].entryId = 2;
    EXPECT_EQ(m_list.findEntryToSelect(2), nullptr);
}

}  // namespace
