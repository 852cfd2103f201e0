/*
 * Checks two registries of named values, one for level-of-detail metrics and one for blends, each
 * with a type descriptor that resolves names to its values. The registries are static and shared
 * by all the tests, so the tests only read them, repeat the start-up or attempt a registration
 * that is refused.
 */
#include "engine/scene/level_of_detail_semantic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/scene/scene_geometry_test_support.h"

namespace {

using Zizuz::PType;
using namespace Zizuz::PLOD;

// Follows the static list of T from first() through next() until null, keeping the list's order.
template <class T>
std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (T* value = T::first(); value != nullptr; value = T::next(value)) {
        names.push_back(value->m_name);
    }
    return names;
}

class LODSemantics : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureSceneGeometryTestsStarted(); }
};

TEST_F(LODSemantics, ValuesAreListedNewestFirst) {
    // Order is compared as well as content, so registering another value or changing the sequence
    // means updating these lists.
    EXPECT_EQ(listed<PLODMetricType>(), (std::vector<std::string>{"ScreenSize", "DistanceToNode", "DistanceToBoundBox"}));
    EXPECT_EQ(listed<PLODBlendType>(), (std::vector<std::string>{"Time", "Distance"}));
}

TEST_F(LODSemantics, TheDescriptorsAreTypesOfTheTreeThatResolveExactNames) {
    EXPECT_EQ(PType::findType("PLODMetricType"), getLODMetricTypeDescriptor());
    EXPECT_EQ(PType::findType("PLODBlendType"), getLODBlendTypeDescriptor());
    initializeLODSemantics();
    EXPECT_EQ(PType::findType("PLODBlendType"), getLODBlendTypeDescriptor()) << "a second start-up changes nothing";

    // The resolver returns values through a PType pointer although they are metrics or blends,
    // hence the comparison as void pointers.
    PType* resolved = nullptr;
    EXPECT_EQ(getLODBlendTypeDescriptor()->m_resolveReferenceName(&resolved, "Distance"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(static_cast<void*>(resolved), getDistanceBlend());
    // Differs from "ScreenSize" in case only, so matching is case sensitive.
    EXPECT_EQ(getLODMetricTypeDescriptor()->m_resolveReferenceName(&resolved, "screensize"),
              Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(getLODMetricTypeDescriptor()->m_resolveReferenceName(&resolved, "Time"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND)
        << "each semantic resolves its own values";
}

TEST_F(LODSemantics, ASecondValueOfAListedNameStaysOut) {
    // A local object: had the refused registration linked it, the static list would point at a
    // dead object after this test.
    PLODBlendType again("Time");
    EXPECT_EQ(PLODBlendType::registerValue(&again), Zizuz::ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(listed<PLODBlendType>(), (std::vector<std::string>{"Time", "Distance"}));
    // The name still leads to the value registered first.
    EXPECT_EQ(getLODBlendTypeDescriptor()->findValue("Time"), getTimeBlend());
}

}  // namespace
