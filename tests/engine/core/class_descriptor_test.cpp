#include "engine/core/class_descriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/class_member.h"
#include "engine/core/namespace.h"
#include "engine/core/type.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PNamespace;
using namespace ZizuzTest;

std::vector<std::string> classNames(PNamespace& nameSpace) {
    std::vector<std::string> names;
    for (PClassDescriptor* descriptor = nameSpace.m_classes.first(); descriptor != nullptr;
         descriptor = nameSpace.m_classes.next(descriptor)) {
        names.push_back(descriptor->m_name);
    }
    return names;
}

class ClassDescriptor : public ::testing::Test {
protected:
    void SetUp() override { ensureReflectionStarted(); }
};

TEST_F(ClassDescriptor, GeneratedKindsSetTheirFlags) {
    struct Case {
        PClassDescriptor* descriptor;
        std::uint32_t flags;
    };
    const std::uint32_t kindFlags = PClassDescriptor::kFlagAbstract | PClassDescriptor::kFlagHeader |
                                    PClassDescriptor::kFlagNoDefaultConstructor | PClassDescriptor::kFlagDynamic;
    const Case cases[] = {
        {PTestShape::getStaticClassDescriptor(), PClassDescriptor::kFlagAbstract},
        {PTestCircle::getStaticClassDescriptor(), 0},
        {PTestHandle::getStaticClassDescriptor(), PClassDescriptor::kFlagNoDefaultConstructor},
        {PTestChunk::getStaticClassDescriptor(), PClassDescriptor::kFlagHeader},
        {PClassDescriptor::getStaticClassDescriptor(), PClassDescriptor::kFlagAbstract},
        {Zizuz::getPBaseClassDescriptor(), 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.descriptor->m_name);
        EXPECT_EQ(entry.descriptor->m_classFlags & kindFlags, entry.flags);
        EXPECT_TRUE(entry.descriptor->hasFlag(PClassDescriptor::kFlagRegistered));
        if (entry.descriptor != Zizuz::getPBaseClassDescriptor()) {
            EXPECT_TRUE(entry.descriptor->hasFlag(PClassDescriptor::kFlagDefaultBufferBuilt));
        }
    }
    PClassDescriptor* root = Zizuz::getPBaseClassDescriptor();
    EXPECT_TRUE(root->hasFlag(PClassDescriptor::kFlagNoVirtualTable));
    EXPECT_EQ(root->m_defaultBuffer, nullptr) << "PBase has no buffers to build";
}

TEST_F(ClassDescriptor, SizesParentsAndOffsetsComeFromTheCppTypes) {
    PClassDescriptor* placed = PTestPlacedVector::getStaticClassDescriptor();
    EXPECT_EQ(placed->m_size, sizeof(PTestPlacedVector));
    EXPECT_EQ(placed->m_alignment, alignof(PTestPlacedVector));
    EXPECT_EQ(placed->m_parent, PTestVector::getStaticClassDescriptor());
    PTestPlacedVector object;
    auto offsetOfVector = reinterpret_cast<unsigned char*>(static_cast<PTestVector*>(&object)) -
                          reinterpret_cast<unsigned char*>(&object);
    ASSERT_GT(offsetOfVector, 0) << "the vector part sits behind the prefix";
    EXPECT_EQ(placed->m_offsetFromParent, offsetOfVector);
    EXPECT_EQ(placed->m_offsetToBase, offsetOfVector);
    EXPECT_EQ(placed->m_offsetToBaseInAllocatedBlock, offsetOfVector);
    EXPECT_EQ(PTestRoundedBox::getStaticClassDescriptor()->m_parent, PTestBox::getStaticClassDescriptor());
    EXPECT_EQ(PTestShape::getStaticClassDescriptor()->m_parent, Zizuz::getPBaseClassDescriptor());
    EXPECT_EQ(Zizuz::getPBaseClassDescriptor()->m_parent, nullptr);
    EXPECT_EQ(Zizuz::getPBaseClassDescriptor()->m_size, 0u);
}

TEST_F(ClassDescriptor, ClassesAreTypesFoundInTheTreeAndDeriveAlongParents) {
    PClassDescriptor* rounded = PTestRoundedBox::getStaticClassDescriptor();
    EXPECT_EQ(Zizuz::PType::findType("PTestRoundedBox"), rounded);
    EXPECT_EQ(rounded->asClassDescriptor(), rounded);
    EXPECT_TRUE(rounded->isTypeOf(PTestShape::getStaticClassDescriptor()));
    EXPECT_TRUE(rounded->isTypeOf(rounded));
    EXPECT_TRUE(PClassDescriptor::derivesFrom(rounded, Zizuz::getPBaseClassDescriptor()));
    EXPECT_FALSE(PClassDescriptor::derivesFrom(rounded, PTestCircle::getStaticClassDescriptor()));
    EXPECT_FALSE(PTestShape::getStaticClassDescriptor()->isTypeOf(rounded));
    EXPECT_EQ(PClassDescriptor::getDepth(rounded), 3);
}

TEST_F(ClassDescriptor, DataMembersAreFoundInTheClassThenItsAncestors) {
    PClassDescriptor* rounded = PTestRoundedBox::getStaticClassDescriptor();
    Zizuz::PClassDataMember* id = PClassDescriptor::findDataMember(rounded, "m_id");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->m_classDescriptor, PTestShape::getStaticClassDescriptor());
    EXPECT_NE(PClassDescriptor::findDataMember(rounded, "m_cornerRadius"), nullptr);
    EXPECT_EQ(PClassDescriptor::findDataMember(rounded, "m_ID"), nullptr);
    EXPECT_EQ(PClassDescriptor::findDataMember(rounded, nullptr), nullptr);
    EXPECT_EQ(PClassDescriptor::findDataMember(rounded, "m_radius"), nullptr);
}

TEST_F(ClassDescriptor, ScriptVisibleMethodsOfTheReflectionClassesAreListed) {
    struct Case {
        PClassDescriptor* descriptor;
        const char* methods;
        const char* functions;
    };
    const Case cases[] = {
        {PClassDescriptor::getStaticClassDescriptor(), "isTypeOf", ""},
        {PNamespace::getStaticClassDescriptor(), "getClassDescriptor", "GetGlobalNamespace"},
        {Zizuz::PType::findType("PCluster")->asClassDescriptor(), "create deleteObject deleteInstancesOfType absorb", ""},
        {Zizuz::PType::findType("PWorld")->asClassDescriptor(), "getInstanceCount", ""},
        {Zizuz::PType::findType("PString")->asClassDescriptor(), "c_str", ""},
    };
    auto join = [](Zizuz::PSimpleDoubleList<Zizuz::PClassMember>& list) {
        std::string names;
        for (Zizuz::PClassMember* entry = list.first(); entry != nullptr; entry = list.next(entry)) {
            names += (names.empty() ? "" : " ") + std::string(entry->m_name);
        }
        return names;
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.descriptor->m_name);
        EXPECT_EQ(join(entry.descriptor->m_methods), entry.methods);
        EXPECT_EQ(join(entry.descriptor->m_functions), entry.functions);
    }
    EXPECT_EQ(PClassDescriptor::getStaticClassDescriptor()->m_getReferenceName, &PClassDescriptor::getClassReferenceName);
}

TEST_F(ClassDescriptor, AMethodNameIsAddedOnce) {
    PClassDescriptor owner(nullptr, "PTestMethodOwner", 8, 8);
    Zizuz::PClassMethod first;
    Zizuz::PClassMethod second;
    Zizuz::PClassMethod nameless;
    Zizuz::PClassMember::addMethodToClass(&first, &owner, "run", 0);
    Zizuz::PClassMember::addMethodToClass(&second, &owner, "run", 0);
    Zizuz::PClassMember::addFunctionToClass(&nameless, &owner, nullptr, 0);
    EXPECT_EQ(owner.m_methods.first(), &first);
    EXPECT_EQ(owner.m_methods.next(&first), nullptr);
    EXPECT_FALSE(second.isLinked());
    EXPECT_FALSE(nameless.isLinked());
    EXPECT_EQ(first.m_classDescriptor, &owner);
    EXPECT_EQ(first.m_caller, nullptr);
}

TEST_F(ClassDescriptor, EntriesThatOwnThemselvesAreFreedWithTheirClass) {
    auto* entry = new Zizuz::PClassMethod;
    auto* name = static_cast<char*>(Zizuz::memAlignedAlloc(8, 1));
    std::strcpy(name, "loaded");
    {
        PClassDescriptor owner(nullptr, "PTestOwningClass", 8, 8);
        Zizuz::PClassMember::addMethodToClass(entry, &owner, name, Zizuz::PClassMember::kFlagOwnsName);
        ASSERT_TRUE(entry->isLinked());
    }
    // AddressSanitizer reports the entry and its name if the class kept them.
}

TEST_F(ClassDescriptor, AChildRegisteredBeforeItsParentComesInRightBehindIt) {
    PNamespace scratch;
    PClassDescriptor root(&scratch, "Root", 8, 8);
    PClassDescriptor parent(&scratch, "Parent", 16, 8, &root, 0);
    PClassDescriptor child(&scratch, "Child", 24, 8, &parent, 0);
    PClassDescriptor other(&scratch, "Other", 8, 8);
    PClassDescriptor::registerInNamespace(&root);
    PClassDescriptor::registerInNamespace(&child);
    EXPECT_EQ(classNames(scratch), (std::vector<std::string>{"Root"})) << "the child waits for its parent";
    EXPECT_EQ(PNamespace::getClassDescriptor(&scratch, "Child"), nullptr);
    PClassDescriptor::registerInNamespace(&other);
    PClassDescriptor::registerInNamespace(&parent);
    EXPECT_EQ(classNames(scratch), (std::vector<std::string>{"Other", "Root", "Parent", "Child"}));
    EXPECT_EQ(PNamespace::getClassDescriptor(&scratch, "Child"), &child);
}

TEST_F(ClassDescriptor, DuplicateNamesAreReportedAndLeftUnlinked) {
    PNamespace scratch;
    PClassDescriptor first(&scratch, "Twin", 8, 8);
    PClassDescriptor second(&scratch, "Twin", 16, 8);
    RecordingSink sink;
    PClassDescriptor::registerInNamespace(&first);
    PClassDescriptor::registerInNamespace(&first);
    EXPECT_TRUE(sink.lines().empty()) << "registering the same class twice is quiet";
    PClassDescriptor::registerInNamespace(&second);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "A class descriptor with the name \"Twin\" already exists in this namespace\n");
    EXPECT_EQ(sink.levels()[0], 1u);
    EXPECT_EQ(classNames(scratch), (std::vector<std::string>{"Twin"}));
    EXPECT_EQ(PNamespace::getClassDescriptor(&scratch, "Twin"), &first);
    EXPECT_TRUE(second.hasFlag(PClassDescriptor::kFlagRegistered));
    EXPECT_FALSE(second.PSimpleDoubleListElement<PClassDescriptor>::isLinked());
}

TEST_F(ClassDescriptor, AClassAddedAfterTheNamespaceIsInitializedWarnsAndGetsItsOffsets) {
    PClassDescriptor late(PNamespace::GetGlobalNamespace(), "PTestLateClass", 24, 8,
                          PTestVector::getStaticClassDescriptor(), 4);
    RecordingSink sink;
    PClassDescriptor::registerInNamespace(&late);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "Adding class 'PTestLateClass' to namespace after initialization\n");
    EXPECT_EQ(sink.levels()[0], 1u);
    EXPECT_EQ(late.m_offsetToBase, 4);
    EXPECT_EQ(late.m_offsetToBaseInAllocatedBlock, 4);
    EXPECT_EQ(PNamespace::getClassDescriptor(PNamespace::GetGlobalNamespace(), "PTestLateClass"), &late);
}

TEST_F(ClassDescriptor, ANegativeOffsetFromTheParentLowersOnlyTheOffsetToTheBase) {
    PNamespace scratch;
    PClassDescriptor parent(&scratch, "Front", 16, 8, Zizuz::getPBaseClassDescriptor(), 8);
    PClassDescriptor child(&scratch, "Behind", 32, 8, &parent, -16);
    PClassDescriptor::computeOffsetsToBase(&parent);
    PClassDescriptor::computeOffsetsToBase(&child);
    EXPECT_EQ(parent.m_offsetToBase, 8);
    EXPECT_EQ(parent.m_offsetToBaseInAllocatedBlock, 8);
    EXPECT_EQ(child.m_offsetToBase, -8);
    EXPECT_EQ(child.m_offsetToBaseInAllocatedBlock, 8);
}

TEST_F(ClassDescriptor, OnlyTheNewestClassGivesItsIdBack) {
    std::uint32_t counter = PClassDescriptor::getClassCounter();
    auto* older = new PClassDescriptor(nullptr, "Older", 8, 8);
    auto* newer = new PClassDescriptor(nullptr, "Newer", 8, 8);
    EXPECT_EQ(older->m_classId, counter);
    EXPECT_EQ(newer->m_classId, counter + 1);
    delete older;
    EXPECT_EQ(PClassDescriptor::getClassCounter(), counter + 2) << "an older class keeps the counter";
    delete newer;
    EXPECT_EQ(PClassDescriptor::getClassCounter(), counter + 1);
    PClassDescriptor reused(nullptr, "Reused", 8, 8);
    EXPECT_EQ(reused.m_classId, counter + 1);
}

TEST_F(ClassDescriptor, TheLastClassOfAChildNamespaceTakesItOutOfTheGlobalOne) {
    PNamespace* global = PNamespace::GetGlobalNamespace();
    PNamespace scratch;
    {
        PClassDescriptor only(&scratch, "PTestOnlyChildClass", 8, 8);
        PClassDescriptor::registerInNamespace(&only);
        EXPECT_TRUE(global->m_children.contains(&scratch));
        EXPECT_EQ(PNamespace::getClassDescriptor(global, "PTestOnlyChildClass"), &only);
    }
    EXPECT_FALSE(global->m_children.contains(&scratch));
    EXPECT_EQ(PNamespace::getClassDescriptor(global, "PTestOnlyChildClass"), nullptr);
}

}  // namespace
