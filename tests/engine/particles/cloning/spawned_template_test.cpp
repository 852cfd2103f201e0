// The template fixture written by the object-graph writer, read back and
// instantiated twice by the spawner: each instance renders, animates and
// collides on its own, on the real Bullet world.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/cloning/clone_context.h"
#include "engine/particles/cloning/clone_objects.h"
#include "engine/particles/cloning/hierarchy_clone_data.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_work_queue.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_model.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_world.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/name_component.h"
#include "engine/scene/node.h"
#include "engine/scene/spawner.h"
#include "engine/scene/spline.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/serialization/world_matrix.h"
#include "engine/sprite/sprite_animation.h"
#include "engine/sprite/sprite_collection.h"
#include "tests/engine/particles/cloning/cloning_test_support.h"
#include "tools/cluster/template_fixture.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PBase;
using Zizuz::PCluster;
using Zizuz::PEntity;
using Zizuz::ZE_RESULT_NO_ERROR;
using Zizuz::PCloning::PHierarchyCloneData;
using Zizuz::PGameplay::PSpawner;
using Zizuz::PPhysics::PPhysicsRigidBody;
using Zizuz::PRendering::PMeshInstance;
using ZizuzTools::TemplateFixtureDamage;

// Live objects by class name; classes without any are left out.
std::map<std::string, std::uint32_t> classCounts(PCluster& cluster) {
    // Callers compare two of these maps with ==, so what matters is that equal populations give
    // equal maps whatever the order of the instance lists.
    std::map<std::string, std::uint32_t> counts;
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        // A list can outlast its objects. Without this test a class that was used and emptied
        // between two calls would appear as a zero entry, and the maps would differ although the
        // live objects match.
        if (list->m_live != 0) {
            // Adding instead of assigning lets several lists with the same class name sum up:
            // lists of 3 and 2 give 5.
            counts[list->m_class->m_name] += list->m_live;
        }
    }
    return counts;
}

// Gathers the cluster's objects of one class as typed pointers. The vector is a snapshot: objects
// created later are not in it, and the cluster still owns what it points to, so it must not be
// used after the contents are released.
template <class T>
std::vector<T*> all(PCluster& cluster) {
    std::vector<T*> objects;
    Zizuz::PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor()); !iterator.atEnd();
         iterator.advance()) {
        objects.push_back(Zizuz::PCloning::objectAt<T>(iterator.object()));
    }
    return objects;
}

// Each test loads a template cluster and points the spawner's static members at it. Because those
// members are static, they would carry over into the next test unless they are cleared here or by
// the test itself.
class SpawnedTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCloningTestsStarted();
        ensureWorkerPoolStarted();
    }
    // Clear runs first, while the spawner still has its cluster, context and block, so that
    // instances left by a test that stopped early can be taken down. Only then are the pointers
    // dropped and the cluster's contents released.
    void TearDown() override {
        PSpawner::Clear();
        PSpawner::UnregisterAllMaterials();
        PSpawner::s_cluster = nullptr;
        PSpawner::s_context = nullptr;
        PSpawner::s_emitterBudgetBlock = nullptr;
        // Null when a test has already released and reset its cluster, as the looping tests below
        // do at the end of each round.
        if (m_loaded != nullptr) {
            m_loaded->releaseContents();
        }
    }

    // Writes the fixture to memory with the chosen damage, reads it into a new cluster and
    // resolves its references. The returned code is that of the first step to fail, and callers
    // assert on it before touching m_loaded.
    Zizuz::PResult load(TemplateFixtureDamage damage) {
        std::vector<std::string> problems;
        m_bytes = ZizuzTools::writeTemplateFixture(ZizuzTools::ByteOrder::kLittle, damage, &problems);
        EXPECT_FALSE(m_bytes.empty());
        // The streamed operand is evaluated only when the expectation fails, so front() is not
        // reached on an empty vector.
        EXPECT_TRUE(problems.empty()) << problems.front();
        m_loaded = std::make_unique<PCluster>();
        Zizuz::PSerialization::PStreamReaderMemory stream(m_bytes.data(), m_bytes.size());
        const Zizuz::PResult read = Zizuz::PSerialization::readCluster(stream, *m_loaded);
        // Fixups run only on a cluster that was read completely; a failed read is handed back as
        // it is.
        return read != ZE_RESULT_NO_ERROR ? read : m_loaded->runFixups();
    }
    // Finds the template's body by its place: the mesh instance whose world height is exactly 10,
    // or null if there is none. Clones start from the template's matrix and would match too, so
    // call this before anything is instantiated.
    PMeshInstance* templateBody() {
        for (PMeshInstance* instance : all<PMeshInstance>(*m_loaded)) {
            // Mesh instances without a world matrix are passed over before the matrix is read. The
            // exact float comparison works because 10 is representable and the matrix has not been
            // computed on yet.
            if (instance->m_localToWorldMatrix != nullptr &&
                instance->m_localToWorldMatrix->getMatrix().getTranslation().getY() == 10.0f) {
                return instance;
            }
        }
        return nullptr;
    }

    // Kept as a member so that the bytes handed to the stream outlive the load.
    std::vector<std::uint8_t> m_bytes;
    std::unique_ptr<PCluster> m_loaded;
};

TEST_F(SpawnedTemplate, TwoInstancesFallRunAndGoWithoutATrace) {
    ASSERT_EQ(load(TemplateFixtureDamage::kNone), ZE_RESULT_NO_ERROR);
    PCluster& cluster = *m_loaded;
    // Both baselines are taken before the first instantiation; the end of the test compares
    // against them after both deletions.
    const std::uint32_t templateObjects = liveObjects(cluster);
    std::map<std::string, std::uint32_t> before = classCounts(cluster);
    PMeshInstance* body = templateBody();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->m_materialSet, nullptr);
    ASSERT_EQ(body->m_materialSet->m_materials.count(), 2u);
    // Slot 1 holds the material that is registered by hand below. Slot 0 is not registered and is
    // copied for a different reason, so the two slots cover both ways a material gets its copy.
    Zizuz::PRendering::PMaterial* plain = body->m_materialSet->m_materials[1];

    Zizuz::PPhysics::PPhysicsWorld world;
    Zizuz::PCloning::PClusterCloneContext context(&cluster);
    // With this flag and the world set, the cloned bodies are put into this world, which is what
    // lets them fall further down.
    context.m_addPhysicsModels = true;
    context.m_physicsWorld = &world;
    // Lives past the test body: the tear-down may still take instances out of it.
    static Zizuz::PParticle::PParticleBudgetBlock block;
    PSpawner::s_cluster = &cluster;
    PSpawner::s_context = &context;
    PSpawner::s_emitterBudgetBlock = &block;
    // Registered twice on purpose of the count below: a duplicate registration must still give a
    // single copy per instance.
    PSpawner::RegisterMaterialForInstantiation(plain);
    PSpawner::RegisterMaterialForInstantiation(plain);
    // A loaded collection gets its storage when first sized.
    std::vector<Zizuz::PSprite::PSpriteCollection*> collections = all<Zizuz::PSprite::PSpriteCollection>(cluster);
    ASSERT_EQ(collections.size(), 1u);
    // This has to come before addSprite is used below, which needs a free place and reports one
    // with an index of 0 or more.
    ASSERT_EQ(collections[0]->resize(2, true), ZE_RESULT_NO_ERROR);

    // The second instance starts where the template's body was moved to.
    PEntity* first = PSpawner::InstantiateHierarchy("crates", ZizuzTools::kTemplateName);
    Zizuz::PWorldMatrix* templatePlace = body->m_localToWorldMatrix;
    // A copy by value, so the template's matrix can be put back after the move.
    const Zizuz::Math::Matrix4 templateMatrix = templatePlace->getMatrix().toMatrix4();
    // Only x changes from the first instance's start: the body goes from 0 to 5 and stays at
    // height 10, so the two clones start well apart.
    templatePlace->setMatrix(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(5.0f, 10.0f, 0.0f)));
    PEntity* second = PSpawner::InstantiateHierarchy("crates", ZizuzTools::kTemplateName);
    // Restored before any check, so the later comparisons see the template as it was loaded.
    templatePlace->setMatrix(templateMatrix);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(PSpawner::GetInstancesCount("crates"), 2u);

    // Filled in loop order: index 0 is the first instance's body, index 1 the second's. The
    // impulse and the position checks rely on that.
    std::vector<PPhysicsRigidBody*> falling;
    for (PEntity* root : {first, second}) {
        PHierarchyCloneData* record = PSpawner::findRecord(root);
        ASSERT_NE(record, nullptr);
        // These counts mirror the content of the template fixture; a change to what the fixture
        // writer emits has to be matched here.
        EXPECT_EQ(record->m_cloneNodes.count(), 11u);
        EXPECT_EQ(record->m_lodGroupEntries.count(), 1u);
        EXPECT_EQ(record->m_lightEntries.count(), 1u);
        EXPECT_EQ(record->m_emitterInstanceEntries.count(), 2u);
        EXPECT_EQ(record->m_spriteAnimationEntries.count(), 1u);
        EXPECT_EQ(record->m_occluderInstanceEntries.count(), 1u);
        // The registered material is copied once for the whole instance.
        ASSERT_EQ(record->m_materials.count(), 1u);
        Zizuz::PRendering::PMaterial* copy = record->m_materials[0];
        EXPECT_NE(copy, plain);
        // The lookup goes from the template's object to its entry: the source array gives the
        // position, and the entry there holds the clone and its rigid body.
        PMeshInstance* bodyClone = Zizuz::PCloning::findEntry(record->m_meshInstances, record->m_meshInstanceEntries,
                                                              body)
                                       ->m_clone;
        ASSERT_NE(bodyClone, nullptr);
        // The clone must use the very copy held in the record, not a further one. Its material set
        // must also be its own, or the template's slot 1 would have changed with it.
        EXPECT_EQ(bodyClone->m_materialSet->m_materials[1], copy);
        EXPECT_NE(bodyClone->m_materialSet->m_materials[0], body->m_materialSet->m_materials[0])
            << "the lightmapped material is copied by the default predicate";
        EXPECT_EQ(body->m_materialSet->m_materials[1], plain) << "the template keeps its own";
        PPhysicsRigidBody* clonedBody =
            Zizuz::PCloning::findEntry(record->m_meshInstances, record->m_meshInstanceEntries, body)->m_rigidBody;
        ASSERT_NE(clonedBody, nullptr);
        EXPECT_EQ(clonedBody->getWorld(), &world);
        // Body and mesh instance share one matrix object, so whatever the simulation writes for
        // the body moves the rendered clone without a copying step.
        EXPECT_EQ(clonedBody->m_targetWorldMatrix, bodyClone->m_localToWorldMatrix);
        falling.push_back(clonedBody);

        // The clone entity lists the nodes' objects and the bodies on their world matrices.
        auto* instances = static_cast<Zizuz::PInstancesComponent*>(static_cast<Zizuz::PComponent*>(
            root->getComponent(*Zizuz::PInstancesComponent::getStaticClassDescriptor()).m_object));
        ASSERT_NE(instances, nullptr);
        // The cloned root node comes first in the component's list.
        EXPECT_EQ(instances->getInstance(0).m_object, record->m_cloneNodes[0]);
        EXPECT_TRUE(instances->holdsInstance(bodyClone));
        EXPECT_TRUE(instances->holdsInstance(clonedBody));
        EXPECT_TRUE(instances->holdsInstance(record->m_lodGroupEntries[0].m_clone));
        EXPECT_TRUE(instances->holdsInstance(record->m_lightEntries[0].m_clone));
        // Emitter clones belong to the instance's record but are left out of the component, unlike
        // the group, the light and the body above.
        EXPECT_FALSE(instances->holdsInstance(record->m_emitterInstanceEntries[0].m_clone));
        EXPECT_FALSE(instances->holdsInstance(body)) << "nothing of the template";
    }
    ASSERT_NE(falling[0], falling[1]);
    // Two emitters per instance and two instances make 4 portions.
    EXPECT_EQ(block.getPortionCount(), 4u) << "both instances' emitters joined the block";

    // The clones fall on their own; the template stays where it is.
    const float templateHeight = body->m_localToWorldMatrix->getMatrix().getTranslation().getY();
    // Only the second body is pushed. If the clones shared a body or a matrix, the first would
    // drift along x as well and fail its check.
    falling[1]->applyLinearImpulse(Zizuz::Math::Vector3(4.0f, 0.0f, 0.0f));
    // 30 steps of 1/30 are one second. With gravity near 9.8 a free body drops about 4.9, from 10
    // to roughly 5, which leaves a wide margin under the limit of 8.
    for (int step = 0; step < 30; ++step) {
        ASSERT_EQ(Zizuz::PPhysics::stepPhysicsSynchronously(world, 1.0f / 30.0f, true), ZE_RESULT_NO_ERROR);
    }
    const Zizuz::Math::Vector3 firstAt = falling[0]->m_targetWorldMatrix->getMatrix().getTranslation();
    const Zizuz::Math::Vector3 secondAt = falling[1]->m_targetWorldMatrix->getMatrix().getTranslation();
    EXPECT_LT(firstAt.getY(), 8.0f);
    EXPECT_LT(secondAt.getY(), 8.0f);
    EXPECT_NEAR(firstAt.getX(), 0.0f, 1e-3f);
    // The start was x = 5, so the limit of 5.5 can only be passed by motion gained from the
    // impulse.
    EXPECT_GT(secondAt.getX(), 5.5f) << "pushed alone";
    // Exact equality is meant: the simulation must not write to the template's matrix at all.
    EXPECT_EQ(body->m_localToWorldMatrix->getMatrix().getTranslation().getY(), templateHeight);

    // The clone emitters run in the block.
    // The block's own objects live apart from the template's cluster.
    PCluster blockCluster;
    // The layout is made once all four portions have joined, and before the block is driven.
    ASSERT_EQ(block.layOut(&blockCluster), ZE_RESULT_NO_ERROR);
    // Three frames of 0.1 give the emitters 0.3 seconds to emit.
    for (int frame = 0; frame < 3; ++frame) {
        Zizuz::PParticle::driveParticleBudgetBlocks(nullptr, &block, 1, 0.1f);
    }
    std::uint32_t population = 0;
    for (std::uint32_t index = 0; index < block.getPortionCount(); ++index) {
        // Only the sum is checked, so an emitter that has not emitted yet does not fail the test
        // as long as another has.
        population += block.getPortion(index)->m_emitterInstance->m_published.m_population;
    }
    EXPECT_GT(population, 0u);

    // A clone sprite animation that took a sprite gives it back when its instance goes.
    auto* sprite = Zizuz::PCloning::objectAt<Zizuz::PSprite::PSpriteAnimationInfoInstance>(
        PSpawner::findRecord(first)->m_spriteAnimationEntries[0].m_clone);
    Zizuz::PSprite::PSpriteCollection* collection = sprite->m_spriteCollection;
    // The collection is not cloned with the instance. A sprite left behind by a deleted instance
    // would therefore stay in the template's own collection.
    ASSERT_EQ(collection, collections[0]) << "shared with the template";
    collection->map();
    // The index is stored in the clone by hand, as no animation has run. It marks the sprite as
    // this clone's, to be removed with it.
    sprite->m_spriteID = collection->addSprite();
    ASSERT_GE(sprite->m_spriteID, 0);
    collection->unmap();
    EXPECT_EQ(collection->getCurrentSpriteCount(), 1u);

    PSpawner::DeleteInstance("crates", first);
    // Checked while the second instance is still alive, so the removal is the work of the first
    // deletion alone.
    EXPECT_EQ(collection->getCurrentSpriteCount(), 0u) << "the sprite left its collection";
    PSpawner::DeleteInstance("crates", second);
    EXPECT_EQ(block.getPortionCount(), 0u);
    EXPECT_EQ(liveObjects(cluster), templateObjects) << "everything the instances made is gone";
    // The total alone could hide one object too many of one class and one too few of another.
    EXPECT_EQ(classCounts(cluster), before) << "class by class";
    // No model may remain linked in the world, since the world is a local that ends with this
    // test.
    EXPECT_EQ(world.m_models, nullptr);
}

// Damaged templates instantiate what they can and delete without a trace.
TEST_F(SpawnedTemplate, DamagedTemplatesInstantiateWhatTheyCan) {
    // Each round has its own cluster and budget block, so damage in one cannot affect the counts
    // of the next.
    for (TemplateFixtureDamage damage : {TemplateFixtureDamage::kShapeOfNoKind,
                                         TemplateFixtureDamage::kTwoSegmentEmitterMesh,
                                         TemplateFixtureDamage::kEmptySpriteCollection}) {
        ASSERT_EQ(load(damage), ZE_RESULT_NO_ERROR) << static_cast<int>(damage);
        PCluster& cluster = *m_loaded;
        const std::uint32_t templateObjects = liveObjects(cluster);
        PSpawner::s_cluster = &cluster;
        Zizuz::PParticle::PParticleBudgetBlock block;
        PSpawner::s_emitterBudgetBlock = &block;
        // Null serves as the group name here, and the deletion below has to pass the same.
        PEntity* root = PSpawner::InstantiateHierarchy(nullptr, ZizuzTools::kTemplateName);
        ASSERT_NE(root, nullptr);
        PHierarchyCloneData* record = PSpawner::findRecord(root);
        if (damage == TemplateFixtureDamage::kEmptySpriteCollection) {
            auto* sprite = Zizuz::PCloning::objectAt<Zizuz::PSprite::PSpriteAnimationInfoInstance>(
                record->m_spriteAnimationEntries[0].m_clone);
            // Nothing in this round sizes the collection, so the room for one sprite comes from
            // instantiating the template.
            EXPECT_EQ(sprite->m_spriteCollection->getMaxSpriteCount(), 1u);
        }
        if (damage == TemplateFixtureDamage::kTwoSegmentEmitterMesh) {
            ASSERT_EQ(record->m_emitterInstanceEntries.count(), 2u);
            std::uint32_t made = 0;
            // The entry of the emitter that could not be cloned stays in the array with a null
            // clone, so there are 2 entries but 1 clone. Code that walks the entries has to test
            // for null.
            for (const Zizuz::PCloning::PObjectCloneEntry& entry : record->m_emitterInstanceEntries) {
                made += entry.m_clone != nullptr ? 1 : 0;
            }
            EXPECT_EQ(made, 1u) << "the mesh emitter of two segments gets no clone";
            EXPECT_EQ(block.getPortionCount(), 1u) << "an entry without a clone is not handed on";
        }
        PSpawner::DeleteInstance(nullptr, root);
        EXPECT_EQ(liveObjects(cluster), templateObjects) << static_cast<int>(damage);
        EXPECT_EQ(block.getPortionCount(), 0u);
        // The static pointers are cleared before the cluster is released and the local block goes
        // out of scope, as the tear-down would otherwise work with dead objects.
        PSpawner::s_cluster = nullptr;
        PSpawner::s_emitterBudgetBlock = nullptr;
        m_loaded->releaseContents();
        m_loaded.reset();
    }
}

// Kept by the template cluster fuzz target: a collection loaded without its
// reverse index map, grown for a cloned sprite animation; a spline whose
// loop flag holds the byte 105.
TEST_F(SpawnedTemplate, FuzzFindingsInstantiateAndGo) {
    for (const char* finding : {"template_loaded_sprite_maps.bin", "template_spline_loop_byte.bin"}) {
        std::ifstream file(std::string(KORVANE_FUZZ_FINDINGS_DIR) + "/" + finding, std::ios::binary);
        ASSERT_TRUE(file.good()) << finding;
        // The bytes come from a stored file instead of the fixture writer, so the read and the
        // fixups of load() are repeated here.
        m_bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        m_loaded = std::make_unique<PCluster>();
        Zizuz::PSerialization::PStreamReaderMemory stream(m_bytes.data(), m_bytes.size());
        ASSERT_EQ(Zizuz::PSerialization::readCluster(stream, *m_loaded), ZE_RESULT_NO_ERROR) << finding;
        ASSERT_EQ(m_loaded->runFixups(), ZE_RESULT_NO_ERROR) << finding;
        for (Zizuz::PGameplay::PSpline* spline : all<Zizuz::PGameplay::PSpline>(*m_loaded)) {
            unsigned char loop = 0;
            // The raw byte is copied out because reading a bool that holds a value such as 105 is
            // undefined. After loading it must be 0 or 1.
            std::memcpy(&loop, &spline->m_isLoop, 1);
            EXPECT_LE(loop, 1u) << finding;
        }
        const std::uint32_t templateObjects = liveObjects(*m_loaded);
        PSpawner::s_cluster = m_loaded.get();
        PEntity* first = PSpawner::InstantiateHierarchy(nullptr, ZizuzTools::kTemplateName);
        PEntity* second = PSpawner::InstantiateHierarchy(nullptr, ZizuzTools::kTemplateName);
        ASSERT_NE(first, nullptr) << finding;
        ASSERT_NE(second, nullptr) << finding;
        // Deleted in reverse order of creation, whereas the first test removes the first instance
        // first; neither order may leave anything behind.
        PSpawner::DeleteInstance(nullptr, second);
        PSpawner::DeleteInstance(nullptr, first);
        EXPECT_EQ(liveObjects(*m_loaded), templateObjects) << finding;
        PSpawner::s_cluster = nullptr;
        m_loaded->releaseContents();
        m_loaded.reset();
    }
}

}  // namespace
