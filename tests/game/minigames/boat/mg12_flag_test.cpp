// The boat course's flags from a writer-made "t_mg12" on a running field:
// a flag beside the route faces it from either side, the float collects a
// flag only when it is inside both radii, each kind counts and scores as
// its own, a collected flag fades and hides its meshes, and releasing takes
// every flag out of the field's object list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/boat/mg12_game.h"
#include "game/objects/object_work.h"
#include "tests/game/minigames/boat/mg12_course_support.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Vector3;
using N = std::int64_t;

constexpr float kPi = 3.14159265f;

using FlagHost = Mg12Test::RecordingHost;

// Each row is for course 1 at difficulty 0, so createFlags(1, 0) finds it and createFlags(2, 0)
// does not. `at` is the distance along the route and `offset` the signed distance to its side.
TblTool::Row flagRow(N kind, double at, double offset) {
    return TblTool::schemaRow("FlagData", {{"course", N{1}}, {"difficulty", N{0}}, {"kind", kind},
                                           {"position", at}, {"offset", offset}});
}

// Every test starts with three flags in row order: index 0 is kind 10, index 1 is kind 11, index 2
// is kind 12.
class Mg12FlagTest : public Mg12Test::CourseFieldTest {
protected:
    void writeFiles() override {
        CourseFieldTest::writeFiles();
        TblTool::Table file;
        // The values differ between normal and special so that a mix-up shows. The fade test's
        // step counts depend on flagFadeTime being 0.5 s. The two course points make a straight
        // route from z 0 to z 100, so a flag at position 10 stands at z 10.
        file.rows = {TblTool::schemaRow("BaseParam", {{"normalFlagScale", 1.0}, {"specialFlagScale", 1.5},
                                                      {"flagFadeTime", 0.5}}),
                     TblTool::schemaRow("DifficultyParam", {{"difficulty", N{0}}, {"normalHitRadius", 1.0},
                                                            {"specialHitRadius", 2.0}, {"boatSpeed1", 5.0}}),
                     TblTool::schemaRow("CoursePoint", {{"course", N{1}}, {"y", -2.58}}),
                     TblTool::schemaRow("CoursePoint", {{"course", N{1}}, {"y", -2.58}, {"z", 100.0}}),
                     flagRow(10, 10.0, 2.0), flagRow(11, 20.0, -2.0), flagRow(12, 30.0, 0.0)};
        const TblTool::Bytes bytes = TblTool::writeTable(file);
        // Built from iterators, the string keeps zero bytes in the table; built from a bare char
        // pointer it would end at the first one.
        writeText("data/text/dat/t_mg12.tbl", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        CourseFieldTest::SetUp();
        // A fatal failure inside the base SetUp or a helper only leaves that function, so it has
        // to be asked for here before its results are used.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(m_table.load());
        std::vector<CharWork*> made;
        addCharacters({4201, 4202, 4203, 4200, 4204, 11}, made);
        if (HasFatalFailure()) {
            return;
        }
        // The indices follow the id list above: the first three models go to the boat, the last
        // three to the float.
        m_boat.useModels(made[0], made[1], made[2], nullptr);
        m_float.useModels(made[3], made[4], nullptr, made[5], &m_boat);
        ASSERT_TRUE(m_boat.setupCourse(m_table.courseRecord(1, 0), *m_table.difficultyParam(0), 1));
        m_game.host = &m_host;
        m_game.field = m_field;
        m_game.table = &m_table;
        m_game.boat = &m_boat;
        m_game.banana = &m_float;
        // Counted before the flags exist, so the tests can check three added and three removed
        // whatever else the field holds.
        m_objectsBefore = m_field->getMapObjectList().count();
        m_game.createFlags(1, 0);
        // Fatal, because the tests index flags 0 to 2 without checking.
        ASSERT_EQ(m_game.flags.count(), 3u);
        // One step is run before any test looks; the standing state and the marker are checked
        // after it.
        m_game.updateFlags(1.0f / 60.0f);
    }
    void TearDown() override {
        // Goes before the base teardown, while the field is still there. It may find no flags
        // left, as after the release test.
        m_game.releaseFlags();
        CourseFieldTest::TearDown();
    }
    // The float's centre this far beyond touching the flag (both radii).
    void floatAt(const Mg12::Flag& flag, float gap) {
        // A positive gap leaves the two apart, a negative one makes them overlap. The shift is
        // along x alone, so the distance between the centres is exactly this reach.
        const float reach = m_float.model->getCollisionRadius() + flag.hitRadius + gap;
        m_float.model->setPosition(flag.model->getPosition() + Vector3(reach, 0.0f, 0.0f));
    }

    FlagHost m_host;
    Mg12::DataTable m_table;
    Mg12::Boat m_boat;
    Mg12::Banana m_float{&m_host};
    // Holds plain pointers to the members above, so it stays declared after them and is destroyed
    // before them.
    Mg12::Game m_game;
    std::uint32_t m_objectsBefore = 0;
};

TEST_F(Mg12FlagTest, FlagsStandBesideTheRouteFacingIt) {
    struct Case {
        float x;
        float z;
        // An offset of 2 puts the flag at x -2 turned by pi, -2 puts it at x 2 with yaw 0, and a
        // flag on the route keeps 0.
        float yaw;
        // Only kind 11 takes the special radius and scale; kind 12 takes the normal ones.
        float radius;
        float scale;
        const char* name;
    };
    // The route runs along +z; the side is (-t.z, 0, t.x) = -x.
    const Case cases[3] = {{-2.0f, 10.0f, kPi, 1.0f, 1.0f, "Mg12Flag_1"},
                           {2.0f, 20.0f, 0.0f, 2.0f, 1.5f, "Mg12Flag_2"},
                           {0.0f, 30.0f, 0.0f, 1.0f, 1.0f, "Mg12Flag_3"}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Mg12::Flag& flag = *m_game.flags[i];
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_NE(flag.model, nullptr);
        EXPECT_NEAR(flag.model->getPosition().getX(), c.x, 1e-4f);
        EXPECT_NEAR(flag.model->getPosition().getY(), -2.58f, 1e-4f);
        EXPECT_NEAR(flag.model->getPosition().getZ(), c.z, 1e-3f);
        // Compared as a plain number, so -pi would fail although it faces the same way.
        EXPECT_NEAR(flag.model->getRotation().getY(), c.yaw, 1e-5f);
        EXPECT_FLOAT_EQ(flag.hitRadius, c.radius);
        EXPECT_FLOAT_EQ(flag.model->getScale().getX(), c.scale);
        EXPECT_STREQ(flag.model->getName(), c.name);
        EXPECT_FLOAT_EQ(flag.fadeTime, 0.5f);
        EXPECT_NE(flag.marker, nullptr);
        EXPECT_EQ(flag.states.current(), Mg12::Flag::kStanding);
    }
    EXPECT_EQ(m_field->getMapObjectList().count(), m_objectsBefore + 3);
}

TEST_F(Mg12FlagTest, TheFloatCollectsOnlyInsideBothRadiiAndEachKindScoresItsOwn) {
    Mg12::Flag& normal = *m_game.flags[0];
    floatAt(normal, 0.01f);
    m_game.checkFlagHits();
    EXPECT_EQ(m_game.normalFlags, 0) << "just outside";
    floatAt(normal, -0.01f);
    m_game.checkFlagHits();
    EXPECT_EQ(m_game.normalFlags, 1);
    EXPECT_EQ(m_game.hudScore, 1);
    EXPECT_NE(normal.states.current(), Mg12::Flag::kStanding) << "restarted: collected from the next step";
    // The float still overlaps and no update has run in between, so the flag must stop counting at
    // the hit itself, not at the next step.
    m_game.checkFlagHits();
    EXPECT_EQ(m_game.normalFlags, 1) << "a flag counts once";

    floatAt(*m_game.flags[1], -0.01f);
    m_game.checkFlagHits();
    EXPECT_EQ(m_game.specialFlags, 1);
    EXPECT_EQ(m_game.hudScore, 3);
    floatAt(*m_game.flags[2], -0.01f);
    m_game.checkFlagHits();
    EXPECT_EQ(m_game.normalFlags, 2) << "kind 12 counts as normal";
    EXPECT_EQ(m_game.specialFlags, 1);
    // The score cannot be worked out from the counts: two normal at 1 and one special at 2 would
    // give 4, but kind 12 adds 2, so 1 + 2 + 2 = 5.
    EXPECT_EQ(m_game.hudScore, 5) << "and gives 2 points";
    EXPECT_EQ(m_host.popups, (std::vector<std::string>{"+1", "+2", "+2"}));
    EXPECT_EQ(m_host.scripts, (std::vector<std::string>{"Mg12_FlagGetVoice"})) << "only the special flag's voice";
    // Exactly three sounds also shows that the near miss and the repeated check played nothing.
    EXPECT_EQ(m_host.sounds, (std::vector<std::int32_t>{5131, 5131, 5131}));
    EXPECT_EQ(m_host.nodes, (std::vector<std::string>{"NODE_CENTER", "NODE_CENTER", "NODE_CENTER"}));
    EXPECT_EQ(m_host.vibrations, 3);
}

TEST_F(Mg12FlagTest, ACollectedFlagFadesOutAndHidesItsMeshes) {
    Mg12::Flag& flag = *m_game.flags[0];
    // Kept because the flag clears its own pointer; it serves only as a key into the host's
    // playing effects.
    EffectPlayWork* marker = flag.marker;
    floatAt(flag, -0.5f);
    m_game.checkFlagHits();
    m_game.updateFlags(1.0f / 60.0f);
    EXPECT_EQ(flag.states.current(), Mg12::Flag::kCollected);
    EXPECT_EQ(flag.marker, nullptr);
    EXPECT_EQ(m_host.playing.count(marker), 0u) << "the marker stopped";
    EXPECT_EQ(m_host.files.back(), Mg12::kEffectPickUp);
    // Half way through the fade it is still collected.
    for (int i = 0; i < 15; ++i) {
        (void)flag.model->updateColors(1.0f / 60.0f);
        // The model's colours are stepped by hand just before each flag update, since nothing else
        // in the test advances them.
        m_game.updateFlags(1.0f / 60.0f);
    }
    // Sixteen updates so far, about 0.27 s of the 0.5 s fade.
    EXPECT_EQ(flag.states.current(), Mg12::Flag::kCollected);
    for (int i = 0; i < 20; ++i) {
        (void)flag.model->updateColors(1.0f / 60.0f);
        m_game.updateFlags(1.0f / 60.0f);
    }
    // The two loops together give 35 colour steps, about 0.58 s, which is past the end of the
    // fade.
    EXPECT_EQ(flag.states.current(), Mg12::Flag::kGone);
    EXPECT_NE(flag.model->getFlags() & 4u, 0u);
}

TEST_F(Mg12FlagTest, ReleasingTakesTheFlagsOutOfTheFieldAndAnEmptyCourseHasNone) {
    std::vector<EffectPlayWork*> markers;
    for (const Mg12::Flag* flag : m_game.flags) {
        // Collected before the release empties the list, and afterwards only looked up, never
        // dereferenced.
        markers.push_back(flag->marker);
    }
    m_game.releaseFlags();
    EXPECT_EQ(m_game.flags.count(), 0u);
    EXPECT_EQ(m_field->getMapObjectList().count(), m_objectsBefore);
    for (EffectPlayWork* marker : markers) {
        EXPECT_EQ(m_host.playing.count(marker), 0u) << "every marker stopped";
    }
    // Course 2 has no flag rows.
    m_game.createFlags(2, 0);
    EXPECT_EQ(m_game.flags.count(), 0u);
    // With no flags the check must simply do nothing; this test collected none, so the score is
    // still 0.
    m_game.checkFlagHits();
    EXPECT_EQ(m_game.hudScore, 0);
}

}  // namespace
