// The light, fog, filter and registry commands on a real field map read
// from a map description: the fog's timed return to the map's own, the
// ambient colour, light and character light, the group boxes, look points,
// phase groups, markers, fall-return points and colour-filter marks.
#include <cfloat>
#include <cmath>

#include "game/field/field_map.h"
#include "game/field/field_list_records.h"
#include "game/field/field_script_world.h"
#include "game/field/minimap_marker.h"
#include "game/objects/object_work.h"
#include "tests/game/script/script_fixture.h"
#include "tools/ops/ops_writer.h"

namespace {

using ScriptTest::ScriptFixture;

// The numbers the tests expect come from this description. The "default" set holds ambient, light,
// character light and fog, while the "night" set holds just a character light. GB_water and
// gb_WATER differ in letter case alone and start with different flags, so a command that reaches
// both can be checked box by box; GB_dry shows that other boxes are left as they were.
constexpr const char* kMap = R"(Ops version=1
  MapSetting
    MapColor
      Type type="default"
      DefaultLight ambient=0.1,0.2,0.3,1.0 color=0.6,0.5,0.4,1.0 rotation=30.0,90.0,0.0
      ChrLight rotation=10.0,0.0,0.0
      Fog near=5.0 far=85.0 color=0.1,0.2,0.3 heightNear=1.0 heightFar=2.0 heightDepthBias=3.0 heightCamRate=4.0
    MapColor
      Type type="night"
      ChrLight rotation=45.0,180.0,0.0
  MapObjects
    AssetObject asset="O_BOX" name="lamp" pos=1.0,2.0,3.0
  Entrys
    EntryBox name="EN_a" pos=4.0,0.0,6.0,0.0,0.0,0.0,2.0,2.0,2.0
  Groups
    GroupBox name="GB_water" flag=0x1 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    GroupBox name="gb_WATER" flag=0x10 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    GroupBox name="GB_dry" flag=0x1 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
)";

// Runs the commands against a FieldMap rather than the recording field, so results are read from
// the map's own lists, fog values and lights. Those outlast a run() call, and later steps of a
// test build on earlier ones. No light object exists until a test calls applyMapLighting.
class FieldLightRegistryTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        m_app.getLogConsole().forwardTo(&m_log);
        m_field = std::make_unique<FieldMap>(0, &m_app);
        OpsTool::Element root;
        std::string error;
        ASSERT_TRUE(OpsTool::parseSource(kMap, root, &error)) << error;
        // The source is parsed and written out again, so readDescription gets the document
        // writer's text and not the literal above.
        const std::string text = OpsTool::writeDocument(root);
        ASSERT_TRUE(m_field->readDescription(nullptr, text.data(), static_cast<std::uint32_t>(text.size()), false));
        // The colour set is chosen before the fog is restored, since the restored fog is the
        // chosen set's. With a time of 0 it stands at near 5 and far 85 when a test begins.
        m_field->getEnvironment().selectColorSet(0);
        m_field->restoreMapFog(0.0f);
        m_world = createFieldScriptWorld(*m_field);
        installFieldScriptWorld(m_world);
    }
    void TearDown() override {
        // The script world was created on *m_field, so it is released while the map still exists.
        releaseFieldScriptWorld(m_world);
        m_field.reset();
        ScriptFixture::TearDown();
    }
    // Reloads the script and resets the thread on each call. Script variables therefore start
    // afresh, while the map and the application keep what earlier calls did.
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script light\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    // Advances the three fog values alone, in steps of 0.1 s. The slack of 1e-4 keeps a rounded
    // sum that falls just short of the target from adding a step: step(1.0f) makes ten updates.
    void step(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
            (void)m_field->m_fogRange.update(0.1f);
            (void)m_field->m_fogColour.update(0.1f);
            (void)m_field->m_heightFog.update(0.1f);
        }
    }
    // Compares names exactly, unlike group_box_flag, so that the two water boxes can be read
    // separately.
    std::uint32_t boxFlags(const char* name) const {
        for (const GroupBox* box : m_field->getGroupBoxes()) {
            if (std::strcmp(box->name, name) == 0) {
                return box->flags;
            }
        }
        // No test expects this value, so a missing box fails the comparison instead of passing as
        // a box without flags.
        return 0xDEAD;
    }
    const MapColorSet& colours() { return m_field->getEnvironment().activeColorSet; }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    std::unique_ptr<FieldMap> m_field;
    FieldScriptWorld* m_world = nullptr;
};

TEST_F(FieldLightRegistryTest, FogGoesAndComesBackOverItsTime) {
    ASSERT_FLOAT_EQ(m_field->m_fogRange.current.getY(), 85.0f);
    run("  fog 1.0 1.0 1.0 10.0 20.0 0 0.0 0.0 0.0 0.0");
    // The range holds near in X, far in Y and the inverse of their distance in Z: 1 / (20 - 10) =
    // 0.1.
    EXPECT_FLOAT_EQ(m_field->m_fogRange.current.getZ(), 0.1f);
    EXPECT_FLOAT_EQ(m_field->m_fogColour.current.getX(), 1.0f) << "ms 0 at once";

    // With the colour, near and far all -1 the fog returns to the map's own, here over 2000 ms.
    run("  fog -1.0 -1.0 -1.0 -1.0 -1.0 2000 0.0 0.0 0.0 0.0");
    EXPECT_TRUE(m_field->m_fogRange.isRunning());
    step(1.0f);
    // Far goes from 20 back to 85, and the middle is (20 + 85) / 2 = 52.5. The tolerance leaves
    // room for the summed steps.
    EXPECT_NEAR(m_field->m_fogRange.current.getY(), 52.5f, 0.5f) << "half-way back after 1 s";
    step(1.0f);
    EXPECT_FALSE(m_field->m_fogRange.isRunning());
    EXPECT_FLOAT_EQ(m_field->m_fogRange.current.getX(), 5.0f);
    EXPECT_FLOAT_EQ(m_field->m_fogRange.current.getY(), 85.0f);
    EXPECT_FLOAT_EQ(m_field->m_fogColour.current.getZ(), 0.3f);
    EXPECT_FLOAT_EQ(m_field->m_heightFog.current.getW(), 4.0f);

    // Far -1 but near 0 is a fog of its own.
    run("  fog -1.0 -1.0 -1.0 0.0 -1.0 0 0.0 0.0 0.0 0.0");
    // The colour operands are -1 here as well, so they alone do not bring the map's range back.
    // Far keeps the literal -1 instead of becoming 85.
    EXPECT_FLOAT_EQ(m_field->m_fogRange.current.getX(), 0.0f);
    EXPECT_FLOAT_EQ(m_field->m_fogRange.current.getY(), -1.0f);
    // Far equal to near gives the largest finite inverse, never a division by zero.
    run("  fog 0.0 0.0 0.0 30.0 30.0 0 0.0 0.0 0.0 0.0");
    EXPECT_EQ(m_field->m_fogRange.current.getZ(), FLT_MAX);
}

TEST_F(FieldLightRegistryTest, AmbientLightAndCharacterLight) {
    // Without a light object (the map not entered) kinds 6 and 7 change nothing.
    ASSERT_EQ(m_field->getLightPtr(), nullptr);
    run("  map_light 6 1.0 1.0 1.0 0\n  map_light 7 0.0 -1.0 0.0 0");
    EXPECT_EQ(m_field->getLightPtr(), nullptr);

    // Starts an ease that the next command has to end: the -1 colour with a time of 0 puts the
    // map's ambient in place and leaves nothing running.
    run("  map_light 4 1.0 0.5 0.25 1000");
    EXPECT_TRUE(m_field->getLightColour().isRunning());
    run("  map_light 4 -1.0 -1.0 -1.0 0");
    EXPECT_FLOAT_EQ(m_field->getLightColour().current.getY(), 0.2f) << "the map's ambient at once";
    EXPECT_FALSE(m_field->getLightColour().isRunning());

    // Creates the light object that kinds 6 and 7 act on; the checks below read it through
    // getLightPtr.
    m_field->applyMapLighting(false);
    ASSERT_NE(m_field->getLightPtr(), nullptr);
    // A direction of length 2 is given on purpose, so a result of -1 can come only from
    // normalising.
    run("  map_light 7 0.0 -2.0 0.0 0");
    EXPECT_FLOAT_EQ(m_field->getLightPtr()->direction[1], -1.0f) << "normalised";
    // A colour of -1 stands for the map's own light, whose red is 0.6. It is also the starting
    // point of the fade below.
    run("  map_light 6 -1.0 -1.0 -1.0 0");
    EXPECT_FLOAT_EQ(m_field->getLightPtr()->color[0], 0.6f);
    run("  map_light 6 0.0 0.0 0.0 1000");
    // Thirty updates of a 60th make 0.5 s of the 1 s fade, so red falls from 0.6 to 0.3.
    for (int n = 0; n < 30; ++n) {
        m_field->updateMap(1.0f / 60.0f);
    }
    EXPECT_NEAR(m_field->getLightPtr()->color[0], 0.3f, 0.01f) << "half-way to black";

    // Kind 8 turns the default light and keeps its direction's length.
    const float* d = colours().lightDirection;
    // Taken before the command runs, because d points into the active set that the command
    // rewrites.
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    ASSERT_GT(length, 0.0f);
    run("  map_light 8 0.0 0.0 0.0 0");
    EXPECT_NEAR(colours().lightDirection[0], 0.0f, 1e-5f);
    // Without rotation the light points along +Z, so the whole of the old length ends up in that
    // component.
    EXPECT_NEAR(colours().lightDirection[2], length, 1e-5f);

    // Mode 6 turns the character light and publishes it.
    run("  chr_light 6 0 0 90.0 0.0 0.0");
    // The default light points along +Z after the kind 8 command above, and a turn of 90 degrees
    // about X takes that to -Y.
    EXPECT_NEAR(m_app.getCharacterLightDirection()[1], -1.0f, 1e-5f);
    // The current type 0 set holds 10 degrees: mode 7 takes it back.
    run("  chr_light 7 0 0 0.0 0.0 0.0");
    EXPECT_FLOAT_EQ(colours().chrLightRotation[0], 10.0f);
    // With no set of the current type the light stays and is published again.
    m_field->getEnvironment().timeType = 5;
    // Mode 6 sets the rotation to 0 first, so the check can tell the cases apart: had mode 7 found
    // a set to restore, X would read 10 again.
    run("  chr_light 6 0 0 0.0 0.0 0.0\n  chr_light 7 0 0 0.0 0.0 0.0");
    EXPECT_FLOAT_EQ(colours().chrLightRotation[0], 0.0f);
    EXPECT_NEAR(m_app.getCharacterLightDirection()[2], 1.0f, 1e-5f) << "an unturned light: the default light's";
}

TEST_F(FieldLightRegistryTest, GroupBoxesAndColourFilterMarks) {
    // Operation 0 adds bits: 0x1 | 0x6 = 0x7 and 0x10 | 0x6 = 0x16.
    run("  group_box_flag 0 \"GB_WATER\" 0x6");
    EXPECT_EQ(boxFlags("GB_water"), 0x7u);
    EXPECT_EQ(boxFlags("gb_WATER"), 0x16u) << "any case";
    EXPECT_EQ(boxFlags("GB_dry"), 0x1u);
    // Operation 1 removes bits, and those not set do no harm: 0x7 without 0x3 is 0x4, and 0x16
    // without 0x3 is 0x14.
    run("  group_box_flag 1 \"gb_water\" 0x3");
    EXPECT_EQ(boxFlags("GB_water"), 0x4u);
    EXPECT_EQ(boxFlags("gb_WATER"), 0x14u);

    ObjectWork* lamp = m_field->findMapObject("lamp");
    ASSERT_NE(lamp, nullptr);
    // A map object may carry more than one trigger; a missing one none.
    run("  active_voice 0 3 \"lamp\" 3.0 0 0 \"TK_lamp\" 2.0\n  active_voice 0 3 \"lamp\" 1.0 0 0 \"TK_b\" 2.0\n"
        "  active_voice 0 3 \"none\" 1.0 0 0 \"TK_c\" 2.0");
    // Three commands leave two triggers: both on the lamp are kept, and the one naming an object
    // the map does not have adds nothing.
    ASSERT_EQ(m_field->getProximityTriggerCount(), 2u);
    const ProximityTriggerRecord* trigger = m_field->getProximityTrigger(0);
    EXPECT_EQ(trigger->mapObject, lamp);
    EXPECT_STREQ(trigger->function, "TK_lamp");
    EXPECT_FLOAT_EQ(trigger->position[1], 2.0f) << "where the object stood";
    // The last operand picks the state of two flag bits: 0 leaves just 0x20000, 2 sets both, and 1
    // clears both. Running 1 last proves the clearing, since both bits are set by then.
    run("  color_filter 3 65535 \"lamp\" 0");
    EXPECT_EQ(lamp->getObjectFlags() & 0x30000u, 0x20000u);
    run("  color_filter 3 65535 \"lamp\" 2");
    EXPECT_EQ(lamp->getObjectFlags() & 0x30000u, 0x30000u);
    run("  color_filter 3 65535 \"lamp\" 1");
    EXPECT_EQ(lamp->getObjectFlags() & 0x30000u, 0u);
}

TEST_F(FieldLightRegistryTest, LookPointsPhasesMarkersAndFallPoints) {
    // A reference to the live list, so the counts and entries below show the state after the
    // latest command.
    const auto& looks = m_field->getLookPoints();
    run("  look_point 0 \"LP_a\" 3 7 2.5 1.0 0.0 1.0 0.0 1.0 0.0 8");
    ASSERT_EQ(looks.count(), 1u);
    EXPECT_EQ(looks[0]->chrId, 7);
    EXPECT_FLOAT_EQ(looks[0]->radius, 2.5f);
    // The same character's point is overwritten, a not-given position kept.
    run("  look_point 0 \"LP_b\" 4 7 0.0 999999.0 0.0 0.0 0.0 2.0 0.0 9");
    // The second command has another name but the same character 7, so the match is by character:
    // the entry takes the new name and no second one appears.
    ASSERT_EQ(looks.count(), 1u);
    EXPECT_TRUE(logged(0, "既にルックポイントを持っているキャラなため上書きしました。"));
    EXPECT_STREQ(looks[0]->name, "LP_b");
    // The operand 999999.0 means that no position was given, so X stays at the 1.0 of the first
    // command.
    EXPECT_FLOAT_EQ(looks[0]->position[0], 1.0f);
    EXPECT_FLOAT_EQ(looks[0]->radius, 2.5f) << "a reach of 0 keeps the old";
    EXPECT_EQ(looks[0]->flags, 9);
    // A second of the same name changes only the flags.
    run("  look_point 0 \"LP_b\" 1 65535 1.0 5.0 5.0 5.0 0.0 0.0 0.0 2");
    ASSERT_EQ(looks.count(), 1u);
    EXPECT_TRUE(logged(1, "同じ名前のルックポイントあります。フラグのみ上書きします。"));
    EXPECT_EQ(looks[0]->flags, 2);
    // The command gave type 1, but a match by name leaves the type at 4.
    EXPECT_EQ(looks[0]->type, 4);
    // LP_c matches neither by name nor by character and is added as a second point. The following
    // look_point 1 7 removes the point of character 7, which leaves LP_c as the first entry.
    run("  look_point 0 \"LP_c\" 1 65535 1.0 5.0 5.0 5.0 0.0 0.0 0.0 2\n  look_point 1 7");
    ASSERT_EQ(looks.count(), 1u);
    EXPECT_STREQ(looks[0]->name, "LP_c");

    run("  random_phase 0 \"walk\" 65535 0.9 -3.0");
    const PhaseGroup* group = m_field->findPhaseGroup("walk");
    ASSERT_NE(group, nullptr);
    // The operands 0.9 and -3.0 are out of order and out of range: -3.0 becomes 0.0 and the
    // smaller value ends up as the minimum.
    EXPECT_FLOAT_EQ(group->minimum, 0.0f) << "clamped and swapped";
    EXPECT_FLOAT_EQ(group->maximum, 0.9f);
    run("  random_phase 1 \"walk\" 65535");
    EXPECT_EQ(group->members.count(), 0u);

    run("  map_marker 1 5 145 0 0 0 7 1.0 2.0 3.0 \"\"\n  map_marker 1 5 130 0 0 0 7 1.0 2.0 3.0 \"\"");
    // Both commands use marker 5 and differ in the third operand. The second is refused with a
    // logged line, so the number alone decides what counts as a duplicate.
    EXPECT_EQ(m_field->getMarkerCount(), 1u);
    EXPECT_EQ(countLogged("には既に同じミニマップマーカー[5]が登録されています。"), 1u) << "the line once";
    run("  map_marker 3 6 130 0 0 0 65535 1.0 0.0 0.0 \"EN_a\"\n  map_marker 3 6 130 0 0 0 65535 0.0 0.0 0.0 \"EN_x\"");
    ASSERT_EQ(m_field->getMarkerCount(), 2u) << "no box, no marker";
    // For a marker tied to an entry box the coordinates are an offset from the box: 4.0 + 1.0 =
    // 5.0.
    EXPECT_FLOAT_EQ(m_field->getMarker(1)->position[0], 5.0f);
    // Operation 11 removes all markers, whatever operation added them.
    run("  map_marker 11 0 0 0 0 0 0 0.0 0.0 0.0 \"\"");
    EXPECT_EQ(m_field->getMarkerCount(), 0u);

    run("  fall_return_point 0 1.0 2.0 0.5\n  fall_return_point 0 1.0 2.0 0.5\n  fall_return_point 0 3.0 4.0 1000.0");
    // Each lookup uses the exact coordinates of a point, so the nearest one is the point that was
    // placed there.
    const RoutePoint* first = m_field->findNearestRoutePoint(1.0f, 2.0f);
    const RoutePoint* second = m_field->findNearestRoutePoint(3.0f, 4.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(first->yaw, 0.5f);
    EXPECT_EQ(first->flags, 0u);
    EXPECT_EQ(second->flags, 1u) << "1000 keeps the facing";
}

}  // namespace
