// Loading and releasing effects on a created manager: effect files written by
// tools/eff into a scratch game root, their meshes built on the null device.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_mesh_entry.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/custom_mesh.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/system_data.h"
#include "tests/test_folder.h"
#include "tools/eff/eff_writer.h"

namespace {

// Two calls with the same type and firstCorner differ in nothing but the name, which the sharing
// tests count on: meshNode("tube", 1) and meshNode("same", 1) describe one shape, while -0.25f in
// place of -0.5f makes another.
EffTool::NodeModel meshNode(const char* name, std::uint8_t type, float firstCorner = -0.5f) {
    EffTool::NodeModel node;
    node.name = name;
    node.bytes[4] = type;
    node.bytes[3] = 8;  // divisions
    node.bytes[2] = 2;  // rings
    node.quadCorners[0] = firstCorner;
    return node;
}

// Fills in nodes alone. A test that needs sub-effects sets their file names on the returned model
// before it is written.
EffTool::EffectModel effectOf(std::vector<EffTool::NodeModel> nodes) {
    EffTool::EffectModel effect;
    effect.nodes = std::move(nodes);
    return effect;
}

// Tests write effect files with write(), load them through the manager by relative path and then
// compare reference counts, table counts and the lines caught by m_sink. The members are destroyed
// in reverse order, so the manager would go before the sink and the scratch folder even without
// the reset in TearDown.
class EffectLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameAppTest::startSystemDataReading();
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        m_manager = std::make_unique<KX3EffectMgr>();
        ASSERT_EQ(m_manager->create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Undoes SetUp backwards: the manager is destroyed while the sprite renderer's buffers still
    // exist, and those are given up last.
    void TearDown() override {
        m_manager->destroy();
        m_manager.reset();
        terminateSpriteRenderer();
    }

    // A folder in the relative path is made on the way: "a/x.eff" ends up as data/effects/a/x.eff.
    // A failed ASSERT in here returns from this helper alone; the test is marked as failed but its
    // body goes on.
    void write(const std::string& relative, const EffTool::EffectModel& effect) {
        const std::filesystem::path path = std::filesystem::path("data/effects") / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(EffTool::saveFile(path.string(), EffTool::writeEffect(effect, {})));
    }
    // Counts occupied table slots, not references: an effect loaded twice adds 1, and a sub-effect
    // adds 1 of its own beside its parent. The tests also call it after destroy(), where it has to
    // give 0.
    std::uint32_t loadedCount() const {
        std::uint32_t n = 0;
        for (std::uint32_t k = 0; k < KX3EffectMgr::kLoadedFileCount; ++k) {
            n += m_manager->getLoadedEffect(k) != nullptr ? 1 : 0;
        }
        return n;
    }
    // Needs a created manager, since each entry is dereferenced and getMeshEntry(0) is null after
    // destroy(). Nodes that share a shape count once.
    std::uint32_t usedMeshEntries() const {
        std::uint32_t n = 0;
        for (std::uint32_t k = 0; k < KX3EffectMgr::kMeshEntryCount; ++k) {
            n += m_manager->getMeshEntry(k)->isFree() ? 0 : 1;
        }
        return n;
    }

    TestSupport::ScratchRoot m_root{"effect_loading"};
    ZizuzTest::RecordingSink m_sink;
    std::unique_ptr<KX3EffectMgr> m_manager;
};

// The two files differ in their node count, 1 against 2, so the count found after the second load
// tells which of them was read.
TEST_F(EffectLoadingTest, AnEffectIsItsFileNameWhateverTheFolder) {
    write("a/x.eff", effectOf({meshNode("one", 0)}));
    write("b/x.eff", effectOf({meshNode("one", 0), meshNode("two", 0)}));
    KX3EffectData* first = nullptr;
    KX3EffectData* second = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&first, "a/x.eff", true));
    // The first load has logged its own loadEffectData line. Without this clear, the check that
    // the line is absent could not speak for the second load alone.
    m_sink.clear();
    ASSERT_TRUE(m_manager->loadEffectFile(&second, "b/x.eff", true));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->refCount, 2u);
    EXPECT_STREQ(first->name, "x.eff");
    EXPECT_EQ(first->nodes.count(), 1u) << "the second file is never read";
    EXPECT_FALSE(m_sink.contains(2, "loadEffectData"));
    EXPECT_EQ(loadedCount(), 1u);
    // Names compare byte for byte.
    write("a/X.eff", effectOf({meshNode("one", 0)}));
    // On a file system that ignores case this write may land on a/x.eff. The content is the same,
    // so the result still depends just on how the manager compares names.
    KX3EffectData* upper = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&upper, "a/X.eff", true));
    EXPECT_NE(upper, first);
}

// Pins both sides of the limit: 27 + 4 = 31 characters load, 28 + 4 = 32 are refused. With its
// terminator the longest accepted name takes 32 bytes.
TEST_F(EffectLoadingTest, NamesOfThirtyTwoCharactersAreRefused) {
    const std::string fits = std::string(27, 'n') + ".eff";
    const std::string tooLong = std::string(28, 'n') + ".eff";
    write(fits, effectOf({meshNode("one", 0)}));
    write(tooLong, effectOf({meshNode("one", 0)}));
    KX3EffectData* slot = nullptr;
    EXPECT_TRUE(m_manager->loadEffectFile(&slot, fits.c_str(), true));
    KX3EffectData* refused = nullptr;
    EXPECT_FALSE(m_manager->loadEffectFile(&refused, tooLong.c_str(), true));
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(m_sink.contains(6, "Effect file name is too long!  \"" + tooLong + "\"\n"));
    // The name is valid and its effect is already loaded, so the null slot address is the one
    // reason left for the refusal.
    EXPECT_FALSE(m_manager->loadEffectFile(nullptr, fits.c_str(), true));
}

// The two versions of both.eff are told apart by node count: 1 in data/effects, 2 in
// data/effects_tc. Language 1 gets the second where it exists and falls back for base.eff;
// languages 0, 2 and 3 get the base version.
TEST_F(EffectLoadingTest, LanguageFoldersFallBackToTheBaseFolder) {
    write("base.eff", effectOf({meshNode("one", 0)}));
    write("both.eff", effectOf({meshNode("one", 0)}));
    // Saved by hand because write() puts its files under data/effects.
    const std::filesystem::path tc = "data/effects_tc/both.eff";
    std::filesystem::create_directories(tc.parent_path());
    ASSERT_TRUE(EffTool::saveFile(tc.string(), EffTool::writeEffect(effectOf({meshNode("a", 0), meshNode("b", 0)}), {})));
    const struct {
        std::int32_t language;
        const char* name;
        std::uint32_t nodes;
    } cases[] = {{1, "base.eff", 1}, {1, "both.eff", 2}, {3, "both.eff", 1}, {2, "both.eff", 1}, {0, "both.eff", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.name);
        m_manager->setLanguage(c.language);
        KX3EffectData* slot = nullptr;
        ASSERT_TRUE(m_manager->loadEffectFile(&slot, c.name, true));
        EXPECT_EQ(slot->nodes.count(), c.nodes);
        // The release has to come before the next case. Effects are found by file name, so a
        // both.eff still in the table would be handed out again with the node count of the earlier
        // language.
        m_manager->releaseEffectFile(slot, true);
        EXPECT_EQ(loadedCount(), 0u);
    }
}

// Passing a slot that already holds an effect gives up that reference before the new one is taken.
// What happens then depends on the count: with another holder the effect survives, without one it
// is destroyed and its file read afresh.
TEST_F(EffectLoadingTest, LoadingIntoAHeldSlotReleasesItsEffectFirst) {
    write("x.eff", effectOf({meshNode("one", 1)}));
    KX3EffectData* a = nullptr;
    KX3EffectData* b = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&a, "x.eff", true));
    ASSERT_TRUE(m_manager->loadEffectFile(&b, "x.eff", true));
    m_sink.clear();
    // Count 2: down to 1 and back without a read.
    ASSERT_TRUE(m_manager->loadEffectFile(&b, "x.eff", true));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->refCount, 2u);
    EXPECT_FALSE(m_sink.contains(2, "loadEffectData"));
    // Count 1: destroyed and read again.
    m_manager->releaseEffectFile(a, true);
    ASSERT_EQ(b->refCount, 1u);
    m_sink.clear();
    ASSERT_TRUE(m_manager->loadEffectFile(&b, "x.eff", true));
    // The sink was cleared just before the reload, so both lines belong to it: the old effect's
    // release and a new read of the file.
    EXPECT_TRUE(m_sink.contains(2, "KX3EffectData::release( x.eff )"));
    EXPECT_TRUE(m_sink.contains(2, "KX3EffectMgr::loadEffectData(data/effects/x.eff):"));
    EXPECT_EQ(b->refCount, 1u);
    EXPECT_EQ(usedMeshEntries(), 1u) << "the old effect's mesh went with it";
}

TEST_F(EffectLoadingTest, TheLastReleaseFreesSubEffectsMeshesAndTheTableSlot) {
    EffTool::EffectModel parent = effectOf({meshNode("tube", 1)});
    // missing.eff is never written. The parent has to load all the same and keep the order of the
    // names, child at index 0 and the absent one at index 1.
    parent.subEffects = {"child.eff", "missing.eff"};
    write("parent.eff", parent);
    write("child.eff", effectOf({meshNode("ball", 4)}));
    KX3EffectData* first = nullptr;
    KX3EffectData* second = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&first, "parent.eff", true));
    ASSERT_TRUE(m_manager->loadEffectFile(&second, "parent.eff", true));
    ASSERT_EQ(first->subEffects.count(), 2u);
    KX3EffectData* child = first->subEffects[0].data;
    ASSERT_NE(child, nullptr);
    // The parent was loaded twice, yet the child has one reference: the second load raised the
    // parent's count and did not go through its sub-effects again.
    EXPECT_EQ(child->refCount, 1u) << "one reference for the parent, taken once";
    EXPECT_EQ(first->subEffects[1].data, nullptr) << "a missing sub-effect leaves its pointer empty";
    EXPECT_EQ(loadedCount(), 2u);
    EXPECT_EQ(usedMeshEntries(), 2u);

    // Takes the parent from 2 to 1, so parent and child both stay in the table.
    m_manager->releaseEffectFile(first, true);
    EXPECT_EQ(second->refCount, 1u);
    EXPECT_EQ(loadedCount(), 2u);
    m_sink.clear();
    // Takes the parent from 1 to 0. That gives up its reference on the child, the child's last, so
    // both leave the table along with their two mesh entries. From here first, second and child
    // point to destroyed effects.
    m_manager->releaseEffectFile(second, true);
    EXPECT_EQ(loadedCount(), 0u);
    EXPECT_EQ(usedMeshEntries(), 0u);
    EXPECT_TRUE(m_sink.contains(2, "KX3EffectData::release( parent.eff )"));
    EXPECT_TRUE(m_sink.contains(2, "KX3EffectData::release( child.eff )"));
    // An effect not in the table, and null, are ignored.
    KX3EffectData stranger;
    // stranger is a local object, so the manager must find a pointer in its table before it lowers
    // a count or frees anything.
    m_manager->releaseEffectFile(&stranger, true);
    m_manager->releaseEffectFile(nullptr, true);
}

// An effect that held itself, directly or through a sub-effect, would keep its own count above
// zero: after the caller's release one reference would remain and the slot would stay taken. The
// link is dropped at load time, and the rest of the effect still loads.
TEST_F(EffectLoadingTest, ASubEffectHoldingItsAncestorIsRefused) {
    EffTool::EffectModel self = effectOf({meshNode("one", 0)});
    self.subEffects = {"self.eff"};
    write("self.eff", self);
    EffTool::EffectModel outer = effectOf({meshNode("one", 0)});
    outer.subEffects = {"inner.eff"};
    write("outer.eff", outer);
    EffTool::EffectModel inner = effectOf({meshNode("one", 0)});
    // The folder differs and nothing is written there, but an effect is known by its file name, so
    // this still names the ancestor outer.eff.
    inner.subEffects = {"other/outer.eff"};
    write("inner.eff", inner);
    KX3EffectData* slot = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&slot, "self.eff", true));
    EXPECT_EQ(slot->subEffects[0].data, nullptr);
    EXPECT_EQ(slot->refCount, 1u);
    EXPECT_TRUE(m_sink.contains(1, "sub-effect self.eff holds the effect itself"));
    KX3EffectData* other = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&other, "outer.eff", true));
    // The chain is cut at the link that closes it: outer keeps inner, and inner's own pointer to
    // outer stays null. outer therefore has the caller's reference alone.
    ASSERT_NE(other->subEffects[0].data, nullptr);
    EXPECT_EQ(other->subEffects[0].data->subEffects[0].data, nullptr);
    EXPECT_EQ(other->refCount, 1u);
    m_manager->releaseEffectFile(slot, true);
    m_manager->releaseEffectFile(other, true);
    EXPECT_EQ(loadedCount(), 0u) << "nothing holds itself";
}

TEST_F(EffectLoadingTest, TheThreeHundredAndTwentyFirstEffectFindsNoSlot) {
    // One element more than the table has slots. The extra one belongs to the load that is refused
    // at first and succeeds later.
    std::vector<KX3EffectData*> slots(KX3EffectMgr::kLoadedFileCount + 1, nullptr);
    // The bound is inclusive, giving e0.eff to e320.eff, 321 files. The names have to differ, as
    // equal names would share one slot and the table would not fill up.
    for (std::uint32_t n = 0; n <= KX3EffectMgr::kLoadedFileCount; ++n) {
        write("e" + std::to_string(n) + ".eff", effectOf({meshNode("one", 0)}));
    }
    for (std::uint32_t n = 0; n < KX3EffectMgr::kLoadedFileCount; ++n) {
        ASSERT_TRUE(m_manager->loadEffectFile(&slots[n], ("e" + std::to_string(n) + ".eff").c_str(), true)) << n;
    }
    // The literal name is right as long as kLoadedFileCount is 320; with another size it would no
    // longer be the first file past the end.
    EXPECT_FALSE(m_manager->loadEffectFile(&slots.back(), "e320.eff", true));
    EXPECT_TRUE(m_sink.contains(1, "エフェクト読込みワークが足りません\n"));
    m_manager->releaseEffectFile(slots[7], true);
    EXPECT_TRUE(m_manager->loadEffectFile(&slots.back(), "e320.eff", true)) << "a freed slot is taken again";
}

// Each row of the id table holds a reference of its own, so ids 5 and 6 on one file give a count
// of 2. An id that is taken, zero, or whose file fails to load adds neither a row nor a reference.
TEST_F(EffectLoadingTest, IdsRegisterOneReferenceEach) {
    write("x.eff", effectOf({meshNode("one", 0)}));
    EXPECT_FALSE(m_manager->loadEffectFileWidtId(0, "x.eff"));
    EXPECT_TRUE(m_sink.contains(1, "loadEffectFileWidtId: x.eff(id=0) 0は使えません。\n"));
    ASSERT_TRUE(m_manager->loadEffectFileWidtId(5, "x.eff"));
    ASSERT_TRUE(m_manager->loadEffectFileWidtId(6, "x.eff"));
    KX3EffectData* effect = m_manager->findEffectById(5);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(m_manager->findEffectById(6), effect);
    EXPECT_EQ(effect->refCount, 2u);
    EXPECT_FALSE(m_manager->loadEffectFileWidtId(5, "x.eff")) << "even for the same name";
    EXPECT_TRUE(m_sink.contains(1, "loadEffectFileWidtId: x.eff(id=5) エフェクトＩＤが x.eff とかぶっています\n"));
    EXPECT_FALSE(m_manager->loadEffectFileWidtId(7, "missing.eff"));
    EXPECT_EQ(m_manager->getIdCount(), 2u) << "no row for a failed load";
    m_manager->releaseEffectById(99);
    EXPECT_EQ(m_manager->getIdCount(), 2u);
    m_manager->releaseEffectById(5);
    EXPECT_EQ(m_manager->getIdCount(), 1u);
    EXPECT_EQ(m_manager->findEffectById(5), nullptr);
    // 2 - 1 = 1: the refused second registration of id 5 left no reference behind.
    EXPECT_EQ(effect->refCount, 1u);
    ASSERT_TRUE(m_manager->loadEffectFileWidtId(8, "x.eff"));
    // Id 0 cannot be registered, and on release it stands for all rows. Ids 6 and 8 go together,
    // and the effect is destroyed with the last of its references.
    m_manager->releaseEffectById(0);
    EXPECT_EQ(m_manager->getIdCount(), 0u);
    EXPECT_EQ(loadedCount(), 0u);
}

// The effect has three references here, two from slots and one from id 3. destroy() frees it
// whatever the count, so a and b must not be used afterwards.
TEST_F(EffectLoadingTest, DestroyFreesEffectsThatStillHadReferences) {
    write("x.eff", effectOf({meshNode("one", 1)}));
    KX3EffectData* a = nullptr;
    KX3EffectData* b = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&a, "x.eff", true));
    ASSERT_TRUE(m_manager->loadEffectFile(&b, "x.eff", true));
    ASSERT_TRUE(m_manager->loadEffectFileWidtId(3, "x.eff"));
    m_manager->destroy();
    EXPECT_FALSE(m_manager->isCreated());
    EXPECT_EQ(loadedCount(), 0u);
    EXPECT_EQ(m_manager->getIdCount(), 0u);
    // Null, not a free entry: the entries themselves are gone after destroy(), which is why
    // usedMeshEntries() is not called at this point.
    EXPECT_EQ(m_manager->getMeshEntry(0), nullptr);
    // Created again, it works as new.
    ASSERT_EQ(m_manager->create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    KX3EffectData* c = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&c, "x.eff", true));
    // A count of 1 shows that nothing of the three earlier references was carried over into the
    // new table.
    EXPECT_EQ(c->refCount, 1u);
}

// ---- Mesh entries ----

TEST_F(EffectLoadingTest, EqualShapesShareOneMeshEntry) {
    write("one.eff", effectOf({meshNode("tube", 1)}));
    // Three nodes in two effects need two entries: "same" equals the tube of one.eff in all but
    // its name, and "other" has a first corner of -0.25 instead of -0.5.
    write("two.eff", effectOf({meshNode("same", 1), meshNode("other", 1, -0.25f)}));
    KX3EffectData* one = nullptr;
    KX3EffectData* two = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&one, "one.eff", true));
    ASSERT_TRUE(m_manager->loadEffectFile(&two, "two.eff", true));
    EffectMeshEntry* shared = one->nodes[0]->meshEntry;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(two->nodes[0]->meshEntry, shared);
    EXPECT_EQ(shared->useCount, 2);
    EXPECT_NE(two->nodes[1]->meshEntry, shared) << "one corner differs";
    EXPECT_EQ(usedMeshEntries(), 2u);
    m_manager->releaseEffectFile(one, true);
    EXPECT_EQ(shared->useCount, 1);
    EXPECT_NE(shared->mesh, nullptr) << "the other effect still draws with it";
    m_manager->releaseEffectFile(two, true);
    // The pointer can still be read after the last release because entries belong to the manager's
    // pool; they are emptied, not deleted.
    EXPECT_TRUE(shared->isFree());
    EXPECT_EQ(usedMeshEntries(), 0u);
}

// Four nodes that must get no mesh stand before one that does. Had any of them used up an entry on
// the way, the ball would not end in entry 0.
TEST_F(EffectLoadingTest, NodesWithoutABuilderOrDisabledLeaveTheFreeEntryAlone) {
    // Type 1 does have a builder, so the zero flags are what keeps this node without a mesh. The
    // next node does the same for modeFlags.
    EffTool::NodeModel disabled = meshNode("off", 1);
    disabled.nodeFlags = 0;
    EffTool::NodeModel hidden = meshNode("mode", 1);
    hidden.modeFlags = 9;
    write("x.eff", effectOf({meshNode("particle", 7), meshNode("model", 9), disabled, hidden, meshNode("ball", 4)}));
    KX3EffectData* slot = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&slot, "x.eff", true));
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(slot->nodes[n]->meshEntry, nullptr) << n;
    }
    EXPECT_EQ(slot->nodes[4]->meshEntry, m_manager->getMeshEntry(0)) << "the first free entry";
    EXPECT_EQ(m_manager->getMeshEntry(0)->kind, 4);
    EXPECT_EQ(usedMeshEntries(), 1u);
}

// Builds each shape twice, once by EffectMeshEntry::build() from a node and once by a direct call
// with the arguments written out, and compares the two. A new type with a builder needs a row here
// with its own argument order.
TEST_F(EffectLoadingTest, EachTypeBuildsWhatItsBuilderBuilds) {
    using Zizuz::PGeometry::PMesh;
    using Zizuz::PRendering::PMeshInstance;
    // Eight different values, so an argument taken from the wrong corner can show up in the
    // bounds. Many builders take them in pairs four apart, such as q[0] and q[4], 0.3 and 0.7.
    const float q[8] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    const std::uint32_t b1 = 8;
    const std::uint32_t b0 = 2;
    struct Case {
        std::uint8_t type;
        // Some builders report no bounds. Their rows leave the third parameter unnamed, bounds
        // keeps its default values, and the entry has to show those same defaults.
        std::function<bool(PMesh**, PMeshInstance**, CustomMeshBounds*)> build;
    };
    const Case cases[] = {
        {1, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) {
             return CustomMesh::CreateMesh_Cylinder(m, i, r, false, b1, q[0], q[4], q[1], q[5], 0, 0, 1, 1, q[3], q[7], nullptr);
         }},
        {8, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) {
             return CustomMesh::CreateMesh_Cylinder(m, i, r, true, b1, q[0], q[4], q[1], q[5], 0, 0, 1, 1, q[3], q[7], nullptr);
         }},
        {2, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) {
             // Types 2, 17 and 18 go to the same builder and differ in two flags: false and false,
             // true and false, true and true.
             return CustomMesh::CreateMesh_Cylinder2(m, i, r, false, b1, b0, q[0], q[4], q[1], q[5], 0, 0, 1, 1, q[3], q[7],
                                                     q[2], q[6], false, 0);
         }},
        {17, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) {
             return CustomMesh::CreateMesh_Cylinder2(m, i, r, true, b1, b0, q[0], q[4], q[1], q[5], 0, 0, 1, 1, q[3], q[7],
                                                     q[2], q[6], false, 0);
         }},
        {18, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) {
             return CustomMesh::CreateMesh_Cylinder2(m, i, r, true, b1, b0, q[0], q[4], q[1], q[5], 0, 0, 1, 1, q[3], q[7],
                                                     q[2], q[6], true, 0);
         }},
        {3, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) {
             return CustomMesh::CreateMesh_Square(m, i, r, b1, b0, q[0], q[4], q[1], q[5], 0, 0, 1, 1, q[3], q[7]);
         }},
        {4, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) {
             return CustomMesh::CreateMesh_Sphere(m, i, r, false, b1, b0, q[0], q[1], 0, q[4], q[5], 0, 0, 1, 1, q[3], q[7]);
         }},
        {6, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) {
             return CustomMesh::CreateMesh_Sphere(m, i, r, true, b1, b0, q[0], q[1], 0, q[4], q[5], 0, 0, 1, 1, q[3], q[7]);
         }},
        {5, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds*) {
             return CustomMesh::CreateMesh_Cross(m, i, b1, b0, 0, q[1], q[5], 0, 0, 1, 1, q[3], q[7], 0, 0);
         }},
        {10, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) { return CustomMesh::CreateMesh_ScreenUVQuad(m, i, r); }},
        {11, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) { return CustomMesh::CreateMesh_StealthCircle(m, i, r); }},
        {14, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds*) {
             return CustomMesh::CreateMesh_Pillar(m, i, b1, b0, q[0], q[1], q[2], q[4], q[5], q[6], 0, 0, 1, 1, nullptr);
         }},
        {16, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) {
             // The box takes two corners of three values each, from q[0] to q[2] and from q[4] to
             // q[6]; q[3] and q[7] are left out.
             const float a[3] = {q[0], q[1], q[2]};
             const float b[3] = {q[4], q[5], q[6]};
             return CustomMesh::CreateMesh_Box(m, i, r, a, b, 0, 0, 1, 1, false);
         }},
        {22, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds* r) {
             return CustomMesh::CreateMesh_Torus(m, i, r, false, b1, b0, q[0], q[1], 0, 0, 1, 1, q[3], q[7], false, 1);
         }},
        {41, [&](PMesh** m, PMeshInstance** i, CustomMeshBounds*) {
             const float corners[8] = {-0.2f, -0.3f, 0.7f, -0.5f, -0.6f, 0.5f, 0.3f, 0.5f};
             return CustomMesh::CreateMesh_Quad(m, i, corners);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_TRUE(EffectMesh::hasBuilder(c.type));
        EffectNode node;
        node.nodeType = c.type;
        node.meshParam1 = static_cast<std::uint8_t>(b1);
        node.meshParam0 = static_cast<std::uint8_t>(b0);
        std::memcpy(node.quadCorners, q, sizeof q);
        // A local entry, outside the manager's pool, so no sharing or search for a free entry
        // plays a part.
        EffectMeshEntry entry;
        ASSERT_TRUE(entry.build(node));
        PMesh* mesh = nullptr;
        PMeshInstance* instance = nullptr;
        CustomMeshBounds bounds;
        ASSERT_TRUE(c.build(&mesh, &instance, &bounds));
        ASSERT_NE(entry.mesh, nullptr);
        const auto& built = entry.mesh->m_meshSegments[0];
        const auto& direct = mesh->m_meshSegments[0];
        EXPECT_EQ(built.m_vertexData[0].m_elementCount, direct.m_vertexData[0].m_elementCount);
        EXPECT_EQ(built.m_indexData.m_elementCount, direct.m_indexData.m_elementCount);
        EXPECT_EQ(built.m_primitiveType, direct.m_primitiveType);
        // Compared exactly, and the matrix byte for byte: both sides come from the same builder
        // with the same input, so no rounding difference is allowed for.
        EXPECT_EQ(entry.information.radius, bounds.radius);
        EXPECT_EQ(0, std::memcmp(entry.information.localMatrix, bounds.localMatrix, sizeof bounds.localMatrix));
        destroySpriteMesh(mesh, instance);
    }
    // No builder does not mean no mesh: 0, 12, 13, 25, 26 and 28 draw with shared meshes, as the
    // meshOfNode() test shows, while 7 has none at all.
    for (std::uint8_t type : {0, 7, 9, 12, 13, 15, 20, 21, 25, 26, 28}) {
        EXPECT_FALSE(EffectMesh::hasBuilder(type)) << static_cast<int>(type);
    }
}

TEST_F(EffectLoadingTest, AFullMeshTableStopsRegistrationForTheRestOfTheEffect) {
    std::vector<EffTool::NodeModel> many;
    for (std::uint32_t n = 0; n < KX3EffectMgr::kMeshEntryCount; ++n) {
        // The corner value n makes each shape different. Equal shapes would share an entry and the
        // table would not fill.
        many.push_back(meshNode(("s" + std::to_string(n)).c_str(), 3, static_cast<float>(n)));
    }
    write("many.eff", effectOf(many));
    // With no entry free, registration ends at the first node, "sparks", although type 7 needs no
    // mesh; the logged line names it for that reason. "again" equals s0 of many.eff, corner 0, and
    // still gets nothing.
    write("late.eff", effectOf({meshNode("sparks", 7), meshNode("square", 3, -1.0f), meshNode("again", 3, 0.0f)}));
    KX3EffectData* full = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&full, "many.eff", true));
    ASSERT_EQ(usedMeshEntries(), KX3EffectMgr::kMeshEntryCount);
    KX3EffectData* late = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&late, "late.eff", true)) << "the effect still loads";
    EXPECT_TRUE(m_sink.contains(
        1, "エフェクトデータ：これ以上新規メッシュを登録できません。(late.eff:sparks) は表示されません。\n"));
    EXPECT_EQ(late->nodes[1]->meshEntry, nullptr);
    EXPECT_EQ(late->nodes[2]->meshEntry, nullptr) << "even a shape already registered is not looked at";
    m_manager->releaseEffectFile(full, true);
    // late.eff is still loaded at this point, so a count of 0 also shows that it holds no entry.
    EXPECT_EQ(usedMeshEntries(), 0u);
    m_manager->releaseEffectFile(late, true);
}

TEST_F(EffectLoadingTest, SharedMeshesComeFromTheSpriteRendererAndTheManager) {
    // The fixture has only allocated the sprite buffers. The built-in instances are fetched for
    // the table just below, so the renderer must be initialised before it.
    initSpriteRenderer(nullptr);
    EffectNode node;
    const struct {
        std::uint8_t type;
        Zizuz::PRendering::PMeshInstance* mesh;
    } cases[] = {{0, getSpriteBuiltInInstance(SpriteBuiltInMesh::kCentredQuad)},
                 {12, getSpriteBuiltInInstance(SpriteBuiltInMesh::kStar)},
                 {13, getSpriteBuiltInInstance(SpriteBuiltInMesh::kSplitStar)},
                 {25, getSpriteBuiltInInstance(SpriteBuiltInMesh::kBox)},
                 {26, getSpriteBuiltInInstance(SpriteBuiltInMesh::kBox)},
                 {28, m_manager->getSharedCylinder()},
                 {7, nullptr}};
    // Without this, the row for type 28 could pass by comparing null with null.
    ASSERT_NE(m_manager->getSharedCylinder(), nullptr);
    for (const auto& c : cases) {
        node.nodeType = c.type;
        EXPECT_EQ(EffectMesh::meshOfNode(node, m_manager->getSharedCylinder()), c.mesh) << static_cast<int>(c.type);
        EXPECT_EQ(EffectMesh::usesSharedMesh(c.type), c.type != 7);
    }
    EffectMeshEntry entry;
    node.nodeType = 4;
    node.meshParam1 = 8;
    node.meshParam0 = 4;
    ASSERT_TRUE(entry.build(node));
    node.meshEntry = &entry;
    // A node with its own entry draws with that entry's instance; the shared cylinder plays no
    // part and may be null.
    EXPECT_EQ(EffectMesh::meshOfNode(node, nullptr), entry.instance);
    // entry is declared after node and is destroyed first, so the pointer is cleared before it
    // would dangle.
    node.meshEntry = nullptr;
}

}  // namespace
