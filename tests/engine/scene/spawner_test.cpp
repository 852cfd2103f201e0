/*
 * Spawns copies of a template hierarchy and checks what is cloned, how copies are filed under
 * cache names, and what deletion and reset leave behind. The fixture builds one template, "crate",
 * in a cluster and points the spawner's static settings at it; copies go into the same cluster.
 * Instantiating looks the template up by name, clones its nodes, objects and entities, and keeps a
 * record through which later queries, resets and deletions work. Because the settings and caches
 * are static, they are shared by all tests and have to be cleared after each. Counts of live
 * objects in the cluster, compared with the template's own, reveal anything left over or removed
 * by mistake.
 */
#include "engine/scene/spawner.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/animation/animatable_component.h"
#include "engine/core/cluster.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/scene/entity.h"
#include "engine/particles/cloning/hierarchy_clone_data.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/locator.h"
#include "engine/scene/name_component.h"
#include "engine/scene/node.h"
#include "engine/scene/scripted_component.h"
#include "engine/scene/trigger.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/gameplay_test_support.h"
#include "tests/engine/scene/scene_test_classes.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PBase;
using Zizuz::PCluster;
using Zizuz::PEntity;
using Zizuz::PInstancesComponent;
using Zizuz::PNameComponent;
using Zizuz::PTypedObject;
using Zizuz::PWorldMatrix;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PAnimation::PAnimatableComponent;
using Zizuz::PAnimation::PAnimationClip;
using Zizuz::PAnimation::PAnimationSet;
using Zizuz::PGameplay::PLocator;
using Zizuz::PGameplay::PSpawner;
using Zizuz::PGameplay::PTrigger;
using Zizuz::PScene::PNode;

// Unchecked casts from the base pointer down to T, so the typed object must have been asked for
// with T's own descriptor. A null object comes through as null, which lets callers test the
// result.
template <class T>
T* componentOf(const PTypedObject& typed) {
    return static_cast<T*>(static_cast<Zizuz::PComponent*>(typed.m_object));
}

// The template "crate": a root node with a child "lid"; the root entity
// follows the root node and carries the name, the instances, a test
// component and an animatable component; a second entity follows the lid. A
// locator sits at the lid and a trigger at the root.
class Spawner : public ScriptTest {
protected:
    void SetUp() override {
        ensureGameplayTestsStarted();
        ScriptTest::SetUp();
        m_root = node("crate", Vector3(3, 0, 0));
        m_lid = node("lid", Vector3(0, 1, 0));
        m_root->addChild(*m_lid);
        // The parent goes first, because the child's world matrix is worked out from it. The root
        // ends up at (3, 0, 0), the point the range test later searches at.
        m_root->updateWorldMatrix();
        m_lid->updateWorldMatrix();

        m_templateEntity = create<PEntity>();
        // The entity shares the node's matrix object instead of copying its values. This shared
        // pointer is what ties an entity to a node, both here and in the copies.
        m_templateEntity->setWorldMatrix(m_root->m_worldMatrix);
        // Name components link themselves into the name list, so the cluster
        // gives storage and the component is built in it.
        Zizuz::PClassDescriptor* nameClass = PNameComponent::getStaticClassDescriptor();
        Zizuz::PInstanceList* nameList = m_cluster.allocateInstances(1, nameClass, 0);
        ASSERT_NE(nameList, nullptr);
        m_name = ::new (nameClass->objectStart(nameList->m_firstInstance)) PNameComponent();
        ASSERT_EQ(m_name->setName("crate"), Zizuz::ZE_RESULT_NO_ERROR);
        m_instances = create<PInstancesComponent>();
        // The first instance leads from the named entity to the node to clone, so the root node
        // has to be at index 0.
        ASSERT_EQ(m_instances->addInstance(PTypedObject(m_root, PNode::getStaticClassDescriptor())),
                  Zizuz::ZE_RESULT_NO_ERROR);
        m_data = create<PTestComponent>();
        m_animatable = create<PAnimatableComponent>();
        m_set = create<PAnimationSet>();
        // Taken by reference to a pointer, so that each clip created lands in the member array.
        for (PAnimationClip*& clip : m_clips) {
            clip = create<PAnimationClip>();
            // A clip of constant channels only: one second long.
            clip->m_constantChannelStartTime = 0.0f;
            clip->m_constantChannelEndTime = 1.0f;
            ASSERT_EQ(m_set->appendAnimation(clip), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // Room for two clips is made before slot 1 is used. Slot 0 stays empty on purpose, so a
        // copy can be checked for both a filled and an unfilled slot.
        ASSERT_EQ(m_animatable->setMaximumClipCount(2), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_animatable->setAnimationSet(m_set), Zizuz::ZE_RESULT_NO_ERROR);
        m_animatable->setSpeedForSlot(1, 2.5f);
        m_animatable->setWeightForSlot(1, 0.75f);
        ASSERT_EQ(m_animatable->playLoopingInSlot(1, m_clips[1]), Zizuz::ZE_RESULT_NO_ERROR);
        for (Zizuz::PComponent* component :
             std::initializer_list<Zizuz::PComponent*>{m_name, m_instances, m_data, m_animatable}) {
            ASSERT_EQ(m_templateEntity->addComponent(*component), Zizuz::ZE_RESULT_NO_ERROR);
        }

        // No name component here: this entity is found only through the matrix it shares with the
        // lid node, as part of the hierarchy under the root.
        m_lidEntity = create<PEntity>();
        m_lidEntity->setWorldMatrix(m_lid->m_worldMatrix);
        m_lidData = create<PTestOtherComponent>();
        ASSERT_EQ(m_lidEntity->addComponent(*m_lidData), Zizuz::ZE_RESULT_NO_ERROR);

        m_marker = create<PLocator>();
        // The locator and the trigger are listed in no component. The matrix they share with a
        // node is all that makes them part of the template.
        m_marker->setLocalToWorldMatrix(m_lid->m_worldMatrix);
        m_door = create<PTrigger>();
        m_door->m_localToWorldMatrix = m_root->m_worldMatrix;

        PSpawner::s_cluster = &m_cluster;
        // Taken last, when the template is complete, so that any difference from it later comes
        // from copies.
        m_templateObjects = objectCount();
    }

    void TearDown() override {
        // Comes first, while the cluster holding the copies is still set. The settings then go
        // back to null, since they outlive the fixture and would otherwise leave the next test
        // with pointers into this one.
        PSpawner::Clear();
        PSpawner::ClearCacheOfInstancesInRange();
        PSpawner::s_cluster = nullptr;
        PSpawner::s_scheduler = nullptr;
        PSpawner::s_emitterBudgetBlock = nullptr;
        PSpawner::s_onInstantiated = nullptr;
        PSpawner::s_onDeleting = nullptr;
        ScriptTest::TearDown();
    }

    template <class T>
    T* create() {
        return createObjects<T>(m_cluster);
    }
    // Each node gets a world matrix object of its own; nodes sharing one could not be told apart
    // by the entities and objects that hang on it.
    PNode* node(const char* name, const Vector3& offset) {
        PNode* made = create<PNode>();
        made->setName(name);
        made->setLocalMatrix(Zizuz::PMatrix4(Matrix4::translation(offset)));
        made->setLocalToWorldMatrix(create<PWorldMatrix>());
        return made;
    }
    // Adds up the live objects of every class in the cluster, so the result changes whatever kind
    // of object a copy adds or a deletion forgets.
    std::uint32_t objectCount() {
        std::uint32_t count = 0;
        for (Zizuz::PInstanceList* list = m_cluster.m_instanceLists.first(); list != nullptr;
             list = m_cluster.m_instanceLists.next(list)) {
            count += list->m_live;
        }
        return count;
    }
    // Relies on the cloned root node being the first instance of the copy's instances component.
    // The cast is unchecked, so it does not suit a root whose first instance is something else,
    // such as a trigger.
    static PNode* rootNodeOf(PEntity* root) {
        PTypedObject first = componentOf<PInstancesComponent>(
                                 root->getComponent(*PInstancesComponent::getStaticClassDescriptor()))
                                 ->getInstance(0);
        return static_cast<PNode*>(first.m_object);
    }

    // Destroyed last: the template and every copy live in it.
    PCluster m_cluster;
    // The cluster owns everything these point to; nothing here is deleted by hand.
    PNode* m_root = nullptr;
    PNode* m_lid = nullptr;
    PEntity* m_templateEntity = nullptr;
    PNameComponent* m_name = nullptr;
    PInstancesComponent* m_instances = nullptr;
    PTestComponent* m_data = nullptr;
    PAnimatableComponent* m_animatable = nullptr;
    PAnimationSet* m_set = nullptr;
    PAnimationClip* m_clips[2] = {};
    PEntity* m_lidEntity = nullptr;
    PTestOtherComponent* m_lidData = nullptr;
    PLocator* m_marker = nullptr;
    PTrigger* m_door = nullptr;
    std::uint32_t m_templateObjects = 0;
};

TEST_F(Spawner, WithoutAClusterNothingIsMadeOrFound) {
    PSpawner::s_cluster = nullptr;
    EXPECT_EQ(PSpawner::InstantiateHierarchy("boxes", "crate"), nullptr);
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 0u);
    EXPECT_EQ(PSpawner::GetInstance("boxes", 0), nullptr);
    // The calls get a real entity, not null, so the object count below also shows that the
    // template itself was not deleted.
    PSpawner::DeleteInstance("boxes", m_templateEntity);
    PSpawner::DeleteAllInstances("boxes");
    EXPECT_FALSE(PSpawner::ResetTransformsAndComponents(m_templateEntity));
    EXPECT_EQ(objectCount(), m_templateObjects);
    // With the cluster back, what fails is the lookup: first a name nobody carries, then no name
    // at all.
    PSpawner::s_cluster = &m_cluster;
    EXPECT_EQ(PSpawner::InstantiateHierarchy("boxes", "barrel"), nullptr) << "no such template";
    EXPECT_EQ(PSpawner::InstantiateHierarchy("boxes", nullptr), nullptr);
    EXPECT_EQ(objectCount(), m_templateObjects) << "a missing template leaves nothing";
}

TEST_F(Spawner, CopiesTheHierarchyItsObjectsAndItsEntities) {
    PEntity* copy = PSpawner::InstantiateHierarchy("boxes", "crate");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, m_templateEntity);
    PNode* root = rootNodeOf(copy);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, m_root);
    EXPECT_STREQ(root->getName().c_str(), "crate");
    // Compares the pointers, not the values: sharing the matrix object is what makes the entity
    // move with its node. The lookup after it goes the other way, from matrix to entity.
    EXPECT_EQ(copy->getWorldMatrix(), root->m_worldMatrix) << "the copy follows the cloned root node";
    EXPECT_EQ(PEntity::FindEntityForWorldMatrix(root->m_worldMatrix), copy);

    auto* name = componentOf<PNameComponent>(copy->getComponent(*PNameComponent::getStaticClassDescriptor()));
    ASSERT_NE(name, nullptr);
    // The prefix keeps copies out of lookups for the template's name. Otherwise a later search for
    // "crate" could come upon a copy and clone that.
    EXPECT_STREQ(name->m_name.c_str(), "@crate");
    EXPECT_EQ(PNameComponent::FindFirstWithName("crate"), m_name) << "the template keeps its name";
    EXPECT_EQ(PNameComponent::FindFirstWithName("@crate"), name);

    auto* instances =
        componentOf<PInstancesComponent>(copy->getComponent(*PInstancesComponent::getStaticClassDescriptor()));
    ASSERT_NE(instances, nullptr);
    EXPECT_NE(instances, m_instances);
    // The cloned root node, then what hangs on the nodes of its subtree:
    // the lid's locator, then the root's trigger.
    ASSERT_EQ(instances->getInstanceCount(), 3u);
    EXPECT_EQ(instances->getInstance(1).m_classDescriptor, PLocator::getStaticClassDescriptor());
    // The class matches but the object differs, which shows that the copy received its own locator
    // and not a reference to the template's.
    EXPECT_NE(instances->getInstance(1).m_object, m_marker);
    EXPECT_EQ(instances->getInstance(2).m_classDescriptor, PTrigger::getStaticClassDescriptor());
    EXPECT_NE(instances->getInstance(2).m_object, m_door);

    EXPECT_NE(componentOf<PTestComponent>(copy->getComponent(*PTestComponent::getStaticClassDescriptor())), nullptr);
    auto* animatable =
        componentOf<PAnimatableComponent>(copy->getComponent(*PAnimatableComponent::getStaticClassDescriptor()));
    ASSERT_NE(animatable, nullptr);
    EXPECT_NE(animatable, m_animatable);
    // The animation set and its clips are shared with the template; the settings of each slot are
    // copied.
    EXPECT_EQ(animatable->getAnimationSet(), m_set);
    EXPECT_EQ(animatable->getMaximumClipCount(), 2u);
    EXPECT_EQ(animatable->getSpeedForSlot(1), 2.5f);
    EXPECT_EQ(animatable->getWeightForSlot(1), 0.75f);
    EXPECT_EQ(animatable->getAnimationClipForSlot(1), m_clips[1]);
    EXPECT_EQ(animatable->getAnimationClipForSlot(0), nullptr);
    // The weight has to arrive in the blender too and not only in the slot, or the copy would
    // report 0.75 without playing at it.
    EXPECT_EQ(animatable->m_animationWeightedBlenderController.m_sourceWeights[1], 0.75f);
    EXPECT_EQ(animatable->m_animationNetworkInstance.getBoundSet(), m_set)
        << "the network was bound against the copy's instances";

    ASSERT_EQ(PSpawner::GetInstanceSubEntitiesCount(copy), 1u) << "the lid's entity; the root is not counted";
    PEntity* lid = PSpawner::GetInstanceSubEntity(copy, 0);
    ASSERT_NE(lid, nullptr);
    EXPECT_NE(lid, m_lidEntity);
    EXPECT_NE(lid->getComponent(*PTestOtherComponent::getStaticClassDescriptor()).m_object, nullptr);
    EXPECT_EQ(PSpawner::GetInstanceSubEntity(copy, 1), nullptr);

    // Objects and entities are counted differently: two nodes because the root is included, but
    // just one entity above because it is not.
    EXPECT_EQ(PSpawner::GetInstanceSubObjectsCount(copy, PNode::getStaticClassDescriptor()), 2u)
        << "every cloned node, the root included";
    EXPECT_EQ(PSpawner::GetInstanceSubObjectsCount(copy, PLocator::getStaticClassDescriptor()), 1u);
    PTypedObject marker = PSpawner::GetInstanceSubObject(copy, PLocator::getStaticClassDescriptor(), 0);
    ASSERT_NE(marker.m_object, nullptr);
    EXPECT_NE(marker.m_object, m_marker);
    EXPECT_EQ(marker.m_classDescriptor, PLocator::getStaticClassDescriptor());
    // The locator and the lid's entity are cloned separately, yet must share one matrix again, as
    // their originals do.
    EXPECT_EQ(static_cast<PLocator*>(marker.m_object)->getLocalToWorldMatrix(), lid->getWorldMatrix());
    // Past the end the object is null but the descriptor is that of the base class, so a caller
    // may read the class without checking first.
    PTypedObject none = PSpawner::GetInstanceSubObject(copy, PLocator::getStaticClassDescriptor(), 1);
    EXPECT_EQ(none.m_object, nullptr);
    EXPECT_EQ(none.m_classDescriptor, Zizuz::getPBaseClassDescriptor());
    // The copy does have components, but asking for their base class finds none of them.
    EXPECT_EQ(PSpawner::GetInstanceSubObjectsCount(copy, Zizuz::PComponent::getStaticClassDescriptor()), 0u);
    EXPECT_EQ(PSpawner::GetInstanceSubObjectsCount(m_templateEntity, PNode::getStaticClassDescriptor()), 0u)
        << "the template is no spawned root";
}

TEST_F(Spawner, CacheNamesFileCopiesInCreationOrderAndDeletionMovesTheLast) {
    // Three copies over two names: the empty string and "Default" mean the same cache, while
    // "boxes" is separate.
    PEntity* first = PSpawner::InstantiateHierarchy("", "crate");
    PEntity* second = PSpawner::InstantiateHierarchy("Default", "crate");
    PEntity* elsewhere = PSpawner::InstantiateHierarchy("boxes", "crate");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(PSpawner::GetInstancesCount(nullptr), 2u) << "an empty or null name is \"Default\"";
    EXPECT_EQ(PSpawner::GetInstance("Default", 0), first);
    EXPECT_EQ(PSpawner::GetInstance("", 1), second);
    EXPECT_EQ(PSpawner::GetInstance("Default", 2), nullptr);
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 1u);
    EXPECT_EQ(PSpawner::GetInstancesCount("nothing"), 0u);
    // The three copies are alike, so a third of what was added is the cost of one. The checks
    // below count in these units.
    const std::uint32_t perCopy = (objectCount() - m_templateObjects) / 3;

    // The last copy fills the gap: the cache held first and second, and now second answers at
    // index 0. Callers must not keep an index across a deletion.
    PSpawner::DeleteInstance("Default", first);
    EXPECT_EQ(PSpawner::GetInstancesCount("Default"), 1u);
    EXPECT_EQ(PSpawner::GetInstance("Default", 0), second);
    EXPECT_EQ(PSpawner::findRecord(first), nullptr);
    EXPECT_EQ(objectCount(), m_templateObjects + 2 * perCopy) << "the copy's objects are gone";

    PSpawner::DeleteInstance("Default", m_templateEntity);
    EXPECT_EQ(objectCount(), m_templateObjects + 2 * perCopy) << "the template is no spawned root";
    // This copy is filed under "boxes", not under the name given. Its memory goes all the same, so
    // it has to leave the name it is really filed under, while "Default" keeps its one copy.
    PSpawner::DeleteInstance("Default", elsewhere);
    EXPECT_EQ(PSpawner::GetInstancesCount("Default"), 1u);
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 0u) << "a copy whose memory went leaves its own name too";
    EXPECT_EQ(PSpawner::GetInstance("boxes", 0), nullptr);
    EXPECT_EQ(objectCount(), m_templateObjects + perCopy);

    // Freeing the memory alone also takes the copy out of its name, so no cache is left pointing
    // at it. Deleting all of the now empty name afterwards has to do no harm.
    PEntity* third = PSpawner::InstantiateHierarchy("boxes", "crate");
    PSpawner::DeleteInstanceMemory(third);
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 0u);
    PSpawner::DeleteAllInstances("boxes");
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 0u);
    // Only the second copy is still filed, and with it the count returns to the template's own.
    PSpawner::Clear();
    EXPECT_EQ(PSpawner::GetInstancesCount("Default"), 0u);
    EXPECT_EQ(objectCount(), m_templateObjects) << "clearing deletes what is filed under a name";
    // Name components link themselves into a shared list, so the deletion has to unlink them as
    // well; a leftover link would still be found here.
    EXPECT_EQ(PNameComponent::FindFirstWithName("@crate"), nullptr);
}

TEST_F(Spawner, ReferencesAloneLeaveTheCopyQueryableAndClearForgetsIt) {
    PEntity* copy = PSpawner::InstantiateHierarchy("boxes", "crate");
    ASSERT_NE(copy, nullptr);
    const std::uint32_t withCopy = objectCount();
    // Takes away the filing under the name but neither the record nor the objects, so queries and
    // resets by root entity go on working.
    PSpawner::DeleteInstanceReferences("boxes", copy);
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 0u);
    EXPECT_EQ(PSpawner::GetInstanceSubEntitiesCount(copy), 1u) << "the record is still reachable";
    EXPECT_TRUE(PSpawner::ResetTransformsAndComponents(copy));
    PSpawner::Clear();
    EXPECT_EQ(PSpawner::findRecord(copy), nullptr);
    // Clearing reaches objects only through the names. With no name left, the record goes and the
    // objects stay until the cluster itself is destroyed.
    EXPECT_EQ(objectCount(), withCopy) << "an unfiled copy is forgotten, its objects left in the cluster";
}

TEST_F(Spawner, ResetPutsBackTheTemplatesMatricesAndComponentData) {
    PEntity* copy = PSpawner::InstantiateHierarchy("boxes", "crate");
    ASSERT_NE(copy, nullptr);
    PNode* root = rootNodeOf(copy);
    // Changes a node's place, a slot weight and a clip limit, so that the reset has both matrices
    // and component data to restore.
    root->setLocalMatrix(Zizuz::PMatrix4(Matrix4::translation(Vector3(9, 9, 9))));
    auto* animatable =
        componentOf<PAnimatableComponent>(copy->getComponent(*PAnimatableComponent::getStaticClassDescriptor()));
    ASSERT_EQ(animatable->setWeightForSlot(1, 0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(animatable->setMaximumClipCount(5), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(PSpawner::ResetTransformsAndComponents(copy));
    // Elements 12 and 13 hold the x and y translation: the 9s are replaced by the template's 3 and
    // 0.
    EXPECT_EQ(root->getLocalMatrix().m_elements[12], 3.0f);
    EXPECT_EQ(root->getLocalMatrix().m_elements[13], 0.0f);
    // The limit goes from 5 back to 2, and the slot's weight and clip have to come through that
    // change intact.
    EXPECT_EQ(animatable->getMaximumClipCount(), 2u);
    EXPECT_EQ(animatable->getWeightForSlot(1), 0.75f);
    EXPECT_EQ(animatable->getAnimationClipForSlot(1), m_clips[1]);
    EXPECT_EQ(copy->getComponent(*PAnimatableComponent::getStaticClassDescriptor()).m_object,
              static_cast<PBase*>(animatable))
        << "the same component, reattached";
    // Neither null nor the template has a record, and false is the answer to both.
    EXPECT_FALSE(PSpawner::ResetTransformsAndComponents(nullptr));
    EXPECT_FALSE(PSpawner::ResetTransformsAndComponents(m_templateEntity));
}

TEST_F(Spawner, TheRangeCacheAnswersForEveryNameAndForgetsDeletedCopies) {
    PEntity* here = PSpawner::InstantiateHierarchy("boxes", "crate");
    PEntity* there = PSpawner::InstantiateHierarchy("boxes", "crate");
    ASSERT_NE(there, nullptr);
    PNode* thereNode = rootNodeOf(there);
    // Both copies start where the template stands, at (3, 0, 0). Moving one to x = 50 sets them 47
    // apart, so a search can take in one or both.
    thereNode->setLocalMatrix(Zizuz::PMatrix4(Matrix4::translation(Vector3(50, 0, 0))));
    // Needed because changing the local matrix does not by itself move the world position the
    // search goes by.
    thereNode->updateWorldMatrix();

    // The arguments after the name are the centre and the radius. One copy is at distance 0 and
    // the other at 47, so a radius of 0 finds just the first.
    PSpawner::PrepareCacheOfInstancesInRange("boxes", 3, 0, 0, 0);
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 1u) << "radius 0 takes a copy exactly at the point";
    // While a range cache is active the name passed to the getters is ignored; any name gets the
    // copies that were found.
    EXPECT_EQ(PSpawner::GetInstance("anything", 0), here);
    EXPECT_EQ(PSpawner::GetInstancesCount("other"), 1u);
    // From the origin the distances are 3 and 50, both within 100.
    PSpawner::PrepareCacheOfInstancesInRange("boxes", 0, 0, 0, 100);
    EXPECT_EQ(PSpawner::GetInstancesCount(nullptr), 2u);
    // A search that finds nothing still hides the normal lists: "boxes" holds two copies at this
    // point, yet counts as 0.
    PSpawner::PrepareCacheOfInstancesInRange("nothing", 0, 0, 0, 100);
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 0u) << "active, and empty";

    // Prepared anew with both copies, so that the deletions which follow have something to take
    // out of it.
    PSpawner::PrepareCacheOfInstancesInRange("boxes", 0, 0, 0, 100);
    PSpawner::DeleteInstance("boxes", here);
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 1u) << "a deleted copy leaves the cache";
    EXPECT_EQ(PSpawner::GetInstance("boxes", 0), there);
    EXPECT_EQ(PSpawner::GetInstance("boxes", 1), nullptr);
    // The remaining copy goes through the name's own list, and the range cache has to lose it too,
    // or it would hand out a deleted entity.
    PSpawner::DeleteAllInstances("boxes");
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 0u);
    EXPECT_EQ(PSpawner::GetInstance("boxes", 0), nullptr);

    // Ends the override, and names count again: "other" answers 0 where the active cache gave it
    // 1.
    PSpawner::ClearCacheOfInstancesInRange();
    PSpawner::InstantiateHierarchy("boxes", "crate");
    EXPECT_EQ(PSpawner::GetInstancesCount("boxes"), 1u);
    EXPECT_EQ(PSpawner::GetInstancesCount("other"), 0u);
}

TEST_F(Spawner, SettingsReceiveEmittersScriptsAndTheCallbacks) {
    Zizuz::PParticle::PParticleBudgetBlock block;
    // With a block set, the emitters of a copy are entered in it; the template's own emitter is
    // attached without the spawner and does not appear there.
    PSpawner::s_emitterBudgetBlock = &block;
    auto* definition = create<Zizuz::PParticle::PEmitter>();
    auto* emitter = static_cast<Zizuz::PParticle::PEmitterInstance*>(definition->createInstance(&m_cluster, nullptr));
    ASSERT_NE(emitter, nullptr);
    // Only the material's identity travels with the copy.
    auto* material = reinterpret_cast<Zizuz::PRendering::PMaterial*>(&m_cluster);
    // Attached to the lid's matrix, which makes the emitter part of the template in the same way
    // as the locator.
    ASSERT_EQ(emitter->attachWithMaterial(&m_cluster, material, m_lid->m_worldMatrix, nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    // Set on the template so that the copy can be seen to carry the setting over.
    emitter->m_inheritParentVelocity = true;

    std::unique_ptr<Zizuz::PScripting::PScript> script =
        makeScript("function tick(self) end\n", "crate.lua");
    collectFunctionNames(*script);
    auto* behaviour = create<Zizuz::PGameplay::PScriptedComponent>();
    // Assigned directly and without a scheduler, so the template holds a script but is never
    // started; starting is left to the spawner, for the copy.
    behaviour->m_script = script.get();
    setText(behaviour->m_entryPoint, "tick");
    ASSERT_EQ(m_lidEntity->addComponent(*behaviour), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PScripting::PScheduler scheduler;
    PSpawner::s_scheduler = &scheduler;

    // Static so that the callbacks can reach it without capturing anything. It survives the test,
    // hence the clearing, which keeps a repeated run in the same process from seeing old entries.
    static std::vector<std::string> s_calls;
    s_calls.clear();
    PSpawner::s_onInstantiated = [](const char* cacheName, Zizuz::PCloning::PHierarchyCloneData* record) {
        s_calls.push_back(std::string("made ") + cacheName + " " + std::to_string(record->m_cloneEntities.count()));
    };
    PSpawner::s_onDeleting = [](Zizuz::PCloning::PHierarchyCloneData* record) {
        s_calls.push_back("deleting " + std::to_string(record->m_cloneEntities.count()));
    };

    // The null name reaches the callback already turned into "Default", as the recorded call
    // shows.
    PEntity* copy = PSpawner::InstantiateHierarchy(nullptr, "crate");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(block.getPortionCount(), 1u);
    Zizuz::PParticle::PEmitterInstance* spawned = block.getPortion(0)->m_emitterInstance;
    EXPECT_NE(spawned, emitter);
    EXPECT_EQ(spawned->m_budgetBlock, &block);
    EXPECT_EQ(spawned->getEmitter(), definition) << "a new instance over the same emitter";
    EXPECT_EQ(spawned->m_materialSet.getMaterial(0), material);
    EXPECT_TRUE(spawned->m_inheritParentVelocity);
    // Had the clone kept the template's matrix, it would emit at the original lid however far the
    // copy moved.
    EXPECT_NE(spawned->getLocalToWorldMatrix(), emitter->getLocalToWorldMatrix()) << "placed on the copy's node";
    EXPECT_NE(spawned->getLocalToWorldMatrix(), nullptr);
    // The script sits on the lid's entity, so it is reached through the copy's first sub-entity
    // and not through the root.
    auto* copiedBehaviour = componentOf<Zizuz::PGameplay::PScriptedComponent>(
        PSpawner::GetInstanceSubEntity(copy, 0)->getComponent(
            *Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor()));
    ASSERT_NE(copiedBehaviour, nullptr);
    EXPECT_EQ(copiedBehaviour->getScheduler(), &scheduler);
    EXPECT_EQ(copiedBehaviour->getScript(), script.get()) << "the copied script stays";
    EXPECT_TRUE(scheduler.isScriptScheduled(script.get(), static_cast<PBase*>(copiedBehaviour), "tick"));
    EXPECT_EQ(behaviour->getScheduler(), nullptr) << "the template is not started";

    // Deletion done in its two halves. Dropping the references already gives up the emitter's
    // portion of the budget; destroying the component, which takes its entry out of the scheduler,
    // happens when the memory goes.
    PSpawner::DeleteInstanceReferences("Default", copy);
    EXPECT_EQ(block.getPortionCount(), 0u);
    PSpawner::DeleteInstanceMemory(copy);
    EXPECT_FALSE(scheduler.isScriptScheduled(script.get(), static_cast<PBase*>(copiedBehaviour), "tick"))
        << "a deleted component leaves the scheduler";
    // The record counts two entities, the root's and the lid's, whereas the query for sub-entities
    // leaves the root out. The deleting callback came once over both halves.
    EXPECT_EQ(s_calls, (std::vector<std::string>{"made Default 2", "deleting 2"}));
}

TEST_F(Spawner, TheTemplateRootMayBeFoundThroughTheWorldMatrixOfItsFirstInstance) {
    // Replaces the root node by a trigger that shares its world matrix. The spawner then has to go
    // from the trigger to the matrix and from there to the node.
    m_instances->m_instances.reset();
    ASSERT_EQ(m_instances->addInstance(PTypedObject(m_door, PTrigger::getStaticClassDescriptor())),
              Zizuz::ZE_RESULT_NO_ERROR);
    PEntity* copy = PSpawner::InstantiateHierarchy("boxes", "crate");
    ASSERT_NE(copy, nullptr);
    // Two nodes show that the search ended at the true root: the whole hierarchy was cloned, not
    // just what the trigger hangs on.
    EXPECT_EQ(PSpawner::GetInstanceSubObjectsCount(copy, PNode::getStaticClassDescriptor()), 2u);

    // Breaks the chain at its second step, the matrix; emptying the instances afterwards breaks it
    // at the first. Either way the result is null.
    m_door->m_localToWorldMatrix = nullptr;
    EXPECT_EQ(PSpawner::InstantiateHierarchy("boxes", "crate"), nullptr) << "no world matrix, no template";
    m_instances->m_instances.reset();
    EXPECT_EQ(PSpawner::InstantiateHierarchy("boxes", "crate"), nullptr) << "no instance, no template";
}

TEST_F(Spawner, ScriptsInstantiateCountAndDelete) {
    // An empty string means the script ran without an error. The copy is kept in the global
    // "root", which the lines below go on using.
    ASSERT_EQ(run("root = Zizuz.PSpawner.InstantiateHierarchy('boxes', 'crate')"), "");
    EXPECT_EQ(number("Zizuz.PSpawner.GetInstancesCount('boxes')"), 1.0);
    // Compares two values that Lua received from separate calls, so they must count as equal when
    // they stand for the same entity.
    EXPECT_TRUE(boolean("Zizuz.PSpawner.GetInstance('boxes', 0) == root"));
    // The class itself is the argument, which Lua code passes where C++ passes a descriptor.
    EXPECT_EQ(number("Zizuz.PSpawner.GetInstanceSubObjectsCount(root, Zizuz.PNode)"), 2.0);
    EXPECT_TRUE(boolean("Zizuz.GetTypeOf(Zizuz.PSpawner.GetInstanceSubObject(root, Zizuz.PLocator, 0)) == "
                        "Zizuz.PLocator"));
    EXPECT_TRUE(boolean("Zizuz.PSpawner.ResetTransformsAndComponents(root)"));
    // The null returned for an unknown template arrives as nil, so a script can test it directly.
    EXPECT_EQ(typeOf("Zizuz.PSpawner.InstantiateHierarchy('boxes', 'barrel')"), "nil");
    ASSERT_EQ(run("Zizuz.PSpawner.DeleteInstance('boxes', root)"), "");
    EXPECT_EQ(number("Zizuz.PSpawner.GetInstancesCount('boxes')"), 0.0);
    // Deleting from a script frees as much as from C++: only the template's objects are left.
    EXPECT_EQ(objectCount(), m_templateObjects);
}

}  // namespace
