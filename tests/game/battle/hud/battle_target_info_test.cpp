// The target information window on the layout rows of tools/demo: what an
// unanalysed enemy shows and what a revealing quartz uncovers, the compact
// panel's pending element and weakness plate, the analysis view's pitch
// and inertia, the command-opened screen and its closing keys, and the
// window without its layout rows.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_efficacy.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/target_info_gauge.h"
#include "game/battle/hud/target_info_point.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/field/char_work.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tools/demo/demo_target_info.h"

namespace {

using Zizuz::Math::Vector4;

// These are item ids. SetUp writes both rows alike except for the effect, so only effect 340 can
// make the difference between them.
constexpr std::uint16_t kRevealingQuartz = 500;
constexpr std::uint16_t kPlainQuartz = 501;
// The same name goes into the enemy's status row, the notes and the notebook row, which is how the
// three are matched.
constexpr const char* kEnemyName = "mon_slime";

// Puts one member and one enemy into a battle and builds the window over them. The member is the
// current actor, so the quartz he carries decides what is revealed. Derived fixtures change the
// layout through removedRows and layoutRows, while the battle stays the same for all the tests.
class TargetInfo : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultTest::ResultPanelTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here before anything builds on the base.
        ASSERT_FALSE(HasFatalFailure());
        // One sheet serves each image slot the rows use. The tests look at recorded calls and
        // crops, so what the texture shows does not matter.
        m_sheet = UITest::sizedTexture(1024, 1024);
        m_ui = std::make_unique<UIScript>(32, "Battle");
        // The result rows' image and the demo rows' atlas and dim squares.
        for (const std::uint32_t slot : {0u, 1u, 4u, 6u, BattleTargetInfo::kPlateImage}) {
            m_ui->images[slot] = m_sheet.get();
        }
        // The battle gets its table, UI and phase before the manager and the fighters that are
        // built on it.
        m_battle.battleTable = m_table.get();
        m_battle.ui = m_ui.get();
        m_battle.phase = 3;
        m_bar = std::make_unique<BattleAtManager>(&m_battle);
        m_battle.atManager = m_bar.get();
        // The table has to be written before the ItemTable is made, so that both quartz rows are
        // there for it to read.
        writeTable("t_item", {quartzRow(kRevealingQuartz, 340), quartzRow(kPlainQuartz, 12)});
        m_items = std::make_unique<ItemTable>();
        m_app->getTables().item = m_items.get();
        m_actor = fighter(1, false);
        m_bar->currentActor = m_actor;
        m_enemy = fighter(100, true);
        // Comes last because the window takes the battle, the table and the UI as they stand now.
        m_info = std::make_unique<BattleTargetInfo>(&m_battle, m_table.get(), m_ui.get());
    }
    // Takes things down in the reverse order. The window goes before what it points to, and the
    // app's item pointer is cleared before the table behind it is freed. The battle releases its
    // fighters before the CharWorks they were joined with are deleted. The battle itself is a
    // member and lives on after this, so its pointers to the manager and the UI are cleared as
    // well.
    void TearDown() override {
        m_info.reset();
        m_app->getTables().item = nullptr;
        m_items.reset();
        m_battle.atManager = nullptr;
        m_bar.reset();
        m_battle.releaseChars();
        m_models.clear();
        m_battle.ui = nullptr;
        m_ui.reset();
        ResultTest::ResultPanelTest::TearDown();
    }
    std::vector<TblTool::Row> layoutRows() const override {
        // Row 10332 comes from the result screen's layout, the others from the demo. It stays even
        // when a derived fixture removes all of the demo's rows.
        std::vector<TblTool::Row> rows = ResultTest::resultLayoutRows({10332});
        // The temporary vector lives as long as the loop, so its rows can be moved out instead of
        // copied.
        for (TblTool::Row& row : DemoTool::targetInfoLayoutRows(removedRows())) {
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // A derived fixture names the ids here that are to be missing from the demo's rows. By default
    // none are.
    virtual std::set<std::int32_t> removedRows() const { return {}; }
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> out = ResultTest::ResultPanelTest::texts();
        // One text for each of the sixteen ids, made from the id so that no two are alike.
        for (int id = 1017; id <= 1032; ++id) {
            out.push_back({id, "ail" + std::to_string(id)});
        }
        out.push_back({1060, "Analyse"});
        out.push_back({1061, "Close"});
        out.push_back({1062, " of "});
        out.push_back({1100, "Fixed"});
        return out;
    }
    std::vector<std::int64_t> soundIds() const override {
        std::vector<std::int64_t> ids = ResultTest::ResultPanelTest::soundIds();
        // The two sounds join the base's list because the command-opened screen is checked by the
        // exact sounds it plays.
        ids.push_back(BattleTargetInfo::kOpenSe);
        ids.push_back(BattleTargetInfo::kCloseSe);
        return ids;
    }
    static TblTool::Row quartzRow(std::int64_t id, std::int64_t effect) {
        return TblTool::schemaRow("item", {{"id", id},
                                           {"ownerId", std::int64_t{0xFFFF}},
                                           {"category", std::int64_t{200}},
                                           {"effect0Type", effect},
                                           {"stackMax", std::int64_t{99}}});
    }
    // The CharWork stays in m_models, held by pointer so that its address holds when the vector
    // grows. The fighter returned is borrowed and ends with releaseChars in TearDown. HP 640 of
    // 900 and exp 345 are picked to be told apart, as later tests look for just these numbers.
    BattleCharWork* fighter(std::uint16_t id, bool enemy) {
        m_models.push_back(std::make_unique<CharWork>(id));
        BattleCharWork* work = BattleTest::joinBattle(m_battle, *m_models.back());
        work->stateFlags = enemy ? BattleCharWork::kEnemySide : 0;
        work->status.hp = 640;
        work->status.maxHp = 900;
        work->status.level = 12;
        work->status.exp = 345;
        // Only an enemy gets a name, a description and rates, which are what the window has to
        // hide or reveal.
        if (enemy) {
            StatusData& row = work->statusRow;
            (void)row.name.assign(kEnemyName);
            (void)row.text5.assign("A jelly that eats swords.");
            for (std::uint32_t n = 0; n < 7; ++n) {
                // An efficacy of 100 is the plain case: no weakness plate shows until a test
                // raises one of these.
                row.bytesB[n] = 100;
            }
            for (std::uint32_t n = 0; n < 16; ++n) {
                // The rates run from 50 to 65, so a value taken from the wrong column would show.
                row.conditionRates[n] = static_cast<std::uint8_t>(50 + n);
            }
            // Attack attributes 200, 50, 400, 300 (two bytes each).
            const std::int16_t attributes[4] = {200, 50, 400, 300};
            for (std::uint32_t n = 0; n < 4; ++n) {
                // The low byte comes first: 400 is 0x190 and is stored as 0x90, 0x01.
                row.bytesC[2 * n] = static_cast<std::uint8_t>(attributes[n] & 0xFF);
                row.bytesC[2 * n + 1] = static_cast<std::uint8_t>((attributes[n] >> 8) & 0xFF);
            }
            for (std::uint32_t n = 0; n < 8; ++n) {
                // The amounts 10 to 17 are set on the fighter itself, not in its status row.
                work->shardel[n] = static_cast<std::uint16_t>(10 + n);
            }
        }
        return work;
    }
    // Opens the analysis screen on the enemy and runs it past the field's
    // capture and its one frame of wait.
    void openReadyAnalysis() {
        // A null answer means the target is new. The window must therefore be fresh or cleared,
        // since for a target it already has setTarget answers that target and this check fails. A
        // failure here returns only from the helper, so callers ask HasFatalFailure afterwards.
        ASSERT_EQ(m_info->setTarget(m_enemy, 0), nullptr);
        m_info->openAnalysis(false);
        ASSERT_EQ(m_info->state, BattleTargetInfo::kDetail);
        m_info->update(1.0f / 60.0f);
        EXPECT_EQ(m_info->ready, 0) << "waiting for the capture";
        // Clearing the request stands in for the renderer having taken the picture. Until it is
        // cleared, updates leave ready at 0.
        m_app->clearSceneCaptureRequest(KX3App::kCaptureFieldView | KX3App::kCaptureWithDepthOfField);
        m_info->update(1.0f / 60.0f);
        ASSERT_EQ(m_info->ready, 1);
        // ready is already 1 here, yet no text may be drawn. It takes one more update, which the
        // last line of the helper gives.
        m_recorder.calls.clear();
        m_info->drawText();
        EXPECT_TRUE(calls(UIDraw::Call::kText).empty()) << "one frame after the capture";
        m_info->update(1.0f / 60.0f);
    }
    std::vector<UIDraw::Call> textsNamed(const std::string& text) const {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kText)) {
            if (call.text == text) {
                out.push_back(call);
            }
        }
        return out;
    }
    // Unpacks red, green and blue from the packed colour and leaves alpha out: 0xFFFF8000 becomes
    // 1.0, 0.502 and 0.0.
    static void expectPacked(const UIDraw::Call& call, std::uint32_t argb, const std::string& what) {
        EXPECT_NEAR(call.colour[0], static_cast<float>((argb >> 16) & 0xFF) / 255.0f, 1e-3f) << what;
        EXPECT_NEAR(call.colour[1], static_cast<float>((argb >> 8) & 0xFF) / 255.0f, 1e-3f) << what;
        EXPECT_NEAR(call.colour[2], static_cast<float>(argb & 0xFF) / 255.0f, 1e-3f) << what;
    }

    // The UI's image slots hold bare pointers to this texture, so it must live at least as long as
    // m_ui.
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    std::unique_ptr<UIScript> m_ui;
    std::unique_ptr<ItemTable> m_items;
    BattleProc m_battle{nullptr};
    std::unique_ptr<BattleAtManager> m_bar;
    std::vector<std::unique_ptr<CharWork>> m_models;
    // Borrowed from the battle, as is m_enemy. Neither may be used after releaseChars.
    BattleCharWork* m_actor = nullptr;
    BattleCharWork* m_enemy = nullptr;
    // Several tests replace it with a new window to start a case from nothing.
    std::unique_ptr<BattleTargetInfo> m_info;
};

TEST_F(TargetInfo, AnUnanalysedEnemyShowsQuestionMarksUnlessTheActorCarriesARevealingQuartz) {
    struct Case {
        const char* what;
        std::uint16_t quartz[9];
        bool revealed;
    };
    // Short for an empty slot, so that the tables below line up.
    constexpr std::uint16_t E = BattleCharWork::kNoItem;
    const Case cases[] = {
        {"no quartz", {E, E, E, E, E, E, E, E, E}, false},
        {"a quartz of another effect", {E, E, kPlainQuartz, E, E, E, E, E, E}, false},
        // Slots 0 and 1 hold master quartz: they do not count.
        {"the revealing effect in a master slot", {kRevealingQuartz, E, E, E, E, E, E, E, E}, false},
        {"the revealing effect in slot 8", {E, E, E, E, E, E, E, E, kRevealingQuartz}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_info = std::make_unique<BattleTargetInfo>(&m_battle, m_table.get(), m_ui.get());
        for (std::uint32_t n = 0; n < 9; ++n) {
            // All nine slots are written for each case, so no quartz is left over from the case
            // before.
            m_actor->quartz[n] = c.quartz[n];
        }
        openReadyAnalysis();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(m_info->fullReveal, c.revealed ? 1 : 0);
        m_recorder.calls.clear();
        m_info->drawText();
        const std::vector<UIDraw::Call> unknown = textsNamed("?");
        const std::vector<UIDraw::Call> unknownText = textsNamed("???");
        const std::vector<UIDraw::Call> description = textsNamed("A jelly that eats swords.");
        if (!c.revealed) {
            // HP, value A, the eight Shardel amounts and the four
            // attack-attribute points.
            EXPECT_EQ(unknown.size(), 14u);
            ASSERT_EQ(unknownText.size(), 1u) << "the description";
            EXPECT_TRUE(description.empty());
            for (const UIDraw::Call& call : unknown) {
                expectPacked(call, BattleEfficacy::kUnknownColour, "an unknown value");
            }
            expectPacked(unknownText[0], BattleEfficacy::kUnknownColour, "the unknown description");
            // A negative count marks points that are not disclosed. Zero is a real value, as the
            // last attribute shows once it is revealed.
            for (const TargetInfoPoint* point : m_info->attributePoints) {
                EXPECT_LT(point->count, 0) << "undisclosed points";
            }
        } else {
            EXPECT_TRUE(unknown.empty());
            EXPECT_TRUE(unknownText.empty());
            ASSERT_EQ(description.size(), 1u);
            expectPacked(description[0], 0xFFFF8000u, "only the quartz reveals it: orange");
            // The HP is a number widget and not a text, so its colour is read from the widget
            // instead of the recorded calls.
            const Vector4 hp = m_info->rowNumbers[0]->getColorValue().current;
            EXPECT_FLOAT_EQ(hp.getY(), 0.5f) << "the HP in orange";
            EXPECT_FLOAT_EQ(hp.getZ(), 0.0f);
            // The fixture's 200, 50, 400 and 300 come out as 3, 1, 4 and 0 pips, so a larger value
            // does not always mean more pips.
            const std::int8_t pips[4] = {3, 1, 4, 0};
            for (std::uint32_t n = 0; n < 4; ++n) {
                EXPECT_EQ(m_info->attributePoints[n]->count, pips[n]) << "attribute " << n;
            }
        }
        m_info->closeAnalysis();
    }
}

TEST_F(TargetInfo, WhatTheNotesHoldShowsInWhiteAndTheNotebookFlagReplacesTheValue) {
    MonsDataInfoManager* notes = m_app->getMonsDataInfoManager();
    ASSERT_NE(notes, nullptr);
    // The enemy needs an entry in the notes before bits can be set on it, and an index of 0 or
    // more says that it has one.
    ASSERT_GE(notes->findOrAdd(kEnemyName), 0);
    (void)notes->applyAnalyzeBits(kEnemyName, BattleTargetInfo::kRevealHp | BattleTargetInfo::kRevealDescription,
                                  true);
    openReadyAnalysis();
    ASSERT_FALSE(HasFatalFailure());
    // Shows that what follows comes from the notes alone, as the actor carries no revealing
    // quartz.
    EXPECT_EQ(m_info->fullReveal, 0);
    m_recorder.calls.clear();
    m_info->drawText();
    const std::vector<UIDraw::Call> description = textsNamed("A jelly that eats swords.");
    ASSERT_EQ(description.size(), 1u);
    expectPacked(description[0], 0xFFFFFFFFu, "the noted description in white");
    EXPECT_EQ(textsNamed("???").size(), 0u);
    EXPECT_EQ(textsNamed("?").size(), 13u) << "value A, the Shardel amounts and the points; not the HP";
    const Vector4 hp = m_info->rowNumbers[0]->getColorValue().current;
    // Blue is what tells white from the quartz's orange: 1.0 here against 0.0 there.
    EXPECT_FLOAT_EQ(hp.getZ(), 1.0f) << "the noted HP in white";
    EXPECT_EQ(m_info->rowNumbers[0]->value, 640);
    EXPECT_EQ(m_info->rowMaxNumbers[0]->value, 900);
    m_info->closeAnalysis();

    // Value A noted: its number, unless the enemy's notebook row carries
    // flag 0x2, which shows text 1100 in its place.
    (void)notes->applyAnalyzeBits(kEnemyName, BattleTargetInfo::kRevealValue, false);
    for (const std::int64_t flags : {std::int64_t{0}, std::int64_t{2}}) {
        SCOPED_TRACE(flags);
        // The table is written again for each flag and read by a new NoteMonsTable, so the second
        // round does not see the first one's row.
        writeTable("t_notemons", {TblTool::schemaRow("QSMons", {{"name", std::string(kEnemyName)},
                                                                {"aliasOf", std::string()},
                                                                {"flags", flags}})});
        NoteMonsTable notebook;
        // The notebook is a local of this round, so the app may point to it only until the drawing
        // is done. The pointer is cleared before the notebook goes out of scope.
        m_app->getTables().noteMons = &notebook;
        m_info = std::make_unique<BattleTargetInfo>(&m_battle, m_table.get(), m_ui.get());
        openReadyAnalysis();
        ASSERT_FALSE(HasFatalFailure());
        m_recorder.calls.clear();
        m_info->drawText();
        m_app->getTables().noteMons = nullptr;
        // Value A is known now, which leaves 8 + 4 = 12. The count is the same for both flags
        // because "Fixed" takes the place of the number and not of a question mark.
        EXPECT_EQ(textsNamed("?").size(), 12u) << "the Shardel amounts and the points";
        EXPECT_EQ(textsNamed("Fixed").size(), flags != 0 ? 1u : 0u);
        // The widget holds the fighter's exp of 345 even when "Fixed" is shown, so the flag
        // changes what is drawn and not the value.
        EXPECT_EQ(m_info->valueNumber->value, 345);
        m_info->closeAnalysis();
    }
}

TEST_F(TargetInfo, ThePendingElementShowsItsEfficacyAndTheWeaknessPlateAboveOneHundred) {
    struct Case {
        std::uint8_t efficacy;
        bool boosted;
        std::int32_t shown;
        bool plate;
        Vector4 colour;
    };
    // The plate starts at 101, and its colour changes between 150 and 151. Where no plate is
    // expected, the colour given is not compared.
    const Case cases[] = {
        {100, false, 100, false, Vector4(1, 1, 1, 1)},
        {101, false, 101, true, Vector4(0.902f, 0.902f, 0.675f, 1)},
        {150, false, 150, true, Vector4(0.902f, 0.902f, 0.675f, 1)},
        {151, false, 151, true, Vector4(1.0f, 0.698f, 0.4f, 1)},
        {80, false, 80, false, Vector4(1, 1, 1, 1)},
        // The weakness condition adds 50 itself.
        {100, true, 150, true, Vector4(0.902f, 0.902f, 0.675f, 1)},
    };
    for (const Case& c : cases) {
        // A boosted case is traced with a minus sign, so its -100 can be told from the plain 100.
        SCOPED_TRACE(static_cast<int>(c.efficacy) * (c.boosted ? -1 : 1));
        // Without this the enemy would still be the target from the case before, and setTarget
        // would change nothing.
        m_info->clearPanel();
        // Elements count from 1 because 0 means none, so element 3 has its efficacy at index 2.
        m_enemy->statusRow.bytesB[2] = c.efficacy;
        ASSERT_NE(m_enemy->magicWork, nullptr);
        // The enemy is shared by all the cases, so a weakness left from one would add 50 to the
        // next.
        m_enemy->magicWork->cureCondition(COND2_ELEMENT_WEAK, true);
        if (c.boosted) {
            m_enemy->magicWork->addCondition(m_actor, m_enemy, COND2_ELEMENT_WEAK, 100, 3, false, 100, true);
            // Makes sure the condition took hold. If it had not, the case would fail as a wrong
            // sum of 100 instead of 150.
            ASSERT_NE(m_enemy->magicWork->getCond2Flags() & COND2_ELEMENT_WEAK, 0u);
        }
        EXPECT_EQ(m_info->setTarget(m_enemy, 3), nullptr);
        ASSERT_EQ(m_info->state, BattleTargetInfo::kSummary);
        // The gauge is read without an update in between, so setTarget itself must have filled it
        // in, with the condition's 50 already added.
        EXPECT_EQ(m_info->pendingGauge->shownValue(), c.shown);
        EXPECT_EQ(m_info->pendingGauge->iconId, 34) << "element 3's icon";
        EXPECT_EQ(!isUIItemHidden(m_info->weaknessPlate), c.plate);
        if (c.plate) {
            const Vector4 got = m_info->weaknessPlate->getColorValue().current;
            EXPECT_NEAR(got.getX(), c.colour.getX(), 1e-4f);
            EXPECT_NEAR(got.getY(), c.colour.getY(), 1e-4f);
            EXPECT_NEAR(got.getZ(), c.colour.getZ(), 1e-4f);
        }
    }
    // The same target again changes nothing and answers it.
    EXPECT_EQ(m_info->setTarget(m_enemy, 3), m_enemy);
    // Without an element the points show instead.
    m_info->clearPanel();
    (void)m_info->setTarget(m_enemy, 0);
    EXPECT_TRUE(isUIItemHidden(m_info->pendingGauge));
    EXPECT_TRUE(isUIItemHidden(m_info->weaknessPlate));
}

TEST_F(TargetInfo, TheCompactPanelStartsOnTheScreensRightAndKeepsInsideItsEdges) {
    (void)m_info->setTarget(m_enemy, 0);
    ASSERT_EQ(m_info->state, BattleTargetInfo::kSummary);
    EXPECT_FLOAT_EQ(m_info->m_width, 600.0f) << "row 10609";
    EXPECT_FLOAT_EQ(m_info->m_height, 220.0f);
    EXPECT_FLOAT_EQ(m_info->m_position[1], 108.0f);
    EXPECT_LE(m_info->m_position[0] + m_info->m_width, 1888.0f);
    // A member's panel is three quarters high and shows no points.
    m_info->clearPanel();
    (void)m_info->setTarget(m_actor, 0);
    EXPECT_EQ(m_info->notEnemy, 1);
    // 0.75 * 220 is 165. The height depends on who the target is, so it has to be set again with
    // each new target.
    EXPECT_FLOAT_EQ(m_info->m_height, 0.75f * 220.0f);
    // Placement at the marker: x + 8 clamped so that the right edge stays
    // at 1888 and the left at 32; the top at least 32, the bottom at most
    // 1048.
    struct Case {
        float markerX, markerY;
        float x, y;
    };
    // The panel's bottom edge stands on the marker, so y starts as 600 - 220 = 380. A marker at x
    // 1800 would put the left edge at 1808, and it is pulled back to 1888 - 600 = 1288. A marker
    // at y 100 gives -120, raised to 32, and one at y 2000 gives 1780, lowered to 1048 - 220 =
    // 828.
    const Case cases[] = {
        {500.0f, 600.0f, 508.0f, 380.0f},
        {1800.0f, 600.0f, 1288.0f, 380.0f},
        {0.0f, 600.0f, 32.0f, 380.0f},
        {500.0f, 100.0f, 508.0f, 32.0f},
        {500.0f, 2000.0f, 508.0f, 828.0f},
    };
    for (const Case& c : cases) {
        float x = 0.0f;
        float y = 0.0f;
        BattleTargetInfo::placeAtMarker(c.markerX, c.markerY, 600.0f, 220.0f, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x) << c.markerX;
        EXPECT_FLOAT_EQ(y, c.y) << c.markerY;
    }
}

TEST_F(TargetInfo, TheViewsPitchStaysBetweenTenAndFortyAndCoastsWhenTheStickIsLetGo) {
    m_info->viewPitch = 25.0f;
    // Two full turns of 5 degrees from 350 land exactly on 360, which is the wrap tested below.
    // The pitch turns before that leave the yaw alone.
    m_info->viewYaw = 350.0f;
    for (int n = 0; n < 30; ++n) {
        m_info->turnView(0.0f, 1.0f);
        // Checked after each turn and not only at the end, so that the pitch may not pass the
        // limit even for one frame.
        EXPECT_LE(m_info->viewPitch, 40.0f);
    }
    EXPECT_FLOAT_EQ(m_info->viewPitch, 40.0f);
    for (int n = 0; n < 30; ++n) {
        m_info->turnView(0.0f, -1.0f);
        EXPECT_GE(m_info->viewPitch, 10.0f);
    }
    EXPECT_FLOAT_EQ(m_info->viewPitch, 10.0f);
    // The yaw wraps round 360.
    m_info->viewPitch = 20.0f;
    m_info->turnView(-1.0f, 0.0f);
    // A full stick sets the inertia to 5 and does not add to it, since it is still 5 after the
    // second turn. The yaw moves against its sign: -5 takes 350 to 355.
    EXPECT_FLOAT_EQ(m_info->viewInertia[1], -5.0f);
    EXPECT_NEAR(m_info->viewYaw, 355.0f, 1e-4f);
    m_info->turnView(-1.0f, 0.0f);
    EXPECT_NEAR(m_info->viewYaw, 0.0f, 1e-4f);
    // Let go (a stick inside the dead zone): the turn goes on, slowing by
    // 0.88 a frame.
    m_info->turnView(0.05f, 0.05f);
    EXPECT_NEAR(m_info->viewInertia[1], -5.0f * 0.88f, 1e-4f);
    // The inertia is slowed first and then applied, so the first frame after letting go turns by 5
    // * 0.88 = 4.4 and not by 5.
    EXPECT_NEAR(m_info->viewYaw, 5.0f * 0.88f, 1e-3f);
    m_info->turnView(0.0f, 0.0f);
    EXPECT_NEAR(m_info->viewInertia[1], -5.0f * 0.88f * 0.88f, 1e-4f);
}

// toggleAnalysis is made to be called again and again. The first call with an enemy opens the
// screen, later ones keep it open, and the answer tells whether it is still open. A call that
// finds a closing key pressed closes it and answers false.
TEST_F(TargetInfo, ACommandOpenedScreenStaysUntilOneOfPadActionsZeroToThree) {
    EXPECT_FALSE(m_info->toggleAnalysis(nullptr));
    EXPECT_FALSE(m_info->toggleAnalysis(m_actor)) << "not an enemy";
    EXPECT_EQ(m_info->state, BattleTargetInfo::kClosed);
    for (std::uint32_t action = 0; action <= 3; ++action) {
        SCOPED_TRACE(action);
        (void)takeSounds();
        EXPECT_TRUE(m_info->toggleAnalysis(m_enemy));
        EXPECT_EQ(m_info->state, BattleTargetInfo::kBusy);
        EXPECT_EQ(m_info->target, m_enemy);
        // Compares the whole list, so a second sound would fail as well. As the list is emptied
        // here, the close sound found alone at the end also shows that the call in between played
        // nothing.
        EXPECT_EQ(takeSounds(), std::vector<int>{BattleTargetInfo::kOpenSe});
        EXPECT_TRUE(m_info->toggleAnalysis(m_enemy)) << "no key: it stays";
        press(action);
        EXPECT_FALSE(m_info->toggleAnalysis(m_enemy));
        // The key is let go before the next round, which would otherwise open the screen with a
        // closing key still down.
        release(action);
        EXPECT_EQ(m_info->state, BattleTargetInfo::kClosed);
        EXPECT_EQ(takeSounds(), std::vector<int>{BattleTargetInfo::kCloseSe});
    }
    // Pad action 4 does not close it; the battle's phase 2 does.
    EXPECT_TRUE(m_info->toggleAnalysis(m_enemy));
    press(4);
    EXPECT_TRUE(m_info->toggleAnalysis(m_enemy));
    release(4);
    // Key 4 is released by now, so only the change of phase from the fixture's 3 can close the
    // screen.
    m_battle.phase = 2;
    EXPECT_FALSE(m_info->toggleAnalysis(m_enemy));
    EXPECT_EQ(m_info->state, BattleTargetInfo::kClosed);
}

// Takes out each row the demo adds for this window, so its widgets cannot be built and their
// pointers stay null.
class TargetInfoWithoutRows : public TargetInfo {
protected:
    std::set<std::int32_t> removedRows() const override {
        std::set<std::int32_t> all;
        for (const std::int32_t id : DemoTool::targetInfoLayoutIds()) {
            all.insert(id);
        }
        return all;
    }
};

TEST_F(TargetInfoWithoutRows, TheWindowStillOpensClosesAndDrawsWithItsWidgetsEmpty) {
    for (const UIItem_Frame* panel : m_info->panels) {
        // Null is the agreed state of a widget without its row. The calls below go through the
        // states and drawing steps to show that each copes with it.
        EXPECT_EQ(panel, nullptr);
    }
    EXPECT_EQ(m_info->levelNumber, nullptr);
    EXPECT_EQ(m_info->rowLabels[0], nullptr);
    EXPECT_EQ(m_info->setTarget(m_enemy, 2), nullptr);
    EXPECT_EQ(m_info->state, BattleTargetInfo::kSummary);
    m_info->update(1.0f / 60.0f);
    m_info->drawBack();
    m_info->drawText();
    m_info->closeCompact();
    EXPECT_EQ(m_info->state, BattleTargetInfo::kClosed);
    EXPECT_TRUE(m_info->toggleAnalysis(m_enemy));
    m_app->clearSceneCaptureRequest(KX3App::kCaptureFieldView | KX3App::kCaptureWithDepthOfField);
    // Three updates lead past the capture and the one frame of wait after it, so that drawText
    // gets as far as the missing widgets.
    for (int n = 0; n < 3; ++n) {
        m_info->update(1.0f / 60.0f);
    }
    m_info->drawBackdrop();
    m_info->drawText();
    m_info->closeAnalysis();
    EXPECT_EQ(m_info->state, BattleTargetInfo::kClosed);
}

// The demo's rows as the battle table reads them back, and a damaged set:
// the compact panel's size row missing and the first panel's row cut after
// its width, read as far as its bytes go.
class TargetInfoDamagedRows : public TargetInfo {
protected:
    // The intact row 10600 has to go as well, or a search for the id could find it instead of the
    // cut one added in layoutRows.
    std::set<std::int32_t> removedRows() const override { return {10600, BattleTargetInfo::kCompactRow}; }
    std::vector<TblTool::Row> layoutRows() const override {
        std::vector<TblTool::Row> rows = TargetInfo::layoutRows();
        // id 10600, then left 0, top 0, right 560: the rest is missing.
        rows.push_back(TblTool::Row{"BattleUIData", TblTool::RowBuilder().i16(10600).i16(0).i16(0).i16(560).bytes(),
                                    -1});
        return rows;
    }
};

TEST_F(TargetInfo, TheDemoRowsReadBackValueByValue) {
    for (const std::int32_t id : DemoTool::targetInfoLayoutIds()) {
        SCOPED_TRACE(id);
        const BattleUIData* row = m_table->find(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->id, id);
    }
    const BattleUIData* digits = m_table->find(BattleTargetInfo::kNumberRow);
    ASSERT_NE(digits, nullptr);
    // Eleven values in the row's order, with a negative one among them to show that the sign
    // survives the reading.
    const std::int16_t expected[11] = {0, 0, 16, 24, 0, 160, 16, 184, -4, 0, 1};
    for (std::uint32_t n = 0; n < 11; ++n) {
        EXPECT_EQ(digits->layout[n], expected[n]) << "value " << n;
    }
    // The digit is 16 wide and the row's -4 draws the digits closer together, which makes a step
    // of 16 - 4 = 12.
    EXPECT_FLOAT_EQ(m_info->rowNumbers[0]->advance, 12.0f);
}

TEST_F(TargetInfoDamagedRows, ACutPanelRowKeepsWhatItHoldsAndAMissingSizeRowLeavesTheDefault) {
    const BattleUIData* cut = m_table->find(10600);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->layout[2], 560);
    // The row has bytes for its id and three values. The rest must read as 0 and not as whatever
    // follows in the table.
    EXPECT_EQ(cut->layout[3], 0) << "past the row's bytes";
    EXPECT_EQ(cut->layout[8], 0);
    ASSERT_NE(m_info->panels[0], nullptr);
    // Left 0 and right 560 were both in the bytes, so the panel keeps its width of 560 although
    // its height is lost.
    EXPECT_FLOAT_EQ(m_info->panels[0]->getSize().getX(), 560.0f);
    EXPECT_EQ(m_info->setTarget(m_enemy, 0), nullptr);
    ASSERT_EQ(m_info->state, BattleTargetInfo::kSummary);
    EXPECT_GT(m_info->m_width, 0.0f) << "a panel of its own size without its row";
    EXPECT_LE(m_info->m_position[0] + m_info->m_width, 1888.0f);
    // Needed before openReadyAnalysis, which expects a null answer from setTarget and would get
    // the enemy back if he were still the target.
    m_info->clearPanel();
    openReadyAnalysis();
    ASSERT_FALSE(HasFatalFailure());
    m_info->drawText();
    m_info->closeAnalysis();
}

}  // namespace
