// The item page's states on the demo field as the player presses through
// them: refused rows, the use and discard commands, an item on a member
// with its result texts and the sort flip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/camp/menu/camp_field_recovery.h"
#include "game/draw/windows/window.h"
#include "game/ui/ui_tgt_list.h"
#include "tests/game/camp/menu/camp_item_page_fixture.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/demo/demo_camp_items.h"
#include "tools/demo/demo_dlc.h"
#include "tools/demo/demo_sound.h"
#include "game/app/game_data_tables.h"
#include "game/tables/small_tables.h"

namespace {

using CampTest::CampItemPageOnDemo;
using DemoTool::kDemoAntidote;
using DemoTool::kDemoPotion;

// The potion restores 100 HP and 20 EP of one member.
constexpr std::int32_t kPotionHp = 100;

// Adds to the item page's fixture a second party member to heal, captured sounds, and helpers that
// press buttons and read messages as a player would.
class ItemPageOnDemo : public CampItemPageOnDemo {
protected:
    void SetUp() override {
        CampItemPageOnDemo::SetUp();
        // A fatal assertion inside the base SetUp leaves just that function, so it is asked for
        // here before the half-built state is used.
        ASSERT_FALSE(HasFatalFailure());
        CharacterList party;
        (void)party.add(0);
        (void)party.add(1);
        m_app->setPartyList(party);
        listenToSounds();
        ASSERT_FALSE(HasFatalFailure());
    }
    // Goes by way of the main page, then drops the sounds made so far, so that a test hears just
    // its own presses.
    void openItemPage(std::uint32_t flags = 0) {
        camp().open(CampMenu::kMainPage, static_cast<std::int32_t>(flags));
        settle();
        camp().setPage(CampMenu::kItemPage);
        settle();
        (void)takeSounds();
    }
    // Lets the animations end before the press, then holds the button for one frame and releases
    // it for another, so that the next call counts as a new press.
    void confirm() {
        settle();
        hold(KX3App::getActionButton(1000));
    }
    void cancel() {
        settle();
        hold(KX3App::getActionButton(1001));
    }
    KX3App::CharacterStatus& merel() { return *m_app->getCharacterStatus(1); }
    std::uint32_t held(std::uint16_t id) { return m_app->getItemManager()->getPartyItemCount(id); }
    static std::string se(std::uint16_t id) { return DemoTool::demoPuzzleSeFile(id); }
    // Presses confirm until the page leaves its texts (each closes the
    // message that shows one); the texts shown.
    std::vector<std::string> readTexts() {
        std::vector<std::string> shown;
        // Runs on while the page is in its text state or a message is still open, for at most 20
        // passes, so a page that never leaves its texts fails the test instead of hanging it.
        for (int n = 0; n < 20 && (camp().m_pageState == 4 || m_app->isSystemMessageOpen(false)); ++n) {
            tick();
            if (m_app->isSystemMessageOpen(false)) {
                waitForMessage();
                // The text is copied before the confirm that closes the message.
                shown.emplace_back(m_app->messageWindow.getShownText());
                confirm();
            }
        }
        return shown;
    }
    // A message takes no button while it opens.
    void waitForMessage() {
        // Waits for the opening flag to clear, for at most 60 frames.
        for (int n = 0; n < 60 && (m_app->messageWindow.m_flags & Window::kOpening) != 0; ++n) {
            tick();
        }
    }
    // Panel 114 is the target list. The cast is dereferenced unchecked, so call this after page
    // state 3 has been reached.
    UIItem_TgtList& targets() { return *dynamic_cast<UIItem_TgtList*>(camp().m_uiPanels[114]); }
};

// Follows one potion through the page states: 0 browsing, 1 the commands, 3 the targets, 4 the
// result texts, then 3 again while a potion is left and 0 after the last.
TEST_F(ItemPageOnDemo, APotionOnAMemberHealsHerAndStaysForTheNextTargetUntilTheLastIsUsed) {
    // 500 of 1000 HP leaves room for both potions, 600 and then 700, so the cap never hides part
    // of the gain.
    merel().maxHp = 1000;
    merel().hp = 500;
    const std::int32_t before = merel().hp;
    openItemPage();
    ASSERT_EQ(camp().m_pageState, 0);
    confirm();
    EXPECT_EQ(camp().m_pageState, 1) << "the commands open";
    EXPECT_EQ(camp().m_selectedItem, kDemoPotion.id);
    EXPECT_TRUE(holds(takeSounds(), se(35002)));
    confirm();
    ASSERT_EQ(camp().m_pageState, 3) << "use: the members to choose from";
    ASSERT_EQ(targets().count(), 2u);
    EXPECT_EQ(targets().m_highlightMode, 10) << "the potion's target byte";
    settle();
    // The target list starts on member 0; one step down reaches member 1.
    hold(kPadDown);
    ASSERT_EQ(targets().getSelectedId(), 1);
    confirm();
    EXPECT_EQ(merel().hp, before + kPotionHp);
    EXPECT_EQ(held(kDemoPotion.id), 1u) << "one used";
    EXPECT_TRUE(holds(takeSounds(), DemoTool::demoMenuSeFile(35820)));
    // With no line the string stays empty and the next expectation fails with a clear message,
    // instead of an index into an empty array.
    const std::string line = std::string(camp().m_itemTextLines.count() != 0 ? camp().m_itemTextLines[0] : "");
    EXPECT_NE(line.find(" regained 100 HP."), std::string::npos) << line;
    EXPECT_EQ(readTexts().size(), 1u);
    EXPECT_EQ(camp().m_pageState, 3) << "a potion left: the next target";

    // The target list kept its selection, so a bare confirm uses the second potion on the same
    // member.
    confirm();
    EXPECT_EQ(merel().hp, before + 2 * kPotionHp);
    EXPECT_EQ(held(kDemoPotion.id), 0u);
    (void)readTexts();
    EXPECT_EQ(camp().m_pageState, 0) << "the last one used: back to the list";
    ASSERT_GT(list().menu.getCount(), 0);
    // With the potions gone the first row belongs to another item, which proves that the rows were
    // made anew.
    EXPECT_NE(list().menu.getEntry(0)->value, kDemoPotion.id) << "the list was built again";
}

// At full HP the potion is refused with sound 35004 and both potions remain. The page still passes
// through its texts to say so, then returns to the targets for another choice.
TEST_F(ItemPageOnDemo, AnItemThatWouldDoNothingSaysSoAndIsKept) {
    merel().maxHp = 1000;
    merel().hp = 1000;
    openItemPage();
    confirm();
    confirm();
    settle();
    hold(kPadDown);
    confirm();
    EXPECT_TRUE(holds(takeSounds(), se(35004)));
    EXPECT_EQ(held(kDemoPotion.id), 2u);
    EXPECT_EQ(readTexts(), std::vector<std::string>{"It would have no effect."});
    EXPECT_EQ(camp().m_pageState, 3);
    cancel();
    EXPECT_EQ(camp().m_pageState, 0) << "cancel on the targets goes back to browsing";
}

// Tries three kinds of refusal on the antidote's row. Each gives the refusing sound and stays in
// state 0; just the row with the notice bit also opens a message.
TEST_F(ItemPageOnDemo, RefusedRowsAndItemsWithoutCommandsOpenNothing) {
    struct Case {
        const char* what;
        std::uint8_t category;
        std::uint32_t flags;
        bool notice;
        bool gated;  // the item's scenario flag set
        bool message;
    };
    const Case cases[] = {
        {"a locked row", 129, 0x0, false, false, false},
        {"a row with its notice bit says why", 129, 0x0, true, false, true},
        {"a request item whose flag is set has no use", 131, 0x20, false, true, false},
    };
    auto* antidote = const_cast<ItemData*>(m_app->getItemManager()->getItemData(kDemoAntidote.id));
    // The fixture's tear-down restores category and flags but not this number, so the test keeps
    // it and puts it back itself.
    const std::uint16_t savedFlagNo = antidote->action.flagNo;
    constexpr std::uint16_t kGate = 3100;
    for (const Case& c : cases) {
        recategorise(kDemoAntidote.id, c.category, c.flags);
        // Takes away the notice bit of the case before, which would otherwise win over the state
        // the next case is after.
        m_app->getItemManager()->clearItemInfoFlags();
        if (c.notice) {
            m_app->getItemManager()->setItemInfoFlags(kDemoAntidote.id, 1);
        }
        antidote->action.flagNo = c.gated ? kGate : 0;
        if (c.gated) {
            m_app->setFlag(kGate);
        } else {
            m_app->resetFlag(kGate);
        }
        openItemPage();
        // Category 131 is listed on tab 6, while the page opens on tab 0. The changed tab is
        // enough to make the unforced build fill the rows.
        if (c.category == 131) {
            list().menu.selectTab(6);
            camp().buildItemList(false, false, false);
            ASSERT_EQ(camp().m_itemTab, 6);
        }
        // Finds the antidote by its id, because its place depends on the tab and the other rows;
        // -1 remains when it is not listed and stops the test.
        std::int16_t row = -1;
        for (std::int32_t n = 0; n < list().menu.getCount(); ++n) {
            row = list().menu.getEntry(n)->value == kDemoAntidote.id ? static_cast<std::int16_t>(n) : row;
        }
        ASSERT_GE(row, 0) << c.what;
        list().setCursor(row, 0);
        confirm();
        EXPECT_TRUE(holds(takeSounds(), se(35004))) << c.what;
        EXPECT_EQ(camp().m_pageState, 0) << c.what;
        // Gives the message a frame to appear before the check.
        tick();
        EXPECT_EQ(m_app->isSystemMessageOpen(false) || m_app->isSystemMessageOpen(true), c.message) << c.what;
        if (c.message) {
            EXPECT_EQ(std::string(m_app->messageWindow.getShownText()), "This item cannot be used here.");
        }
        // Message and menu are both closed, so the next case builds its rows from the flags it has
        // just set.
        m_app->closeSystemMessage();
        camp().closeMenu();
        settle();
    }
    antidote->action.flagNo = savedFlagNo;
    m_app->resetFlag(kGate);
}

TEST_F(ItemPageOnDemo, DiscardRemovesOneAndNamesItInTheLanguagesOrder) {
    // Usable and discardable at once, so the potion has two commands and discard is the second,
    // one step down.
    recategorise(kDemoPotion.id, 129, 0x4020);
    for (const std::int32_t language : {0, 1}) {
        m_app->setLanguage(language);
        openItemPage();
        // Read again in each round, because the potions are really used up: 2 to 1 in the first
        // language, 1 to 0 in the second.
        const std::uint32_t before = held(kDemoPotion.id);
        confirm();
        ASSERT_EQ(camp().m_pageState, 1);
        settle();
        hold(kPadDown);
        confirm();
        EXPECT_EQ(held(kDemoPotion.id), before - 1) << language;
        EXPECT_EQ(camp().m_pageState, 2) << "the commands close";
        ASSERT_TRUE(m_app->isSystemMessageOpen(false) || m_app->isSystemMessageOpen(true));
        // Language 1 puts the count before the name, language 0 after it.
        EXPECT_EQ(std::string(m_app->messageWindow.getShownText()),
                  language == 1 ? std::string("Discarded 1 x") + kDemoPotion.name + "."
                                : std::string("Discarded ") + kDemoPotion.name + " x1.")
            << language;
        // A press during the opening would be lost and the message would stay.
        waitForMessage();
        confirm();
        tick();
        EXPECT_EQ(camp().m_pageState, 0) << "one frame later, browsing";
        camp().closeMenu();
        settle();
    }
    m_app->setLanguage(0);
}

// Checks that the sort button acts on the weapon tab but not on tab 0, and that cancel closes a
// menu that was opened straight on the item page.
TEST_F(ItemPageOnDemo, CancelClosesTheMenuOpenedForItemsAndTheSortFlipsOnlyOnWornTabs) {
    openItemPage();
    const std::uint16_t sort = m_app->m_menuSortWord;
    hold(11);
    EXPECT_EQ(m_app->m_menuSortWord, sort) << "tab 0 has no other order";
    EXPECT_FALSE(holds(takeSounds(), se(35005)));
    settle();
    hold(5);
    hold(5);
    ASSERT_EQ(camp().m_itemTab, 2);
    (void)takeSounds();
    hold(11);
    // One press flips bit 0x4 and leaves the rest of the word alone, so a second press brings back
    // the first value.
    EXPECT_EQ(m_app->m_menuSortWord, sort ^ 0x4);
    EXPECT_TRUE(holds(takeSounds(), se(35005)));
    hold(11);
    EXPECT_EQ(m_app->m_menuSortWord, sort);
    camp().closeMenu();
    settle();

    // Entered with the shortcut flag, there is no main page to return to, unlike after
    // openItemPage.
    camp().open(CampMenu::kItemPage, CampMenu::kFromItemShortcut);
    settle();
    ASSERT_EQ(camp().m_page, CampMenu::kItemPage);
    cancel();
    EXPECT_EQ(camp().m_page, CampMenu::kClosed) << "opened for its items, cancel closes the menu";
}

// The first demo pack, its number and entries changed for a case and put
// back after.
class PackTabOnDemo : public ItemPageOnDemo {
protected:
    // Lends the tests the first pack record of the shared table. Its number and its 20 entries are
    // saved, because give() overwrites them.
    void SetUp() override {
        ItemPageOnDemo::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        auto* packs = const_cast<DlcTable*>(m_app->getTables().dlc);
        ASSERT_NE(packs, nullptr);
        // The field's application reads no DLC folder: the demo's first pack
        // is given its row as the start-up would.
        if (packs->m_records.count() == 0) {
            DlcTable::Record row;
            row.number = DemoTool::kDemoDlcs[0].number;
            (void)row.name.assign(DemoTool::kDemoDlcs[0].name);
            row.state = DlcTable::kAvailable;
            row.used = true;
            ASSERT_EQ(packs->m_records.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
            // Remembers that the row was added here, so that the tear-down empties the table just
            // in that case.
            m_added = true;
        }
        // Taken after the push, since it points into the array's storage.
        m_pack = &packs->m_records[0];
        m_savedNumber = m_pack->number;
        for (std::uint32_t n = 0; n < 20; ++n) {
            m_savedItems[n] = {m_pack->items[n].item, m_pack->items[n].count};
        }
    }
    void TearDown() override {
        // The pointer is still null when SetUp stopped early, and the tear-down runs even then.
        // The record is restored before the table may be emptied, as the pointer is invalid
        // afterwards.
        if (m_pack != nullptr) {
            m_pack->number = m_savedNumber;
            for (std::uint32_t n = 0; n < 20; ++n) {
                m_pack->items[n].item = m_savedItems[n].first;
                m_pack->items[n].count = m_savedItems[n].second;
            }
        }
        if (m_added) {
            (void)const_cast<DlcTable*>(m_app->getTables().dlc)->m_records.reset();
        }
        for (std::uint16_t flag : {861, 889, 25556}) {
            m_app->resetFlag(flag);
        }
        ItemPageOnDemo::TearDown();
    }
    // Turns the record into the pack a case needs. Entries not given become item 9999 with count
    // 0, so nothing of an earlier call stays behind, and the received mark of that number is taken
    // away.
    void give(std::int16_t number, std::initializer_list<std::pair<std::int16_t, std::int16_t>> entries) {
        m_pack->number = number;
        for (auto& entry : m_pack->items) {
            entry.item = 9999;
            entry.count = 0;
        }
        std::uint32_t n = 0;
        for (const auto& [item, count] : entries) {
            m_pack->items[n].item = item;
            m_pack->items[n].count = count;
            ++n;
        }
        m_app->setDlcReceived(static_cast<std::uint32_t>(number), false);
    }
    // The message shown now ("" without one), closed.
    std::string message() {
        // A frame passes first so that a message just asked for can open, and another after
        // closing so that the next one starts clean.
        tick();
        if (!m_app->isSystemMessageOpen(false) && !m_app->isSystemMessageOpen(true)) {
            return "";
        }
        std::string text = m_app->messageWindow.getShownText();
        m_app->closeSystemMessage();
        tick();
        return text;
    }
    DlcTable::Record* m_pack = nullptr;
    bool m_added = false;
    std::int16_t m_savedNumber = 0;
    std::pair<std::int16_t, std::int16_t> m_savedItems[20];
};

// Calls confirmPack directly with several reasons to refuse at once; the text that appears shows
// which check comes first.
TEST_F(PackTabOnDemo, TheChecksRefuseInTheirOrderBeforeThePackIsOffered) {
    const std::string pack = DemoTool::kDemoDlcs[0].name;
    const std::string shardel = DemoTool::kDemoShardelItems[0].name;
    struct Case {
        const char* what;
        std::int16_t number;
        std::vector<std::uint16_t> flags;
        bool received;
        std::uint32_t shardel;  // the first kind's counter
        std::string text;       // "" offered
    };
    // The first row is barred, received and past the limit, and being barred wins. Without the
    // flag the received mark wins, and without that the limit does. The pack gives 20: 99979 + 20
    // = 99999 is still offered, 99990 + 20 = 100010 is not. Pack 82 is offered even at 99990.
    const std::vector<Case> cases = {
        {"packs barred", 1, {861}, true, 99990, "#1CThis item cannot be used here."},
        {"received, even past its limits", 1, {}, true, 99990, "#1C" + pack + " was received already."},
        {"past the Shardel limit", 1, {}, false, 99990, "You cannot hold more " + shardel + "."},
        {"at the Shardel limit", 1, {}, false, 99979, ""},
        {"pack 12 too early", 12, {}, false, 0, "#1CThis pack cannot be received yet."},
        {"pack 12 once allowed", 12, {889}, false, 0, ""},
        {"pack 82 too early", 82, {}, false, 99990, "#1CThis story cannot be opened yet."},
        {"pack 82 has no limits", 82, {25556}, false, 99990, ""},
    };
    openItemPage();
    for (const Case& c : cases) {
        give(c.number, {{310, 20}});
        for (std::uint16_t flag : c.flags) {
            m_app->setFlag(flag);
        }
        // Must follow give(), which clears the mark.
        m_app->setDlcReceived(static_cast<std::uint32_t>(c.number), c.received);
        m_app->getItemManager()->setShardel(0, c.shardel);
        // Each case starts from browsing, whatever state the one before it ended in.
        camp().m_pageState = 0;
        (void)takeSounds();
        camp().confirmPack(c.number);
        if (c.text.empty()) {
            EXPECT_EQ(camp().m_pageState, 5) << c.what << ": the question";
            EXPECT_TRUE(m_app->isChoiceOpen()) << c.what;
            EXPECT_TRUE(holds(takeSounds(), se(35002))) << c.what;
            // Closes the question, so the next case does not meet an open dialog.
            m_app->closeSystemDialog(true);
            tick();
        } else {
            EXPECT_EQ(camp().m_pageState, 0) << c.what;
            EXPECT_TRUE(holds(takeSounds(), se(35004))) << c.what;
            EXPECT_EQ(message(), c.text) << c.what;
        }
        // The flags belong to one case; flag 861 left set would bar the packs of the cases after
        // it.
        for (std::uint16_t flag : c.flags) {
            m_app->resetFlag(flag);
        }
    }
}

// Calls receivePack directly and counts line breaks to tell the layouts apart: none for a single
// entry, one before each line in language 1, one after each line in language 0.
TEST_F(PackTabOnDemo, AReceivedPackGivesItsItemsOnceInLinesByTheLanguage) {
    openItemPage();
    ItemManager& items = *m_app->getItemManager();
    const std::string potion = kDemoPotion.name;
    give(1, {{static_cast<std::int16_t>(kDemoPotion.id), 3}});
    // The potion is carried already, so three more raise its count without adding a new kind, and
    // the call returns -128.
    const std::uint32_t before = items.getPartyItemCount(kDemoPotion.id);
    EXPECT_EQ(camp().receivePack(1), -128) << "no new kind of item";
    EXPECT_EQ(items.getPartyItemCount(kDemoPotion.id), before + 3);
    EXPECT_TRUE(m_app->isDlcReceived(1));
    const std::string one = message();
    EXPECT_EQ(one.find('\n'), std::string::npos) << "one entry, one line: " << one;
    EXPECT_NE(one.find(potion + " x3"), std::string::npos) << one;

    // Both counters start at 5. Item 310 adds 10 to kind 0 and item 318 adds 2 to each kind, so
    // kind 0 ends at 5 + 10 + 2 = 17 and kind 6 at 5 + 2 = 7.
    items.setShardel(0, 5);
    items.setShardel(6, 5);
    give(1, {{static_cast<std::int16_t>(kDemoPotion.id), 1}, {310, 10}, {318, 2}});
    m_app->setLanguage(1);
    (void)camp().receivePack(1);
    // The text was put together during the call, so the language can go back before the message is
    // read.
    m_app->setLanguage(0);
    const std::string three = message();
    EXPECT_EQ(std::count(three.begin(), three.end(), '\n'), 3) << "each line starts on a new one: " << three;
    EXPECT_EQ(items.getShardel(0), 17u) << "its own kind and the set";
    EXPECT_EQ(items.getShardel(6), 7u) << "the set gives every kind";

    give(1, {{static_cast<std::int16_t>(kDemoPotion.id), 1}, {310, 10}});
    (void)camp().receivePack(1);
    const std::string two = message();
    EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 2) << "each line ends with one: " << two;
}

// Goes the player's way from the tab to the answer, then tries the same pack again to see the
// received mark at work.
TEST_F(PackTabOnDemo, ThePlayerReceivesAPackFromItsTabByAnsweringYes) {
    give(1, {{310, 20}});
    const std::uint32_t before = m_app->getItemManager()->getShardel(0);
    openItemPage();
    // One step back from the first tab wraps round to the packs' tab.
    hold(4);
    ASSERT_EQ(camp().m_itemTab, 8);
    ASSERT_GT(list().menu.getCount(), 0);
    // On this tab a row's value is the number of the pack, not an item id.
    ASSERT_EQ(list().menu.getEntry(0)->value, 1);
    confirm();
    ASSERT_EQ(camp().m_pageState, 5) << message();
    // Confirms until the question state is left, for at most 30 tries, so the test does not depend
    // on how many frames the dialog needs.
    for (int n = 0; n < 30 && camp().m_pageState == 5; ++n) {
        confirm();
    }
    EXPECT_EQ(m_app->getItemManager()->getShardel(0), before + 20);
    EXPECT_TRUE(m_app->isDlcReceived(1));
    EXPECT_EQ(camp().m_pageState, 0);
    (void)message();
    confirm();
    EXPECT_TRUE(holds(takeSounds(), se(35004)));
    EXPECT_EQ(message(), "#1C" + std::string(DemoTool::kDemoDlcs[0].name) + " was received already.") << "only once";
}

}  // namespace
