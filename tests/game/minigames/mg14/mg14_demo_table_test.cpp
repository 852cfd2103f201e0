// The demo's "t_mg14" as the game reads it: the three mechs with pilots and
// speakers, every action the controller and the AI ask for, AI rules of all
// six conditions, the two stages and a line of each event for each pilot;
// and its effect files with the nodes the alerts and the end banner play.
#include <gtest/gtest.h>

#include <set>

#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_file_reader.h"
#include "game/minigames/mg14/mg14_data_table.h"
#include "tests/game/tables/table_fixture.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "tools/demo/demo_mech_arena.h"
#include "tools/demo/demo_mech_battle.h"
#include "tools/demo/demo_mech_models.h"
#include "tools/demo/demo_minigame_sheets.h"
#include "tools/script/script_assembler.h"

namespace {

using TableTest::TableFixture;

// Reads the demo's own rows through the game's reader, so a change to the demo's data that the
// battle could not use fails here. The assertions on the pilots come first because the later
// checks dereference them.
TEST_F(TableFixture, TheDemosMechTableHoldsWhatTheBattleAsksFor) {
    writeTable("t_mg14", DemoTool::mechBattleTable());
    MG14DataTable table;
    ASSERT_TRUE(table.read());
    // The reader's overflow line begins with this prefix, so its absence shows that the announced
    // counts fit the rows.
    EXPECT_FALSE(logged(1, "t_mg14:"));
    // Passing no key leaves the id as the only way to a match, so a wrong id cannot be hidden by a
    // pilot found through its key.
    const MG14Pilot* hero = table.findPilot(DemoTool::kDemoPlayerMech, nullptr);
    const MG14Pilot* raider = table.findPilot(DemoTool::kDemoRaiderMech, nullptr);
    const MG14Pilot* sentry = table.findPilot(DemoTool::kDemoSentryMech, nullptr);
    ASSERT_TRUE(hero != nullptr && raider != nullptr && sentry != nullptr);
    EXPECT_EQ(hero->aiKind, 0) << "the player's mech has no AI";
    EXPECT_TRUE(raider->aiKind >= 1 && raider->aiKind <= 5);
    EXPECT_TRUE(sentry->aiKind >= 1 && sentry->aiKind <= 5);
    // The flags are compared as a whole rather than by mask, so an extra letter in the demo's row
    // fails as well as a missing one.
    EXPECT_EQ(raider->flags, MG14Pilot::kFinishable);
    EXPECT_EQ(sentry->flags, MG14Pilot::kFinishable | MG14Pilot::kNotCounted);
    EXPECT_EQ(raider->speakerId, DemoTool::kDemoRaiderPilot);
    // Every action the battle asks for, shared by all, with the finisher of
    // kind 4, the guard, a gun and a heat action.
    for (const std::uint16_t id : {3, 4, 5, 6, 7, 9, 11, 15, 17, 18, 19}) {
        const MG14Actoin* a = table.findAction(id, "HERO");
        // findAction() hands back the default record for an unknown id, so a null check would
        // prove nothing; the address tells a real row from the fallback.
        ASSERT_NE(a, &table.defaultAction) << id;
        EXPECT_FALSE(a->aniFunction.empty()) << id;
    }
    EXPECT_EQ(table.findAction(9, "HERO")->kind, 4);
    EXPECT_EQ(table.findAction(6, "HERO")->kind, 2);
    EXPECT_TRUE(table.findAction(15, "HERO")->isGun());
    std::uint32_t heat = 0;
    for (const MG14Actoin& a : table.actions) {
        heat += a.paysHeat() ? 1 : 0;
    }
    EXPECT_EQ(heat, 1u);
    // SENTRY has a row of its own for action 3, which must win over the shared one that the other
    // mechs use.
    EXPECT_STREQ(table.findAction(3, "SENTRY")->displayName.text(), "Sentry slash");
    // Each mech's ani script has every function its actions and tasks play.
    for (const MG14Pilot* pilot : {hero, raider, sentry}) {
        // The script is searched as source text. The line break at the end of the pattern matters,
        // because "AniBtlWalk" would otherwise also match "AniBtlWalkBack", and "AniBtlDead" would
        // match "AniBtlDeadStart".
        const std::string source = DemoTool::mechAniScriptSource(pilot->scriptName.text());
        // The loop covers the whole action list for each mech, including rows owned by another
        // one, so a new action needs its function in all three scripts.
        for (const MG14Actoin& a : table.actions) {
            EXPECT_NE(source.find(".function " + std::string(a.aniFunction.text()) + "\n"), std::string::npos)
                << pilot->scriptName.text() << " " << a.aniFunction.text();
        }
        // These names belong to tasks and stand in no table row, so the list is kept by hand and
        // has to grow with a new task animation.
        for (const char* task : {"AniBtlInit", "AniBtlWait", "AniBtlWalk", "AniBtlWalkBack", "AniBtlDash",
                                 "AniBtlTurn", "AniBtlDamage", "AniBtlDeadStart", "AniBtlDead"}) {
            EXPECT_NE(source.find(".function " + std::string(task) + "\n"), std::string::npos) << task;
        }
    }
    std::set<std::int32_t> conditions;
    for (const MG14Algo& r : table.algos) {
        conditions.insert(r.condition);
        // The action is looked up with the rule's own owner, as a rule may name an action that
        // exists for that mech alone. One that resolves to the default record would leave the AI
        // asking for nothing real.
        EXPECT_NE(table.findAction(static_cast<std::uint16_t>(r.actionId), r.owner.text()), &table.defaultAction);
    }
    // Comparing whole sets fails on a missing condition and on an unknown one, while several rules
    // may share a condition.
    EXPECT_EQ(conditions, (std::set<std::int32_t>{1, 2, 3, 4, 5, 6}));
    ASSERT_NE(table.findStage(1), nullptr);
    ASSERT_NE(table.findStage(2), nullptr);
    EXPECT_GT(table.findStage(2)->timeLimit, table.findStage(1)->timeLimit);
    for (const std::int16_t speaker :
         {DemoTool::kDemoPlayerPilot, DemoTool::kDemoRaiderPilot, DemoTool::kDemoSentryPilot}) {
        std::set<std::int32_t> events;
        for (const MG14CharMsg& m : table.charMsgs) {
            if (m.speakerId == speaker) {
                events.insert(m.eventKind);
            }
        }
        // Repeated lines for one event collapse in the set, so a pilot may have several. An event
        // outside these five fails the test just as a missing one does.
        EXPECT_EQ(events, (std::set<std::int32_t>{0, 1, 6, 7, 10})) << speaker;
    }
}

TEST(DemoMechEffects, TheAlertsAndTheBannerFindTheirNodes) {
    std::vector<DemoTool::DemoFile> files;
    std::string problem;
    ASSERT_TRUE(DemoTool::buildDemoMechBattle(files, &problem)) << problem;
    // Looks the file up among those built in memory and reads it from there, with nothing written
    // to disk. A file that was not built gives false just like one that cannot be read, so both
    // fail at the caller.
    const auto read = [&files](const std::string& name, KX3EffectData& data) {
        for (const DemoTool::DemoFile& f : files) {
            if (f.path == "data/effects/minigame/" + name) {
                return EffectFile::readEffectImage(data, f.bytes.data(), static_cast<std::uint32_t>(f.bytes.size()),
                                                   name.c_str());
            }
        }
        return false;
    };
    KX3EffectData alerts;
    ASSERT_TRUE(read("mini14_sys04.eff", alerts));
    for (const char* node : {"NO ENERGY", "STAND BY", "ENGAGE", "TIMEUP", "OVER HEAT", "RELOADING"}) {
        // An index of 0 is a valid node, so the check is for at least 0 and not for a true value.
        EXPECT_GE(alerts.findNodeIndexByName(node), 0) << node;
    }
    KX3EffectData banner;
    ASSERT_TRUE(read("mini14_sys03.eff", banner));
    EXPECT_GE(banner.findNodeIndexByName("TIMEUP"), 0);
    EXPECT_GE(banner.findNodeIndexByName("GAMEOVER"), 0);
    // For these files it is enough that they were built and can be read; their nodes are not
    // looked at. Each pass uses fresh data, so nothing remains from the file before.
    for (const char* name : {"mini14_sys00.eff", "mini14_sys01.eff", "mini14_sys05.eff", "mini14_spawn.eff",
                             "mini14_gd0.eff", "damage03.eff"}) {
        KX3EffectData data;
        EXPECT_TRUE(read(name, data)) << name;
    }
    KX3EffectData title;
    EXPECT_TRUE(read("mini14_title.eff", title));
    bool ownScript = false;
    for (const DemoTool::DemoFile& f : files) {
        ownScript = ownScript || f.path == "data/scripts/minigame/dat/mg14.dat";
    }
    EXPECT_TRUE(ownScript) << "the help and result hooks";
}

// Ranks are checked at both ends for the four kinds: a score of 1300 gives 6 and a score of 0
// still gives 4, so a kind without its rows would show.
TEST_F(TableFixture, TheDemosResultRowsRewardEveryKindOfTheMechBattle) {
    TblTool::Table results;
    DemoTool::addMechBattleResultRows(results);
    writeTable("t_mg_result", results);
    MGResultRewardDataTable table;
    ASSERT_TRUE(table.load());
    for (const std::int32_t kind : {0, 1, 10, 11}) {
        EXPECT_EQ(table.rankForScore(114, kind, 1300), 6) << kind;
        EXPECT_EQ(table.rankForScore(114, kind, 0), 4) << kind;
    }
    // The texts are compared by content, so an id whose text comes back empty fails. The wording
    // itself is left free.
    for (const std::int32_t text : {10, 11400, 11402, 11403}) {
        EXPECT_STRNE(table.getTextData(text), "") << text;
    }
}

TEST(DemoMechArena, ItsScriptsAssembleAndItsSheetHoldsTheHudsPieces) {
    std::vector<DemoTool::DemoFile> files;
    std::string problem;
    ASSERT_TRUE(DemoTool::buildDemoMechArena(files, &problem)) << problem;
    ASSERT_EQ(files.size(), 2u) << "the description and the scene script";
    std::vector<std::uint8_t> kiosk;
    // The kiosk source is a bare function body, so a script header and a function line are put in
    // front to make it assemble. The resulting bytes are not examined.
    EXPECT_TRUE(ScriptTool::assemble(".script k\n.function \"K\" @" + std::string(DemoTool::kDemoMechKioskLookPoint) +
                                         "\n" + DemoTool::mechKioskSource(),
                                     kiosk, &problem))
        << problem;
    // Every texel rectangle the HUD cuts has its own colour at its corners.
    const DemoTool::Picture sheet = DemoTool::mechBattleSheetPicture();
    // Rectangles are left, top, right, bottom, with right and bottom just outside the piece: the
    // first covers 416 by 48 texels, and its last one is at 415, 95.
    const std::uint32_t pieces[][4] = {{0, 48, 416, 96},     {10, 96, 406, 144},  {0, 192, 416, 240},
                                       {6, 328, 122, 360},   {416, 272, 576, 432}, {128, 440, 192, 504},
                                       {288, 288, 404, 308}, {684, 12, 916, 244}, {768, 272, 1024, 336}};
    for (const auto& p : pieces) {
        const std::uint32_t colour = DemoTool::sheetColourAt(sheet, p[0], p[1]);
        EXPECT_NE(colour, 0u) << p[0] << "," << p[1];
        // The top left and bottom right texels must share one colour that is not 0. A piece
        // painted too small or moved on the sheet leaves one of the two corners on the background
        // or on a neighbour.
        EXPECT_EQ(DemoTool::sheetColourAt(sheet, p[2] - 1, p[3] - 1), colour) << p[0] << "," << p[1];
    }
}

}  // namespace
