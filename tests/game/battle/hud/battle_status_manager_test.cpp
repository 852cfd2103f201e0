// The battle's status windows on the demo's layout rows: the front line's
// windows up the arc from its last member, then the reserve's, the slots
// moving up with four reserve members; the meters following the members;
// the S-break button's sounds as CP crosses 100 and 200, once, only while
// the S-craft can be used; the turn cursor on the actor's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_help.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/battle/hud/ui_sbreak_button.h"
#include "game/battle/hud/ui_status_window.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/battle/link/tactics_link_window.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/battle/hud/status_hud_fixture.h"

namespace {

using Zizuz::Math::Vector2;

// Shared by giveSCraft and the sealing test, so that the craft sealed is the one the member holds.
constexpr std::uint16_t kCraft = 410;

// Holds a battle with an empty party and a status manager set up on it. Tests add fighters with
// member and pass time with frames, which steps the manager alone.
class StatusWindows : public StatusHudTest::StatusHudTest {
protected:
    void SetUp() override {
        StatusHudTest::StatusHudTest::SetUp();
        // A fatal failure in the base's SetUp does not stop this one by itself; without the check
        // m_table and m_ui could still be null below.
        ASSERT_FALSE(HasFatalFailure());
        m_battle = std::make_unique<BattleProc>(nullptr);
        // The battle gets plain pointers to objects the fixture owns, so TearDown has to end the
        // battle before the base lets go of the table and the UI.
        m_battle->battleTable = m_table.get();
        m_battle->ui = m_ui.get();
        m_battle->phase = 3;
        m_manager = std::make_unique<BattleStatusManager>();
        m_manager->setup(m_battle.get(), m_table.get(), m_ui.get());
        m_battle->statusManager = m_manager.get();
    }
    // The manager goes while the characters its windows show still exist. Then the party lists are
    // emptied, the characters released, and only after the battle is gone do the models they were
    // joined from go.
    void TearDown() override {
        m_battle->statusManager = nullptr;
        m_manager.reset();
        m_battle->activeParty.clear();
        m_battle->reserveParty.clear();
        m_battle->releaseChars();
        m_battle.reset();
        m_models.clear();
        StatusHudTest::StatusHudTest::TearDown();
    }
    // The two sounds the CP test counts: 35706 for reaching 100 and 35707 for reaching 200.
    std::vector<std::int64_t> soundIds() const override { return {35706, 35707}; }
    // Makes a model, joins it to the battle, fills HP and EP, puts the fighter in a party and
    // gives it a window, in that order, so the window finds values to start from. CP is left for
    // the test to set. The battle owns the returned character.
    BattleCharWork* member(std::uint16_t id, bool front) {
        m_models.push_back(std::make_unique<CharWork>(id));
        BattleCharWork* c = BattleTest::joinBattle(*m_battle, *m_models.back());
        c->status.hp = c->status.maxHp = 500;
        c->status.ep = c->status.maxEp = 100;
        c->status.maxCp = 200;
        // EXPECT rather than ASSERT, as gtest's fatal checks can only be used in functions that
        // return void. The appending itself happens inside the check.
        EXPECT_TRUE(front ? m_battle->activeParty.append(c) : m_battle->reserveParty.append(c));
        EXPECT_NE(m_manager->addWindow(c), nullptr);
        return c;
    }
    // Sets the same id on the character and on a row in its action list, so the S-craft named by
    // the one is found in the other.
    static void giveSCraft(BattleCharWork* c) {
        c->sBreakCraftId = kCraft;
        auto* craft = new BattleActionRow;  // the AI work owns its rows
        craft->data.id = kCraft;
        craft->data.category = 21;
        EXPECT_EQ(c->aiWork->actionRows.pushBack(craft), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // One second is 60 frames at the default step.
    void frames(int count, float dt = 1.0f / 60.0f) {
        for (int n = 0; n < count; ++n) {
            (void)m_manager->update(dt);
        }
    }
    // Reads where the window is heading, not where it is, so a test need not wait for a glide to
    // end. The place is relative to the window's parent, which is the link panel during link
    // selection. The character must have a window, as the result of the search is used unchecked.
    Vector2 placeOf(const BattleCharWork* c) const {
        const Zizuz::Math::Vector3 p = m_manager->findWindowWidget(c)->getPositionValue().target;
        return Vector2(p.getX(), p.getY());
    }

    // TearDown ends these in the right order. Left to the destructor, m_models, declared last,
    // would go first, under characters still in use.
    std::unique_ptr<BattleProc> m_battle;
    std::unique_ptr<BattleStatusManager> m_manager;
    std::vector<std::unique_ptr<CharWork>> m_models;
};

// The second argument is the number of reserve members, tried at 3 and 4, where the spacing
// changes. Slot 0 is the lowest on screen, as y grows downwards.
TEST_F(StatusWindows, TheArcsSlotsMoveUpWithFourReserveMembers) {
    // From slot 4 up the steps are 86 high. Slot 8 repeats slot 7, so a number past the end of the
    // arc stays on the last place.
    const float plain[9][2] = {{326, 902}, {384, 790}, {440, 678}, {492, 566}, {522, 468},
                               {534, 382}, {542, 296}, {542, 210}, {542, 210}};
    // Slots 0 to 3 are unchanged; from slot 4 the steps are 81, giving y values larger by 20, 25,
    // 30 and 35.
    const float crowded[9][2] = {{326, 902}, {384, 790}, {440, 678}, {492, 566}, {522, 488},
                                 {534, 407}, {542, 326}, {542, 245}, {542, 245}};
    for (std::uint32_t n = 0; n < 9; ++n) {
        const Vector2 a = BattleStatusManager::slotPosition(n, 3);
        const Vector2 b = BattleStatusManager::slotPosition(n, 4);
        EXPECT_FLOAT_EQ(a.getX(), plain[n][0]) << n;
        EXPECT_FLOAT_EQ(a.getY(), plain[n][1]) << n;
        EXPECT_FLOAT_EQ(b.getX(), crowded[n][0]) << n;
        EXPECT_FLOAT_EQ(b.getY(), crowded[n][1]) << n;
    }
}

TEST_F(StatusWindows, TheLastFrontMemberStandsLowestAndTheReserveAboveTheFront) {
    BattleCharWork* first = member(1, true);
    BattleCharWork* second = member(2, true);
    BattleCharWork* third = member(3, true);
    BattleCharWork* spare = member(4, false);
    // Adding a window does not settle its place for this check; one update puts each window on its
    // slot.
    frames(1);
    // Slots less half the frame: 380 x 120 in front, 300 x 64 in reserve.
    const struct {
        // The front line is counted from its last member, so third takes slot 0, second slot 1 and
        // first slot 2, and the reserve goes on at slot 3. The window's corner is the slot less
        // half its size: for third (326 - 190, 902 - 60) = (136, 842).
        const BattleCharWork* c;
        float x, y;
    } cases[] = {{third, 326 - 190, 902 - 60}, {second, 384 - 190, 790 - 60}, {first, 440 - 190, 678 - 60},
                 {spare, 492 - 150, 566 - 32}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(placeOf(c.c).getX(), c.x) << c.c->getCharId();
        EXPECT_FLOAT_EQ(placeOf(c.c).getY(), c.y) << c.c->getCharId();
    }
    EXPECT_EQ(m_manager->findWindowWidget(spare)->mode, UIStatusWindow::kReserve);
    EXPECT_EQ(m_manager->findWindowWidget(first)->mode, UIStatusWindow::kFront);
    // A member change: the windows follow their members.
    m_manager->swapWindows(third, spare);
    // The party lists are rebuilt by hand to match the swapped windows. Their order matters: spare
    // now ends the front line and so takes slot 0.
    m_battle->activeParty.clear();
    ASSERT_TRUE(m_battle->activeParty.append(first) && m_battle->activeParty.append(second) &&
                m_battle->activeParty.append(spare));
    m_battle->reserveParty.clear();
    ASSERT_TRUE(m_battle->reserveParty.append(third));
    frames(1);
    EXPECT_FLOAT_EQ(placeOf(spare).getY(), 902 - 60);
    EXPECT_EQ(m_manager->findWindowWidget(third)->mode, UIStatusWindow::kReserve);
    // Locks: set, cleared, and a fighter without a window counts as locked.
    m_manager->lockSwap(first);
    m_manager->lockLink(second);
    EXPECT_TRUE(m_manager->isSwapLocked(first));
    EXPECT_FALSE(m_manager->isLinkLocked(first));
    EXPECT_TRUE(m_manager->isLinkLocked(second));
    m_manager->unlockSwap(first);
    EXPECT_FALSE(m_manager->isSwapLocked(first));
    EXPECT_TRUE(m_manager->isSwapLocked(nullptr));
}

TEST_F(StatusWindows, TheMetersFollowTheMemberAndCrossingsOfTheCpLevelsSoundOnce) {
    BattleCharWork* c = member(1, true);
    giveSCraft(c);
    // The window made by member started from the CP it found then. It is dropped and made again so
    // that the meter begins at 99, one below the first level.
    c->status.cp = 99;
    m_manager->releaseWindows();
    m_manager->reset();
    c = m_battle->activeParty[0];
    ASSERT_NE(m_manager->addWindow(c), nullptr);
    UIStatusWindow* window = m_manager->findWindowWidget(c);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cpMeter->displayed(), 99) << "the window starts at the member's values";
    // One frame, and whatever it played is thrown away, so the counts below cover only the rise
    // from 99.
    frames(1);
    (void)takeSounds();
    // 99 to 150 passes 100 but not 200, so only the first sound is due. A second is enough for
    // both meters to reach their new values.
    c->status.cp = 150;
    c->status.hp = 200;
    frames(60);
    EXPECT_EQ(window->cpMeter->displayed(), 150);
    EXPECT_EQ(window->hpMeter->displayed(), 200) << "HP drains at twice the pace";
    EXPECT_EQ(window->sBreakButton->mode, UISBreakButton::kUsable);
    std::vector<int> sounds = takeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 35706), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 35707), 0);
    // Exactly 200 already counts as full. The start at 150 lies above the first level, so its
    // sound must not come again.
    c->status.cp = 200;
    frames(60);
    EXPECT_EQ(window->sBreakButton->mode, UISBreakButton::kFull);
    sounds = takeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 35707), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 35706), 0);
    // Sealed: no sound and no light.
    c->status.cp = 50;
    frames(60);
    c->sealCraft(kCraft);
    c->status.cp = 200;
    frames(60);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(window->sBreakButton->mode, UISBreakButton::kNotUsable);
    EXPECT_EQ(window->sBreakButton->covered, 1);
}

TEST_F(StatusWindows, TheTurnCursorMarksTheActorsWindow) {
    BattleCharWork* a = member(1, true);
    BattleCharWork* b = member(2, true);
    // The bar is a local, so the battle's pointer to it is cleared at the end, before the bar goes
    // out of scope and TearDown runs.
    BattleAtManager bar(m_battle.get());
    m_battle->atManager = &bar;
    bar.currentActor = b;
    frames(1);
    EXPECT_FALSE(isUIItemHidden(m_manager->findWindowWidget(b)->turnCursor));
    EXPECT_TRUE(isUIItemHidden(m_manager->findWindowWidget(a)->turnCursor));
    // The actor stays the same, so it is the phase alone that takes the cursor away.
    m_battle->phase = 27;
    frames(1);
    EXPECT_TRUE(isUIItemHidden(m_manager->findWindowWidget(b)->turnCursor));
    m_battle->atManager = nullptr;
}

// A target's window shows the bobbing marker while marked: it bobs only
// while shown, and each change of the mark starts it from the top again.
TEST_F(StatusWindows, AMarkedWindowsMarkerBobsFromTheTopAtEachChange) {
    BattleCharWork* reserve = member(3, false);
    UIStatusWindow* window = m_manager->findWindowWidget(reserve);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->marker, nullptr) << "the marker's row";
    EXPECT_FLOAT_EQ(window->marker->amplitudeY, 16.0f);
    EXPECT_FLOAT_EQ(window->marker->period, 0.5f);
    m_manager->setMarker(reserve, true);
    EXPECT_EQ(window->markerFlag, 1);
    // Six frames are 0.1 s, a fifth of the 0.5 s period, so the bob is under way.
    frames(6);
    const float bobbed = window->marker->waveTime;
    EXPECT_GT(bobbed, 0.0f);
    // Marking a marked window again must leave the time alone; a caller that repeats the mark each
    // frame would otherwise hold the marker at the top.
    m_manager->setMarker(reserve, true);
    EXPECT_FLOAT_EQ(window->marker->waveTime, bobbed) << "no change, no restart";
    m_manager->setMarker(reserve, false);
    EXPECT_EQ(window->markerFlag, 0);
    // The zero after six frames shows two things: the change put the time back, and it does not
    // run while unmarked.
    frames(6);
    EXPECT_FLOAT_EQ(window->marker->waveTime, 0.0f) << "still while unmarked";
    m_manager->setMarker(reserve, true);
    EXPECT_FLOAT_EQ(window->marker->waveTime, 0.0f);
    // The mark was set again just above, so the flag falls from 1 here and was not merely left at
    // 0.
    window->setBattleCharacter(nullptr);
    EXPECT_EQ(window->markerFlag, 0) << "a cleared window drops its mark";
}

TEST_F(StatusWindows, AHiddenWindowIgnoresFadesUntilShownAgain) {
    BattleCharWork* a = member(1, true);
    BattleCharWork* b = member(2, false);
    UIStatusWindow* window = m_manager->findWindowWidget(a);
    // The search by character id covers the reserve as well, and gives null for an id that no
    // window shows.
    EXPECT_EQ(m_manager->findWindowById(2), m_manager->findWindowWidget(b));
    EXPECT_EQ(m_manager->findWindowById(9), nullptr);
    // With a duration of 0 the fade takes effect at once, so the alpha can be read without
    // stepping a frame.
    m_manager->hideAll(0.0f);
    EXPECT_FLOAT_EQ(window->getColorValue().current.getW(), 0.0f);
    EXPECT_FLOAT_EQ(m_manager->findWindowWidget(b)->getColorValue().current.getW(), 0.0f) << "the reserve too";
    // hideAll locks the windows, so this call for full alpha is refused until showAll lifts the
    // lock. Without that, any ordinary fade could bring a hidden window back during the display
    // that hid it.
    window->fadeTo(1.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ(window->getColorValue().current.getW(), 0.0f) << "a plain fade of a locked window";
    m_manager->showAll(0.0f);
    EXPECT_FLOAT_EQ(window->getColorValue().current.getW(), 1.0f);
    EXPECT_EQ(window->fadeLock, 0);
    // A hit: the HP meter flashes and the face lights red.
    window->playDamageReaction(UIStatusWindow::kMeterHp, UIStatusWindow::kFlashMeter | UIStatusWindow::kPulseColour);
    // The two flags act on different parts: the flash adds full red to the meter's bar, while the
    // pulse lights the face and fades over 0.2 s.
    EXPECT_FLOAT_EQ(window->hpMeter->mainBar->getAddColorValue().current.getX(), 1.0f);
    EXPECT_FLOAT_EQ(window->faceSprite->getAddColorValue().current.getX(), 1.0f);
    EXPECT_FLOAT_EQ(window->faceSprite->getAddColorValue().duration, 0.2f);
}

TEST_F(StatusWindows, TheWindowsFollowAShuffledFrontLine) {
    BattleCharWork* a = member(1, true);
    BattleCharWork* b = member(2, true);
    BattleCharWork* c = member(3, true);
    frames(1);
    // The lowest place belongs to the last of the front line, here c, and should pass to b after
    // the shuffle.
    const float lowest = placeOf(c).getY();
    // The set-up shuffles the front line to c, a, b.
    BattleCharList shuffled;
    ASSERT_TRUE(shuffled.append(c) && shuffled.append(a) && shuffled.append(b));
    // Hidden first, so that the cleared lock checked below can only come from syncOrder.
    m_manager->hideAll(0.0f);
    m_manager->syncOrder(shuffled, BattleCharList());
    // The window list follows the party from its first member, while the slots on the arc are
    // counted from its last. So c at index 0 stands highest of the three.
    EXPECT_EQ(m_manager->windows[0].character, c);
    EXPECT_EQ(m_manager->windows[1].character, a);
    EXPECT_EQ(m_manager->windows[2].character, b);
    EXPECT_EQ(m_manager->findWindowWidget(a)->fadeLock, 0) << "each shown again";
    // syncOrder was handed a list of its own, so the battle's front line is put in the same order
    // before the next update places the windows.
    m_battle->activeParty.clear();
    ASSERT_TRUE(m_battle->activeParty.append(c) && m_battle->activeParty.append(a) && m_battle->activeParty.append(b));
    frames(1);
    EXPECT_FLOAT_EQ(placeOf(b).getY(), lowest) << "the last of the new order lowest";
    // A swap with itself or a stranger changes nothing.
    m_manager->swapPartyWindows(a, a);
    m_manager->swapPartyWindows(a, nullptr);
    EXPECT_EQ(m_manager->windows[1].character, a);
}

// The two displays, with the battle's help bar and links.
class StatusDisplays : public StatusWindows {
protected:
    void SetUp() override {
        StatusWindows::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The help bar, links and turn bar are in place before the first member and the first
        // update, so the manager finds them from the start.
        m_help = std::make_unique<BattleHelp>(m_battle.get(), m_table.get(), m_ui.get());
        m_battle->help = m_help.get();
        m_battle->linkMgr = &m_links;
        m_battle->atManager = &m_bar;
        m_app->setFlag(1024);
        for (std::uint16_t id = 1; id <= 4; ++id) {
            m_members.push_back(member(id, true));
        }
        // Index 1 is the member with id 2. The cursor indices in the tests count the same way,
        // from 0.
        m_bar.currentActor = m_members[1];
        frames(1);
    }
    // The links name the members, so they are released before StatusWindows::TearDown releases the
    // characters. The help bar goes before the table and UI it was built on.
    void TearDown() override {
        m_battle->atManager = nullptr;
        m_links.releaseLinks();
        m_battle->linkMgr = nullptr;
        m_battle->help = nullptr;
        m_help.reset();
        StatusWindows::TearDown();
    }
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> out = ResultPanelTest::texts();
        for (int id = 1082; id <= 1095; ++id) {
            out.push_back({id, "hint"});
        }
        return out;
    }
    Vector2 at(const BattleCharWork* c) const { return placeOf(c); }
    // The link display's slot plate (48 x 48 at (300, 20) beside the
    // member's window) and the tactics windows' lift (40, -30).
    std::vector<TblTool::Row> layoutRows() const override {
        std::vector<TblTool::Row> rows = StatusWindows::layoutRows();
        // The corners at -24 and 24 centre the 48 x 48 plate on its own position, so it turns
        // about its middle.
        rows.push_back(ResultTest::layoutRow(10212, {-24, -24, 24, 24, 0, 0, 48, 48, 300, 20, 1}));
        rows.push_back(ResultTest::layoutRow(10215, {0, 0, 0, 0, 0, 0, 0, 0, 40, -30, 1}));
        return rows;
    }

    std::unique_ptr<BattleHelp> m_help;
    BattleLinkMgr m_links;
    // Made without a battle, since m_battle does not exist until SetUp has run.
    BattleAtManager m_bar{nullptr};
    // Plain pointers to characters the battle owns; index i is the member with id i + 1.
    std::vector<BattleCharWork*> m_members;
};

TEST_F(StatusDisplays, ALinkDrawsItsLineBetweenTheTwoWindows) {
    // The line exists from the start and is hidden by its alpha, so having no link means alpha 0,
    // not a null pointer.
    ASSERT_NE(m_manager->normalLines[0], nullptr);
    EXPECT_FLOAT_EQ(m_manager->normalLines[0]->getColorValue().current.getW(), 0.0f) << "no link, no line";
    m_links.makeLink(m_members[0], m_members[2], BattleLink::kNoColour, true, false, false, false);
    ASSERT_EQ(m_links.getLinkPartner(m_members[0], false), m_members[2]);
    frames(10);
    UIItem_LineV* line = m_manager->normalLines[0];
    EXPECT_FLOAT_EQ(line->getColorValue().current.getW(), 1.0f);
    const Vector2 a = m_manager->findWindowWidget(m_members[0])->getWorldPosition(true, true);
    const Vector2 c = m_manager->findWindowWidget(m_members[2])->getWorldPosition(true, true);
    const float dx = c.getX() - a.getX();
    const float dy = c.getY() - a.getY();
    // The line's length is its height, which is the straight distance between the windows. At rest
    // the first member is on slot 3 and the third on slot 1, so dx is -108, dy is 224 and the
    // length about 248.7.
    EXPECT_NEAR(line->getSize().getY(), std::sqrt(dx * dx + dy * dy), 1e-3f) << "as long as the windows are apart";
    // 190 is half the front window's width of 380, so the line starts from the middle of the
    // window.
    EXPECT_FLOAT_EQ(line->getPosition().getX(), a.getX() + 190.0f) << "from the upper window (member 1's)";
    // With dx at 0 the angle would be 0 as well, and an unturned line would pass the next check.
    ASSERT_NE(dx, 0.0f);
    // An unturned line runs along y, so the angle is measured from the y axis and dx comes first
    // in atan2. The -108 and 224 above give about -25.7 degrees.
    EXPECT_NEAR(line->getWorldRotation(), std::atan2(dx, dy) * 180.0f / 3.14159265f, 1e-2f);
    EXPECT_FLOAT_EQ(m_manager->normalLines[1]->getColorValue().current.getW(), 0.0f) << "one link, one line";
    m_links.releaseLinks();
    frames(10);
    EXPECT_FLOAT_EQ(line->getColorValue().current.getW(), 0.0f) << "the line fades with the link";
}

TEST_F(StatusDisplays, LinkSelectionSetsTheFrontLineInAColumnAndDimsAForbiddenPartner) {
    m_battle->linkWindowOpen = 1;
    m_battle->linkHintIndex = 2;
    // Entering takes one frame per state: the first leads to kLinkEnter, the second to kLinkWait,
    // which lasts while the panel slides from 1056 to 960.
    frames(1);
    EXPECT_EQ(m_manager->state, BattleStatusManager::kLinkEnter);
    frames(1);
    EXPECT_EQ(m_manager->state, BattleStatusManager::kLinkWait);
    EXPECT_FLOAT_EQ(m_manager->linkPanel.getPositionValue().start.getX(), 1056.0f) << "the panel slides in";
    // These places are relative to the panel, hence the negative x: index 0 stands at (-84, 290)
    // and index 3 at (-246, 806).
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(at(m_members[i]).getX(), -84.0f - 54.0f * i) << i;
        EXPECT_FLOAT_EQ(at(m_members[i]).getY(), 290.0f + 172.0f * i) << i;
        EXPECT_EQ(m_manager->findWindowWidget(m_members[i])->getParent(), &m_manager->linkPanel);
    }
    EXPECT_TRUE(m_help->isEntryShown(8));
    frames(10);
    EXPECT_EQ(m_manager->state, BattleStatusManager::kLinkActive);
    EXPECT_FLOAT_EQ(m_manager->linkPanel.getPosition().getX(), 960.0f);
    EXPECT_FLOAT_EQ(m_help->entryBrightness(8), 1.0f) << "member 3 may link with the actor";
    EXPECT_FLOAT_EQ(m_manager->plateShade, 1.0f);
    // Members 2 and 3 may not link: the link hint dims, the plate greys.
    LinkDataMgr data;
    data.setRestriction(2, 3, 2);
    m_links.copyPairs(data);
    frames(1);
    EXPECT_FLOAT_EQ(m_help->entryBrightness(8), 0.5f);
    EXPECT_FLOAT_EQ(m_manager->plateShade, 0.6f);
    ASSERT_NE(m_manager->slotPlate, nullptr);
    // The shade has to reach the plate itself, so the plate's colour is checked as well as the
    // manager's number.
    EXPECT_FLOAT_EQ(m_manager->slotPlate->getColorMultiplier().getX(), 0.6f) << "the plate greyed";
    EXPECT_FLOAT_EQ(m_help->entryBrightness(9), 0.5f) << "no partner to part from";
    // Leaving waits for the panel, then the arc again.
    m_battle->linkWindowOpen = 0;
    frames(1);
    EXPECT_EQ(m_manager->state, BattleStatusManager::kLinkLeave);
    frames(10);
    EXPECT_EQ(m_manager->state, BattleStatusManager::kNormal);
    // The windows must return to the manager as parent, or their arc places would be counted from
    // the panel.
    EXPECT_EQ(m_manager->findWindowWidget(m_members[0])->getParent(), m_manager.get());
    EXPECT_FLOAT_EQ(at(m_members[3]).getY(), 902.0f - 60.0f);
    EXPECT_FALSE(m_help->isEntryShown(8));
}

// The link selection's tactics windows show the actor and the member under
// the cursor with their pair's level beside their own windows, follow the
// cursor, flash once when a link is made, and go with the display.
TEST_F(StatusDisplays, TheTacticsWindowsShowTheActorAndTheMemberUnderTheCursor) {
    TacticsLinkWindow* first = m_manager->tacticsWindows[0];
    TacticsLinkWindow* second = m_manager->tacticsWindows[1];
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    m_battle->linkWindowOpen = 1;
    m_battle->linkHintIndex = 2;
    // Two frames to enter and ten for the slide, as in the test above.
    frames(12);
    ASSERT_EQ(m_manager->state, BattleStatusManager::kLinkActive);
    EXPECT_EQ(first->character, m_members[1]->chara) << "the actor";
    EXPECT_EQ(second->character, m_members[2]->chara) << "the member under the cursor";
    EXPECT_EQ(first->linkLevel, 1);
    EXPECT_EQ(first->getParent(), &m_manager->linkPanel);
    EXPECT_FALSE(first->isHiddenInTree());
    EXPECT_FLOAT_EQ(first->getColorValue().current.getW(), 1.0f);
    const Vector2 lift = BattleUiRows::position(BattleUiRows::find(m_table.get(), BattleStatusManager::kTacticsRow));
    // The tactics window stands left of the member's, by the row's offset and its own width of
    // 512: -138 - 40 - 512 = -690 for the actor at index 1.
    EXPECT_FLOAT_EQ(first->getPosition().getX(), at(m_members[1]).getX() - lift.getX() - 512.0f);
    EXPECT_FLOAT_EQ(first->getPosition().getY(), at(m_members[1]).getY() + lift.getY());
    // Checked by its target, which holds whether or not the window is still gliding: 634 - 30 =
    // 604.
    EXPECT_FLOAT_EQ(second->getPositionValue().target.getY(), at(m_members[2]).getY() + lift.getY());
    EXPECT_FLOAT_EQ(lift.getY(), -30.0f);
    // The slot plate beside the member, shown, turning once in 6 s.
    UIItem_Sprite* plate = m_manager->slotPlate;
    ASSERT_NE(plate, nullptr);
    EXPECT_FLOAT_EQ(plate->getPosition().getX(), at(m_members[2]).getX() + 300.0f) << "the first placement at once";
    EXPECT_FLOAT_EQ(plate->getPosition().getY(), at(m_members[2]).getY() + 20.0f);
    EXPECT_FLOAT_EQ(plate->getColorValue().current.getW(), 1.0f);
    // The three axes are added up so that the check does not depend on which of them carries the
    // turn.
    EXPECT_FLOAT_EQ(plate->getRotationValue().target.getZ() + plate->getRotationValue().target.getX() +
                        plate->getRotationValue().target.getY(),
                    -359.0f);
    EXPECT_FLOAT_EQ(plate->getColorMultiplier().getX(), 1.0f);
    // The cursor on the next member: the second window follows.
    m_battle->linkHintIndex = 3;
    frames(1);
    EXPECT_EQ(second->character, m_members[3]->chara);
    EXPECT_EQ(first->character, m_members[1]->chara);
    EXPECT_FLOAT_EQ(second->getPositionValue().target.getY(), at(m_members[3]).getY() + lift.getY());
    EXPECT_FLOAT_EQ(plate->getPositionValue().target.getY(), at(m_members[3]).getY() + 20.0f) << "glides after";
    EXPECT_TRUE(plate->getPositionValue().isRunning());
    // A link made now: the pair's level shows.
    m_links.makeLink(m_members[1], m_members[3], BattleLink::kNoColour, true, false, false, false);
    // Raised for a single frame and lowered by hand, as nothing else in this test clears it.
    m_battle->linkChanged = 1;
    frames(1);
    m_battle->linkChanged = 0;
    // The expected level is asked of the link manager for the same two ids, so the check holds
    // whatever level the pair has.
    EXPECT_EQ(second->linkLevel, m_links.getLinkLevelOrOne(m_members[1]->getCharId(), m_members[3]->getCharId()));
    // Leaving takes them away with the display.
    m_battle->linkWindowOpen = 0;
    frames(12);
    ASSERT_EQ(m_manager->state, BattleStatusManager::kNormal);
    EXPECT_TRUE(first->isHiddenInTree());
    // Taken off the panel as well as faded, so the windows do not come along when the panel is
    // next shown.
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FLOAT_EQ(second->getColorValue().current.getW(), 0.0f);
    EXPECT_FLOAT_EQ(plate->getColorValue().current.getW(), 0.0f);
    m_manager->releaseWindows();
    EXPECT_EQ(first->character, nullptr) << "released with the windows";
}

TEST_F(StatusDisplays, TheMemberChangePlacesTheFrontAroundTheActorAndTurnsTheCarousel) {
    m_battle->swapWindowOpen = 1;
    frames(2);
    EXPECT_EQ(m_manager->state, BattleStatusManager::kChangeWait);
    // The actor second in the front line.
    const float expected[4][2] = {{1445, 294}, {1440, 466}, {1410, 634}, {1360, 754}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(at(m_members[i]).getX(), expected[i][0]) << i;
        EXPECT_FLOAT_EQ(at(m_members[i]).getY(), expected[i][1]) << i;
    }
    EXPECT_TRUE(m_help->isEntryShown(10));
    // The carousel: candidate 2 of 4 in the centre.
    for (BattleCharWork* c : m_members) {
        ASSERT_TRUE(m_battle->swapCandidates.append(c));
    }
    // The cursor is an index from 0, so 2 puts the third candidate in the centre.
    m_battle->swapCursor = 2;
    frames(10);
    ASSERT_EQ(m_manager->state, BattleStatusManager::kChangeActive);
    const float cx = 1440.0f;
    EXPECT_FLOAT_EQ(at(m_members[2]).getX(), cx);
    // Lower indices go to the right and higher ones to the left. A neighbour stands 372 away, and
    // the next one 680, which is only 308 further.
    EXPECT_FLOAT_EQ(at(m_members[1]).getX(), cx + 372.0f);
    EXPECT_FLOAT_EQ(at(m_members[0]).getX(), cx + 680.0f);
    EXPECT_FLOAT_EQ(at(m_members[3]).getX(), cx - 372.0f);
    EXPECT_FLOAT_EQ(at(m_members[3]).getY(), 466.0f);
    EXPECT_FLOAT_EQ(m_help->entryBrightness(10), 1.0f);
    // The same index again moves nothing.
    UIStatusWindow* moved = m_manager->findWindowWidget(m_members[0]);
    moved->moveTo(100.0f, 100.0f, 0.0f, 0);
    frames(3);
    EXPECT_FLOAT_EQ(at(m_members[0]).getX(), 100.0f);
    // The actor itself as candidate: the change hint dims.
    m_battle->swapCursor = 1;
    frames(1);
    EXPECT_FLOAT_EQ(m_help->entryBrightness(10), 0.5f);
    // The new index places the windows again, which brings back the one moved by hand: index 0 is
    // now next to the centre, at 1440 + 372 = 1812.
    EXPECT_FLOAT_EQ(m_manager->findWindowWidget(m_members[0])->getPositionValue().target.getX(), cx + 372.0f);
    m_battle->swapWindowOpen = 0;
    frames(12);
    EXPECT_EQ(m_manager->state, BattleStatusManager::kNormal);
}

}  // namespace
