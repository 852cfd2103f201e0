#include "engine/core/class_descriptor_dynamic.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/class_data_member_dynamic.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_array_reflection.h"
#include "engine/core/type_default.h"
#include "engine/core/world.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/borrowed_text.h"

namespace {

using Zizuz::PClassDataMember;
using Zizuz::PClassDataMemberDynamic;
using Zizuz::PClassDescriptor;
using Zizuz::PClassDescriptorDynamic;
using Zizuz::PCluster;
using Zizuz::PTypeOf;
using namespace ZizuzTest;

PClassDescriptor* byteArrayClass() {
    return Zizuz::PClassOf<Zizuz::PArray<unsigned char>>::get();
}

class ClassDescriptorDynamic : public ::testing::Test {
protected:
    void SetUp() override { ensureReflectionStarted(); }
};

TEST_F(ClassDescriptorDynamic, MembersAreLaidOutBehindTheParentAndAgainAfterARemoval) {
    PCluster cluster;
    PClassDescriptor* parent = byteArrayClass();
    ASSERT_EQ(parent->m_size, 16u);
    ASSERT_EQ(parent->m_alignment, 8u);
    auto* loaded = new PClassDescriptorDynamic(&cluster, "PTestLaidOut", parent);
    EXPECT_EQ(loaded->m_offsetFromParent, -16);
    EXPECT_TRUE(loaded->hasFlag(PClassDescriptor::kFlagDynamic));
    PClassDataMemberDynamic* small =
        PClassDescriptorDynamic::createDataMember(loaded, "m_small", PTypeOf<std::uint8_t>::get(), 0, nullptr);
    PClassDataMemberDynamic* value =
        PClassDescriptorDynamic::createDataMember(loaded, "m_value", PTypeOf<std::uint32_t>::get(), 0, nullptr);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(small->m_offset, 0u);
    EXPECT_EQ(value->m_offset, 4u);
    EXPECT_EQ(loaded->m_actualSize, 24u);
    EXPECT_EQ(loaded->m_size, 24u);
    EXPECT_EQ(loaded->m_alignment, 8u);
    EXPECT_EQ(loaded->m_memberCount, 2u);
    EXPECT_NE(small->m_flags & Zizuz::PClassMember::kFlagOwnsName, 0u);
    delete small;
    EXPECT_EQ(value->m_offset, 0u);
    EXPECT_EQ(loaded->m_actualSize, 20u);
    EXPECT_EQ(loaded->m_size, 24u) << "the class alignment is not lowered";
    EXPECT_EQ(loaded->m_memberCount, 1u);
    PClassDescriptor::registerInNamespace(loaded);
}

TEST_F(ClassDescriptorDynamic, MembersAreCheckedBeforeTheyAreAdded) {
    PCluster cluster;
    auto* loaded = new PClassDescriptorDynamic(&cluster, "PTestChecked", PTestBox::getStaticClassDescriptor());
    auto* derived = new PClassDescriptorDynamic(&cluster, "PTestCheckedDerived", loaded);
    EXPECT_FALSE(PClassDescriptorDynamic::canAddDataMember(loaded, "m_self", loaded, 0)) << "a class cannot hold itself";
    EXPECT_FALSE(PClassDescriptorDynamic::canAddDataMember(loaded, "m_derived", derived, 0));
    EXPECT_TRUE(PClassDescriptorDynamic::canAddDataMember(loaded, "m_self", loaded, Zizuz::PClassMember::kFlagPointer));
    EXPECT_FALSE(PClassDescriptorDynamic::canAddDataMember(loaded, "m_shape", PTestShape::getStaticClassDescriptor(), 0));
    EXPECT_TRUE(PClassDescriptorDynamic::canAddDataMember(loaded, "m_vector", PTestVector::getStaticClassDescriptor(), 0));
    EXPECT_FALSE(PClassDescriptorDynamic::canAddDataMember(loaded, "m_extent", PTypeOf<int>::get(), 0))
        << "the parent has a member of that name";
    EXPECT_FALSE(PClassDescriptorDynamic::canAddDataMember(loaded, nullptr, PTypeOf<int>::get(), 0));
    EXPECT_EQ(PClassDescriptorDynamic::createDataMember(loaded, "m_self", loaded, 0, nullptr), nullptr);
    EXPECT_EQ(loaded->m_size, PTestBox::getStaticClassDescriptor()->m_size) << "a refused member takes no room";
    PClassDataMemberDynamic* self =
        PClassDescriptorDynamic::createDataMember(loaded, "m_self", loaded, Zizuz::PClassMember::kFlagPointer, nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(PClassDataMember::getSize(self, nullptr), 8u);
    delete derived;
    PClassDescriptor::registerInNamespace(loaded);
}

TEST_F(ClassDescriptorDynamic, ThePlaceholderMemberIsIgnored) {
    PCluster cluster;
    auto* loaded = new PClassDescriptorDynamic(&cluster, "PTestPlaceholderHost", PTestBox::getStaticClassDescriptor());
    std::uint32_t size = loaded->m_size;
    PClassDataMemberDynamic placeholder(Zizuz::PNullLinks{});
    EXPECT_EQ(loaded->addDataMember(&placeholder, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(loaded->m_dataMembers.isEmpty());
    EXPECT_EQ(loaded->m_memberCount, 0u);
    EXPECT_EQ(loaded->m_size, size);
    delete loaded;
}

TEST_F(ClassDescriptorDynamic, TheDefaultImageJoinsTheParentsAndTheMembersDefaults) {
    PCluster cluster;
    auto* loaded = new PClassDescriptorDynamic(&cluster, "PTestDefaultsJoined", PTestCircle::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(loaded);
    PClassDataMemberDynamic* where =
        PClassDescriptorDynamic::createDataMember(loaded, "m_where", PTestRoundedBox::getStaticClassDescriptor(), 0, nullptr);
    ASSERT_NE(where, nullptr);
    auto* image = static_cast<unsigned char*>(PClassDescriptor::getDefaultInstance(loaded));
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(reinterpret_cast<PTestCircle*>(image)->m_radius, 1.0f);
    EXPECT_GT(reinterpret_cast<PTestCircle*>(image)->area(), 3.0f) << "the parent's virtual table";
    auto* embedded = reinterpret_cast<PTestRoundedBox*>(where->addressIn(image));
    EXPECT_FLOAT_EQ(embedded->m_cornerRadius, 0.25f);
    EXPECT_EQ(embedded->area(), 0.0f);
    // Objects of the class are built from it and destroyed member by member.
    std::uint32_t size = loaded->m_size;
    EXPECT_EQ(size, 16u + sizeof(PTestRoundedBox));
    auto* objects = static_cast<PTestCircle*>(cluster.create(2, loaded, 0));
    ASSERT_NE(objects, nullptr);
    auto* second = reinterpret_cast<PTestCircle*>(reinterpret_cast<unsigned char*>(objects) + size);
    EXPECT_FLOAT_EQ(second->m_radius, 1.0f);
}

TEST_F(ClassDescriptorDynamic, AClassLivesInTheTypeTreeUntilItIsDestroyed) {
    {
        PCluster cluster;
        auto* loaded = new PClassDescriptorDynamic(&cluster, "PTestTreeResident", PTestBox::getStaticClassDescriptor());
        EXPECT_EQ(Zizuz::PType::findType("PTestTreeResident"), nullptr) << "registration puts it there";
        PClassDescriptor::registerInNamespace(loaded);
        EXPECT_EQ(Zizuz::PType::findType("PTestTreeResident"), loaded);
        EXPECT_EQ(Zizuz::PNamespace::GetGlobalNamespace()->getClassDescriptor("PTestTreeResident"), loaded);
        EXPECT_EQ(loaded->m_namespace, &cluster);
        EXPECT_EQ(loaded->m_hierarchyIndex, -1);
    }
    EXPECT_EQ(Zizuz::PType::findType("PTestTreeResident"), nullptr);
}

// The cluster deletes its classes front first, and the last class registered
// is at the front: here the embedded class goes before the class holding it,
// whose member removals then must not lay out a member of the deleted type.
TEST_F(ClassDescriptorDynamic, AClassHoldingAnotherClassOfTheClusterGoesAfterIt) {
    HeapAnchor heap;
    {
        PCluster cluster;
        auto* holder = new PClassDescriptorDynamic(&cluster, "PTestHolder", PTestBox::getStaticClassDescriptor());
        PClassDescriptor::registerInNamespace(holder);
        auto* held = new PClassDescriptorDynamic(&cluster, "PTestHeld", PTestBox::getStaticClassDescriptor());
        PClassDescriptor::registerInNamespace(held);
        ASSERT_EQ(cluster.m_classes.first(), held);
        ASSERT_NE(PClassDescriptorDynamic::createDataMember(held, "m_weight", PTypeOf<double>::get(), 0, nullptr), nullptr);
        ASSERT_NE(PClassDescriptorDynamic::createDataMember(holder, "m_count", PTypeOf<std::uint32_t>::get(), 0, nullptr),
                  nullptr);
        ASSERT_NE(PClassDescriptorDynamic::createDataMember(holder, "m_held", held, 0, nullptr), nullptr);
        ASSERT_NE(PClassDescriptorDynamic::createDataMember(holder, "m_last", held, 0, nullptr), nullptr);
    }
    EXPECT_EQ(Zizuz::PType::findType("PTestHolder"), nullptr);
    EXPECT_EQ(Zizuz::PType::findType("PTestHeld"), nullptr);
    EXPECT_EQ(heap.liveBlocks(), 0) << "both classes and their members are freed";
}

TEST_F(ClassDescriptorDynamic, TheReflectedClassesOfLoadedClassesAndMembers) {
    PClassDescriptor* classes = PClassDescriptorDynamic::getStaticClassDescriptor();
    PClassDescriptor* members = PClassDataMemberDynamic::getStaticClassDescriptor();
    EXPECT_EQ(classes->m_parent, PClassDescriptor::getStaticClassDescriptor());
    EXPECT_EQ(members->m_parent, Zizuz::PClassMember::getStaticClassDescriptor());
    EXPECT_TRUE(classes->hasFlag(PClassDescriptor::kFlagNoDefaultConstructor));
    EXPECT_EQ(members->m_offsetToBase, members->m_offsetFromParent) << "the PClassMember part is the base";
    const char* classMembers[] = {"m_size", "m_parent", "m_offsetFromParent", "m_offsetToBase",
                                  "m_offsetToBaseInAllocatedBlock", "m_currentMemberCount", "m_actualSize",
                                  "m_nameAsString", "m_defaultBufferStorage", "m_validationBufferStorage",
                                  "m_writeMaskBufferStorage"};
    for (const char* name : classMembers) {
        EXPECT_NE(PClassDescriptor::findDataMember(classes, name), nullptr) << name;
    }
    EXPECT_EQ(PClassDescriptor::findDataMember(classes, "m_defaultBufferStorage")->m_type, byteArrayClass());
    for (const char* name : {"m_type", "m_offset", "m_nameAsString", "m_classDescriptor", "m_flags"}) {
        EXPECT_NE(PClassDescriptor::findDataMember(members, name), nullptr) << name;
    }
    // The default images are placeholders that point nowhere and are classes created at load.
    auto* classImage = static_cast<PClassDescriptorDynamic*>(PClassDescriptor::getDefaultInstance(classes));
    EXPECT_TRUE(classImage->hasFlag(PClassDescriptor::kFlagDynamic));
    EXPECT_EQ(classImage->m_name, nullptr);
    EXPECT_EQ(classImage->m_dataMembers.m_head.m_next, nullptr);
    auto* memberImage = static_cast<unsigned char*>(PClassDescriptor::getDefaultInstance(members));
    auto* member = reinterpret_cast<PClassDataMemberDynamic*>(memberImage - members->m_offsetToBase);
    EXPECT_TRUE(PClassDataMemberDynamic::isDefaultInstanceName(member->m_name));
    EXPECT_EQ(member->m_type, nullptr);
}

TEST_F(ClassDescriptorDynamic, TheTypeReferenceOfAMemberFollowsWhatItNames) {
    PCluster cluster;
    auto* loaded = new PClassDescriptorDynamic(&cluster, "PTestReferenced", PTestBox::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(loaded);
    PClassDataMemberDynamic* toStatic =
        PClassDescriptorDynamic::createDataMember(loaded, "m_static", PTestVector::getStaticClassDescriptor(), 0, nullptr);
    PClassDataMemberDynamic* toLoaded =
        PClassDescriptorDynamic::createDataMember(loaded, "m_loaded", loaded, Zizuz::PClassMember::kFlagPointer, nullptr);
    PClassDescriptor* members = PClassDataMemberDynamic::getStaticClassDescriptor();
    PClassDataMember* type = PClassDescriptor::findDataMember(members, "m_type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getType(members->basePointerOf(toStatic)), Zizuz::getPTypeType());
    EXPECT_EQ(type->getType(members->basePointerOf(toLoaded)), PClassDescriptorDynamic::getStaticClassDescriptor());
}

// Builds class and member objects in a cluster the way the cluster reader
// leaves them: default images with the stored members written over them.
class LoadedClasses : public ClassDescriptorDynamic {
protected:
    PClassDescriptorDynamic* loadClass(const char* name, PClassDescriptor* parent) {
        PClassDescriptor* classes = PClassDescriptorDynamic::getStaticClassDescriptor();
        Zizuz::PInstanceList* list = m_cluster.allocateInstances(1, classes, 0);
        void* basePointer = PClassDescriptor::constructInstanceFromDefault(classes, list->m_firstInstance);
        auto* loaded = static_cast<PClassDescriptorDynamic*>(static_cast<void*>(
            static_cast<unsigned char*>(basePointer) - classes->m_offsetToBase));
        loaded->m_parent = parent;
        loaded->m_size = parent->m_size;
        loaded->m_nameAsString.m_buffer =
            ZizuzTest::borrowed(name);
        EXPECT_EQ(classes->fixupInstances(list, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        return loaded;
    }

    void loadMember(PClassDescriptor* owner, const char* name, Zizuz::PType* type, Zizuz::PInstanceList* list,
                    std::uint32_t index) {
        PClassDescriptor* members = PClassDataMemberDynamic::getStaticClassDescriptor();
        void* basePointer = PClassDescriptor::constructInstanceFromDefault(
            members, members->basePointerOf(list->m_data + index * members->m_size));
        auto* member = static_cast<PClassDataMemberDynamic*>(static_cast<void*>(
            static_cast<unsigned char*>(basePointer) - members->m_offsetToBase));
        member->m_classDescriptor = owner;
        member->m_type = type;
        member->m_flags = 0;
        member->m_nameAsString.m_buffer =
            ZizuzTest::borrowed(name);
    }

    PCluster m_cluster;
};

TEST_F(LoadedClasses, LoadedClassAndMemberObjectsAreCompletedByTheirPasses) {
    Zizuz::PClassDescriptor* parent = PTestBox::getStaticClassDescriptor();
    std::uint32_t counter = PClassDescriptor::getClassCounter();
    alignas(2) static const char className[] = "PTestLoadedBox";
    alignas(2) static const char hits[] = "m_hits";
    alignas(2) static const char weight[] = "m_weight";
    PClassDescriptorDynamic* loaded = loadClass(className, parent);
    EXPECT_EQ(loaded->m_classId, counter);
    EXPECT_STREQ(loaded->m_name, "PTestLoadedBox");
    EXPECT_EQ(loaded->m_namespace, &m_cluster);
    EXPECT_EQ(m_cluster.getClassDescriptor("PTestLoadedBox"), loaded);
    EXPECT_EQ(Zizuz::PType::findType("PTestLoadedBox"), loaded);

    Zizuz::PInstanceList* members = m_cluster.allocateInstances(2, PClassDataMemberDynamic::getStaticClassDescriptor(), 0);
    ASSERT_NE(members, nullptr);
    loadMember(loaded, hits, PTypeOf<std::uint16_t>::get(), members, 0);
    loadMember(loaded, weight, PTypeOf<double>::get(), members, 1);
    m_cluster.m_stateFlags = 0;
    ASSERT_EQ(m_cluster.runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    PClassDataMember* hitsMember = PClassDescriptor::findDataMember(loaded, "m_hits");
    PClassDataMember* weightMember = PClassDescriptor::findDataMember(loaded, "m_weight");
    ASSERT_NE(hitsMember, nullptr);
    ASSERT_NE(weightMember, nullptr);
    EXPECT_EQ(hitsMember->m_offset, 0u);
    EXPECT_EQ(weightMember->m_offset, 8u);
    EXPECT_EQ(loaded->m_size, parent->m_size + 16);
    EXPECT_EQ(loaded->m_memberCount, 2u);
    EXPECT_EQ(PClassDescriptor::findDataMember(loaded, "m_extent")->m_classDescriptor, parent);

    auto* objects = static_cast<PTestBox*>(m_cluster.create(1, loaded, 0));
    ASSERT_NE(objects, nullptr);
    objects->m_extent.m_x = 2.0f;
    objects->m_extent.m_y = 2.0f;
    EXPECT_FLOAT_EQ(objects->area(), 16.0f);
}

TEST_F(LoadedClasses, ALoadedClassReplacesTheClassCreatedUnderItsName) {
    Zizuz::PWorld world;
    ASSERT_EQ(world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
    world.addCluster(&m_cluster);
    auto* created = new PClassDescriptorDynamic(&m_cluster, "PTestReplaced", PTestBox::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(created);
    PClassDataMemberDynamic* tag =
        PClassDescriptorDynamic::createDataMember(created, "m_tag", PTypeOf<std::uint32_t>::get(), 0, nullptr);
    ASSERT_NE(tag, nullptr);
    auto* image = static_cast<unsigned char*>(PClassDescriptor::getDefaultInstance(created));
    std::uint32_t storedTag = 0xABCD;
    std::memcpy(tag->addressIn(image), &storedTag, 4);
    auto* user = new PClassDescriptorDynamic(&m_cluster, "PTestReplacedUser", created);
    PClassDescriptor::registerInNamespace(user);
    ASSERT_NE(m_cluster.create(2, created, 0), nullptr);
    Zizuz::PInstanceList* objects = m_cluster.m_instanceLists.last();
    std::uint32_t boxes = world.getInstanceCount(PTestBox::getStaticClassDescriptor());

    std::uint32_t objectSize = created->m_size;
    alignas(2) static const char name[] = "PTestReplaced";
    alignas(2) static const char tagName[] = "m_tag";
    PClassDescriptorDynamic* loaded = loadClass(name, PTestBox::getStaticClassDescriptor());
    Zizuz::PInstanceList* members = m_cluster.allocateInstances(1, PClassDataMemberDynamic::getStaticClassDescriptor(), 0);
    loadMember(loaded, tagName, PTypeOf<std::uint32_t>::get(), members, 0);
    m_cluster.m_stateFlags = 0;
    ASSERT_EQ(m_cluster.runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(loaded->m_size, objectSize) << "the stored class has the created one's layout";
    EXPECT_EQ(m_cluster.getClassDescriptor("PTestReplaced"), loaded);
    EXPECT_EQ(objects->m_class, loaded) << "the objects now refer to the loaded class";
    EXPECT_EQ(user->m_parent, loaded);
    EXPECT_EQ(Zizuz::PType::findType("PTestReplaced"), loaded);
    EXPECT_EQ(world.getInstanceCount(PTestBox::getStaticClassDescriptor()), boxes);
    EXPECT_EQ(world.getInstanceCount(loaded), 2u);
}

TEST_F(LoadedClasses, AProgramClassKeepsItsNameInTheTypeTree) {
    alignas(2) static const char name[] = "PTestCircle";
    PClassDescriptorDynamic* loaded = loadClass(name, PTestShape::getStaticClassDescriptor());
    EXPECT_EQ(Zizuz::PType::findType("PTestCircle"), PTestCircle::getStaticClassDescriptor());
    EXPECT_FALSE(loaded->isInTypeTree());
    EXPECT_EQ(m_cluster.getClassDescriptor("PTestCircle"), loaded);
}

}  // namespace

namespace {

TEST_F(ClassDescriptorDynamic, AMemberWhoseBuffersCannotGrowIsLeftOut) {
    PCluster cluster;
    auto* loaded = new PClassDescriptorDynamic(&cluster, "PTestStarved", PTestBox::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(loaded);
    PClassDataMemberDynamic wide(nullptr, PTestScalars::getStaticClassDescriptor(), "m_wide", 0, 0, 0, nullptr);
    wide.m_classDescriptor = loaded;
    std::uint32_t size = loaded->m_size;
    {
        ZizuzTest::HeapExhaustion exhausted;
        wide.m_offset = static_cast<std::uint32_t>(
            PClassDescriptorDynamic::layoutNextMember(loaded, wide.m_type, 0, nullptr));
        EXPECT_EQ(loaded->addDataMember(&wide, nullptr), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
        EXPECT_EQ(PClassDescriptorDynamic::createDataMember(loaded, "m_other", PTypeOf<int>::get(), 0, nullptr), nullptr);
    }
    EXPECT_FALSE(wide.isLinked());
    EXPECT_EQ(loaded->m_memberCount, 0u);
    EXPECT_EQ(loaded->m_actualSize, size);
    EXPECT_NE(loaded->m_defaultBuffer, nullptr) << "the buffers fit the class again";
    EXPECT_EQ(PClassDescriptor::findDataMember(loaded, "m_other"), nullptr);
    ASSERT_NE(PClassDescriptorDynamic::createDataMember(loaded, "m_other", PTypeOf<int>::get(), 0, nullptr), nullptr);
}

TEST_F(ClassDescriptorDynamic, AddingADuplicateKeepsTheCounts) {
    PCluster cluster;
    auto* loaded = new PClassDescriptorDynamic(&cluster, "PTestDuplicates", PTestBox::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(loaded);
    ASSERT_NE(PClassDescriptorDynamic::createDataMember(loaded, "m_once", PTypeOf<int>::get(), 0, nullptr), nullptr);
    PClassDataMemberDynamic again(nullptr, PTypeOf<int>::get(), "m_once", 0, 0, 0, nullptr);
    EXPECT_EQ(loaded->addDataMember(&again, nullptr), Zizuz::ZE_RESULT_NAME_EXISTS);
    PClassDataMemberDynamic beyond(nullptr, PTypeOf<int>::get(), "m_beyond", 64, 0, 0, nullptr);
    EXPECT_EQ(loaded->addDataMember(&beyond, nullptr), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(loaded->m_memberCount, 1u);
}

}  // namespace

namespace {

TEST_F(ClassDescriptorDynamic, DefaultImagesOfComponentClassesNameTheirOwnClass) {
    PClassDescriptor* component = PTestComposite::getStaticClassDescriptor();
    std::uint32_t classField = PClassDescriptor::findDataMember(component, "m_kind")->m_offset;
    PClassDescriptor::setComponentClass(component, classField);
    PCluster cluster;
    auto* loaded = new PClassDescriptorDynamic(&cluster, "PTestLoadedComponent", component);
    auto* unrelated = new PClassDescriptorDynamic(&cluster, "PTestLoadedOther", PTestBox::getStaticClassDescriptor());
    PClassDescriptor::setComponentClass(nullptr, 0);
    auto* image = static_cast<PTestComposite*>(PClassDescriptor::getDefaultInstance(loaded));
    EXPECT_EQ(image->m_kind, loaded);
    EXPECT_EQ(static_cast<PTestComposite*>(PClassDescriptor::getDefaultInstance(component))->m_kind, nullptr);
    EXPECT_NE(PClassDescriptor::getDefaultInstance(unrelated), nullptr);
    delete unrelated;
    delete loaded;
}

}  // namespace
