// The coaster ride's targets and aim on a running field with the real
// effect manager and camera: the target states, the markers by hit points
// with their count nodes, leaving, the hit distance, the big targets'
// orbit by fire mode and the aim held on the screen; on a model loaded by
// the real asset loader the "head_point" node made in it and its light.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/asset_loader.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/minigames/coaster/mg11_aim.h"
#include "game/minigames/coaster/mg11_score.h"
#include "game/minigames/coaster/mg11_targets.h"
#include "tests/game/camera_effects/effect_play_support.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/field/field_app_fixture.h"
#include "engine/core/cluster.h"
#include "engine/scene/node.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_data.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Point3;
using Zizuz::Math::Vector3;
using Bytes = std::vector<std::uint8_t>;

// Plays ride targets through on a running field: tests add them to a Mg11TargetList, bring them
// into play with an appear and a leave time, step frames and check states, markers, sounds and
// score. The fixture is itself the list's owner, so the list reads ride time, fire mode and script
// flag from its fields and reports sounds and the early end into them. The ride time moves only
// through frames(), by this fixed step, so 30 frames make one second. A second fixture adds a
// model loaded from a package, for the head node and its light.
constexpr float kDt = 1.0f / 30.0f;

// Tests steer the list by writing m_busy or m_fireMode between frames, since the owner calls
// answer straight from the fields.
class Mg11Targets : public FieldTest::FieldOnMaps, public Mg11TargetOwner {
protected:
    // The entry name must match the one SetUp enters on this map.
    void writeFiles() override { writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n"); }
    void SetUp() override {
        FieldOnMaps::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // asked for here before the field is used.
        if (HasFatalFailure()) {
            return;
        }
        enter("m0100", "EN_a");
        ASSERT_EQ(m_app.getEffectMgr().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        m_field->setEffectDrawCamera();
        // Sized by Count and read with the same index as m_effects, so the names stand in the
        // order of the Mg11Effect values; a missing one would hand strcpy a null pointer.
        static const char* const kNames[Mg11Effect::Count] = {"x00", "x01", "x01a", "x01b", "x01c", "x02", "x03",
                                                              "x04", "x05", "x06", "x07", "x08", "x09"};
        for (std::int32_t n = 0; n < Mg11Effect::Count; ++n) {
            m_effects[n] = std::make_unique<KX3EffectData>();
            std::strcpy(m_effects[n]->name, kNames[n]);
            // A marker's first node is the one of its count.
            const char* first = n == Mg11Effect::Marker2 ? "2" : n == Mg11Effect::Marker3 ? "3" : "1";
            (void)EffectPlayTest::addNode(*m_effects[n], first, 0, 100.0f);
        }
        // Looking down +z from 30 units before the origin.
        KX3CameraMngr& camera = m_field->getCameraMngr();
        CameraParam& live = camera.getParam();
        live.eye[0] = 0.0f;
        live.eye[1] = 0.0f;
        live.eye[2] = -30.0f;
        live.target[0] = live.target[1] = live.target[2] = 0.0f;
        // Set by hand from the same eye and target as the live parameters above; the two must be
        // changed together, or the eye position and the projected screen points would disagree.
        camera.m_viewProjectionMatrix =
            Matrix4::perspective(0.8f, 16.0f / 9.0f, 0.5f, 400.0f) *
            Matrix4::lookAt(Point3(0.0f, 0.0f, -30.0f), Point3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        // Made last, so that the field, the effect files and the camera are in place before the
        // list can ask its owner for them.
        m_list = std::make_unique<Mg11TargetList>(this);
    }
    // The list goes first, while the field and the effect manager still stand. The effects are
    // stopped before the manager is destroyed, and the effect files they play are freed later
    // still, with the fixture's members.
    void TearDown() override {
        m_list.reset();
        m_app.getEffectMgr().stopAllEffects(true);
        m_app.getEffectMgr().destroy();
        FieldOnMaps::TearDown();
    }

    // Mg11TargetOwner
    float rideTime() const override { return m_time; }
    std::int16_t fireMode() const override { return m_fireMode; }
    // While this is true a target still appears, but it gets no marker and the aim fires no shot.
    bool scriptBusy() const override { return m_busy; }
    // Counted rather than flagged, so that a second report would show.
    void endRideEarly() override { ++m_endedEarly; }
    Mg11Score& score() override { return m_score; }
    // An index outside the table gives null instead of reading past the array. The fixture keeps
    // ownership of the file it hands out.
    KX3EffectData* effectFile(std::int32_t index) const override {
        return index >= 0 && index < Mg11Effect::Count ? m_effects[index].get() : nullptr;
    }
    // Both sound calls add to m_sounds but only this one adds to m_soundAt, so equal indices in
    // the two belong together only until the first playSe.
    void playSeAt(std::uint16_t id, float, ObjectBase* object) override {
        m_sounds.push_back(id);
        m_soundAt.push_back(object);
    }
    void playSe(std::uint16_t id) override { m_sounds.push_back(id); }
    KX3CameraMngr* camera() const override { return &m_field->getCameraMngr(); }
    // Counts up from 0, so each run draws the same numbers.
    std::uint32_t randomNumber() override { return m_random++; }

    // Start and end share the same x, so the row asks for no travel along that axis. The row's
    // charaId decides the kind of target: 4173 gives the gargoyle, 4172 a big target.
    MG11MonsData row(std::int16_t charaId, std::int16_t hits, std::int16_t points, float x = 0.0f) {
        MG11MonsData r;
        r.modelName = "T";
        r.charaId = charaId;
        r.startPos[0] = r.targetPos[0] = x;
        r.hitPoints = hits;
        r.points = points;
        return r;
    }
    // The list keeps pointers to its rows, as to the table's.
    Mg11Target& add(const MG11MonsData& made, std::uint16_t id) {
        m_rows.push_back(made);
        // Refers to the stored copy and not to the argument, which is often a temporary that dies
        // at the end of the caller's statement.
        const MG11MonsData& r = m_rows.back();
        CharWork* character = m_field->addCharacter(id);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_NE(character, nullptr);
        character->setPosition(Vector3(r.startPos[0], r.startPos[1], r.startPos[2]));
        Mg11Target* target = m_list->add(r, character);
        EXPECT_NE(target, nullptr);
        return *target;
    }
    // The time moves before the update, so the first update sees 1/30 s and not 0.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_time += kDt;
            m_list->update(kDt);
        }
    }
    // False for a null work and for a node that is not there as well as for a hidden one; a true
    // result means all three were ruled out.
    static bool nodeShown(const EffectPlayWork* work, const char* name) {
        const EffectNodeWork* node = work != nullptr ? work->findNode(name) : nullptr;
        return node != nullptr && !node->isDummy();
    }

    // A deque, because push_back leaves references to its elements valid; a vector could move the
    // rows away from under the list's pointers.
    std::deque<MG11MonsData> m_rows;
    std::unique_ptr<KX3EffectData> m_effects[Mg11Effect::Count];
    std::unique_ptr<Mg11TargetList> m_list;
    Mg11Score m_score;
    float m_time = 0.0f;
    std::int16_t m_fireMode = 0;
    bool m_busy = false;
    std::int32_t m_endedEarly = 0;
    std::uint32_t m_random = 0;
    std::vector<std::uint16_t> m_sounds;
    std::vector<ObjectBase*> m_soundAt;
};

// Follows one target of two hit points through its states: New, Waiting, Targetable, Hit,
// Targetable again with the next marker, then Destroyed.
TEST_F(Mg11Targets, ATargetWaitsShowsItsHitsTakesThemAndFalls) {
    const MG11MonsData r = row(4103, 2, 300);
    Mg11Target& target = add(r, 4103);
    frames(3);
    EXPECT_EQ(target.state, Mg11Target::New) << "inactive targets are not updated";
    ASSERT_TRUE(m_list->activate(0, 1.0f, -1.0f));
    EXPECT_FALSE(m_list->activate(1, 1.0f, -1.0f)) << "no such target";
    frames(1);
    EXPECT_EQ(target.state, Mg11Target::Waiting);
    m_busy = true;
    // 40 frames are 1.33 s, enough to pass the appear time of 1.0, so only the script flag can
    // still hold the marker back.
    frames(40);
    EXPECT_EQ(target.state, Mg11Target::Waiting) << "no marker while a script hook runs";
    EXPECT_TRUE(target.shown) << "but it fades in with its sound";
    ASSERT_EQ(m_sounds.size(), 1u);
    EXPECT_EQ(m_sounds[0], 35764);
    EXPECT_EQ(m_soundAt[0], target.character);
    m_busy = false;
    frames(1);
    ASSERT_EQ(target.state, Mg11Target::Targetable);
    ASSERT_NE(target.marker, nullptr);
    EXPECT_EQ(target.marker->effect, m_effects[Mg11Effect::Marker2].get()) << "two hits: mini11_01b";
    EXPECT_TRUE(nodeShown(target.marker, "2"));
    EXPECT_EQ(m_sounds.size(), 1u) << "the appearance sound plays once";

    // 100 pixels off still hits, as the reach is 160. The first hit takes one point and pays
    // nothing yet.
    EXPECT_EQ(m_list->shoot(target.screenPoint[0] + 100.0f, target.screenPoint[1]), 0);
    EXPECT_EQ(target.state, Mg11Target::Hit);
    EXPECT_EQ(target.hitPoints, 1);
    EXPECT_EQ(m_score.pendingPoints, 0);
    // The frame after a hit turns Hit back into Targetable and swaps the marker for the one of the
    // points left.
    frames(1);
    EXPECT_EQ(target.state, Mg11Target::Targetable);
    ASSERT_NE(target.marker, nullptr);
    EXPECT_EQ(target.marker->effect, m_effects[Mg11Effect::Marker1].get()) << "one hit left: mini11_01a";
    EXPECT_TRUE(nodeShown(target.marker, "1"));
    EXPECT_NE(target.hitEffect, nullptr) << "the spark";

    EXPECT_EQ(m_list->shoot(target.screenPoint[0], target.screenPoint[1]), 0);
    EXPECT_EQ(target.state, Mg11Target::Destroyed);
    EXPECT_EQ(m_score.pendingPoints, 300);
    // Both hits count for the chain, although only the last one pays points.
    EXPECT_EQ(m_score.currentChain, 2);
    EXPECT_EQ(m_score.bestChain, 2);
    frames(1);
    EXPECT_EQ(target.marker, nullptr);
    EXPECT_NE(target.destructionEffect, nullptr);
    EXPECT_EQ(m_list->shoot(target.screenPoint[0], target.screenPoint[1]), -1) << "a fallen target takes no shot";
    // Four seconds in the fallen state: a target that is destroyed stays so and, not being the
    // gargoyle, does not end the ride.
    frames(120);
    EXPECT_EQ(target.state, Mg11Target::Destroyed) << "and never leaves";
    EXPECT_EQ(m_endedEarly, 0);
}

// The gargoyle has no leave time (-1), while the passer leaves at 0.5 s without being hit.
TEST_F(Mg11Targets, TheGargoyleEndsTheRideAndAnUnhitTargetLeavesBreakingTheChain) {
    Mg11Target& gargoyle = add(row(4173, 1, 500), 4103);
    Mg11Target& passer = add(row(4104, 1, 100, 2.0f), 4104);
    ASSERT_TRUE(m_list->activate(0, 0.0f, -1.0f));
    ASSERT_TRUE(m_list->activate(1, 0.0f, 0.5f));
    frames(2);
    ASSERT_NE(gargoyle.marker, nullptr);
    EXPECT_EQ(gargoyle.marker->effect, m_effects[Mg11Effect::BigMarker].get());
    EXPECT_EQ(m_sounds[0], 30020) << "big targets and the gargoyle appear with two sounds";
    EXPECT_EQ(m_sounds[1], 35769);
    // Set by hand so that the fall to 0 on leaving can be seen.
    m_score.currentChain = 4;
    // Together with the 2 frames before, 17 frames or 0.57 s, just past the leave time of 0.5.
    frames(15);
    EXPECT_EQ(passer.marker, nullptr) << "left at its leave time";
    // Leaving does not change the state, so the missing marker is what tells a target that has
    // left from one that can be shot.
    EXPECT_EQ(passer.state, Mg11Target::Targetable);
    EXPECT_EQ(m_score.currentChain, 0);
    EXPECT_EQ(m_sounds.back(), 35763);
    // The shot is aimed at the passer's own point, yet it falls to the gargoyle, which stands
    // within reach of it.
    EXPECT_EQ(m_list->shoot(passer.screenPoint[0], passer.screenPoint[1]), 0) << "only the gargoyle can be shot";
    EXPECT_EQ(gargoyle.state, Mg11Target::GargoyleDestroyed);
    EXPECT_EQ(m_score.pendingPoints, 500);
    // The shot only sets the state; the next update sees it and reports the end to the owner.
    frames(1);
    EXPECT_EQ(m_endedEarly, 1);
}

TEST_F(Mg11Targets, AShotHitsStrictlyWithinItsDistanceTheEarlierOnATie) {
    Mg11Target& a = add(row(4103, 3, 10), 4103);
    Mg11Target& b = add(row(4104, 3, 10), 4104);
    ASSERT_TRUE(m_list->activate(0, 0.0f, -1.0f));
    ASSERT_TRUE(m_list->activate(1, 0.0f, -1.0f));
    frames(2);
    ASSERT_NE(a.marker, nullptr);
    ASSERT_NE(b.marker, nullptr);
    EXPECT_EQ(a.marker->effect, m_effects[Mg11Effect::Marker3].get());
    // The points are written after the last frame and no frame runs between the shots, so the
    // distances are exactly these. It also shows that a target already in Hit can be hit again.
    a.screenPoint[0] = 500.0f;
    a.screenPoint[1] = 500.0f;
    b.screenPoint[0] = 700.0f;
    b.screenPoint[1] = 500.0f;
    EXPECT_EQ(m_list->shoot(500.0f, 500.0f + 159.99f), 0);
    EXPECT_EQ(m_list->shoot(500.0f, 500.0f - 160.0f), -1);
    // Both are 100 pixels away. Of the three shots two hit the first target, which brings it from
    // 3 points to 1.
    EXPECT_EQ(m_list->shoot(600.0f, 500.0f), 0) << "equal distances: the earlier";
    EXPECT_EQ(a.hitPoints, 1);
    EXPECT_EQ(b.hitPoints, 3);
}

TEST_F(Mg11Targets, ABigTargetsMarkerCirclesItsHeadByFireMode) {
    // The orbit is one object shared by the whole program, so it is put back to its start lest an
    // earlier test's orbit carry over.
    Mg11Orbit::shared() = Mg11Orbit();
    Mg11Target& big = add(row(4172, 1, 1000), 4103);
    ASSERT_TRUE(m_list->activate(0, 0.0f, -1.0f));
    const auto radiusOf = [&] {
        return std::hypot(big.orbitOffset.getX(), big.orbitOffset.getY());
    };
    // Both start outside the range of 1 to 3, so the first frame replaces them.
    float smallest = 100.0f;
    float largest = 0.0f;
    frames(2);
    for (int n = 0; n < 90; ++n) {
        frames(1);
        smallest = std::fmin(smallest, radiusOf());
        largest = std::fmax(largest, radiusOf());
    }
    EXPECT_GE(smallest, 1.0f - 1e-4f);
    EXPECT_LE(largest, 3.0f + 1e-4f);
    EXPECT_LT(smallest, largest) << "the radius moves between draws";
    // In this mode the radius stands at 3 from the very next frame, with no passage from where it
    // was.
    m_fireMode = 1;
    for (int n = 0; n < 30; ++n) {
        frames(1);
        EXPECT_NEAR(radiusOf(), 3.0f, 1e-4f);
    }
}

// The aim shares the list's owner; its update moves the offsets, brings them back onto the screen
// and, when fired, returns the index hit or -1.
TEST_F(Mg11Targets, TheAimMovesByTheStickStaysOnTheScreenAndIsBlindWhileAScriptRuns) {
    Mg11Aim aim(this);
    aim.startCrosshair();
    ASSERT_NE(aim.crosshair, nullptr);
    EXPECT_NEAR(aim.screenPoint[0], 960.0f, 0.5f) << "the centre at first";
    EXPECT_NEAR(aim.screenPoint[1], 540.0f, 0.5f);
    Mg11Aim::Input input;
    input.stickX = 1.0f;
    (void)aim.update(input, *m_list);
    EXPECT_NEAR(aim.offsets[0], 0.4f, 1e-6f);
    // At 0.4 a step 200 updates would carry the offset to about 80, far beyond the edge, so the
    // point can only stay inside if it is held there.
    for (int n = 0; n < 200; ++n) {
        (void)aim.update(input, *m_list);
    }
    EXPECT_GE(aim.screenPoint[0], 0.0f);
    EXPECT_LE(aim.screenPoint[0], 1920.0f);
    EXPECT_GT(aim.screenPoint[0], 1900.0f) << "held at the edge";

    Mg11Target& target = add(row(4103, 1, 10), 4103);
    ASSERT_TRUE(m_list->activate(0, 0.0f, -1.0f));
    frames(2);
    // Puts the target exactly under the aim, and with the stick released the aim stays there, so a
    // miss can only come from the script flag.
    target.screenPoint[0] = aim.screenPoint[0];
    target.screenPoint[1] = aim.screenPoint[1];
    input.stickX = 0.0f;
    input.fired = true;
    m_busy = true;
    EXPECT_EQ(aim.update(input, *m_list), -1) << "no shot while a script hook runs";
    EXPECT_EQ(target.hitPoints, 1);
    EXPECT_EQ(aim.shotFlash, nullptr);
    m_busy = false;
    // This flag withholds only the flash; the shot still counts and hits target 0.
    input.flashAllowed = false;
    EXPECT_EQ(aim.update(input, *m_list), 0);
    EXPECT_EQ(aim.shotFlash, nullptr) << "no flash once the main timeline is at its last event";
    aim.stopEffects();
    EXPECT_EQ(aim.crosshair, nullptr);
}

// A target without a character keeps its place in the list, so the indices of the targets after it
// do not shift: the kept one is still 1.
TEST_F(Mg11Targets, ATargetWithoutItsModelIsPassedOverWithALine) {
    m_rows.push_back(row(4103, 1, 10));
    m_rows.back().modelName = "em_missing";
    Mg11Target* lost = m_list->add(m_rows.back(), nullptr);
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(m_sink.contains(1, "Mg11TargetList: the target \"em_missing\" has no character; it never comes into play\n"));
    Mg11Target& kept = add(row(4104, 1, 10), 4104);
    ASSERT_TRUE(m_list->activate(0, 0.0f, -1.0f));
    ASSERT_TRUE(m_list->activate(1, 0.0f, -1.0f));
    frames(3);
    EXPECT_EQ(lost->state, Mg11Target::New) << "never updated";
    EXPECT_EQ(lost->marker, nullptr);
    ASSERT_NE(kept.marker, nullptr) << "the next target goes on";
    // With both at the same point a tie would go to the earlier one, so the answer 1 proves that
    // the lost target is left out and not merely farther away.
    lost->screenPoint[0] = kept.screenPoint[0];
    lost->screenPoint[1] = kept.screenPoint[1];
    EXPECT_EQ(m_list->shoot(kept.screenPoint[0], kept.screenPoint[1]), 1) << "only the one with a character is hit";
    m_list->reset();
    EXPECT_EQ(kept.state, Mg11Target::New);
}

// The fixture's own markers hold a single node each; here each file holds all three counts, so the
// list has to hide the ones that do not apply.
TEST_F(Mg11Targets, AMarkerShowsTheNodeOfItsHitsAndHidesTheNextOne) {
    // The markers as the ride's files hold them: a root that puts out one
    // node per hit count at once.
    for (std::int32_t file : {Mg11Effect::Marker1, Mg11Effect::Marker2, Mg11Effect::Marker3}) {
        auto counted = std::make_unique<KX3EffectData>();
        std::strcpy(counted->name, m_effects[file]->name);
        EffectNode& root = EffectPlayTest::addNode(*counted, "marker", 0, 100.0f);
        for (std::int8_t n = 1; n <= 3; ++n) {
            EffectPlayTest::addKeys(root, EffectNode::kSpawnKeys, {EffectPlayTest::makeSpawn({0, n, 1, 1, 0, 0})});
            (void)EffectPlayTest::addNode(*counted, std::to_string(n).c_str(), 0, 100.0f);
        }
        // The old file is freed here, which is allowed because no target is in play yet and so no
        // marker is playing it.
        m_effects[file] = std::move(counted);
    }
    Mg11Target& target = add(row(4103, 2, 300), 4103);
    ASSERT_TRUE(m_list->activate(0, 0.0f, -1.0f));
    frames(2);
    ASSERT_NE(target.marker, nullptr);
    EXPECT_EQ(target.marker->effect, m_effects[Mg11Effect::Marker2].get());
    EXPECT_TRUE(nodeShown(target.marker, "2"));
    EXPECT_FALSE(nodeShown(target.marker, "3")) << "the count above its hits is hidden";
    ASSERT_EQ(m_list->shoot(target.screenPoint[0], target.screenPoint[1]), 0);
    frames(1);
    ASSERT_NE(target.marker, nullptr);
    EXPECT_EQ(target.marker->effect, m_effects[Mg11Effect::Marker1].get());
    EXPECT_TRUE(nodeShown(target.marker, "1"));
    EXPECT_FALSE(nodeShown(target.marker, "2")) << "after the hit: node 2 hidden";
}

// The targets on a model of their own loaded by the real asset loader: a
// scene of the two locators the ride aims at ("NODE_CENTER" and
// "NODE_HEAD") and no "head_point".
constexpr const char* kTargetModel = "em_target";

// Returns no bytes when a node cannot be made or the writer reports a problem; the caller checks
// for that.
Bytes locatorModelCluster() {
    Zizuz::PCluster cluster;
    auto* root = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
    if (root == nullptr) {
        return {};
    }
    root->setName("Root");
    for (const auto& [name, height] : {std::pair{"NODE_CENTER", 0.6f}, std::pair{"NODE_HEAD", 1.1f}}) {
        auto* node = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
        if (node == nullptr) {
            return {};
        }
        node->setName(name);
        node->m_localMatrix = Zizuz::PMatrix4(Matrix4::translation(Vector3(0.0f, height, 0.0f)));
        root->addChild(*node);
    }
    std::vector<std::string> problems;
    Bytes bytes = ZizuzTools::writeObjectGraph(cluster, ZizuzTools::ByteOrder::kLittle, &problems);
    return problems.empty() ? bytes : Bytes{};
}

// Adds to the base fixture a package with the model and a real loader, so that a target's
// character has a node tree to work on.
class Mg11TargetsOnModels : public Mg11Targets {
protected:
    // The package has to be on disk before a character asks for the model, under the same name as
    // the rows' modelName.
    void writeFiles() override {
        Mg11Targets::writeFiles();
        ZizuzTest::ensureDaeTestsStarted();
        Bytes cluster = locatorModelCluster();
        ASSERT_FALSE(cluster.empty());
        DemoTool::DemoPackage package;
        package.add(kTargetModel, std::string(kTargetModel) + ".scene.clu", "p_scene", std::move(cluster),
                    PkgTool::Method::Zstd);
        const Bytes bytes = package.write();
        writeText(std::string(DemoTool::kDemoAssetFolder) + kTargetModel + ".pkg",
                  std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        Mg11Targets::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_loader = std::make_unique<FAssetLoader>();
        m_loader->setPresentedFrameSource([](void*) -> std::uint16_t { return 0; }, nullptr);
        m_app.useAssetLoader(m_loader.get());
    }
    // The field goes down first, then the loader carries out the unloads still waiting, then the
    // app lets go of it, and only then is it freed. It may be null when SetUp stopped early.
    void TearDown() override {
        m_list.reset();
        Mg11Targets::TearDown();
        if (m_loader != nullptr) {
            m_loader->processUnloadRequests(true);
        }
        m_app.useAssetLoader(nullptr);
        m_loader.reset();
    }
    // Unlike add, this creates the character from the packaged model. Only x goes into the row;
    // the full position goes to the character.
    Mg11Target& addOnModel(std::int16_t charaId, std::uint16_t id, const Vector3& at) {
        m_rows.push_back(row(charaId, 1, 100, at.getX()));
        m_rows.back().modelName = kTargetModel;
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        const Vector3 one(1.0f, 1.0f, 1.0f);
        CharWork* character =
            m_field->createChara(kTargetModel, "", id, at, zero, one, 1.6f, 0.5f, 0, 1, 3, 8, true, 0, false);
        EXPECT_NE(character, nullptr);
        EXPECT_NE(character != nullptr ? character->getModel() : nullptr, nullptr);
        Mg11Target* target = m_list->add(m_rows.back(), character);
        EXPECT_NE(target, nullptr);
        return *target;
    }

    std::unique_ptr<FAssetLoader> m_loader;
};

TEST_F(Mg11TargetsOnModels, EachTargetGetsAHeadPointWithALightThatIsLitOnlyWhileItShows) {
    // The id has to be free, or the target could end up with a character that is already on the
    // field.
    ASSERT_EQ(m_field->findChara(4103, 1), nullptr);
    Mg11Target& plain = addOnModel(4103, 4103, Vector3(0.0f, 0.0f, 0.0f));
    Mg11Target& gargoyle = addOnModel(4173, 4104, Vector3(3.0f, 0.0f, 0.0f));
    ASSERT_FALSE(HasFailure());
    for (Mg11Target* target : {&plain, &gargoyle}) {
        FDaeController* model = target->character->getModel();
        ASSERT_NE(target->headPoint, nullptr) << "made in the model's cluster";
        EXPECT_EQ(model->findNode("head_point"), target->headPoint);
        EXPECT_TRUE(target->hasLight);
        ASSERT_EQ(target->character->getAttachedLightCount(), 1u);
        const ObjectBase::AttachedLight* light = target->character->getAttachedLight(0);
        ASSERT_NE(light->m_handle, nullptr);
        EXPECT_EQ(light->m_handle->m_node, target->headPoint) << "the light rides the new node";
        EXPECT_EQ(light->m_range, 0.0f) << "dark until the target shows";
    }
    EXPECT_EQ(plain.character->getAttachedLight(0)->m_colour.getX(), 1.0f);
    EXPECT_EQ(gargoyle.character->getAttachedLight(0)->m_colour.getX(), 0.5f) << "the gargoyle's dimmer light";

    // Appears at 0.5 s and leaves at 1.5 s. After 10 frames (0.33 s) the light is dark, after 20
    // (0.67 s) lit, after 50 (1.67 s) dark again.
    ASSERT_TRUE(m_list->activate(0, 0.5f, 1.5f));
    frames(10);
    EXPECT_EQ(plain.character->getAttachedLight(0)->m_range, 0.0f) << "not yet shown";
    frames(10);
    ASSERT_TRUE(plain.shown);
    EXPECT_EQ(plain.character->getAttachedLight(0)->m_range, 4.0f) << "lit while it shows";
    EXPECT_EQ(gargoyle.character->getAttachedLight(0)->m_range, 0.0f) << "an inactive target stays dark";
    frames(30);
    EXPECT_EQ(plain.marker, nullptr) << "it left";
    EXPECT_EQ(plain.character->getAttachedLight(0)->m_range, 0.0f) << "and went dark";
}

}  // namespace
