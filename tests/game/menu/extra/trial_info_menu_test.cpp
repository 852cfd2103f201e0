// The trial screen on the null device over a map script of its two hooks:
// which trials are listed and greyed, the announcements to the script (flag
// 919 and work 23 during the call), a confirmed start and a cancel, the
// refusals, the empty screen, its place among the extra screens and the
// sheet given back when it is deleted while closing.
#include "game/menu/extra/trial_info_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/draw_object.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/script/kx3_script.h"
#include "game/tables/lumicore_tables.h"
#include "tests/game/ui/panel_test_support.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_images.h"
#include "tools/script/script_assembler.h"

namespace {

using N = std::int64_t;
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kCancel = 1;
constexpr std::uint32_t kDown = 14;
constexpr float kFrame = 1.0f / 60.0f;
// SetUp gives this bit to characters 1 to 3. Character 4 goes without it, which is what makes a
// trial that needs 4 refused.
constexpr std::uint32_t kAvailable = 0x20000000u;
constexpr N kNone = 0xFFFF;

// The hooks note what they saw: work 60 the key item plus 100 000 with
// flag 919 set, work 61 how often the announcement ran; work 62 the key
// item at the close hook, work 63 how often it ran.
constexpr const char* kMapScript = R"(
.script trials
.function FC_TrialInfo
.function FC_TrialInfoClose
FC_TrialInfo:
  set_work 60 [ 0 * work:23 + flag:919 100000 * + ]
  set_work 61 [ 1 + ]
  end
FC_TrialInfoClose:
  set_work 62 [ 0 * work:23 + ]
  set_work 63 [ 1 + ]
  end
)";

// One plain picture serves for both sheets, since these tests ask only whether a sheet is loaded
// or given back and not how it looks.
DemoTool::Picture greyPicture() {
    DemoTool::Picture picture(64, 64);
    picture.fill(0xFF808080u);
    return picture;
}

// Runs the screen without a window system: each test writes its trials, opens the menu and feeds
// it one action per frame, then reads the menu's own state, the sounds, and works 60 to 63, where
// the map script's hooks leave their notes.
class TrialInfoMenuTest : public PanelTest::PanelTest {
protected:
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> out = PanelTest::PanelTest::texts();
        out.insert(out.end(), {{1347, "Trials"}, {1348, "Begin this trial?"}, {1349, "Begin"}, {1350, "Not yet"},
                               {1351, "A member is away."}, {1352, "A member is too weak."},
                               {1353, "You hold no trial."}});
        return out;
    }
    // Builds what the screen leans on, from the bottom up: the app, the asset loader with two
    // sheets, the key items, a field as current scene and the map script in that field's slot.
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        // An ASSERT inside a called function leaves only that function, so the failure is asked
        // for here before going on with a half-built app.
        ASSERT_FALSE(HasFatalFailure());
        startAssets();
        ASSERT_FALSE(HasFatalFailure());
        m_app->getTextureMgr().setAssetLoader(m_loader);
        for (const char* sheet : {"I_MENU_GACHA", "I_JMP000"}) {
            writePackage(sheet, std::string(sheet) + ".tex.clu", "p_texture",
                         DemoTool::textureCluster(greyPicture()));
            ASSERT_FALSE(HasFatalFailure());
        }
        // The key items must be known before hold() is used, because hold() insists that exactly
        // one was added.
        installItems({500, 501, 502, 503, 504, 505});
        m_field = std::make_unique<FieldMap>(0, nullptr);
        // The app gets a bare pointer while the fixture owns the field, so TearDown clears this
        // pointer before it frees the field.
        m_app->m_currentScene = m_field.get();
        ScriptTool::Bytes bytes;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(kMapScript, bytes, &error)) << error;
        const char* path = "data/scripts/scena/dat/trials.dat";
        std::filesystem::create_directories(m_scratch->path() / "data/scripts/scena/dat");
        ASSERT_TRUE(TblTool::writeFileBytes((m_scratch->path() / path).string(), bytes));
        KX3Script::CommonInit();
        // Loading is asserted because with no script the hooks would stay silent, and works 60 to
        // 63 would fail later with no hint of the cause.
        ASSERT_NE(Script::Load(&m_field->getScript(FieldMap::kMapScript), path, 2, true), nullptr);
        // Characters 1-3 may join at levels 30, 10 and 50; 4 may not.
        for (const auto& [id, level] : std::vector<std::pair<std::uint32_t, std::uint16_t>>{{1, 30}, {2, 10}, {3, 50}}) {
            m_app->set_menu_chr_flag(id, kAvailable, -1);
            m_app->getCharacterStatus(id)->level = level;
        }
        // Level 90 is above every limit used here, so a refusal over character 4 can come only
        // from the bit it lacks, never from its level.
        m_app->getCharacterStatus(4)->level = 90;
    }
    // The order matters. The menu goes first, while the app, the field and the texture manager it
    // uses are still there; the scene pointer is cleared before the field is freed; the textures
    // are released before their loader is taken away. The trial table is nulled after its delete
    // so that nothing later can reach the freed one.
    void TearDown() override {
        m_menu.reset();
        m_app->m_currentScene = nullptr;
        m_field.reset();
        m_app->getTextureMgr().releaseAll();
        m_app->getTextureMgr().setAssetLoader(nullptr);
        delete m_app->getTables().sCraftLv;
        m_app->getTables().sCraftLv = nullptr;
        PanelTest::PanelTest::TearDown();
    }
    // Makes one row of the trial table. The level limit goes into the column "boxKind" and the
    // flag of a won trial into "order"; the "from" and "to" columns are filled with 0xFFFF
    // throughout.
    static TblTool::Row trial(const char* name, N key, N level, N clearedFlag, std::vector<N> members) {
        // Short member lists are padded to the four columns: {1, 2} becomes 1, 2, 0xFFFF, 0xFFFF,
        // and an empty list becomes four times 0xFFFF, a trial that asks for nobody. A gap such as
        // {1, kNone, 3} stays where it is.
        members.resize(4, kNone);
        TblTool::NamedValues values = {{"name", std::string(name)}, {"itemId", key}, {"boxKind", level},
                                       {"order", clearedFlag}};
        for (std::size_t n = 0; n < 4; ++n) {
            values.push_back({"chr" + std::to_string(n), members[n]});
            values.push_back({"from" + std::to_string(n), kNone});
            values.push_back({"to" + std::to_string(n), kNone});
        }
        return TblTool::schemaRow("SCraftLvBox", values);
    }
    // The file is written before the new table object is made, which is to hold the new rows. On
    // the first call the old pointer may be null, and deleting null does nothing. Call this before
    // open(), as every test does.
    void trials(const std::vector<TblTool::Row>& rows) {
        writeTable("t_scraftlevel", rows);
        delete m_app->getTables().sCraftLv;
        m_app->getTables().sCraftLv = new SCraftLvTable();
    }
    void hold(N item) { ASSERT_EQ(m_app->getItemManager()->addPartyItem(static_cast<std::uint16_t>(item), 1), 1u); }
    void frame(std::uint32_t action = kNoAction) { screenFrame(*m_menu, action); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            frame();
        }
    }
    // On a second call the new menu is constructed first, the assignment then destroys the old
    // one, and open() runs last. A reference returned by an earlier call is dangling from then on.
    TrialInfoMenu& open() {
        m_menu = std::make_unique<TrialInfoMenu>();
        m_menu->open();
        return *m_menu;
    }
    // The usual table: every trial's key item held but the fourth's.
    void usualTrials() {
        // Each row stands for one outcome. "Gap Between" has an empty slot between two members of
        // levels 30 and 50, who both pass 20; "Weak Link" fails by character 2 at level 10; "Away
        // Friend" and "Far Stranger" name characters who were never given the available bit.
        trials({trial("Open Road", 500, 1, 900, {}),
                trial("Gap Between", 501, 20, 901, {1, kNone, 3}),
                trial("Away Friend", 502, 1, 902, {4}),
                trial("Weak Link", 503, 20, 903, {1, 2}),
                trial("Not Held", 504, 1, 904, {}),
                trial("Far Stranger", 505, 1, 905, {70})});
        // 504 is left out on purpose: its row sits in the middle of the table, so the rows after
        // it must move up in the list.
        for (const N key : {500, 501, 502, 503, 505}) {
            hold(key);
        }
    }

    std::unique_ptr<FieldMap> m_field;
    std::unique_ptr<TrialInfoMenu> m_menu;
};

TEST_F(TrialInfoMenuTest, HeldTrialsAreListedInTableOrderAndGreyedByTheirMembers) {
    usualTrials();
    TrialInfoMenu& menu = open();
    ASSERT_EQ(menu.list.getCount(), 5) << "the fifth row's key item is not held";
    struct Case {
        const char* name;
        N key;
        bool disabled;
        std::int32_t refusal;
    } cases[] = {{"Open Road", 500, false, 0},
                 {"Gap Between", 501, false, 0},
                 {"Away Friend", 502, true, TrialInfoMenu::kTextUnavailable},
                 {"Weak Link", 503, true, TrialInfoMenu::kTextTooWeak},
                 {"Far Stranger", 505, true, TrialInfoMenu::kTextUnavailable}};
    // The list and heldTrials are read with the same index and have to stay parallel. Index 4 is
    // "Far Stranger", the sixth row of the table, because the row of 504 was skipped in both.
    for (std::int32_t n = 0; n < 5; ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        const ListMenuEntry* entry = menu.list.getEntry(n);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->text, c.name);
        EXPECT_EQ(entry->value, c.key);
        EXPECT_EQ((entry->flags & ListMenuEntry::kDimmed) != 0, c.disabled);
        EXPECT_EQ(TrialInfoMenu::checkMembers(*menu.heldTrials[static_cast<std::uint32_t>(n)]), c.refusal);
    }
    EXPECT_TRUE(TrialInfoMenu::hasHeldTrials());
    installTrialInfoMenu();
    EXPECT_TRUE(ExtraMenuSet::hasContent(ExtraMenuSet::kTrialScreen));
    EXPECT_FALSE(ExtraMenuSet::hasContent(ExtraMenuSet::kGachaScreen));
    // The maker and the content query are registered globally, not in an object of this test, so
    // they are taken out by hand or they would still be there for the next test.
    setExtraScreenMaker(ExtraMenuSet::kTrialScreen, nullptr);
    setExtraScreenContentQuery(ExtraMenuSet::kTrialScreen, nullptr);
}

TEST_F(TrialInfoMenuTest, EverySelectionIsAnnouncedOnceWithTheFlagSetDuringTheCall) {
    usualTrials();
    // A value that fits no trial is put in first, so the 9999 seen by the close hook must have
    // been written while opening and cannot be a leftover.
    m_app->setWork(23, 4242);
    open();
    EXPECT_EQ(m_app->getWork(63), 1) << "the close hook runs once at open";
    EXPECT_EQ(m_app->getWork(62), 9999) << "with no trial chosen";
    EXPECT_EQ(m_app->getWork(61), 1);
    // The hook stores work 23 plus 100 000 times the flag: 100500 proves both the key item and the
    // flag in one number, while 500 alone would mean the flag was still down.
    EXPECT_EQ(m_app->getWork(60), 100000 + 500) << "the first trial, flag 919 set meanwhile";
    EXPECT_FALSE(m_app->checkFlag(919)) << "and cleared after";
    frames(20);
    EXPECT_EQ(m_app->getWork(61), 1) << "no change, no announcement";
    frame(kDown);
    // The idle frames leave room for a late announcement as well as for a repeated one; the count
    // must be 2 after them, not more.
    frames(2);
    EXPECT_EQ(m_app->getWork(61), 2);
    EXPECT_EQ(m_app->getWork(60), 100000 + 501);
    EXPECT_EQ(m_app->getWork(23), 501);
    // Action 12 moves the cursor up, the opposite of kDown, back to the row of 500.
    frame(12);
    frames(2);
    EXPECT_EQ(m_app->getWork(61), 3) << "moving back is a change too";
    EXPECT_EQ(m_app->getWork(60), 100000 + 500);
}

TEST_F(TrialInfoMenuTest, AConfirmedStartKeepsItsKeyItemForTheCloseHookAndACancelClearsIt) {
    usualTrials();
    TrialInfoMenu& menu = open();
    // 20 frames are a third of a second, enough for the screen to reach kActive, which is asserted
    // before any key is pressed.
    frames(20);
    ASSERT_EQ(menu.state, TrialInfoMenu::kActive);
    frame(kConfirm);
    ASSERT_TRUE(menu.dialogOpen);
    EXPECT_EQ(takeSounds().back(), 35002);
    // The question gets the same third of a second before it is answered; the second confirm then
    // takes the choice the cursor starts on.
    frames(20);
    frame(kConfirm);
    frames(2);
    EXPECT_FALSE(menu.dialogOpen);
    EXPECT_EQ(menu.state, TrialInfoMenu::kClosing);
    // The first run of the close hook was at open, so the count goes from 1 to 2 here.
    EXPECT_EQ(m_app->getWork(63), 2);
    EXPECT_EQ(m_app->getWork(62), 500) << "the chosen trial's key item";
    // The argument tells whether a closing screen still counts as open; during the fade the two
    // answers differ.
    EXPECT_TRUE(menu.isScreenOpen(true));
    EXPECT_FALSE(menu.isScreenOpen(false));
    frames(20);
    EXPECT_EQ(menu.state, TrialInfoMenu::kClosed);
    EXPECT_EQ(m_app->getTextureMgr().findTexture("I_MENU_GACHA"), nullptr) << "given back once closed";

    // Opening writes over this value, first 9999 for the close hook and then 500 for the first
    // trial. The cancel has to put 9999 back in its place before the hook runs again.
    m_app->setWork(23, 501);
    TrialInfoMenu& again = open();
    frames(20);
    frame(kCancel);
    EXPECT_EQ(again.state, TrialInfoMenu::kClosing);
    EXPECT_EQ(m_app->getWork(62), 9999) << "cancelled: 9999 before the hook";
}

TEST_F(TrialInfoMenuTest, AGreyTrialIsRefusedWithItsReasonAndTheListComesBack) {
    usualTrials();
    TrialInfoMenu& menu = open();
    frames(20);
    // Two steps down from the first row lead to index 2, "Away Friend", whose member is
    // unavailable.
    frame(kDown);
    frame(kDown);
    frames(2);
    ASSERT_EQ(menu.list.getCursorIndex(), 2);
    (void)takeSounds();
    frame(kConfirm);
    EXPECT_FALSE(menu.dialogOpen);
    // The sounds were emptied just before the press, so the list must hold the refusal's sound and
    // nothing else.
    EXPECT_EQ(takeSounds(), std::vector<int>{35004});
    EXPECT_TRUE(m_app->isSystemMessageOpen(false));
    EXPECT_EQ(menu.list.m_flags & Window::kActive, 0u) << "the list's input is taken";
    frames(5);
    frame(kConfirm);
    EXPECT_FALSE(m_app->isSystemMessageOpen(false));
    // The list takes input again in the very frame whose confirm closes the message; without that
    // the player would be stuck on a screen that answers no key.
    EXPECT_NE(menu.list.m_flags & Window::kActive, 0u);
    EXPECT_EQ(menu.state, TrialInfoMenu::kActive);

    // The second choice of a fair trial's question leaves the cursor.
    frame(12);
    // The second step up brings the cursor from index 2 to 0, "Open Road", which can be started
    // and therefore gets the question.
    frame(12);
    frames(2);
    frame(kConfirm);
    ASSERT_TRUE(menu.dialogOpen);
    frames(20);
    // The cancel goes to the open question, not to the screen behind it, so the screen must still
    // be kActive afterwards.
    frame(kCancel);
    frames(2);
    EXPECT_FALSE(menu.dialogOpen);
    EXPECT_EQ(menu.state, TrialInfoMenu::kActive);
    EXPECT_EQ(menu.list.getCursorIndex(), 0);
}

TEST_F(TrialInfoMenuTest, WithoutATrialTheMessageComesAfterAMomentAndClosesTheScreen) {
    // The table has a row but its key item is not held, so the list is empty because of the items
    // and not for want of a table.
    trials({trial("Not Held", 504, 1, 904, {})});
    TrialInfoMenu& menu = open();
    EXPECT_EQ(menu.list.getCount(), 0);
    EXPECT_EQ(m_app->getWork(61), 0) << "nothing to announce";
    EXPECT_FALSE(TrialInfoMenu::hasHeldTrials());
    // Ten frames are 0.17 s, short of the 0.3 s wait; the next ten bring it to 0.33 s, just past
    // it.
    frames(10);
    EXPECT_FALSE(m_app->isSystemMessageOpen(false)) << "0.3 s first";
    frames(10);
    EXPECT_TRUE(m_app->isSystemMessageOpen(false));
    (void)takeSounds();
    frames(5);
    // One confirm does both: it closes the message and sends the screen into kClosing within the
    // same frame.
    frame(kConfirm);
    EXPECT_EQ(menu.state, TrialInfoMenu::kClosing);
    EXPECT_EQ(takeSounds(), std::vector<int>{35003});
}

TEST_F(TrialInfoMenuTest, TheExtraSetOpensCountsAndDeletesItAndASheetIsNotKeptByADeleteWhileClosing) {
    usualTrials();
    installTrialInfoMenu();
    ExtraMenuSet extras;
    ASSERT_TRUE(extras.open(ExtraMenuSet::kTrialScreen, false, false));
    // The cast holds because the maker registered by installTrialInfoMenu() is the one that made
    // this screen.
    auto* menu = static_cast<TrialInfoMenu*>(extras.getExtraScreen(ExtraMenuSet::kTrialScreen));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(extras.isOpen(ExtraMenuSet::kTrialScreen, false));
    EXPECT_TRUE(extras.isOpen(ExtraMenuSet::kAnyScreen, false));
    EXPECT_FALSE(extras.open(ExtraMenuSet::kTrialScreen, false, false)) << "one that exists is refused";
    EXPECT_EQ(extras.getExtraScreen(ExtraMenuSet::kTrialScreen), menu);
    // The set drives the screen here, so its update() is called directly; m_menu is empty in this
    // test and frame() would dereference null.
    for (int n = 0; n < 20; ++n) {
        extras.update(kFrame);
    }
    // The key is held for exactly one update and let go again, so the cancel cannot reach a later
    // frame.
    press(kCancel);
    extras.update(kFrame);
    release(kCancel);
    EXPECT_FALSE(extras.isOpen(ExtraMenuSet::kTrialScreen, false)) << "closing";
    EXPECT_TRUE(extras.isOpen(ExtraMenuSet::kTrialScreen, true));
    // The sheet must outlast the start of the closing, since the screen is still drawn while it
    // fades.
    EXPECT_NE(m_app->getTextureMgr().findTexture("I_MENU_GACHA"), nullptr);
    // This deletes the screen in the middle of its fade, before it could reach kClosed and give
    // its sheets back there; the destructor path has to do it. The pointer taken above must not be
    // used after this line.
    extras.closeScreen(ExtraMenuSet::kTrialScreen);
    EXPECT_EQ(extras.getExtraScreen(ExtraMenuSet::kTrialScreen), nullptr);
    EXPECT_EQ(m_app->getTextureMgr().findTexture("I_MENU_GACHA"), nullptr) << "deleted mid-fade, sheet released";
    EXPECT_EQ(m_app->getTextureMgr().findTexture("I_JMP000"), nullptr);
    // With the only screen already gone, closing all must cope with an empty set.
    extras.closeAll();
    setExtraScreenMaker(ExtraMenuSet::kTrialScreen, nullptr);
    setExtraScreenContentQuery(ExtraMenuSet::kTrialScreen, nullptr);
}

}  // namespace
