// What the field map holds beside its description: characters made and
// found by the field, instance groups of repeated map objects with their
// fills, point lights by time of day, and plants from the placement file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/worker_pool.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/field/char_test_support.h"
#include "tools/plt/plt_writer.h"

namespace {

using CharTest::CharWorkTest;
using Zizuz::Math::Vector3;

// Gives each test a field made without an application, next to the kit objects of the base
// fixture. The field is made last and dropped first, so the base fixture is standing for as long
// as the field exists.
class FieldContents : public CharWorkTest {
protected:
    void SetUp() override {
        CharWorkTest::SetUp();
        m_field = std::make_unique<FieldMap>(0, nullptr);
    }
    void TearDown() override {
        m_field.reset();
        CharWorkTest::TearDown();
    }
    // A map object of the kit (not owned by the field).
    ObjectWork* kitObject(std::int32_t variant = 0, float fade = 0.0f) {
        ObjectWork* object = makeObject<ObjectWork>();
        if (object != nullptr) {
            // The instance groups take their variant from the model's current LOD, and a fade
            // above 0 makes the object count for the next variant as well.
            object->getModel()->m_currentLod = variant;
            object->getModel()->m_lodFade = fade;
        }
        return object;
    }
    // A group is in use as long as its count is not 0, so clearing the groups brings this back to
    // 0 without freeing the blocks.
    std::uint32_t groupsInUse() const {
        std::uint32_t used = 0;
        for (const InstanceGroup& group : m_field->getInstancing().groups) {
            used += group.count != 0 ? 1 : 0;
        }
        return used;
    }

    std::unique_ptr<FieldMap> m_field;
};

// Objects of one model and variant share a group until it holds 100. A cross fade or the
// background mark splits them further, and each part clears the groups first so that it can name
// groups by index from 0.
TEST_F(FieldContents, RepeatedObjectsFillGroupsOfAHundredAndCrossFadesTakeTwo) {
    ASSERT_EQ(m_field->createInstanceBlocks(), 0);
    for (int n = 0; n < 101; ++n) {
        ObjectWork* object = kitObject();
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(m_field->addInstanceObject(object));
    }
    const FieldInstancing& in = m_field->getInstancing();
    EXPECT_EQ(in.groups[0].count, 100u);
    EXPECT_EQ(in.groups[1].count, 1u) << "the 101st object starts a second group";
    EXPECT_EQ(groupsInUse(), 2u);

    // Fading from variant 0 to 1: the object is in a group of each.
    m_field->clearInstanceGroups();
    // With a fade of 0.25 on variant 0 the object is added twice by one call: group 0 takes it as
    // variant 0 and group 1 as variant 1.
    ObjectWork* fading = kitObject(0, 0.25f);
    ASSERT_TRUE(m_field->addInstanceObject(fading));
    EXPECT_EQ(groupsInUse(), 2u);
    EXPECT_EQ(in.groups[0].variant, 0);
    EXPECT_EQ(in.groups[1].variant, 1);
    EXPECT_EQ(in.groups[1].objects[0], fading);

    // Background objects of the same model keep to groups of their own.
    m_field->clearInstanceGroups();
    ObjectWork* plain = kitObject();
    ObjectWork* background = kitObject();
    // The role and the flag are both set before the object is added, because the group is chosen
    // at that moment.
    background->m_role = ObjectBase::kRoleMapObject;
    background->setFlags(0x4000);
    ASSERT_TRUE(m_field->addInstanceObject(plain));
    ASSERT_TRUE(m_field->addInstanceObject(background));
    EXPECT_EQ(in.groups[0].background, 0);
    EXPECT_EQ(in.groups[1].background, 1);
    EXPECT_EQ(in.groups[1].count, 1u);
    m_field->freeInstanceBlocks();
}

TEST_F(FieldContents, TheHundredAndFiftyFirstGroupIsRefusedWithItsLine) {
    ASSERT_EQ(m_field->createInstanceBlocks(), 0);
    for (int n = 0; n < 150; ++n) {
        // Each object has a variant of its own, so each opens a group: 150 objects fill all 150
        // groups with one object apiece.
        ASSERT_TRUE(m_field->addInstanceObject(kitObject(n)));
    }
    m_log.clear();
    // Variant 150 matches no existing group and would need a new one. Variant 3 below joins a
    // group that holds 1 of its 100 objects, so it is accepted although no group is free.
    EXPECT_FALSE(m_field->addInstanceObject(kitObject(150)));
    EXPECT_TRUE(m_log.contains(1, "InstanceObjWork is full.\n"));
    EXPECT_TRUE(m_field->addInstanceObject(kitObject(3))) << "a group with room still takes its own";
    m_field->freeInstanceBlocks();
}

TEST_F(FieldContents, AFillWhoseBlockCannotBeMappedGivesItsRingBlockBackAndDrawsNothing) {
    // Without a device no block maps: every job on the worker pool (the
    // fixture starts it) must still release its ring block, or the next
    // fill would wait for room forever.
    std::vector<unsigned char> memory(64 * 1024 + 16);
    // Rounds the address up to a multiple of 16: one ending in 0x8 becomes the next one ending in
    // 0x0. The start moves by at most 15 bytes, and the 16 spare bytes keep the full 64 KiB inside
    // the vector.
    void* aligned = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(memory.data()) + 15) & ~std::uintptr_t{15});
    Zizuz::PPreprocessRingBuffer& ring = Zizuz::getPreprocessRingBuffer();
    ASSERT_EQ(ring.setStorage(aligned, 64 * 1024), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_field->createInstanceBlocks(), 0);
    // Three variants with ten objects each, so the fills have three groups to work on.
    for (int n = 0; n < 30; ++n) {
        ASSERT_TRUE(m_field->addInstanceObject(kitObject(n % 3)));
    }
    m_field->collectInstanceMeshes();
    Zizuz::PCameraProjection camera;
    // 200 frames with three passes make 600 calls on a ring of 64 KiB. Blocks that were not given
    // back would add up until the ring had no room.
    for (int frame = 0; frame < 200; ++frame) {
        for (std::int32_t pass : {kInstancePassMain, kInstancePassShadow, kInstancePassReflection}) {
            m_field->fillInstanceGroups(camera, true, static_cast<std::uint32_t>(pass));
        }
    }
    // The fill reports what it wrote through visibleCount; with no block mapped nothing was
    // written, so the count must be 0 and nothing may be drawn from it.
    for (const InstanceGroup& group : m_field->getInstancing().groups) {
        EXPECT_EQ(group.visibleCount, 0u);
    }
    ring.reclaim();
    EXPECT_TRUE(ring.isEmpty());
    m_field->freeInstanceBlocks();
    // The ring is shared and outlives the test, while its storage is a local vector. It must let
    // go of the memory before the vector is destroyed.
    ring.setStorage(nullptr, 0);
}

// The matrix is built by columns and the element stores rows, so the translation from column 3
// ends up as the last value of each row. Here rows[0] becomes 2, 0, 0, 4.
TEST_F(FieldContents, ElementsHoldTheTransformsRowsAndTheColour) {
    Zizuz::Math::Matrix4 m = Zizuz::Math::Matrix4::identity();
    m.setCol(3, Zizuz::Math::Vector4(4.0f, 5.0f, 6.0f, 1.0f));
    m.setCol(0, Zizuz::Math::Vector4(2.0f, 0.0f, 0.0f, 0.0f));
    InstanceElement element{};
    // The three numbers after the matrix go into the element's colour in the order given, and a
    // negative one is stored unchanged.
    writeInstanceElement(element, m, 0.75f, -1.0f, 0.0f);
    EXPECT_EQ(element.rows[0][0], 2.0f);
    EXPECT_EQ(element.rows[0][3], 4.0f) << "translation in w";
    EXPECT_EQ(element.rows[1][3], 5.0f);
    EXPECT_EQ(element.rows[2][3], 6.0f);
    EXPECT_EQ(element.colour[0], 0.75f);
    EXPECT_EQ(element.colour[1], -1.0f);
    EXPECT_EQ(element.colour[2], 0.0f);
    Zizuz::Math::Matrix4 t;
    transposeMatrix(t, m);
    for (int k = 0; k < 4; ++k) {
        // Column 0 of the result is row 0 of the source, that is 2, 0, 0, 4. The destination is
        // the first argument of transposeMatrix.
        EXPECT_EQ(t.getCol(0)[k], m.getRow(0)[k]);
    }
}

// lightTimeBit turns a time type into the flag a light must carry to be collected. Types without a
// bit give 0, which no light can match, so no map light is collected under them.
TEST_F(FieldContents, LightsShowOnlyUnderTheTimeTypesTheirBitsNameAndStopAtThreeHundred) {
    EXPECT_EQ(lightTimeBit(0), 0x100);
    EXPECT_EQ(lightTimeBit(6), 0x400);
    EXPECT_EQ(lightTimeBit(13), 0x80);
    for (std::int32_t rainOrFog : {7, 8, 9, 14, -1}) {
        EXPECT_EQ(lightTimeBit(rainOrFog), 0) << rainOrFog;
    }
    for (int n = 0; n < 310; ++n) {
        auto* light = new MapLight();
        light->type = 1;
        // 0x100 is the bit of time type 0, so these lights are collected at type 0 and at none of
        // the types tried afterwards.
        light->flags = 0x1 | 0x100;
        light->position[0] = static_cast<float>(n);
        // Dividing by 100 gives groups 0 to 3 with 100, 100, 100 and 10 lights. The limit of 300
        // falls exactly after group 2, so the ten lights of group 3 are left out.
        ASSERT_TRUE(m_field->addLightToGroup(static_cast<std::uint16_t>(n / 100), light));
    }
    ASSERT_EQ(m_field->createLightBlocks(), 0);
    // The time type is read when the lights are collected, so a change shows only after the next
    // collectPointLights.
    m_field->getEnvironment().timeType = 0;
    m_field->collectPointLights();
    const FieldInstancing& in = m_field->getInstancing();
    EXPECT_EQ(in.lightEntryCount, 300u);
    EXPECT_EQ(in.lights[299].position.getX(), 299.0f) << "the first 300 in group order";
    for (std::int32_t type : {7, 8, 9, 6}) {
        m_field->getEnvironment().timeType = type;
        m_field->collectPointLights();
        // Each collection builds the list anew: the 300 entries from type 0 are gone and not added
        // to.
        EXPECT_EQ(in.lightEntryCount, 0u) << "a daylight light at type " << type;
    }
    m_field->freeLightBlocks();
    m_field->ReleaseMap();
}

// The plant file is looked up relative to the working directory, so each test runs inside a
// temporary folder. The process id in its name keeps test processes that run at the same time
// apart.
class FieldPlants : public FieldContents {
protected:
    void SetUp() override {
        FieldContents::SetUp();
        m_folder = std::filesystem::temp_directory_path() / ("field_plants_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "data/plt");
        // Kept before the directory is changed, since TearDown has to lead the process back.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
    }
    void TearDown() override {
        // The process must leave the folder before it is removed; otherwise its working directory
        // would be deleted under it, and on some systems the removal would fail.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
        FieldContents::TearDown();
    }
    // The field has no application, so its map name is empty.
    void writePlants(const std::string& bytes) const {
        // The stream is a temporary, so the file is written out and closed when the statement ends
        // and the next load sees all of it. Opening it also discards what an earlier call wrote.
        std::ofstream(m_folder / "data/plt/.plt", std::ios::binary) << bytes;
    }
    std::vector<PltTool::Plant> plants() const {
        std::vector<PltTool::Plant> out;
        // EXPECT and not ASSERT, because the fatal form of the macro cannot be used in a function
        // that returns a value. The bush gets two transforms, moved by 5 in x and by 7 in z, and
        // Grass gets none.
        EXPECT_TRUE(PltTool::parseSource("plant bush kit 0x10000 10 30\n"
                                         "t 1 0 0 5  0 1 0 0  0 0 1 0  0 0 0 1\n"
                                         "t 1 0 0 0  0 1 0 0  0 0 1 7  0 0 0 1\n"
                                         "plant Grass kit 0 0 50\n",
                                         out, nullptr));
        return out;
    }
    // Each record's object a kit object, as a bound model would be.
    void giveModels() {
        FieldInstancing& in = m_field->getInstancing();
        for (std::uint32_t n = 0; n < in.plants.count(); ++n) {
            // The object is handed to the plant record and not deleted here. It has to be in place
            // before the stream is prepared, and the step is done once per load because it uses up
            // the record's transforms.
            auto* object = new ObjectWork("kit", "plant", 0x2005);
            ASSERT_TRUE(object->createModel(&m_source, "kit", nullptr, 0));
            in.plants[n].object = object;
            ASSERT_TRUE(m_field->preparePlantStream(n));
        }
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};

// The load answers 0 for a good file, 10 when there is none and 9 when the content is refused. It
// must check a file before touching the current records, so two plants are still there after each
// failure.
TEST_F(FieldPlants, AMissingOrDamagedFileLeavesThePlantsAsTheyWere) {
    EXPECT_EQ(m_field->loadPlantFile(), 10) << "no file";
    writePlants(PltTool::writeFile(plants()));
    ASSERT_EQ(m_field->loadPlantFile(), 0);
    ASSERT_EQ(m_field->getInstancing().plants.count(), 2u);
    PltTool::Damage past;
    past.transformsPastEnd = true;
    PltTool::Damage cut;
    cut.cutAt = 90;
    // Both damaged files are made from the same two plants that are loaded already, so the
    // unchanged count shows only that the records survived; the result 9 and the log line show the
    // refusal.
    for (const PltTool::Damage& damage : {past, cut}) {
        writePlants(PltTool::writeFile(plants(), damage));
        m_log.clear();
        EXPECT_EQ(m_field->loadPlantFile(), 9);
        EXPECT_FALSE(m_log.lines().empty()) << "a refused file says so";
        EXPECT_EQ(m_field->getInstancing().plants.count(), 2u);
    }
    // The file exists here with a length of 0, which gives 9 as for damage and not the 10 of a
    // missing file.
    writePlants("");
    EXPECT_EQ(m_field->loadPlantFile(), 9) << "an empty file holds no count";
    m_field->releasePlants();
    EXPECT_EQ(m_field->getInstancing().plants.count(), 0u);
}

// Whether a plant is drawn depends on its own shown state, on the plant option and, when the
// caller asks for it, on the record's flags.
TEST_F(FieldPlants, PlantsWithTheirObjectsAreShownHiddenAndSkippedByTheirFlags) {
    writePlants(PltTool::writeFile(plants()));
    ASSERT_EQ(m_field->loadPlantFile(), 0);
    giveModels();
    const FieldInstancing& in = m_field->getInstancing();
    EXPECT_EQ(in.plants[0].transforms, nullptr) << "freed once the stream is written";
    ASSERT_NE(in.plants[1].stream, nullptr) << "0 transforms still get a data block";
    EXPECT_EQ(slotBlock(in.plants[1].stream)->m_elementCount, 0u);
    EXPECT_EQ(m_field->countDrawnPlants(false), 2u);
    // With true, records flagged 0x10000 are left out. The bush carries that flag and Grass has 0,
    // so one of the two remains.
    EXPECT_EQ(m_field->countDrawnPlants(true), 1u) << "the flagged bush is skipped";
    m_field->showPlants("grass", false);
    EXPECT_EQ(m_field->countDrawnPlants(false), 1u) << "names match without case";
    m_field->showPlants("GRASS", true);
    EXPECT_EQ(m_field->countDrawnPlants(false), 2u);
    // The option hides both plants although each is shown on its own.
    m_field->setPlantsOption(1);
    EXPECT_EQ(m_field->countDrawnPlants(false), 0u);
    // The bush has the distances 10 and 30. The fade holds the near distance 10, then 1 / (30 -
    // 10) = 0.05 as the slope, then 30 + 1 = 31.
    const Zizuz::Math::Vector4 fade = m_field->plantDistanceFade(in.plants[0]);
    EXPECT_EQ(fade[0], 10.0f);
    EXPECT_FLOAT_EQ(fade[1], 0.05f);
    EXPECT_EQ(fade[2], 31.0f);
    EXPECT_EQ(fade[3], 0.0f);
    m_field->releasePlants();
}

// The report names both characters that share an id. For the second it prints the alternative name
// in place of the display name; the first has none set and is named by its display name.
TEST_F(FieldContents, DuplicateIdsAreReportedByDisplayNames) {
    CharWork* a = m_field->addCharacter(7);
    CharWork* b = m_field->addCharacter(8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Ids 7 and 8 differ, so this first check finds nothing. Only the third character brings 7 in
    // again.
    EXPECT_FALSE(m_field->checkDuplicateIds());
    CharWork* c = m_field->addCharacter(7);
    a->setDisplayName("Lloyd");
    c->setDisplayName("Lloyd");
    c->setAltDisplayName("Lloyd (guest)");
    m_log.clear();
    EXPECT_TRUE(m_field->checkDuplicateIds());
    EXPECT_TRUE(m_log.contains(1, "キャラIDが重複しています。chrId:7 (Lloyd) (Lloyd (guest))\n"));
}

// Nine ids are available, 3400 to 3408. When all are taken the call logs a line and returns
// 0xFFFF, which callers must test for before using it as an id.
TEST_F(FieldContents, CompanionsTakeTheLowestFreeIdAndTheTenthIsRefused) {
    for (std::uint16_t n = 0; n < 9; ++n) {
        EXPECT_EQ(m_field->takeAnyChrId(), 3400 + n);
    }
    m_log.clear();
    EXPECT_EQ(m_field->takeAnyChrId(), 0xFFFF);
    EXPECT_TRUE(m_log.contains(1, "ANY_CHRID is not empty. \n"));
    // An id from the middle is freed, so the next take has to look for the gap and cannot simply
    // count on from the last one. The record count is then back at nine.
    m_field->releaseAnyChrId(3403);
    EXPECT_EQ(m_field->takeAnyChrId(), 3403) << "a freed id is handed out again";
    EXPECT_EQ(m_field->getCharacterRecords().anyChrIds.count(), 9u);
}

// Option 2 exchanges the values of seats 0 and 1: seat 0 moves from 155 degrees at 1.25 to 215 at
// 1.05, and seat 1 the other way round. An unknown seat such as 5 gives zeros.
TEST_F(FieldContents, RiderSeatsSwapWithOptionTwo) {
    struct Case {
        std::int32_t seat;
        std::uint32_t options;
        float angle;
        float distance;
    } const cases[] = {{0, 0, 155.0f, 1.25f}, {0, 2, 215.0f, 1.05f}, {1, 0, 215.0f, 1.05f},
                       {1, 2, 155.0f, 1.25f}, {2, 2, 220.0f, 1.0f},  {5, 0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        const FollowerSeat seat = followerSeatValues(c.seat, c.options);
        EXPECT_EQ(seat.angle, c.angle) << c.seat << " " << c.options;
        EXPECT_EQ(seat.distance, c.distance) << c.seat << " " << c.options;
    }
}

TEST_F(FieldContents, ExcludedNamesAndTimeSuffixesHideMapAssets) {
    m_field->getEnvironment().timeType = 0;
    EXPECT_TRUE(m_field->isAssetVisibleAtTime("M_town01"));
    // The exclusion matches anywhere in the name: town is found inside M_town01. The same name was
    // visible just before, so the exclusion alone hides it.
    ASSERT_TRUE(m_field->addAssetExclusion("town"));
    EXPECT_FALSE(m_field->isAssetVisibleAtTime("M_town01"));
    EXPECT_TRUE(m_field->isAssetVisibleAtTime("M_Town01")) << "the exclusions match with case";
}

TEST_F(FieldContents, CollisionObjectsJoinTheMapObjects) {
    ObjectWork* box = m_field->createCollisionObject("wall", "BOX", "STATIC", "WALL", 1.0f, 2.0f, 3.0f);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(m_field->getMapObjectList().count(), 1u);
    // Both low flag bits must be set on the new object; masking with 0x3 leaves the other bits out
    // of the check.
    EXPECT_EQ(box->getFlags() & 0x3u, 0x3u);
    m_field->ReleaseMap();
}

// Scene commands add a record a command; a script that loops meets each
// list's capacity, told once a list.
TEST_F(FieldContents, TheListsScenesFeedStopAtTheirCapacity) {
    ZizuzTest::RecordingSink sink;
    // The object has to exist first, because the treasure boxes and the object look points below
    // refer to it by its name.
    ASSERT_NE(m_field->createCollisionObject("wall", "BOX", "STATIC", "WALL", 1.0f, 2.0f, 3.0f), nullptr);
    const float at[3] = {1.0f, 0.0f, 2.0f};
    const float mark[3] = {};
    // 1100 different names against 1024 places, so the last 76 are refused. Different names are
    // needed since a known one returns its existing record.
    for (int n = 0; n < 1100; ++n) {
        const std::string name = "lp" + std::to_string(n);
        (void)m_field->addLookPoint(name.c_str(), 1, "", 0xFFFF, at, mark, 1.0f, 1);
    }
    EXPECT_EQ(m_field->getLookPoints().count(), 1024u);
    // lp3 was the fourth name added, so it sits at index 3. The lookup comes before the capacity
    // check, and the call returns the old record instead of failing.
    EXPECT_EQ(m_field->addLookPoint("lp3", 1, "", 0xFFFF, at, mark, 1.0f, 3), m_field->getLookPoints()[3])
        << "a known name is still found when full";
    // 300 rounds overrun each of these lists, whether it holds 256 or only 64. The same look point
    // pair is added each time and still takes a new place, so repeated pairs count toward the
    // limit.
    for (int n = 0; n < 300; ++n) {
        const std::string name = "box" + std::to_string(n);
        m_field->setTreasureBox("wall", name.c_str(), 0, 1);
        (void)m_field->addObjectLookPoint("wall", "lp0");
        (void)m_field->addFallReturnPoint(static_cast<float>(n), 0.0f, 0.0f);
        EXPECT_EQ(m_field->addProximityTrigger(new ProximityTriggerRecord()), n < 256) << n;
        EXPECT_EQ(m_field->addAssetExclusion(name.c_str()), n < 64) << n;
    }
    EXPECT_EQ(m_field->getTreasureCount(), 256u);
    // When the list is full the call returns its capacity, 256, which is one past the last index
    // and so tells a caller that nothing was added.
    EXPECT_EQ(m_field->addObjectLookPoint("wall", "lp0"), 256u);
    EXPECT_EQ(m_field->getProximityTriggerCount(), 256u);
    EXPECT_FALSE(m_field->addFallReturnPoint(-1.0f, 5.0f, 0.0f)) << "full";
    for (const char* list : {"addLookPoint", "setTreasureBox", "addObjectLookPoint", "addFallReturnPoint",
                             "addProximityTrigger", "addAssetExclusion"}) {
        std::size_t told = 0;
        for (const std::string& line : sink.lines()) {
            // rfind with position 0 matches only at the start of the line, so a list's name
            // further inside another message is not counted.
            told += line.rfind(std::string(list) + ": the list holds", 0) == 0 ? 1 : 0;
        }
        // Each list refused dozens of records or more, yet exactly one line is expected, so a
        // looping script cannot flood the log.
        EXPECT_EQ(told, 1u) << list;
    }
    m_field->ReleaseMap();
}

}  // namespace

namespace {

// A phase group hands its members a phase that grows by a step from the group's range. The range
// is ordered and limited to 1 when the group is made, and an object is held once per group but may
// belong to several groups.
TEST_F(FieldContents, PhaseGroupsKeepOneMembershipClampTheirStepsAndWrap) {
    ObjectWork* a = kitObject();
    ObjectWork* b = kitObject();
    ASSERT_TRUE(m_field->addPhaseMember("sway", a, 0.8f, 0.2f));
    // The second call succeeds but changes nothing: the range stays 0.2 to 0.8, put in order from
    // the first call's 0.8 and 0.2, and is not widened to 0 to 1.
    ASSERT_TRUE(m_field->addPhaseMember("sway", a, 0.0f, 1.0f));
    PhaseGroup* group = m_field->findPhaseGroup("sway");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->members.count(), 1u) << "the same object twice keeps one membership";
    EXPECT_EQ(group->minimum, 0.2f);
    EXPECT_EQ(group->maximum, 0.8f);
    ASSERT_TRUE(m_field->addPhaseMember("flag", b, 0.5f, 3.0f));
    EXPECT_EQ(m_field->findPhaseGroup("flag")->maximum, 1.0f) << "clamped to 1";
    EXPECT_FALSE(m_field->addPhaseMember("", a, 0.0f, 1.0f));
    // Equal ends leave a single possible step of 0.5, which makes the phases below predictable:
    // 0.5 first, then 1.0, which wraps to 0.
    ASSERT_TRUE(m_field->addPhaseMember("half", a, 0.5f, 0.5f));
    // Starts outside the range of a phase, so the first check fails if nextPhase does not write
    // its result.
    float phase = -1.0f;
    ASSERT_TRUE(m_field->nextPhase("half", a, phase));
    EXPECT_EQ(phase, 0.5f);
    ASSERT_TRUE(m_field->nextPhase("half", a, phase));
    EXPECT_EQ(phase, 0.0f);
    // The object b belongs to a group, but to another one; membership is checked for the group
    // that is named.
    EXPECT_FALSE(m_field->nextPhase("half", b, phase)) << "not a member";
    EXPECT_FALSE(m_field->nextPhase("none", a, phase));
    EXPECT_FALSE(m_field->nextPhase("half", nullptr, phase));
    // Taking out the last member leaves the group in place, so the count below is still three:
    // sway, flag and half.
    m_field->removePhaseMember("sway", a);
    EXPECT_EQ(m_field->findPhaseGroup("sway")->members.count(), 0u);
    EXPECT_EQ(m_field->getPhaseGroupCount(), 3u);
    m_field->clearPhaseGroups();
    EXPECT_EQ(m_field->getPhaseGroupCount(), 0u);
}

// An effect stops when its name matches, and a null name matches any effect. Flag 0x2 spares it
// only when the caller asks to keep flagged ones, which the two calls on the torch show.
TEST_F(FieldContents, StoppingMapEffectsWithKeepFlaggedSparesFlagBitOne) {
    EffectObject sun;
    std::strcpy(sun.name, "Sun");
    EffectObject kept;
    std::strcpy(kept.name, "torch");
    kept.flags = 0x2;
    EXPECT_TRUE(FieldMap::effectObjectStops(sun, "sun", true)) << "names match without case";
    EXPECT_FALSE(FieldMap::effectObjectStops(kept, nullptr, true));
    EXPECT_TRUE(FieldMap::effectObjectStops(kept, nullptr, false));
    EXPECT_FALSE(FieldMap::effectObjectStops(sun, "moon", false));
}

}  // namespace

namespace {

// The player's light is built from the active colour set and scaled by its factor at each
// collection. No map lights are added here, so the entry count shows this light alone.
TEST_F(FieldContents, ThePlayersOwnLightComesFirstWithItsFactor) {
    CharWork* player = m_field->addCharacter(1);
    ASSERT_NE(player, nullptr);
    m_field->setPlayerChr(1);
    player->setPosition(Vector3(2.0f, 0.0f, 3.0f));
    MapColorSet& colours = m_field->getEnvironment().activeColorSet;
    colours.playerLightRadius = 4.0f;
    colours.playerLightColor[0] = 1.0f;
    colours.playerLightColor[1] = 0.5f;
    colours.playerLightColor[2] = 0.25f;
    m_field->getInstancing().playerLightFactor = 0.5f;
    m_field->getEnvironment().timeType = 0;
    ASSERT_EQ(m_field->createLightBlocks(), 0);
    m_field->collectPointLights();
    const FieldInstancing& in = m_field->getInstancing();
    ASSERT_EQ(in.lightEntryCount, 1u);
    EXPECT_EQ(in.lights[0].radius, 4.0f);
    // Green is 0.5 in the colour set and the factor is 0.5, which gives 0.25; the radius above
    // stays at 4 and is not scaled.
    EXPECT_EQ(in.lights[0].colour[1], 0.25f);
    // The light sits at the character's centre, not at the position set above.
    EXPECT_EQ(in.lights[0].position.getX(), player->getCenterPosition().getX());
    m_field->getInstancing().playerLightFactor = 0.0f;
    // The factor is read again here, so setting it to 0 removes the entry and does not leave a
    // black light in the list.
    m_field->collectPointLights();
    EXPECT_EQ(in.lightEntryCount, 0u) << "no own light while its factor is 0";
    m_field->freeLightBlocks();
    m_field->ReleaseMap();
}

}  // namespace
