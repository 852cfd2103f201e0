/*
 * Checks the shared tree that finds types by name: the hash, insertion, lookup and removal. The
 * hash ignores letter case, so lookup must also compare the names themselves. The tree outlives
 * each test and refers to the inserted objects, so tests use names of their own and rely on a
 * destroyed type taking itself out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/type.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PType;

// The hash starts at 1973 and for each byte multiplies by 33 and adds the low five bits. "a" gives
// 65109 + 1 = 65110, and "ab" gives 65110 * 33 + 2 = 2148632.
TEST(TypeTree, NameHashUsesTheLowFiveBitsOfEachByte) {
    EXPECT_EQ(PType::hashName(""), 1973u);
    EXPECT_EQ(PType::hashName("A"), 1973u * 33 + ('A' & 0x1F));
    EXPECT_EQ(PType::hashName("ab"), (1973u * 33 + 1) * 33 + 2);
    EXPECT_EQ(PType::hashName("PTestName"), PType::hashName("pTESTnAME"));
    EXPECT_EQ(PType::hashName("a"), PType::hashName("A")) << "bits 5-7 are ignored";
    EXPECT_NE(PType::hashName("ab"), PType::hashName("ba"));
}

TEST(TypeTree, NullNamesAndNamelessTypesLeaveTheTreeAlone) {
    ZizuzTest::ensureReflectionStarted();
    EXPECT_EQ(PType::findType(nullptr), nullptr);
    PType nameless(nullptr, 4, 4);
    EXPECT_FALSE(PType::insertIntoTypeTree(&nameless));
    EXPECT_FALSE(nameless.isInTypeTree());
    EXPECT_EQ(nameless.m_hash, 0u);
    // A built-in type is still found, so the refused insert did no harm to the tree.
    EXPECT_EQ(PType::findType("PInt32")->m_size, 4u);
}

TEST(TypeTree, NamesDifferingOnlyInCaseAreBothKept) {
    ZizuzTest::ensureReflectionStarted();
    PType lower("ptesttypecase", 1, 1);
    PType upper("PTestTypeCase", 2, 2);
    // A precondition: only with equal hashes does the test reach the comparison of names.
    ASSERT_EQ(PType::hashName(lower.m_name), PType::hashName(upper.m_name));
    EXPECT_TRUE(PType::insertIntoTypeTree(&lower));
    EXPECT_TRUE(PType::insertIntoTypeTree(&upper));
    EXPECT_EQ(PType::findType("ptesttypecase"), &lower);
    EXPECT_EQ(PType::findType("PTestTypeCase"), &upper);
    EXPECT_EQ(PType::findType("PTESTTYPECASE"), nullptr);
    EXPECT_EQ(lower.m_hash, PType::hashName("ptesttypecase"));
    // Compares pointers, not text: the key is the type's own name, so that string must stay alive
    // as long as the type is in the tree.
    EXPECT_EQ(lower.m_key, lower.m_name);
}

TEST(TypeTree, ASecondTypeOfTheSameNameIsRefusedAndTheFirstStays) {
    ZizuzTest::ensureReflectionStarted();
    PType first("PTestTwice", 4, 4);
    PType second("PTestTwice", 8, 8);
    EXPECT_TRUE(PType::insertIntoTypeTree(&first));
    // The same object is refused a second time too, so a repeated insert is harmless.
    EXPECT_FALSE(PType::insertIntoTypeTree(&first));
    EXPECT_FALSE(PType::insertIntoTypeTree(&second));
    EXPECT_FALSE(second.isInTypeTree());
    EXPECT_EQ(PType::findType("PTestTwice"), &first);
}

TEST(TypeTree, ARemovedTypeIsNoLongerFoundAndADestroyedOneLeavesTheTree) {
    ZizuzTest::ensureReflectionStarted();
    {
        PType scoped("PTestScopedType", 4, 4);
        ASSERT_TRUE(PType::insertIntoTypeTree(&scoped));
        EXPECT_EQ(PType::findType("PTestScopedType"), &scoped);
    }
    // Leaving the scope destroyed the type, and its destructor has to unlink it or the tree would
    // keep a dangling pointer.
    EXPECT_EQ(PType::findType("PTestScopedType"), nullptr);
    PType removed("PTestRemovedType", 4, 4);
    ASSERT_TRUE(PType::insertIntoTypeTree(&removed));
    PType::removeFromTypeTree(&removed);
    EXPECT_EQ(PType::findType("PTestRemovedType"), nullptr);
    EXPECT_FALSE(removed.isInTypeTree());
    EXPECT_TRUE(PType::insertIntoTypeTree(&removed)) << "a removed type can come back";
}

TEST(TypeTree, ManyCollidingNamesStayFindable) {
    ZizuzTest::ensureReflectionStarted();
    // Bits 5-7 of a byte do not enter the hash, so these 64 names share few hashes.
    static char names[64][8];
    // Holds pointers, so that the types keep their addresses when the vector grows; the tree
    // refers to them.
    std::vector<std::unique_ptr<PType>> types;
    // The letter depends on i % 26 and the digit on i / 26, so no two names are equal: 27 gives
    // "QB1x".
    for (int i = 0; i < 64; ++i) {
        names[i][0] = 'Q';
        names[i][1] = static_cast<char>(i % 2 == 0 ? 'a' + i % 26 : 'A' + i % 26);
        names[i][2] = static_cast<char>('0' + i / 26);
        names[i][3] = static_cast<char>(i % 3 == 0 ? 'x' : 'X');
        names[i][4] = 0;
        types.push_back(std::make_unique<PType>(names[i], 4, 4));
        PType::insertIntoTypeTree(types.back().get());
    }
    // Lookups begin only after the last insert, so each name must have survived all later changes
    // to the tree.
    for (int i = 0; i < 64; ++i) {
        PType* found = PType::findType(names[i]);
        ASSERT_NE(found, nullptr) << names[i];
        EXPECT_STREQ(found->m_name, names[i]);
    }
}

}  // namespace
