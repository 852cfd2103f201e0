// Mounting, dismounting and riding on a Bullet ground: the room to mount
// found among 8 points, the riders chosen from the ride configurations and
// seated with their motions, the dismount's six angles past walls and
// no-stop areas, the ride restored at field start, and the horse's and the
// bike's steps with their speeds, turns, reverse and wall slide.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/camp/field_menus.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/field/char_work.h"
#include "game/field/field_state_flags.h"
#include "game/objects/collision_owner.h"
#include "game/tables/character_tables.h"
#include "game/tables/small_tables.h"
#include "game/tables/sound_tables.h"
#include "game/script/script_thread.h"
#include "game/script/kx3_script.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/sound/sound_writer.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Vector3;
using N = std::int64_t;

// Mounts characters on vehicles placed on a ground box, steps the ride by hand and reads back
// state, seats, motions and positions. The shared fixture prepares the tables, a seating plan and
// the characters; its ride() helper asks for a mount and then completes it with mountVehicle,
// since a request alone seats nobody. From there a test calls updateHorse or updateBike with a
// fixed frame time, or goes through the field's player control with simulated button holds. A
// derived fixture puts a lock-stepped sound manager into the application, so that the sounds a
// frame starts can be read by file name.
constexpr float kRidingPi = 3.1415927f;
constexpr float kFrame = 1.0f / 60.0f;
// Ids of the vehicles. writeFiles gives them (slot, kind) rows: 3900 is (0, 0), 3901 is (1, 0),
// 3904 is (0, 1) and 3907 is (0, 2). Both bikes share slot 0, so a ride asked for on 3904 can end
// on 3907.
constexpr std::uint16_t kHorse = 3900;
constexpr std::uint16_t kOtherHorse = 3901;
constexpr std::uint16_t kSoloBike = 3904;
constexpr std::uint16_t kSideBike = 3907;

// Every motion waits, so the one started last is seen running; the pose
// switches return at once.
std::string rideScript() {
    // The position in this array becomes the label: AniWait is w0, AniWalk is w1. The body loop
    // below counts the same way, so a name added here gets its body without further work.
    const char* waiting[] = {"AniWait", "AniWalk", "AniRun", "AniDash", "AniStop", "AniTurnLeft", "AniTurnRight",
                             "AniIdle", "AniHorse", "AniHorseRearStart", "AniHorseRearWait", "AniHorseWalk",
                             "AniHorseRun", "AniHorseDash", "AniHorseStop", "AniHorseTurnLeft", "AniHorseTurnRight",
                             "AniBikeWait", "AniBikeRun", "AniBikeBack", "AniBikeSideWait", "AniBikeSideRun",
                             "AniBikeRearWait", "AniBikeRearRun", "AniBikeRearBack", "AniHorseRearWalk",
                             "AniHorseRearRun", "AniHorseRearDash", "AniHorseRearStop", "AniHorseRearTurnLeft",
                             "AniHorseRearTurnRight"};
    // AniBikeRearStart returns at once while AniHorseRearStart waits. The tests accordingly look
    // for the start motion on a horse's second rider but for AniBikeRearWait on a bike's.
    const char* quick[] = {"AniReset", "FootIKOff", "FootIKOn", "SpringOff", "SpringOn", "AniHorseRearEnd",
                           "AniBikeRearEnd", "AniBikeRearStart"};
    std::string out = ".script rides\n";
    int n = 0;
    for (const char* name : waiting) {
        out += ".function \"" + std::string(name) + "\" @w" + std::to_string(n++) + "\n";
    }
    // Counting starts again because the second group has its own prefix; q0 and w0 are different
    // labels.
    n = 0;
    for (const char* name : quick) {
        out += ".function \"" + std::string(name) + "\" @q" + std::to_string(n++) + "\n";
    }
    for (n = 0; n < static_cast<int>(std::size(waiting)); ++n) {
        out += "w" + std::to_string(n) + ":\n  wait 100000\n  return\n";
    }
    for (n = 0; n < static_cast<int>(std::size(quick)); ++n) {
        out += "q" + std::to_string(n) + ":\n  return\n";
    }
    return out;
}

// Fixture for a field with two horses, two bikes and four people. SetUp leaves everybody on foot
// with the leader at the origin, so a test must call ride() or requestMount itself. The riding
// states seen in the tests are 0 on foot, 1 mount asked for, 2 riding and 3 dismount asked for.
class FieldRiding : public FieldTest::FieldOnMaps {
protected:
    // Writes the map, the motion script and the horse table that SetUp reads back. The sound
    // fixture overrides this and calls it first, so these files exist for both.
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  MapSetting\n");
        writeScript("scripts/ani/dat/rides.dat", rideScript());
        TblTool::Table horses;
        const auto horse = [](N id, N slot, N kind) {
            return TblTool::schemaRow("HorseData", {{"id", id}, {"slot", slot}, {"kind", kind}});
        };
        horses.rows = {horse(kHorse, 0, 0), horse(kOtherHorse, 1, 0), horse(kSoloBike, 0, 1),
                       horse(kSideBike, 0, 2)};
        // The table is binary. Building the string from an iterator range keeps zero bytes, where
        // a plain C string would end at the first one.
        const TblTool::Bytes bytes = TblTool::writeTable(horses);
        writeText("data/text/dat/t_horse.tbl", std::string(bytes.begin(), bytes.end()));
    }
    // The base comes first because the boxes need the application and the characters need the
    // entered map. The seating is filled in before any test mounts, since mountVehicle picks
    // riders from it.
    void SetUp() override {
        FieldOnMaps::SetUp();
        m_boxes = std::make_unique<GameAppTest::BulletBoxes>(m_app);
        m_boxes->addBox(btVector3(0, -1, 0), btVector3(60, 1, 60), 2);  // ground, top at 0
        // Nothing steps the physics world here, so Bullet's bounding boxes are refreshed by hand
        // before the queries run.
        m_boxes->world()->updateAabbs();
        enter("m0100", "DefaultEntry");
        GameDataTables& tables = m_app.getTables();
        // The tables are held by raw pointer, so the old one is deleted before a table with this
        // fixture's four vehicles replaces it. The check below looks for the last row written,
        // which shows that the file was read.
        delete tables.horse;
        tables.horse = new HorseTable();
        ASSERT_NE(tables.horse->find(kSideBike), nullptr);
        ASSERT_NE(m_app.getSaveAreas(), nullptr);
        // Points into the application's own save areas and not at a copy. A seat set here is seen
        // by the field, and a driver the field writes back can be read through the same pointer.
        m_seats = &m_app.getSaveAreas()->riderSeats;
        m_seats->clear();
        // Horse row 0: the leader with character 1 behind; bike row 0 has no driver.
        m_seats->setValue(RiderSeats::kHorse, 0, 0, 0);
        // The arguments are the vehicle type, the configuration row, the seat and the character
        // id. Seat 0 of bike row 0 is deliberately left cleared; it then reads -1.
        m_seats->setValue(RiderSeats::kHorse, 0, 1, 1);
        m_seats->setValue(RiderSeats::kBike, 0, 1, 1);
        m_seats->setValue(RiderSeats::kBike, 0, 2, 2);
        // The fourth value of a bike row is not a rider. The tests expect this 7 on the bikes as
        // m_bikePaint and expect the fourth rider slot to stay empty.
        m_seats->setValue(RiderSeats::kBike, 0, 3, 7);

        m_leader = person(0);
        person(1);
        person(2);
        person(29);
        m_field->setPlayerChr(0);
        // The player pointer is set directly on a character the field holds, so TearDown has to
        // take it out again.
        m_field->m_player = m_leader;
        // Gives the leader a ground object the test owns; setting m_rideRestriction on it makes
        // the ground refuse rides.
        m_leader->m_groundObject = &m_ground;
        for (const std::uint16_t id : {kHorse, kOtherHorse, kSoloBike, kSideBike}) {
            CharWork* v = person(id);
            v->setSize(0, 2.0f);
            // Replaces the 0.4 that person() gave. This size enters the stepping-off distance: 0.4
            // for the leader, 0.6 for the vehicle and 0.1 between them make 1.1.
            v->setSize(1, 0.6f);
            // Parked far from the origin, where the people stand, but still on the ground box,
            // which reaches 60 units each way.
            v->setPosition(Vector3(30.0f, 0.0f, 30.0f));
        }
    }
    // The field's pointers to the player and to the fixture's ground object are cleared while both
    // still exist. The boxes were built on the application, so they go before the base takes it
    // down.
    void TearDown() override {
        m_field->m_player = nullptr;
        m_leader->m_groundObject = nullptr;
        m_boxes.reset();
        FieldOnMaps::TearDown();
    }
    // Adds a character with a person's sizes at the origin and loads the ride motions, without
    // which the later checks by motion name would have nothing to find. Vehicles and the monster
    // are made here too and then resized or moved. The checks do not abort, because GoogleTest's
    // fatal ones need a function returning void.
    CharWork* person(std::uint16_t id) {
        CharWork* c = m_field->addCharacter(id);
        EXPECT_NE(c, nullptr);
        c->setSize(0, 1.6f);
        c->setSize(1, 0.4f);
        EXPECT_TRUE(c->loadAniScript("rides", false, false));
        c->setPosition(Vector3(0, 0, 0));
        return c;
    }
    CharWork* chara(std::uint16_t id) const { return m_field->findChara(id); }
    // Adds a solid standing on the ground: centre height 2 with half height 2 spans 0 to 4. The
    // horizontal sizes are half extents, so wall(1, 0, 0.5, 3) covers x from 0.5 to 1.5 and z from
    // -3 to 3.
    void wall(float x, float z, float halfX, float halfZ) {
        m_boxes->addBox(btVector3(x, 2, z), btVector3(halfX, 2, halfZ), 8);
        m_boxes->world()->updateAabbs();
    }
    // Mounted at once (no fade): the vehicle at the origin facing +z.
    void ride(std::uint16_t vehicle) {
        CharWork* v = chara(vehicle);
        v->setPosition(Vector3(0, 0, 0));
        v->setRotation(Vector3(0, 0, 0));
        // The first flag asks for a check of the room to mount and the second skips the fade. Here
        // the room is not checked, so a test may put walls or other characters anywhere
        // beforehand.
        ASSERT_TRUE(m_field->requestMount(vehicle, false, true));
        // The request only reaches state 1. This call chooses the vehicle, seats the riders and
        // returns the state reached, 2 for riding.
        ASSERT_EQ(m_field->mountVehicle(false, false), 2);
        // The configuration may pick another vehicle of its kind.
        CharWork* mounted = m_field->getVehicleChara();
        ASSERT_NE(mounted, nullptr);
        // Placed again through the mounted character: asking for 3904 with the fixture's seating
        // mounts 3907, which was still parked at (30, 30).
        mounted->setPosition(Vector3(0, 0, 0));
        mounted->setRotation(Vector3(0, 0, 0));
    }
    // The yaw the stick pushed straight up asks for under the field's camera.
    float stickUpYaw() const {
        const KX3CameraMngr& camera = m_field->getCameraMngr();
        const Vector3 look = camera.getLiveTarget() - camera.getEye();
        // Taking the view's heading away from the stick's turns a stick direction into a world
        // yaw. A camera looking along +z gives 0.
        float yaw = angleOfVector2(0.0f, 1.0f) - angleOfVector2(look.getX(), look.getZ());
        // The difference of two angles can leave the range of -pi to pi, so it is brought back by
        // full turns: 4.0 becomes about -2.28.
        while (yaw > kRidingPi) {
            yaw -= 2 * kRidingPi;
        }
        while (yaw < -kRidingPi) {
            yaw += 2 * kRidingPi;
        }
        return yaw;
    }

    // Built on the application after the base SetUp and released before the base TearDown.
    std::unique_ptr<GameAppTest::BulletBoxes> m_boxes;
    // Not owned; it points into the application's save areas.
    RiderSeats* m_seats = nullptr;
    CharWork* m_leader = nullptr;
    CollisionOwner m_ground;
};

// Runs findMountSpace over a table of surroundings, then takes the same check through
// requestMount. Each case rebuilds the boxes and sets both bars explicitly, so no case depends on
// the one before.
TEST_F(FieldRiding, RoomToMountAmongEightPoints) {
    struct Case {
        const char* what;
        bool wallBeside, enclosed, barred, restricted;
        bool found;
        float x, z;
    };
    // A wall from x 0.5 to 1.5: the capsule of radius 0.82 fits only where
    // it keeps that far from it; the first such point is at 225 degrees.
    const Case cases[] = {
        {"free where the player stands", false, false, false, false, true, 0.0f, 0.0f},
        {"a wall beside: the first free point of the 8", true, false, false, false, true, -0.7071f, -0.7071f},
        {"inside a solid: none", false, true, false, false, false, 0, 0},
        {"state flag bit 19 bars it", false, false, true, false, false, 0, 0},
        {"ground that refuses rides", false, false, false, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Walls of the previous case would otherwise remain. Clearing removes the ground as well,
        // which is why it is added again.
        m_boxes->clear();
        m_boxes->addBox(btVector3(0, -1, 0), btVector3(60, 1, 60), 2);
        if (c.wallBeside) {
            // The near face is at x = 0.5. The point at 180 degrees has x = 0 and is only 0.5
            // away, less than the 0.82 needed; at 225 degrees x is -0.7071, which leaves 1.2071.
            wall(1.0f, 0.0f, 0.5f, 3.0f);
        }
        if (c.enclosed) {
            // Covers 4 units each way around the player, so the spot itself and the points 1 unit
            // around it are all inside.
            wall(0.0f, 0.0f, 4.0f, 4.0f);
        }
        m_app.setStateFlags(c.barred ? (1u << 19) : 0u);
        m_ground.m_rideRestriction = c.restricted ? 1 : 0;
        // A horse standing on the spot is no obstacle.
        chara(kHorse)->setPosition(Vector3(0, 0, 0));
        // Filled with 9 so that an untouched result cannot pass for the expected point (0, 0).
        float point[3] = {9, 9, 9};
        ASSERT_EQ(m_field->findMountSpace(point), c.found);
        if (c.found) {
            EXPECT_NEAR(point[0], c.x, 1e-3f);
            EXPECT_NEAR(point[2], c.z, 1e-3f);
        }
        // The search leaves characters out by marking them; a mark left behind would keep the
        // horse disabled after the search, also when no room was found.
        EXPECT_EQ(chara(kHorse)->m_disabled, 0) << "the ignore marks are removed";
    }
    // Both bars are lifted before the requests below, so that a refusal there can come only from
    // the walls.
    m_app.setStateFlags(0);
    m_ground.m_rideRestriction = 0;

    // Checking room that finds none refuses the mount and changes nothing.
    wall(0.0f, 0.0f, 4.0f, 4.0f);
    EXPECT_FALSE(m_field->requestMount(kHorse, true, false));
    // The state stays 0, so a refused request needs no undoing by the caller.
    EXPECT_EQ(m_field->m_playerControl.m_ridingState, 0);
    m_boxes->clear();
    m_boxes->addBox(btVector3(0, -1, 0), btVector3(60, 1, 60), 2);
    m_boxes->world()->updateAabbs();
    // A mount with its fade: state 1, the slots empty, fade channel 0 running.
    m_leader->setPosition(Vector3(2, 0, 3));
    // With the room check on and no wall near, the leader's own place (2, 0, 3) is accepted and
    // becomes the saved mount point.
    ASSERT_TRUE(m_field->requestMount(kHorse, true, false));
    EXPECT_EQ(m_field->m_playerControl.m_ridingState, 1);
    EXPECT_EQ(m_field->m_vehicleId, kHorse);
    // 0xFFFF marks an empty slot. The vehicle id is already known at this stage, but riders are
    // entered only when mountVehicle runs.
    EXPECT_EQ(m_field->m_riderSlots[0], 0xFFFF);
    EXPECT_EQ(m_field->m_ride.voiceFlag, 1);
    EXPECT_FLOAT_EQ(m_field->m_savedPlacement[0].getX(), 2.0f) << "the mount point";
    EXPECT_NE(m_app.getFadeChannels().state[0], 0);
}

TEST_F(FieldRiding, AHorseSeatsTheLeaderAndThePillion) {
    // Made active beforehand, so that its inactive flag after the mount must come from the mount.
    chara(kOtherHorse)->activate(false);
    ride(kHorse);
    CharWork* horse = chara(kHorse);
    EXPECT_EQ(m_field->getControlledChara(), horse);
    // Kind 4 belongs to the horse being ridden. After a dismount the horse has kind 0 again and
    // the leader kind 1.
    EXPECT_EQ(horse->getKind(), 4);
    EXPECT_EQ(m_field->m_riderSlots[0], 0);
    EXPECT_EQ(m_field->m_riderSlots[1], 1);
    EXPECT_EQ(m_field->m_riderSlots[2], 0xFFFF);
    EXPECT_TRUE(m_leader->isAniFunctionRunning(0, "AniHorse"));
    EXPECT_TRUE(chara(1)->isAniFunctionRunning(0, "AniHorseRearStart"));
    for (const std::uint16_t id : {0, 1}) {
        // Flag 0x200000 marks a seated rider; dismounting and unseating clear it.
        EXPECT_TRUE(chara(id)->hasFlags(0x200000)) << id;
        EXPECT_FALSE(chara(id)->hasFlags(CharWork::kFlagInactive)) << id;
    }
    EXPECT_EQ(m_leader->m_riderSlot, 0);
    EXPECT_EQ(chara(1)->m_riderSlot, 1);
    EXPECT_FALSE(horse->hasFlags(CharWork::kFlagInactive));
    EXPECT_TRUE(chara(kOtherHorse)->hasFlags(CharWork::kFlagInactive)) << "only one vehicle on the map";
    EXPECT_FLOAT_EQ(m_field->getCameraMngr().getParam().distance,
                    FieldMap::getRidingCameraPreset(false).distance);
    // Calling again while riding is harmless: it returns 2 and leaves the riders as they are.
    EXPECT_EQ(m_field->mountVehicle(false, false), 2) << "nothing more to do";

    // Reseating with replacement puts the riders back without starting
    // the seat motions of seats that had a rider.
    (void)m_leader->play_ani(0, "AniWait", true, false, false, -1.0f, 1.0f, 0.0f, 0);
    EXPECT_EQ(m_field->mountVehicle(true, false), 2);
    // AniWait was started by hand just before. Had the reseating replayed the seat motion,
    // AniHorse would be running here.
    EXPECT_TRUE(m_leader->isAniFunctionRunning(0, "AniWait"));

    // Without the configuration's horse on the map the request ends on foot.
    ASSERT_TRUE(m_field->requestDismount(true));
    // A return of 0 means on foot. The forced dismount request alone would have left the ride in
    // state 3.
    EXPECT_EQ(m_field->mountVehicle(false, false), 0);
    m_field->releaseCharacter(kHorse);
    // The request does not notice that the horse is gone; that comes out in mountVehicle, which
    // logs it and falls back to state 0 with empty slots and the leader in control.
    ASSERT_TRUE(m_field->requestMount(kHorse, false, true));
    // Emptied so that the message found below must come from this mount.
    m_sink.clear();
    EXPECT_EQ(m_field->mountVehicle(false, false), 0);
    EXPECT_TRUE(m_sink.contains(1, "mountVehicle: the vehicle 3900 is not on the map\n"));
    EXPECT_EQ(m_field->m_riderSlots[0], 0xFFFF);
    EXPECT_EQ(m_field->getControlledChara(), m_leader);
}

// The field camera's first riding state is horse riding: set while the
// player sits on the horse, not while the mount is only asked for, while
// dismounting, on foot or on a bike.
TEST_F(FieldRiding, TheCameraSeesHorseRidingOnlyWhileOnTheHorse) {
    // A reference to the camera's live data, so each check below reads the value after the step
    // before it.
    const CameraWorld& camera = m_field->getCameraMngr().world();
    EXPECT_FALSE(camera.getRidingState(0)) << "on foot";
    ASSERT_TRUE(m_field->requestMount(kHorse, false, true));
    EXPECT_FALSE(camera.getRidingState(0)) << "the mount asked for";
    ASSERT_EQ(m_field->mountVehicle(false, false), 2);
    EXPECT_TRUE(camera.getRidingState(0)) << "on the horse";
    ASSERT_TRUE(m_field->requestDismount(true));
    EXPECT_FALSE(camera.getRidingState(0)) << "dismounting";
    EXPECT_EQ(m_field->mountVehicle(false, false), 0);
    EXPECT_FALSE(camera.getRidingState(0)) << "off again";
    // A bike also reaches riding state 2, so the camera's flag has to depend on the vehicle as
    // well as on the state.
    ride(kSoloBike);
    EXPECT_EQ(m_field->m_playerControl.m_ridingState, 2);
    EXPECT_FALSE(camera.getRidingState(0)) << "on a bike";
}

// Bike row 0 starts as empty, 1, 2 and 7. The mount fills the empty driver's seat with 29, and
// because the side seat is taken it uses 3907 although 3904 was asked for.
TEST_F(FieldRiding, ABikeWithoutADriverTakes29AndWritesItBack) {
    ride(kSoloBike);
    EXPECT_EQ(m_seats->getValue(RiderSeats::kBike, 0, 0), 29) << "written back";
    EXPECT_EQ(m_field->m_riderSlots[0], 29);
    EXPECT_EQ(m_field->m_riderSlots[1], 1);
    EXPECT_EQ(m_field->m_riderSlots[2], 2);
    EXPECT_EQ(m_field->m_riderSlots[3], 0xFFFF) << "the side seat holds neither 4 nor 5";
    EXPECT_EQ(m_field->m_vehicleId, kSideBike) << "the configuration's bike with a side seat";
    // Vehicle kind 1 is a bike going forward; a horse has 0, and a bike switched to reverse has 2.
    EXPECT_EQ(m_field->m_playerControl.m_vehicleKind, 1);
    EXPECT_TRUE(chara(29)->isAniFunctionRunning(0, "AniBikeWait"));
    EXPECT_TRUE(chara(1)->isAniFunctionRunning(0, "AniBikeSideWait"));
    EXPECT_TRUE(chara(2)->isAniFunctionRunning(0, "AniBikeRearWait"));
    EXPECT_TRUE(chara(kSideBike)->isAniFunctionRunning(0, "AniRun"));
    // The leader sits on no seat of this configuration, so he is made inactive instead of being
    // left standing beside the bike.
    EXPECT_TRUE(m_leader->hasFlags(CharWork::kFlagInactive)) << "the leader rides on none of the seats";
    EXPECT_EQ(m_field->m_moveTuning.engineSound, 0);

    // The paints of the configurations go onto their two bikes.
    m_app.setFlag(786);
    // Both bikes belong to slot 0, so both receive the 7 of bike row 0, whichever of them is being
    // ridden.
    m_field->createVehicleCharas();
    EXPECT_EQ(chara(kSoloBike)->m_bikePaint, 7);
    EXPECT_EQ(chara(kSideBike)->m_bikePaint, 7);
}

// The candidates lie 1.1 from the horse, 60 degrees apart, and the first free one is taken. With
// the horse facing +z, 90 degrees is (1.1, 0), 150 is (0.55, -0.9526) and 210 is (-0.55, -0.9526).
// The second half blocks them all to tell a refused dismount from a forced one.
TEST_F(FieldRiding, DismountingTriesSixAnglesPastWallsAndNoStopAreas) {
    ride(kHorse);
    CharWork* horse = chara(kHorse);
    // The leader steps off 0.4 + 0.6 + 0.1 away, from pi/2 in the horse's
    // frame: a wall takes 90 degrees, a no-stop area 150, 210 is free.
    wall(1.6f, 0.0f, 0.3f, 0.5f);
    // Centred exactly on the 150 degree point. The wall's near face is at x = 1.3, so the leader,
    // 0.4 wide to each side, hits it from x = 1.1 but not from 0.55. The 210 degree point is 1.1
    // from this area's centre, well outside its radius of 0.3.
    NoStopArea area;
    area.centre[0] = 0.55f;
    area.centre[2] = -0.9526f;
    area.diameter = 0.6f;
    // The area spans heights -1 to 2, so the ground at 0 lies inside it.
    area.base = -1.0f;
    area.height = 3.0f;
    ASSERT_TRUE(m_field->addNoStopArea(area));
    ASSERT_TRUE(m_field->requestDismount(false));
    // The request already clears the vehicle id, yet the leader is moved and control handed back
    // only by the mountVehicle call below.
    EXPECT_EQ(m_field->m_playerControl.m_ridingState, 3);
    EXPECT_EQ(m_field->m_vehicleId, 0xFFFF);
    EXPECT_EQ(m_field->mountVehicle(false, false), 0);
    EXPECT_NEAR(m_leader->getPosition().getX(), -0.55f, 1e-3f);
    EXPECT_NEAR(m_leader->getPosition().getZ(), -0.9526f, 1e-3f);
    EXPECT_EQ(m_field->getControlledChara(), m_leader);
    EXPECT_EQ(m_leader->getKind(), 1);
    EXPECT_FALSE(m_leader->hasFlags(0x200000 | CharWork::kFlagInactive));
    EXPECT_TRUE(chara(1)->hasFlags(CharWork::kFlagInactive)) << "the pillion leaves with the horse";
    EXPECT_EQ(horse->getKind(), 0);
    // The horse is not removed; it stays where it was, waiting and no longer under control.
    EXPECT_TRUE(horse->isAniFunctionRunning(0, "AniWait"));
    EXPECT_EQ(m_field->m_riderSlots[0], 0xFFFF);

    // Without any place to step off the dismount is refused and logged;
    // forced it goes through.
    ride(kHorse);
    area.centre[0] = area.centre[2] = 0.0f;
    // A radius of 5 around the horse covers each candidate point 1.1 away.
    area.diameter = 10.0f;
    ASSERT_TRUE(m_field->addNoStopArea(area));
    m_sink.clear();
    EXPECT_FALSE(m_field->requestDismount(false));
    EXPECT_TRUE(m_sink.contains(2, "馬から降りれる場所検索：降りれる場所が見つかりません。\n"));
    EXPECT_EQ(m_field->m_playerControl.m_ridingState, 2) << "riding goes on";
    // Passing true lets the dismount go ahead without a free place, for callers that must end the
    // ride.
    EXPECT_TRUE(m_field->requestDismount(true));
    EXPECT_EQ(m_field->mountVehicle(false, false), 0);
}

// Rides the bike, calls restoreRideOnInit as a field start would, and then repeats it without the
// state flag and on foot. Those three calls give the three outcomes: ride resumed, ride ended, and
// only the engine rev cleared.
TEST_F(FieldRiding, TheRideRestoredAtFieldStartKeepsHalfTheEngineRev) {
    ride(kSoloBike);
    CharWork* bike = chara(kSideBike);
    // The bike and the leader are put in different places so that the result shows whose position
    // is used.
    bike->setPosition(Vector3(5, 0, 5));
    m_field->m_playerControl.m_engineRev = 10.0f;
    m_field->m_ride.keepHalfSpeed = 1;
    m_app.setStateFlags(1u << 22);
    m_leader->setPosition(Vector3(-3, 0, 4));
    // With keepHalfSpeed set, the rev of 10 becomes 5 and is also given to the bike as its move
    // speed, so it does not start from rest. The state goes back to 1, and the mountVehicle call
    // below has to seat the riders again.
    m_field->restoreRideOnInit(false);
    EXPECT_EQ(m_field->m_playerControl.m_ridingState, 1);
    EXPECT_FLOAT_EQ(m_field->m_playerControl.m_engineRev, 5.0f);
    EXPECT_FLOAT_EQ(bike->m_moveSpeed, 5.0f);
    EXPECT_FLOAT_EQ(bike->getPosition().getX(), -3.0f) << "put where the leader stood";
    EXPECT_EQ(m_field->mountVehicle(false, false), 2);

    // Without state flag bit 22 the ride ends and the party is parked.
    m_app.setStateFlags(0);
    // The state was 2 before this call. Without the flag the call ends the ride itself, with no
    // dismount request and no mountVehicle needed.
    m_field->restoreRideOnInit(false);
    EXPECT_EQ(m_field->m_playerControl.m_ridingState, 0);
    EXPECT_EQ(m_field->m_vehicleId, 0xFFFF);
    EXPECT_EQ(m_field->m_riderSlots[1], 0xFFFF);
    // Not riding, only the engine rev clears.
    m_field->m_playerControl.m_engineRev = 4.0f;
    m_field->restoreRideOnInit(false);
    EXPECT_FLOAT_EQ(m_field->m_playerControl.m_engineRev, 0.0f);
}

// Takes the horse through turning on the spot, walking and stopping with the same half-pushed
// stick. Only updateHorse is called, so the input comes from the test and not from a pad.
TEST_F(FieldRiding, TheHorseWalksAt404AndTurnsOnTheSpotFromAStandstill) {
    ride(kHorse);
    CharWork* horse = chara(kHorse);
    PlayerControlState& control = m_field->m_playerControl;
    const float up = stickUpYaw();
    // Pointing 90 degrees away while standing: the turn motions at rate
    // 1.5, no step forward.
    horse->setRotation(Vector3(0, up + kRidingPi / 2, 0));
    PlayerControlState::RideInput input;
    input.stick[1] = 0.5f;  // walking level
    // Twelve frames are 0.2 s, short enough that the horse is still turning when the motion is
    // checked.
    for (int n = 0; n < 12; ++n) {
        control.updateHorse(kFrame, input);
    }
    EXPECT_FLOAT_EQ(horse->m_moveSpeed, 0.0f);
    EXPECT_TRUE(horse->isAniFunctionRunning(0, "AniTurnRight"));
    EXPECT_FLOAT_EQ(control.m_rideRate, 1.5f);
    EXPECT_NEAR(horse->getPosition().getZ(), 0.0f, 1e-4f);
    // Facing the stick it walks off; the throttle stops at 0.3.
    horse->setRotation(Vector3(0, up, 0));
    // Ninety frames are 1.5 s. At 4.04 units a second that gives at most about 6.06 units, so the
    // distance of 4 checked below leaves room for the build-up of speed.
    for (int n = 0; n < 90; ++n) {
        control.updateHorse(kFrame, input);
    }
    EXPECT_FLOAT_EQ(control.m_throttle, 0.3f);
    EXPECT_NEAR(horse->m_moveSpeed, 4.04f, 1e-4f);
    // The sine of 60 degrees is 0.8660, so the walk's motion rate is about 1.8660.
    EXPECT_NEAR(control.m_rideRate, 1.0f + std::sin(kRidingPi / 3), 1e-4f);
    EXPECT_TRUE(horse->isAniFunctionRunning(0, "AniWalk"));
    // The riders' motions follow the horse's: starting AniWalk on it also starts the matching walk
    // on the front and rear seats.
    EXPECT_TRUE(m_leader->isAniFunctionRunning(0, "AniHorseWalk"));
    EXPECT_TRUE(chara(1)->isAniFunctionRunning(0, "AniHorseRearWalk"));
    EXPECT_GT(Zizuz::Math::length(horse->getPosition()), 4.0f) << "it moved";
    // Let go: the throttle falls and the horse stands.
    for (int n = 0; n < 30; ++n) {
        // A default input has the stick centred and no button held. Half a second of it is enough
        // to reach a full stop, not merely a lower speed.
        control.updateHorse(kFrame, PlayerControlState::RideInput());
    }
    EXPECT_FLOAT_EQ(horse->m_moveSpeed, 0.0f);
    EXPECT_EQ(control.m_gait, 0);
    EXPECT_TRUE(horse->isAniFunctionRunning(0, "AniWait"));
}

// Measures the time to top speed, the change into reverse and the reverse limit by counting
// frames. Speed is signed: negative means backwards.
TEST_F(FieldRiding, TheBikeReachesTopSpeedThenBrakesIntoReverse) {
    ride(kSoloBike);
    CharWork* bike = chara(kSideBike);
    PlayerControlState& control = m_field->m_playerControl;
    PlayerControlState::RideInput input;
    input.throttle = true;
    int frames = 0;
    // The frame limit ends the loop if the speed never gets to 19, and the time check below then
    // fails instead of the test hanging.
    while (bike->m_moveSpeed < 19.0f && frames < 200) {
        // Checked before each update, so it also covers the last frame below 19: the dash must not
        // begin early.
        EXPECT_EQ(control.m_dashing, 0);
        EXPECT_FALSE(m_app.isScreenEffectRunning());
        control.updateBike(kFrame, input);
        ++frames;
    }
    // 19 divided by 20 is 0.95 s, or 57 frames. The margin of one and a half frames absorbs
    // rounding in the added speeds.
    EXPECT_NEAR(frames * kFrame, 0.95f, 1.5f * kFrame) << "20 units a second per second";
    EXPECT_FLOAT_EQ(bike->m_moveSpeed, 19.0f);
    EXPECT_EQ(control.m_dashing, 1) << "the dash starts at exactly 19";
    EXPECT_TRUE(m_app.isScreenEffectRunning());
    EXPECT_EQ(control.m_bikeMotionRow, 1);
    EXPECT_TRUE(chara(29)->isAniFunctionRunning(0, "AniBikeRun"));

    // Braking stops it; standing on the brake for more than 0.4 s reverses,
    // never faster than 3.
    input.throttle = false;
    input.brake = true;
    // Collects only the time spent at exactly zero speed, so the time needed to brake is not
    // counted as standing.
    float standing = 0.0f;
    for (int n = 0; n < 300; ++n) {
        control.updateBike(kFrame, input);
        if (bike->m_moveSpeed == 0.0f) {
            standing += kFrame;
        }
        // The change of vehicle kind from 1 to 2 is the moment reverse begins, so the count ends
        // there.
        if (control.m_vehicleKind == 2) {
            break;
        }
    }
    EXPECT_EQ(control.m_vehicleKind, 2);
    EXPECT_NEAR(standing, 0.4f, 2.5f * kFrame);
    // Two more seconds with the brake held, long enough for the speed to settle at its limit of
    // -3.
    for (int n = 0; n < 120; ++n) {
        control.updateBike(kFrame, input);
    }
    EXPECT_FLOAT_EQ(bike->m_moveSpeed, -3.0f);
    EXPECT_EQ(control.m_bikeMotionRow, 2);
    EXPECT_TRUE(chara(29)->isAniFunctionRunning(0, "AniBikeBack"));
    EXPECT_FALSE(m_app.isScreenEffectRunning()) << "the dash effect ended";
}

TEST_F(FieldRiding, TheBikeSlidesAlongAWall) {
    ride(kSoloBike);
    CharWork* bike = chara(kSideBike);
    // A wall along x = 3 (its face at 2.5); the bike drives at it at 45 degrees.
    wall(3.0f, 0.0f, 0.5f, 40.0f);
    // A yaw of pi/4 heads equally along +x and +z. The wall can take the x part of the movement,
    // while the z part has to remain for the bike to slide.
    bike->setRotation(Vector3(0, kRidingPi / 4, 0));
    PlayerControlState& control = m_field->m_playerControl;
    PlayerControlState::RideInput input;
    input.throttle = true;
    for (int n = 0; n < 120; ++n) {
        control.updateBike(kFrame, input);
    }
    // The centre is compared with the wall's face, so a bike that merely touches the wall passes.
    EXPECT_LT(bike->getPosition().getX(), 2.5f) << "never through the wall";
    EXPECT_GT(bike->getPosition().getZ(), 4.0f) << "slid along it";
}

TEST_F(FieldRiding, EventRidersTakeTheirConfiguredSeatsOrTheFirstFreeOne) {
    // The event's bikes stand on the map and take riders; the second
    // configuration has no bike on the map.
    for (const std::uint16_t id : {kSoloBike, kSideBike}) {
        // Flag 0x20000 marks a vehicle that takes event riders; the lookups and
        // attachRiderToVehicle pass over vehicles without it.
        chara(id)->setFlags(0x20000, false);
        chara(id)->activate(false);
    }
    EXPECT_EQ(m_field->getConfiguredVehicle(0, true), chara(kSoloBike)) << "kind 1 before kind 2";
    // Configuration 1 has a horse, 3901, but no bike, and here a bike is asked for.
    EXPECT_EQ(m_field->getConfiguredVehicle(1, true), nullptr);
    chara(kSoloBike)->clearFlags(0x20000, false);
    EXPECT_EQ(m_field->getConfiguredVehicle(0, true), chara(kSideBike)) << "only rideable ones count";

    // Party 0, 1, 2, 29: 1 and 2 are named by configuration 0, 0 takes the
    // free driver's seat; the fourth value is the bike's paint, so 29 finds
    // no seat.
    for (const std::uint16_t id : {0, 1, 2, 29}) {
        // The party's order matters: 0 comes before 29 and so gets the one free seat.
        ASSERT_TRUE(m_app.addPartyMember(id)) << id;
    }
    m_sink.clear();
    // The second flag stores the seating back. Row 0 goes from -1, 1, 2, 7 to 0, 1, 2, 7.
    m_field->attachRiderToHorseAuto(true, true);
    EXPECT_EQ(m_seats->getValue(RiderSeats::kBike, 0, 0), 0) << "stored back";
    EXPECT_EQ(m_seats->getValue(RiderSeats::kBike, 0, 3), 7);
    EXPECT_EQ(m_field->findRiderInSlot(0, 0, true), m_leader);
    EXPECT_EQ(m_field->findRiderInSlot(0, 1, true), chara(1));
    EXPECT_EQ(m_field->findRiderInSlot(0, 2, true), chara(2));
    EXPECT_EQ(m_field->findRiderInSlot(0, 3, true), nullptr);
    EXPECT_TRUE(m_sink.contains(1, "attachRiderToHorseAuto(): empty-horse is not found: 29\n"));
    EXPECT_TRUE(m_leader->isAniFunctionRunning(0, "AniBikeWait"));
    EXPECT_TRUE(chara(1)->isAniFunctionRunning(0, "AniBikeSideWait"));
    EXPECT_TRUE(chara(2)->isAniFunctionRunning(0, "AniBikeRearWait"));
    EXPECT_EQ(m_field->findVehicleOfLeader(true), chara(kSideBike));
    EXPECT_EQ(m_field->findVehicleWithoutLeader(0, true), nullptr);

    // A seat of the table on a configuration without a bike is logged.
    m_seats->setValue(RiderSeats::kBike, 1, 0, 29);
    // Seat 0 of row 1 now names 29, so this rider fails for a different reason than before: he has
    // a seat, but no bike stands for that row. The message gives the rider and the row.
    m_field->attachRiderToHorseAuto(true, false);
    EXPECT_TRUE(m_sink.contains(1, "attachRiderToHorseAuto(): event-horse does not exist: rider=29 horse=1\n"));

    // The riders' motions by kind; kinds a bike has none of are skipped.
    m_field->playRiderMotion(chara(kSideBike), 2, 0.0f);
    EXPECT_TRUE(m_leader->isAniFunctionRunning(0, "AniBikeRun"));
    EXPECT_TRUE(chara(2)->isAniFunctionRunning(0, "AniBikeRearRun"));
    // Kind 3 has no bike motion, so the run started by kind 2 must still be going on.
    m_field->playRiderMotion(chara(kSideBike), 3, 0.0f);
    EXPECT_TRUE(m_leader->isAniFunctionRunning(0, "AniBikeRun"));

    // Unseating: the last rider off parks the bike.
    m_field->detachRiderFromVehicle(chara(1));
    EXPECT_FALSE(chara(1)->hasFlags(0x200000));
    EXPECT_EQ(m_field->findRiderInSlot(0, 1, true), nullptr);
    EXPECT_FALSE(chara(kSideBike)->hasFlags(CharWork::kFlagInactive)) << "others still ride";
    // Takes the two remaining riders off at once. With nobody left on it the bike becomes
    // inactive, as it would after the last single unseating.
    m_field->detachAllRiders();
    EXPECT_EQ(m_field->findRiderInSlot(0, 0, true), nullptr);
    EXPECT_TRUE(chara(kSideBike)->hasFlags(CharWork::kFlagInactive));
    EXPECT_EQ(m_field->findVehicleOfLeader(true), nullptr);

    // A horse takes no rear seat; a vehicle that takes no riders refuses.
    chara(kHorse)->setFlags(0x20000, false);
    // A horse has seats 0 and 1 only. The next check fails for the other reason: 3901 was never
    // given flag 0x20000.
    EXPECT_FALSE(m_field->attachRiderToVehicle(chara(2), chara(kHorse), 2, 0));
    EXPECT_FALSE(m_field->attachRiderToVehicle(chara(2), chara(kOtherHorse), 0, 0));
    EXPECT_TRUE(m_field->attachRiderToVehicle(chara(2), chara(kHorse), 1, 0));
    EXPECT_TRUE(chara(2)->isAniFunctionRunning(0, "AniHorseRearStart"));
}

// The field control command's event riding: the party seated on the event
// bikes without the seating stored back, then set running by the mount.
TEST_F(FieldRiding, TheFieldScriptsSeatThePartyAndSetItsRidersMoving) {
    for (const std::uint16_t id : {kSoloBike, kSideBike}) {
        chara(id)->setFlags(0x20000, false);
        chara(id)->activate(false);
    }
    // With 3904 no longer taking riders, configuration 0 resolves to 3907, the id the script lines
    // below name.
    chara(kSoloBike)->clearFlags(0x20000, false);
    for (const std::uint16_t id : {0, 1, 2}) {
        ASSERT_TRUE(m_app.addPartyMember(id)) << id;
    }
    // Wraps the given lines in a Main function, writes them over the previous script and runs
    // them. Script and thread are locals, so each run starts fresh and a script must finish within
    // the call.
    const auto run = [&](const std::string& lines) {
        writeScript("scripts/scena/dat/rows.dat", ".script rows\n.function Main\nMain:\n" + lines + "\n  end\n");
        ScriptScn script;
        ScriptScnThread thread;
        ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/rows.dat", 2, true), nullptr);
        thread.init();
        ASSERT_TRUE(startScriptFunction(&script, &thread, "Main", true, true, false, true));
    };
    run("  field_ctrl 79 0 1 0");
    EXPECT_EQ(m_field->findRiderInSlot(0, 0, true), m_leader);
    EXPECT_EQ(m_field->findRiderInSlot(0, 2, true), chara(2));
    // Still the cleared value, where the seating stored back in the test above left 0 here.
    EXPECT_EQ(m_seats->getValue(RiderSeats::kBike, 0, 0), -1) << "the saved seating stays";
    EXPECT_TRUE(m_leader->isAniFunctionRunning(0, "AniBikeWait"));
    // The arguments after 10 begin with the vehicle and the motion kind. Kind 2 is the run, as in
    // playRiderMotion.
    run("  field_ctrl 79 10 3907 2 0 0");
    EXPECT_TRUE(m_leader->isAniFunctionRunning(0, "AniBikeRun"));
    EXPECT_TRUE(chara(1)->isAniFunctionRunning(0, "AniBikeSideRun"));
    EXPECT_TRUE(chara(2)->isAniFunctionRunning(0, "AniBikeRearRun"));
    // Kind 4 backs the bike; a kind beyond the motions changes nothing.
    run("  field_ctrl 79 10 3907 4 100 0\n  field_ctrl 79 10 3907 9 0 0");
    EXPECT_TRUE(m_leader->isAniFunctionRunning(0, "AniBikeBack"));
    // The riders are taken off the bike before the fixture comes down.
    m_field->detachAllRiders();
}

// Pad action 0 at a horse or a bike whose ride popup shows opens the horse
// menu, its flag telling the bike, with the vehicle and the leader as the
// characters its portrait shows; without the ride popup nothing opens.
TEST_F(FieldRiding, ThePadActionAtAVehicleOpensTheHorseMenuWithItsPreview) {
    HorseMenu* horses = m_field->getHeapMembers().horseMenu;
    ASSERT_NE(horses, nullptr);
    const struct {
        std::uint16_t vehicle;
        std::int32_t popupKind;
        bool opens;
        std::uint32_t flag;
    } cases[] = {{kHorse, 26, true, 0}, {kSoloBike, 26, true, 1}, {kHorse, 23, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vehicle);
        (void)horses->close();
        // Cleared so that a preview left by the previous case cannot satisfy this one.
        horses->m_previewCount = 0;
        m_field->m_talkTargetId = c.vehicle;
        // The popup's kind decides the outcome: the horse is tried with 26, which opens the menu,
        // and with 23, which does not.
        m_field->openActionPopup(c.vehicle, c.popupKind, 26, 128, 1.0f, false);
        // A hold of one frame counts as a fresh press. It is set back to 0 after the update so
        // that the next case presses anew.
        m_app.setActionHoldFrames(0, 1);
        m_field->updatePlayerControl(kFrame);
        m_app.setActionHoldFrames(0, 0);
        ASSERT_EQ(horses->isOpen(), c.opens);
        if (!c.opens) {
            continue;
        }
        EXPECT_EQ(horses->m_value, c.flag);
        CharWork* shown[HorseMenu::kPreviewCapacity] = {};
        // Two entries are expected in a fixed order, the vehicle first and then the leader.
        ASSERT_EQ(horses->fillPreviewCharacters(shown, HorseMenu::kPreviewCapacity), 2u);
        EXPECT_EQ(shown[0], chara(c.vehicle));
        EXPECT_EQ(shown[1], m_leader);
    }
    (void)horses->close();
}

// The HUD's quick menu offers the horse on a field that has rides: held on
// pad action 6, the ride's button let go gets the player on where there is
// room, else its refusal stays (the state keeps the player on foot).
TEST_F(FieldRiding, TheQuickMenuMountsTheHorseWhereThereIsRoom) {
    m_boxes->addBox(btVector3(0, -1, 0), btVector3(60, 1, 60), 2);
    m_boxes->world()->updateAabbs();
    m_app.resetFades(255);
    // This is bit 22, the same state flag that lets a ride be restored at field start.
    m_app.setStateFlags(0x400000u);
    m_app.setFlag(784);
    // Action 6 is held for eight frames and action 1 joins one frame later: in frame 2 it has been
    // held for 1, in frame 7 for 6. In frame 8 it drops to 0 while action 6 stays down, and this
    // release triggers the mount.
    for (std::uint32_t n = 1; n <= 8; ++n) {
        m_app.setActionHoldFrames(6, n);
        if (n > 1) {
            m_app.setActionHoldFrames(1, n == 8 ? 0 : n - 1);
        }
        m_field->updatePlayerControl(kFrame);
        // The menu's scripts run in the same frame as the player control, so the menu is up by the
        // time the button is let go.
        m_field->updateUiScripts(kFrame);
    }
    const UIItem_ActiveActMenu& menu = m_field->m_actionMenu.getActMenu();
    EXPECT_TRUE(menu.isEnabled(3));
    EXPECT_EQ(menu.getLabel(3), 1169);
    // Only the request has been made. mountVehicle is not called here, so the state stays at 1 and
    // nobody is seated yet.
    EXPECT_EQ(m_field->m_playerControl.m_ridingState, 1) << "the mount is under way";
    EXPECT_EQ(m_field->m_playerControl.m_vehicleKind, 0);
    CharWork* vehicle = m_field->getVehicleChara();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_TRUE(vehicle->isHorse());
    // Takes back the simulated buttons, the state flags and the flag the test set.
    m_app.resetInputState();
    m_app.setStateFlags(0);
    m_app.resetFlag(784);
}

// On a ride the action button at an engaged monster starts its battle at
// once; the second button there is refused instead of dismounting.
TEST_F(FieldRiding, TheActionButtonOnARideStrikesTheEngagedMonster) {
    m_app.resetFades(255);
    ride(kHorse);
    CharWork* monster = person(60);
    monster->setPosition(Vector3(4.0f, 0.0f, 6.0f));
    // Set by hand, as no update here finds the monster by itself. Both buttons are tried while it
    // is engaged.
    m_field->m_engagedMonster = 60;
    // Action 1 is tried first because it must change nothing; the ride has to be still in state 2
    // when action 2 is pressed.
    m_app.setActionHoldFrames(1, 1);
    m_field->updatePlayerControl(kFrame);
    m_app.setActionHoldFrames(1, 0);
    EXPECT_EQ(m_field->m_playerControl.m_ridingState, 2) << "no dismount beside an engaged monster";
    m_app.setActionHoldFrames(2, 1);
    m_field->updatePlayerControl(kFrame);
    m_app.setActionHoldFrames(2, 0);
    EXPECT_NEAR(m_field->m_enemyPlacement.getX(), 4.0f, 1e-5f) << "the battle was prepared at the monster";
    EXPECT_NEAR(m_field->m_enemyPlacement.getZ(), 6.0f, 1e-5f);
    // 0xFFFF means that no monster is engaged; it is put back before the field is taken down.
    m_field->m_engagedMonster = 0xFFFF;
}

// The engine loops on the real sound layer in lock step.
class FieldRidingSound : public FieldRiding {
protected:
    // Adds the sound, voice and character voice tables to the base's files, together with a tone
    // for each sound they name. The ids 30543 to 30545 are the engine loops and 30197 is the
    // crash.
    void writeFiles() override {
        FieldRiding::writeFiles();
        TblTool::Table effects;
        for (const N id : {30543, 30544, 30545, 30197}) {
            effects.rows.push_back(TblTool::schemaRow("se", {{"id", id},
                                                             {"fileName", std::string("se") + std::to_string(id)},
                                                             {"flags", N{1}},
                                                             {"volumeScale", 1.0},
                                                             {"distance", 15.0}}));
            SoundTool::WavSpec spec;
            spec.rate = 48000;
            spec.samples = SoundTool::tone(110.0, 48000, 48000, 1, 0.3);
            const TblTool::Bytes wav = SoundTool::writeWav(spec);
            writeText("data/se/wav/se" + std::to_string(id) + ".wav", std::string(wav.begin(), wav.end()));
        }
        const TblTool::Bytes bytes = TblTool::writeTable(effects);
        writeText("data/text/dat/t_se.tbl", std::string(bytes.begin(), bytes.end()));
        // The driver's (character 0) crash and gallop calls, short voices.
        TblTool::Table voices;
        for (const N id : {kCrashVoice, kGallopVoice}) {
            voices.rows.push_back(TblTool::schemaRow(
                "voice", {{"id", id}, {"fileName", std::string("v") + std::to_string(id)}, {"volumeScale", 1.0}}));
            SoundTool::WavSpec spec;
            spec.rate = 48000;
            // 480 samples at 48000 a second last 10 ms, so a call is over long before the next one
            // could be due.
            spec.samples = SoundTool::tone(220.0, 48000, 480, 1, 0.3);
            const TblTool::Bytes wav = SoundTool::writeWav(spec);
            writeText("data/voice/wav/v" + std::to_string(id) + ".wav", std::string(wav.begin(), wav.end()));
        }
        const TblTool::Bytes voiceBytes = TblTool::writeTable(voices);
        writeText("data/text/dat/t_voice.tbl", std::string(voiceBytes.begin(), voiceBytes.end()));
        TblTool::Table characters;
        // Ties character 0 to the two calls: voice6 is played at a crash and voice7 on reaching a
        // gallop.
        characters.rows.push_back(TblTool::schemaRow(
            "CharVoiceData", {{"id", N{0}}, {"voice6", N{kCrashVoice}}, {"voice7", N{kGallopVoice}}}));
        const TblTool::Bytes characterBytes = TblTool::writeTable(characters);
        writeText("data/text/dat/t_chrdata.tbl", std::string(characterBytes.begin(), characterBytes.end()));
    }
    static constexpr N kCrashVoice = 7101;
    static constexpr N kGallopVoice = 7102;
    // The tables are replaced before the sound starts, so names can be looked up as soon as it
    // runs. Lock step is switched on before init, and from then on sound time moves only when
    // started() advances it.
    void SetUp() override {
        FieldRiding::SetUp();
        soundMixSettings().reset();
        GameDataTables& tables = m_app.getTables();
        delete tables.se;
        tables.se = new SeTable(0);
        ASSERT_NE(tables.se->find(30544), nullptr);
        delete tables.voice;
        tables.voice = new SeTable(1);
        delete tables.charData;
        tables.charData = new CharDataTable();
        ASSERT_NE(tables.charData->findActive(0), nullptr);
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        // The application's own manager is kept so that TearDown can put it back.
        m_previousSound = m_app.m_soundManager;
        m_app.m_soundManager = &m_sound;
    }
    // The application gets its former manager back before this one is terminated, so it never
    // holds a stopped one. The mix settings outlive the test and are therefore reset here as well
    // as in SetUp.
    void TearDown() override {
        m_app.m_soundManager = m_previousSound;
        m_sound.terminate();
        soundMixSettings().reset();
        FieldRiding::TearDown();
    }
    // The loops the frame's commands started, then the frame is played.
    std::vector<std::string> started() {
        std::vector<std::string> names;
        // Read before the advance below, which plays the queued commands. Voices arrive as kPlaySe
        // commands too, which lets the crash test count calls and effects from one list.
        for (const QueuedSoundCommand& command : queuedSoundCommands(m_sound, FSoundBase::kPlaySe)) {
            names.push_back(command.name);
        }
        m_sound.advanceLockStep(1.0f / 30.0f, nullptr);
        return names;
    }
    FSound m_sound;
    FSoundBase* m_previousSound = nullptr;
};

// Checks the level and the started loop for several engine revs, then the three ways to silence
// the engine: pause, mode 100 and an explicit stop. The cases go up and then back down to 1.0, so
// a falling rev has to change the loop too.
TEST_F(FieldRidingSound, TheEngineRevPicksOneOfThreeLoops) {
    ride(kSoloBike);
    struct Case {
        float rev;
        std::uint8_t level;
        const char* loop;
    };
    const Case cases[] = {
        {0.5f, 1, "data/se/wav/se30543.wav"},
        {4.0f, 2, "data/se/wav/se30544.wav"},
        {12.0f, 3, "data/se/wav/se30545.wav"},
        {1.0f, 1, "data/se/wav/se30543.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rev);
        m_field->m_playerControl.m_engineRev = c.rev;
        m_field->updateBikeEngineSound(kFrame, 0);
        EXPECT_EQ(m_field->m_moveTuning.engineSound, c.level);
        const std::vector<std::string> loops = started();
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_EQ(loops[0], c.loop);
        // The level has not changed, so no new command is queued; otherwise the loop would restart
        // in every frame.
        m_field->updateBikeEngineSound(kFrame, 0);
        EXPECT_TRUE(started().empty()) << "the same level plays on";
    }
    // The application's pause silences the engine until it ends.
    m_app.m_paused = 1;
    m_field->updateBikeEngineSound(kFrame, 0);
    // The pause sets the level back to 0, and so the first update afterwards sees a change and
    // starts the loop again for the rev of 1.0.
    EXPECT_EQ(m_field->m_moveTuning.engineSound, 0);
    EXPECT_TRUE(started().empty());
    m_app.m_paused = 0;
    m_field->updateBikeEngineSound(kFrame, 0);
    EXPECT_EQ(m_field->m_moveTuning.engineSound, 1);
    ASSERT_EQ(started().size(), 1u);
    // Mode 100 silences; a stopped engine (level 100) stays quiet.
    m_field->updateBikeEngineSound(kFrame, 100);
    EXPECT_EQ(m_field->m_moveTuning.engineSound, 0);
    EXPECT_TRUE(started().empty());
    m_field->stopBikeEngineSound();
    // A rev that would pick loop 3, to show that level 100 holds. Unlike the 0 left by a pause or
    // mode 100, it is not lifted by the next update.
    m_field->m_playerControl.m_engineRev = 12.0f;
    m_field->updateBikeEngineSound(kFrame, 0);
    EXPECT_EQ(m_field->m_moveTuning.engineSound, 100);
    EXPECT_TRUE(started().empty());
    // A horse has no engine.
    ASSERT_TRUE(m_field->requestDismount(true));
    EXPECT_EQ(m_field->mountVehicle(false, false), 0);
    ride(kHorse);
    // Level 100 would keep the sound off by itself, so it is taken away; the silence that follows
    // is then due to the horse.
    m_field->m_moveTuning.engineSound = 0;
    m_field->updateBikeEngineSound(kFrame, 0);
    EXPECT_TRUE(started().empty());
}

// Gallops straight at a wall and counts the sounds on the way. The loop ends at the stop row, so
// the counts cover the whole ride up to the crash.
TEST_F(FieldRidingSound, AHeadOnGallopCrashStopsTheHorseWithItsSound) {
    ride(kHorse);
    CharWork* horse = chara(kHorse);
    PlayerControlState& control = m_field->m_playerControl;
    const float up = stickUpYaw();
    horse->setRotation(Vector3(0, up, 0));
    // A unit vector along the horse's heading, using the same yaw convention as setRotation, where
    // 0 faces +z.
    const Vector3 ahead(std::sin(up), 0, std::cos(up));
    // A wall 40 ahead, across the way.
    const Vector3 at = ahead * 40.0f;
    // The sizes take the other axis's component so that the long side lies across the way: heading
    // along +z gives half extents of 10.3 in x and 0.3 in z.
    m_boxes->addBox(btVector3(at.getX(), 2, at.getZ()), btVector3(std::fabs(ahead.getZ()) * 10 + 0.3f, 2,
                                                                   std::fabs(ahead.getX()) * 10 + 0.3f),
                    8);
    m_boxes->world()->updateAabbs();
    PlayerControlState::RideInput input;
    input.stick[1] = 1.0f;
    bool galloped = false;
    int crashSounds = 0;
    int crashVoices = 0;
    int gallopVoices = 0;
    bool gallopCalledAtGallop = false;
    for (int n = 0; n < 400 && control.m_rideRow != 5; ++n) {
        // The dash is held only once the horse has reached gait 2, so it builds up from the full
        // stick first.
        input.dash = control.m_gait == 2;
        control.updateHorse(kFrame, input);
        // Remembered over the loop, because the crash ends the dash before the check.
        galloped = galloped || control.m_dashing != 0;
        // started() also advances the sound by a step, so it is called once in a frame and its
        // list is used for the three counts.
        for (const std::string& name : started()) {
            crashSounds += name == "data/se/wav/se30197.wav" ? 1 : 0;
            crashVoices += name == "data/voice/wav/v7101.wav" ? 1 : 0;
            if (name == "data/voice/wav/v7102.wav") {
                ++gallopVoices;
                gallopCalledAtGallop = control.m_dashing != 0;
            }
        }
    }
    EXPECT_TRUE(galloped);
    EXPECT_EQ(crashSounds, 1);
    EXPECT_EQ(crashVoices, 1) << "the driver's crash call";
    EXPECT_EQ(gallopVoices, 1) << "the gallop call once, then its 5 s wait";
    EXPECT_TRUE(gallopCalledAtGallop) << "called on reaching the gallop";
    EXPECT_EQ(control.m_rideRow, 5) << "the stop row";
    EXPECT_FLOAT_EQ(horse->m_moveSpeed, 0.0f);
    EXPECT_TRUE(horse->isAniFunctionRunning(0, "AniStop"));
    // The dot product with a unit vector gives the distance covered along the heading, whichever
    // way the camera happens to look.
    EXPECT_LT(Zizuz::Math::dot(horse->getPosition(), ahead), 40.0f) << "stopped before the wall";
}

}  // namespace
