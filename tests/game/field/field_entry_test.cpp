// Field entry over a real application: the entry point on a Bullet ground
// box, the hooks of the map and system scripts in their order, re-entering
// the same map, and the map loader's name, neighbour and Infinity rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/field/char_work.h"
#include "game/field/field_state_flags.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/objects/object_work.h"
#include "game/script/menu_selection.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

constexpr float kPi = 3.14159265f;

// Each hook writes the running counter (work 199) plus 1 into its own work
// value 200 + n, then counts on: the works show which hooks ran (0: not) in
// which order.
struct Hook {
    const char* name;
    const char* script;  // below data/scripts/scena/dat/
    std::uint32_t work;
};
constexpr Hook kHooks[] = {
    {"initGame", "system", 200},        {"PreInit", "m0100", 201},         {"FC_updateInfinity", "infsys", 202},
    {"Init", "m0100", 203},             {"FC_InitSetting", "system", 204}, {"FC_CreatePavane", "system", 205},
    {"FC_CreateFollower", "system", 206}, {"Reinit", "m0100", 207},        {"FC_ReInitEnd", "system", 208},
    {"SetMonsterLevel", "system2", 209}, {"InitFieldEnd", "m0100", 210},   {"InitEnt", "m0100", 211},
    {"FC_ReleaseFollower", "system", 212},
};

std::string hookScript(const std::string& script) {
    std::string source = ".script " + script + "\n";
    for (const Hook& hook : kHooks) {
        if (script == hook.script) {
            source += ".function \"" + std::string(hook.name) + "\" @" + hook.name + "\n";
        }
    }
    for (const Hook& hook : kHooks) {
        if (script == hook.script) {
            source += std::string(hook.name) + ":\n  set_work " + std::to_string(hook.work) +
                      " [ work:199 1 + ]\n  set_work 199 [ 1 + ]\n  return\n";
        }
    }
    return source;
}

// The walkable map: boxes for every rule of the entry point.
constexpr const char* kEntryMap = R"(Ops version=1
  MapSetting
  Entrys
    EntryBox name="EN_a" distance=1.0 pos=1.0,0.0,4.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_turned" flag=0x4 cameraDir=90.0 pos=0.0,0.0,0.0,0.0,1.5707963,0.0,2.0,2.0,2.0
    EntryBox name="EN_own" placeid=7 pos=-5.0,0.0,0.0,0.0,0.5,0.0,2.0,2.0,2.0
    EntryBox name="EN_duct01" pos=0.0,0.0,-6.0,0.0,0.0,0.0,2.0,2.0,2.0
)";

class FieldEntry : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        for (const char* script : {"system", "infsys", "system2", "m0100"}) {
            writeScript(std::string("scripts/scena/dat/") + script + ".dat", hookScript(script));
        }
        writeMap("m0100", kEntryMap);
        writeMap("m0200", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n");
    }
    float cameraYaw() { return m_field->getCameraMngr().getTargetAngles().getY(); }
    std::int32_t hookWork(const char* name) const {
        for (const Hook& hook : kHooks) {
            if (std::strcmp(hook.name, name) == 0) {
                return m_app.getWork(hook.work);
            }
        }
        return -1;
    }
};

TEST_F(FieldEntry, RebuildingTheFollowersRunsTheReleaseHookThenTheCreateHook) {
    EXPECT_EQ(hookWork("FC_ReleaseFollower"), 0) << "an entry does not release the followers";
    const std::int32_t base = m_app.getWork(199);
    m_field->rebuildFollowers();
    EXPECT_EQ(hookWork("FC_ReleaseFollower"), base + 1);
    EXPECT_EQ(hookWork("FC_CreateFollower"), base + 2);
}

TEST_F(FieldEntry, GivingTheFieldBackRunsReinitAndTheInfinityStep) {
    enter("m0100", "EN_a");
    const std::int32_t base = m_app.getWork(199);
    m_steps.clear();
    // The application's party state is brought up to date first: a member
    // that joined without it gets its menu bit, one that left loses it.
    ASSERT_TRUE(m_app.addPartyMember(5));
    m_app.set_menu_chr_flag(9, 0x1, -1);
    const std::uint32_t before = m_app.getMenuChrFlags(5);
    m_field->runReinit();
    EXPECT_EQ(hookWork("Reinit"), base + 1);
    EXPECT_EQ(m_app.getWork(199), base + 1) << "no other hook";
    EXPECT_TRUE(recorded("infinityStep"));
    EXPECT_EQ(before & 0x1, 0u);
    EXPECT_EQ(m_app.getMenuChrFlags(5) & 0x1, 0x1u);
    EXPECT_EQ(m_app.getMenuChrFlags(9) & 0x1, 0u);
}

// Every entry starts the frame clock afresh, so that the load's time is not
// run as game time, and puts the scripts' menu selection back to none.
TEST_F(FieldEntry, AnEntryRestartsTheClockAndClearsTheMenuSelection) {
    FFrameTimer& timer = m_app.getFrameTimer();
    timer.m_accumulator = 0.0f;
    timer.m_maxTicks = 9;
    MenuSelection& menu = getMenuSelection();
    menu.ids[0] = 12;
    menu.count = 2;
    menu.bytes[0] = 1;
    m_app.eventResetValues.screenValue = 0.5f;
    enter("m0100", "EN_a");
    EXPECT_EQ(timer.m_maxTicks, 2u);
    EXPECT_FLOAT_EQ(timer.m_accumulator, static_cast<float>(timer.m_interval) * FFrameTimer::kTickSeconds);
    EXPECT_EQ(menu.ids[0], -1);
    EXPECT_EQ(menu.count, 10);
    EXPECT_EQ(menu.bytes[0], 1) << "the entry leaves the two bytes";
    EXPECT_FLOAT_EQ(m_app.eventResetValues.screenValue, 1.0f);
}

TEST_F(FieldEntry, EntryPointsOnABulletGroundBox) {
    GameAppTest::BulletBoxes boxes(m_app);
    // Ground of group 2 (one of the entry ray's groups) tilted about Z, and a
    // box of group 8, which the ray's mask leaves out, right above EN_a's spot.
    btCollisionObject& ground = boxes.addBox(btVector3(0, -1, 0), btVector3(50, 1, 50), 2);
    const float tilt = 0.2f;
    ground.setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), tilt), btVector3(0, -1, 0)));
    boxes.addBox(btVector3(1, 0.9f, 6), btVector3(0.2f, 0.2f, 0.2f), 8);
    boxes.world()->updateAabbs();

    struct Case {
        const char* entry;
        float x, z;        // the +Z face's middle plus the distance along the turned +Z
        float facing;
        std::int32_t placeId;
    };
    const Case cases[] = {
        // A box of scale 2 has its +Z face 1 from its middle.
        {"EN_a", 1.0f, 6.0f, 0.0f, 0},
        // Turned a quarter about Y: +Z points along +X; the default distance
        // 2. Flag 0x4 faces the camera direction plus pi.
        {"EN_turned", 3.0f, 0.0f, 1.5f * kPi, 0},
        {"EN_own", -5.0f + std::sin(0.5f) * 3.0f, std::cos(0.5f) * 3.0f, 0.5f, 7},
        // "DefaultEntry" that no box holds takes the first box.
        {"DefaultEntry", 1.0f, 6.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        enter("m0100", c.entry);
        EXPECT_NEAR(m_field->m_entryPosition[0], c.x, 1e-4f);
        EXPECT_NEAR(m_field->m_entryPosition[2], c.z, 1e-4f);
        // The ground's top plane through the tilted box: n . (p - centre) = 1.
        const float height = (1.0f + std::sin(tilt) * c.x) / std::cos(tilt) - 1.0f;
        EXPECT_NEAR(m_field->m_entryPosition[1], height, 1e-3f) << "the ray from 1.5 above lands on the ground";
        EXPECT_NEAR(m_field->m_entryNormal[0], -std::sin(tilt), 1e-4f);
        EXPECT_NEAR(m_field->m_entryNormal[1], std::cos(tilt), 1e-4f);
        EXPECT_NEAR(m_field->m_entryFacing, c.facing, 1e-4f);
        EXPECT_EQ(m_field->m_placeId, c.placeId);
        EXPECT_EQ(m_app.getStateFlags() & StateFlag::kDuct.mask, 0u);
    }
}

// A restart enters the same map again with the player where it stood, not
// at the entry box; the next entry goes to the box again.
TEST_F(FieldEntry, ARestartEntersTheSameMapWhereThePlayerStands) {
    enter("m0100", "EN_a");
    CharWork* player = m_field->addCharacter(0);
    ASSERT_NE(player, nullptr);
    player->setPosition(Zizuz::Math::Vector3(7.0f, 0.5f, -2.0f));
    player->setRotation(Zizuz::Math::Vector3(0.0f, 1.25f, 0.0f));
    m_field->m_player = player;
    ASSERT_TRUE(m_field->restartMapAtPlayer());
    EXPECT_EQ(m_app.m_keepPosition, 1);
    EXPECT_STREQ(m_app.getNextMapName(), "m0100");
    EXPECT_STREQ(m_app.getEntryName(), "EN_a");
    for (int step = 0; step < 10 && m_app.isMapChangeRequested(); ++step) {
        ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
    }
    ASSERT_FALSE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getCurrentMapName(), "m0100");
    EXPECT_FLOAT_EQ(m_field->m_entryPosition[0], 7.0f);
    EXPECT_FLOAT_EQ(m_field->m_entryPosition[1], 0.5f);
    EXPECT_FLOAT_EQ(m_field->m_entryPosition[2], -2.0f);
    EXPECT_FLOAT_EQ(m_field->m_entryFacing, 1.25f);
    EXPECT_EQ(m_app.m_keepPosition, 0) << "kept for one entry";
    enter("m0100", "EN_a");
    EXPECT_FLOAT_EQ(m_field->m_entryPosition[0], 1.0f);
    EXPECT_FLOAT_EQ(m_field->m_entryPosition[2], 6.0f);
}

TEST_F(FieldEntry, AnUnknownEntryTakesTheSavedPlacementAndADuctEntryTheDuctMode) {
    m_field->m_returnPosition[0] = 11.0f;
    m_field->m_returnPosition[2] = -3.0f;
    m_field->m_returnTurn[1] = 2.0f;
    enter("m0100", "EN_nowhere");
    EXPECT_FLOAT_EQ(m_field->m_entryPosition[0], 11.0f);
    EXPECT_FLOAT_EQ(m_field->m_entryPosition[2], -3.0f);
    EXPECT_FLOAT_EQ(m_field->m_entryFacing, 2.0f);
    EXPECT_FLOAT_EQ(m_field->m_returnPosition[0], 0.0f) << "the saved placement is used once";
    EXPECT_FLOAT_EQ(m_field->m_entryNormal[1], 1.0f) << "no ground: the normal stands up";

    m_steps.clear();
    enter("m0100", "EN_duct01");
    EXPECT_NE(m_app.getStateFlags() & StateFlag::kDuct.mask, 0u);
    EXPECT_FLOAT_EQ(m_field->m_moveTuning.walk, 2.4f);
    ASSERT_NE(m_field->getHeapMembers().minimap, nullptr);
    EXPECT_FLOAT_EQ(m_field->getHeapMembers().minimap->m_zoom, 2.0f);
    EXPECT_FLOAT_EQ(m_field->getHeapMembers().minimap->m_limits[1], 4.0f);
    EXPECT_TRUE(recorded("refreshTimeOfDayObjects")) << "leaving the duct state on the same map re-applies the time";

    m_steps.clear();
    enter("m0100", "EN_a");
    EXPECT_EQ(m_app.getStateFlags() & StateFlag::kDuct.mask, 0u) << "each entry clears the duct bit first";
    EXPECT_FLOAT_EQ(m_field->m_moveTuning.walk, 1.6f);
    EXPECT_TRUE(recorded("refreshTimeOfDayObjects")) << "the duct state changed";
    m_steps.clear();
    enter("m0100", "EN_a");
    EXPECT_FALSE(recorded("refreshTimeOfDayObjects")) << "same map, same duct state: nothing to re-apply";
}

// A map entered and the same map entered again.
TEST_F(FieldEntry, AnEntryEndsTheSuspendTheLastMapLeft) {
    for (const char* map : {"m0100", "m0100"}) {
        m_app.setSuspendFlag(1);
        m_app.setSuspendByte(1);
        enter(map, "EN_a");
        EXPECT_EQ(m_app.m_suspendFlag, 0);
        EXPECT_EQ(m_app.m_suspendByte, 1) << "the byte is the event skip's to clear";
    }
}

// A map jump (the route screen's switch) leaves its pending flag for the
// next map's entry, which asks for an auto-save once and clears it; an entry
// without it asks for none, and the no-auto-save state bit drops the request.
TEST_F(FieldEntry, AMapJumpAsksTheNextMapForOneAutoSave) {
    const auto enterAndStep = [&](const char* map) {
        enter(map, "EN_a");
        ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
        ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
    };
    enterAndStep("m0100");
    const std::uint32_t base = m_field->getAutoSaveRequestCount();
    enterAndStep("m0200");
    EXPECT_EQ(m_field->getAutoSaveRequestCount(), base) << "a plain map change";
    m_field->m_jumpPending = 1;
    enterAndStep("m0100");
    EXPECT_EQ(m_field->getAutoSaveRequestCount(), base + 1) << "the jump's map";
    EXPECT_EQ(m_field->m_jumpPending, 0);
    enterAndStep("m0200");
    EXPECT_EQ(m_field->getAutoSaveRequestCount(), base + 1) << "only once";
    m_field->m_jumpPending = 1;
    enter("m0100", "EN_a");
    EXPECT_EQ(m_field->m_jumpPending, 0);
    m_app.setStateFlags(m_app.getStateFlags() | StateFlag::kNoAutoSave.mask);
    ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
    m_app.setStateFlags(m_app.getStateFlags() & ~StateFlag::kNoAutoSave.mask);
    ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
    EXPECT_EQ(m_field->getAutoSaveRequestCount(), base + 1) << "no auto-save while barred, nor later";
}

TEST_F(FieldEntry, HooksRunInEntrysOrderAndTheSameMapRunsOnlyItsEntryHooks) {
    EXPECT_EQ(hookWork("initGame"), 1) << "the scene's set-up runs initGame before the first map";
    // The system hooks of the first map's entry ran after it.
    EXPECT_GT(hookWork("FC_InitSetting"), 1);
    m_app.setFlag(100);
    const std::int32_t base = m_app.getWork(199);
    enter("m0100", "EN_a");
    const char* order[] = {"PreInit",        "FC_updateInfinity", "Init",         "FC_InitSetting",
                           "FC_CreatePavane", "FC_CreateFollower", "Reinit",      "FC_ReInitEnd",
                           "SetMonsterLevel", "InitFieldEnd"};
    for (std::size_t n = 0; n < std::size(order); ++n) {
        EXPECT_EQ(hookWork(order[n]), base + static_cast<std::int32_t>(n) + 1) << order[n];
    }
    EXPECT_EQ(hookWork("InitEnt"), 0) << "a new map does not run InitEnt";
    EXPECT_FALSE(m_app.checkFlag(100)) << "a new map clears the local scenario flags";
    // The field's own steps fall between the hooks in their order.
    const std::vector<std::string> steps = stepsFrom("loadPlantFile");
    const std::vector<std::string> wanted = {"loadPlantFile", "createPlantObjects", "addMapLightToRenderer",
                                             "startMapEffects", "refreshTimeOfDayObjects", "infinityStep",
                                             "createMonsterBank", "refreshMinimapMarkers", "createVehicleCharas",
                                             "disableFlaggedMonsters", "infinityStep", "playMapBgm"};
    std::size_t at = 0;
    for (const std::string& step : steps) {
        if (at < wanted.size() && step == wanted[at]) {
            ++at;
        }
    }
    EXPECT_EQ(at, wanted.size()) << "missing or out of order: " << (at < wanted.size() ? wanted[at] : "");

    m_app.setFlag(100);
    m_sink.clear();
    m_steps.clear();
    enter("m0100", "EN_a");
    EXPECT_EQ(hookWork("InitEnt"), base + 11);
    EXPECT_EQ(hookWork("InitFieldEnd"), base + 12);
    EXPECT_EQ(hookWork("Init"), base + 3) << "Init does not run again";
    EXPECT_EQ(hookWork("PreInit"), base + 1);
    EXPECT_TRUE(m_app.checkFlag(100)) << "the same map keeps the scenario flags";
    EXPECT_FALSE(m_sink.contains(2, "FieldMap::LoadMap")) << "and is not read again";
    EXPECT_FALSE(recorded("startMapEffects"));
    EXPECT_EQ(m_field->getEntryBoxes().count(), 4u) << "its records stay";
}

// Without a team record, the camera looks along the entry box's angle, or
// from behind the player when the box gives none.
TEST_F(FieldEntry, TheCameraTakesTheEntryAngleOrLooksFromBehindThePlayer) {
    struct Case {
        const char* entry;
        bool player;
        float yaw;
    };
    const Case cases[] = {
        // No player and no angle: the "none" angle itself, wrapped.
        {"EN_a", false, 2.0f * kPi - 1.0f},
        {"EN_turned", false, kPi / 2.0f},
        {"EN_a", true, kPi},
        {"EN_turned", true, kPi / 2.0f},
        {"EN_own", true, 0.5f + kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.player ? " with a player" : ""));
        if (c.player && m_field->getPlayerChara() == nullptr) {
            m_field->m_player = m_field->addCharacter(0);
            ASSERT_NE(m_field->m_player, nullptr);
        }
        enter("m0100", c.entry);
        EXPECT_NEAR(cameraYaw(), c.yaw, 1e-4f);
    }
}

// A team's record as the team's field state wrote it comes back when work 40
// names another team than the last entry had: its characters where they
// stood with their flag words; on the team's own map under flag 840 also its
// script variables and first flags, and its saved camera angle when marked.
TEST_F(FieldEntry, AnEntryTakesTheTeamRecordBack) {
    using Zizuz::Math::Vector3;
    enter("m0100", "EN_a");
    CharWork* player = m_field->addCharacter(0);
    CharWork* other = m_field->addCharacter(5);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    m_field->m_player = player;
    m_field->setPlayerChr(0);
    ASSERT_TRUE(m_app.addTeamMember(3, 0));
    other->setPosition(Vector3(2.0f, 0.0f, 3.0f));
    other->setRotation(Vector3(0.0f, 1.0f, 0.0f));
    other->m_charFlags2 = 0x8;
    player->m_charFlags2 = 0x10;
    const std::uint32_t otherWord = other->getCharFlags() | 0x1000;
    other->setCharFlagsWord(otherWord);
    m_field->setSceneScriptVar(5, 105);
    m_app.setFlag(2);
    m_app.storeTeamFieldState(nullptr, false);
    ASSERT_EQ(m_app.getWork(85), 3);

    // Moved, turned and re-flagged since.
    other->setPosition(Vector3(7.0f, 0.0f, 7.0f));
    other->setRotation(Vector3(0.3f, 0.0f, 0.4f));
    other->m_charFlags2 = 0;
    other->setCharFlagsWord(otherWord & ~0x1000u);
    player->m_charFlags2 = 0;
    m_field->setSceneScriptVar(5, 0);
    m_app.resetFlag(2);
    m_app.setWork(40, 3);
    enter("m0100", "EN_a");
    EXPECT_EQ(m_app.getWork(39), 3);
    EXPECT_FLOAT_EQ(other->getPosition().getX(), 2.0f);
    EXPECT_FLOAT_EQ(other->getPosition().getZ(), 3.0f);
    EXPECT_FLOAT_EQ(other->getRotation().getY(), 1.0f);
    EXPECT_FLOAT_EQ(other->getRotation().getX(), 0.3f) << "only the heading comes back";
    EXPECT_FLOAT_EQ(other->getRotation().getZ(), 0.4f);
    EXPECT_EQ(other->getCharFlags(), otherWord);
    EXPECT_EQ(other->m_charFlags2, 0x8u);
    EXPECT_EQ(player->m_charFlags2, 0x10u) << "the player takes its flag words";
    EXPECT_FLOAT_EQ(player->getPosition().getX(), 1.0f) << "but stands at the entry";
    EXPECT_EQ(m_field->getSceneScriptVar(5), 0) << "the same map keeps its script";
    EXPECT_NEAR(cameraYaw(), kPi, 1e-4f) << "no saved angle: behind the player";
    // The same team again: nothing comes back.
    other->setPosition(Vector3(7.0f, 0.0f, 7.0f));
    enter("m0100", "EN_a");
    EXPECT_FLOAT_EQ(other->getPosition().getX(), 7.0f);

    // Under flag 840 the record of the team's own map; another map leaves it.
    m_field->setSceneScriptVar(5, 105);
    m_app.setFlag(2);
    m_app.storeTeamFieldState(nullptr, true);
    std::uint8_t* record = m_app.getTeamRecord(3);
    ASSERT_NE(record, nullptr);
    SaveBytes::putF32(record + TeamRecord::kCameraAngle, 0.75f);
    SaveBytes::putU16(record + TeamRecord::kCameraAngleMarker, 1);
    enter("m0200", "EN_a");
    EXPECT_TRUE(m_app.checkFlag(840)) << "not the team's map";
    EXPECT_FALSE(m_app.checkFlag(2));
    EXPECT_GT(std::fabs(cameraYaw() - 0.75f), 1e-3f);
    enter("m0100", "EN_a");
    EXPECT_EQ(m_field->getSceneScriptVar(5), 105);
    EXPECT_TRUE(m_app.checkFlag(2)) << "after the new map cleared its local flags";
    EXPECT_FALSE(m_app.checkFlag(840)) << "taken back once";
    EXPECT_NEAR(cameraYaw(), 0.75f, 1e-4f);
    // Unmarked, the saved angle is not taken; the team's state writes no mark.
    m_field->setPlayerChr(0);
    m_app.storeTeamFieldState(nullptr, true);
    ASSERT_EQ(m_app.getWork(85), 3);
    EXPECT_EQ(SaveBytes::getU16(record + TeamRecord::kCameraAngleMarker), 0);
    SaveBytes::putF32(record + TeamRecord::kCameraAngle, 0.75f);
    enter("m0200", "EN_a");
    enter("m0100", "EN_a");
    EXPECT_FALSE(m_app.checkFlag(840));
    EXPECT_GT(std::fabs(cameraYaw() - 0.75f), 1e-3f);
}

TEST_F(FieldEntry, BreakObjectsGetThreeIdsEachUpToFortyEight) {
    std::string source = "Ops version=1\n  MapObjects\n";
    for (int n = 0; n < 50; ++n) {
        source += "    AssetObject asset=\"O_BOX\" name=\"box" + std::to_string(n) + "\" flag=" +
                  (n % 2 == 0 ? "0x800" : "0x0") + "\n";
    }
    for (int n = 0; n < 50; ++n) {
        source += "    AssetObject asset=\"O_BOX\" name=\"late" + std::to_string(n) + "\" flag=0x800\n";
    }
    writeMap("m0200", source);
    enter("m0200", "DefaultEntry");
    std::uint32_t numbered = 0;
    for (const ObjectWork* object : m_field->getMapObjectList()) {
        if ((object->getFlags() & 0x800u) == 0) {
            EXPECT_EQ(object->m_breakIds[0], -1) << object->getName();
            continue;
        }
        if (numbered < FieldMap::kBreakObjectLimit) {
            for (std::int32_t k = 0; k < 3; ++k) {
                EXPECT_EQ(object->m_breakIds[k], static_cast<std::int32_t>(112 + 3 * numbered) + k) << object->getName();
            }
        } else {
            EXPECT_EQ(object->m_breakIds[0], -1) << object->getName() << " is past the limit";
        }
        ++numbered;
    }
    EXPECT_EQ(numbered, 75u);
    EXPECT_TRUE(m_sink.contains(1, "ブレイクオブジェクトの限界数を超えた。49/48"));
}

TEST_F(FieldEntry, TheLoaderSkipsShortNamesAndOnlyLooksPlainNeighboursUp) {
    writeMap("m0300", R"(Ops version=1
  Entrys
    EntryBox placeid=99 name="EN_back"
    EntryBox name="EN_back" placeid=55
    EntryBox name="EN_other" placeid=66
)");
    writeMap("m0200", R"(Ops version=1
  Entrys
    EntryBox name="plain" next="m0300" entry="en_BACK"
    EntryBox name="short" next="abc" entry="EN_back"
    EntryBox name="a-map" next="a0300" entry="EN_back"
    EntryBox name="event" type="eb_event" next="m0300" entry="EN_back"
    EntryBox name="missing" next="m0900" entry="EN_back"
)");
    m_app.setCurrentMapName("m0200");
    m_sink.clear();
    ASSERT_EQ(m_field->LoadMap(), 1);
    ASSERT_EQ(m_field->getEntryBoxes().count(), 5u);
    const std::int32_t wanted[] = {55, 0, 0, 0, 0};
    for (std::uint32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(m_field->getEntryBoxes()[n]->nextPlaceId, wanted[n]) << m_field->getEntryBoxes()[n]->name;
    }
    EXPECT_TRUE(m_sink.contains(2, "FieldMap::loadNearMapOps(data/ops/m0300.ops)"));
    EXPECT_TRUE(m_sink.contains(2, "FieldMap::loadNearMapOps(data/ops/m0900.ops)")) << "a missing neighbour is tried";
    EXPECT_FALSE(m_sink.contains(2, "a0300"));
    EXPECT_FALSE(m_sink.contains(2, "abc.ops"));
    m_field->ReleaseMap();

    // A two-character name loads nothing and is no failure.
    m_app.setCurrentMapName("ab");
    m_sink.clear();
    EXPECT_EQ(m_field->LoadMap(), 1);
    EXPECT_EQ(m_field->getEntryBoxes().count(), 0u);
    EXPECT_FALSE(m_sink.contains(2, "FieldMap::LoadMap"));
    // A name the folder has no description of fails.
    m_app.setCurrentMapName("m0999");
    EXPECT_EQ(m_field->LoadMap(), 0);
}

TEST_F(FieldEntry, AnInfinityMapReadsTheGeneratedTextAndNoNeighbours) {
    ASSERT_NE(m_app.getInfinity(), nullptr);
    InfinityRun& run = *m_app.getInfinity()->getRun();
    // Floor 0 of layer 0 as the generator leaves it: a grid with its
    // entrance and exit; the map request writes it as text.
    MazeFloor& floor = run.maker.layers[0].floors[0];
    floor.initGrid(&run.maker, 0, 0, 4, 4, false);
    floor.entranceCell = floor.cellAt(0, 0);
    floor.exitCell = floor.cellAt(3, 3);
    run.layer = 0;
    run.floor = 0;
    writeMap("i0001", "Ops version=1\n  Entrys\n    EntryBox name=\"from_file\"\n");
    m_app.setFlag(29256);
    m_app.setCurrentMapName("i0001");
    m_sink.clear();
    ASSERT_EQ(m_field->LoadMap(), 1);
    // The lift's arrival and departure and the warp entry of a first floor.
    ASSERT_EQ(m_field->getEntryBoxes().count(), 3u);
    EXPECT_STREQ(m_field->getEntryBoxes()[0]->name, "EV_ElvEntr");
    EXPECT_STREQ(m_field->getEntryBoxes()[2]->name, "EV_WarpRegist");
    EXPECT_EQ(m_field->getDocumentVersion(), 1);
    EXPECT_FALSE(m_sink.contains(2, "loadNearMapOps")) << "no neighbours while the mode is on";
    m_field->ReleaseMap();

    // The floor's boxes, written under their names, become the field's
    // treasure boxes with their flags and items; layer 2, floor 3 has box
    // flags from 35712 on.
    MazeFloor& third = run.maker.layers[2].floors[3];
    third.initGrid(&run.maker, 2, 3, 4, 4, false);
    third.entranceCell = third.cellAt(0, 0);
    third.exitCell = third.cellAt(3, 3);
    run.maker.boxes.reset();
    for (const std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{1}}) {
        MazeTboxPlacement box;
        box.boxId = static_cast<std::int16_t>(createTbox(run.maker, kind, 2, 0, 3));
        box.x = 24.0f * static_cast<float>(kind);
        run.maker.boxItems[box.boxId] = static_cast<std::uint16_t>(500 + kind);
        (void)third.treasures.pushBack(box);
    }
    run.layer = 2;
    run.floor = 3;
    ASSERT_EQ(m_field->LoadMap(), 1);
    run.maker.placeFloorBoxes(2, 3);
    ASSERT_NE(m_field->getTreasureRecord(1), nullptr);
    EXPECT_EQ(m_field->getTreasureRecord(2), nullptr);
    EXPECT_STREQ(m_field->getTreasureRecord(0)->object->getName(), "wbox_000");
    EXPECT_STREQ(m_field->getTreasureRecord(1)->object->getName(), "tbox_000");
    EXPECT_EQ(m_field->getTreasureRecord(1)->itemId, 501);
    EXPECT_EQ(m_field->getTreasureRecord(0)->object->m_openedFlag, 35712);
    EXPECT_EQ(m_field->getTreasureRecord(1)->object->m_openedFlag, 35714);
    EXPECT_EQ(third.treasures[1].openedFlag, 35714);
    m_field->ReleaseMap();

    // Outside the mode the same name is a file again.
    m_app.resetFlag(29256);
    ASSERT_EQ(m_field->LoadMap(), 1);
    ASSERT_EQ(m_field->getEntryBoxes().count(), 1u);
    EXPECT_STREQ(m_field->getEntryBoxes()[0]->name, "from_file");
}

}  // namespace
