// Element types, their registry and record layouts.
#include "engine/particles/particle_elements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/particles/particle_element_layout.h"
#include "engine/particles/particle_job.h"
#include "engine/particles/particle_process_type.h"
#include "engine/particles/utility_particle.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Zizuz::PArray;

// Tests the element types, the registry that finds them by name and the record layouts built from
// them. The two helpers turn the engine's containers into standard vectors, so that a test
// compares names or offsets together with their order. Layout tests fill element lists, pass them
// to collectElements() and then read the offsets, the stride or a default record back. The
// registry is shared by the whole process, so a test has to leave the seven built-in types listed
// when it ends.
class ParticleElements : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureParticleTestsStarted(); }
};

// Copies the names as strings, so they compare by content and in the order the registry lists
// them. A null name would break the copy; the registry refuses nameless types.
std::vector<std::string> registeredNames() {
    PArray<PParticleElementType*> all;
    EXPECT_EQ(PParticleElementRegistry::getAllSemantics(all), Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<std::string> names;
    for (PParticleElementType* type : all) {
        names.emplace_back(type->m_name);
    }
    return names;
}

// Gives type and offset in record order. Stride and alignment are not part of it and need their
// own checks.
std::vector<std::pair<PParticleElementType*, std::uint32_t>> placed(const PParticleElementConfigs& layout) {
    std::vector<std::pair<PParticleElementType*, std::uint32_t>> configs;
    for (const PParticleElementConfig& config : layout.m_configs) {
        configs.emplace_back(config.m_type, config.m_offset);
    }
    return configs;
}

TEST_F(ParticleElements, TheSevenTypesHaveTheirSizesAlignmentsAndStartValues) {
    struct Row {
        PParticleElementType* m_type;
        const char* m_name;
        std::uint32_t m_size;
        std::vector<float> m_default;
    };
    // A start value has one float per four bytes of the size, so 48 bytes take 12 floats. The
    // vectors below compare by length too, so a float left out of a row fails.
    const Row rows[] = {
        {getPositionVelocityLifetimeElement(), "PositionVelocityLifetime", 48,
         {0, 0, 0, 0, 0, 0, 0, 0, 0.01f, 100.0f, 0.01f, 0}},
        {getSizeElement(), "Size", 16, {1, 0, 0, 0}},
        {getColorElement(), "Color", 16, {1, 1, 1, 1}},
        {getOrientation2DElement(), "Orientation2D", 16, {0, 0, 0, 0}},
        {getOrientation3DElement(), "Orientation3D", 32, {0, 0, 0, 1, 0, 0, 0, 1}},
        {getTexCoordsElement(), "TexCoords", 16, {0, 1, 0, 1}},
        {getEnvelopeInterpolatorsElement(), "EnvelopeInterpolators", 16, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_name);
        EXPECT_STREQ(row.m_type->m_name, row.m_name);
        EXPECT_EQ(row.m_type->getSize(), row.m_size);
        EXPECT_EQ(row.m_type->getAlignment(), 16u);
        std::vector<float> start(row.m_size / 4);
        std::memcpy(start.data(), row.m_type->getDefaultValue(), row.m_size);
        EXPECT_EQ(start, row.m_default);
        EXPECT_EQ(PParticleElementRegistry::findSemantic(row.m_name), row.m_type);
    }
    // An element type without a typed value behind it takes no room in a record and has nothing to
    // copy as a start value.
    const PParticleElementType base("Base");
    EXPECT_EQ(base.getSize(), 0u);
    EXPECT_EQ(base.getAlignment(), 1u);
    EXPECT_EQ(base.getDefaultValue(), nullptr);
}

TEST_F(ParticleElements, TheRegistryMatchesExactNamesRefusesNamelessAndTakenNamesAndListsNewestFirst) {
    EXPECT_EQ(PParticleElementRegistry::findSemantic("color"), nullptr) << "names compare with case";
    EXPECT_EQ(PParticleElementRegistry::findSemantic(nullptr), nullptr);
    // The reverse of the order in which the types were registered; PositionVelocityLifetime came
    // first and so stands last.
    EXPECT_EQ(registeredNames(), (std::vector<std::string>{"EnvelopeInterpolators", "TexCoords", "Orientation3D",
                                                           "Orientation2D", "Color", "Size",
                                                           "PositionVelocityLifetime"}));

    // This type and the next live on the stack. Both registrations are refused, so the registry
    // holds no pointer to them after the test.
    PTypedParticleElementType<PParticleSize> nameless(nullptr);
    EXPECT_EQ(PParticleElementRegistry::registerSemantic(&nameless), Zizuz::ZE_RESULT_INSUFFICIENT_DATA);
    PTypedParticleElementType<PParticleSize> again("Size");
    EXPECT_EQ(PParticleElementRegistry::registerSemantic(&again), Zizuz::ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(PParticleElementRegistry::findSemantic("Size"), getSizeElement()) << "the first stays";
    EXPECT_EQ(registeredNames().size(), 7u);

    // The type carries the listed name "Size" but is another object. Seven names afterwards show
    // that removal goes by object; by name it would leave six.
    PParticleElementRegistry::unregisterSemantic(&again);
    EXPECT_EQ(registeredNames().size(), 7u) << "a type not listed is left alone";

    Zizuz::PType* resolved = nullptr;
    Zizuz::PNamedSemanticDescriptor* descriptor = getParticleElementTypeDescriptor();
    EXPECT_STREQ(descriptor->displayName(), "PParticleElementType");
    EXPECT_EQ(descriptor->m_resolveReferenceName(&resolved, "TexCoords"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(static_cast<void*>(resolved), getTexCoordsElement());
    // Differs from the listed name by case only. The variable still holds the type found above, so
    // null shows that a failed lookup clears it.
    EXPECT_EQ(descriptor->m_resolveReferenceName(&resolved, "Texcoords"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(resolved, nullptr);
}

TEST_F(ParticleElements, TheModuleTakesTheTypesOutAtShutdownAndListsThemAgainAtStartUp) {
    Zizuz::PParticle::PUtilityParticle& module = getUtilityParticle();
    // The built-in types are gone from here until initialize() runs below, which later tests in
    // the same process rely on.
    ASSERT_EQ(module.terminate(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(PParticleElementRegistry::findSemantic("PositionVelocityLifetime"), nullptr);
    EXPECT_TRUE(registeredNames().empty());
    EXPECT_EQ(PParticleEmissionRegistry::findSemantic("EmitBoxPositionVelocityLifetime"), nullptr);
    EXPECT_EQ(PParticleUpdateRegistry::findSemantic("UpdatePlaneCollision"), nullptr);
    EXPECT_EQ(PParticleGeomGenRegistry::findSemantic("GenerateColor"), nullptr);
    EXPECT_EQ(getParticleJobAllocator(), nullptr);
    ASSERT_EQ(module.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(PParticleElementRegistry::findSemantic("PositionVelocityLifetime"), getPositionVelocityLifetimeElement());
    EXPECT_EQ(registeredNames().size(), 7u);
    ASSERT_NE(getParticleJobAllocator(), nullptr);
    EXPECT_EQ(getParticleJobAllocator()->m_elementSize % 8, 0u);
    EXPECT_STREQ(getParticleJobAllocator()->m_name, "PPBBThreadPoolJob");
    Zizuz::PArray<PParticleEmissionType*> emissions;
    Zizuz::PArray<PParticleUpdateType*> updates;
    Zizuz::PArray<PParticleGeomGenType*> geometry;
    ASSERT_EQ(PParticleEmissionRegistry::getAllSemantics(emissions), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(PParticleUpdateRegistry::getAllSemantics(updates), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(PParticleGeomGenRegistry::getAllSemantics(geometry), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(emissions.count(), 15u) << "position, death and attribute emitters";
    EXPECT_EQ(updates.count(), 13u) << "motion and curve updates";
    EXPECT_EQ(geometry.count(), 9u);
}

TEST_F(ParticleElements, LayoutsAppendNewTypesInFirstSeenOrderAndNeverMoveEarlierOnes) {
    PArray<PParticleElementType*> first;
    // The null entry is skipped: four entries give three elements.
    ZizuzTest::fillElementList(first, {getPositionVelocityLifetimeElement(), nullptr, getSizeElement(), getColorElement()});
    PArray<PParticleElementType*> second;
    ZizuzTest::fillElementList(second, {getColorElement(), getOrientation3DElement()});
    PParticleElementConfigs layout;
    const PArray<PParticleElementType*>* lists[] = {&first};
    ASSERT_EQ(layout.collectElements(lists, 1), Zizuz::ZE_RESULT_NO_ERROR);
    // An element starts where the one before it ends: 0, then 0 + 48 = 48, then 48 + 16 = 64. The
    // stride is the end of the last one, 64 + 16 = 80.
    EXPECT_EQ(placed(layout), (std::vector<std::pair<PParticleElementType*, std::uint32_t>>{
                                  {getPositionVelocityLifetimeElement(), 0}, {getSizeElement(), 48},
                                  {getColorElement(), 64}}));
    EXPECT_EQ(layout.m_stride, 80u);
    EXPECT_EQ(layout.m_alignment, 16u);

    const PArray<PParticleElementType*>* both[] = {&first, &second};
    // The layout is already filled and meets the first list again. Types it knows keep their
    // offsets and Color is not added twice, so only Orientation3D is new: it goes to the old
    // stride, 80, and the stride becomes 80 + 32 = 112.
    ASSERT_EQ(layout.collectElements(both, 2), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(placed(layout).size(), 4u);
    EXPECT_EQ(placed(layout)[3], (std::pair<PParticleElementType*, std::uint32_t>{getOrientation3DElement(), 80}));
    EXPECT_EQ(layout.m_stride, 112u);

    std::uint32_t offset = 0;
    EXPECT_EQ(layout.findElementOffset(getColorElement(), &offset), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(offset, 64u);
    EXPECT_EQ(layout.findElementOffset(getTexCoordsElement(), &offset), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(layout.findElementIndex(getOrientation3DElement()), 3);
    EXPECT_EQ(layout.findElementIndex(getTexCoordsElement()), -1);
}

TEST_F(ParticleElements, AnEmptyLayoutHasNoStrideAndFindsNothing) {
    PParticleElementConfigs layout;
    EXPECT_EQ(layout.m_stride, 0u);
    EXPECT_EQ(layout.m_alignment, 0u);
    // A marker value: a failed search must leave the caller's offset as it was.
    std::uint32_t offset = 7;
    EXPECT_EQ(layout.findElementOffset(getSizeElement(), &offset), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(offset, 7u);
    PArray<PParticleElementType*> nothing;
    // A list with only a null entry counts as collected, which moves the alignment from 0 to 1
    // though no element was placed.
    ZizuzTest::fillElementList(nothing, {nullptr});
    const PArray<PParticleElementType*>* lists[] = {&nothing};
    ASSERT_EQ(layout.collectElements(lists, 1), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(layout.m_configs.count(), 0u);
    EXPECT_EQ(layout.m_stride, 0u);
    EXPECT_EQ(layout.m_alignment, 1u);
}

TEST_F(ParticleElements, TheDefaultRecordHoldsEachElementsStartValueAtItsOffset) {
    PArray<PParticleElementType*> types;
    ZizuzTest::fillElementList(types, {getColorElement(), getPositionVelocityLifetimeElement()});
    const PArray<PParticleElementType*>* lists[] = {&types};
    PParticleElementConfigs layout;
    ASSERT_EQ(layout.collectElements(lists, 1), Zizuz::ZE_RESULT_NO_ERROR);
    // Has to stop the test on failure: the record below holds 16 floats, exactly the 64 bytes of
    // this stride.
    ASSERT_EQ(layout.m_stride, 64u);
    float record[16];
    // Fills the record with a pattern no expected float has, so a float that is not written shows
    // up, the zeros included.
    std::memset(record, 0xAB, sizeof(record));
    layout.writeDefaultRecord(record);
    const float expected[16] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0.01f, 100.0f, 0.01f, 0};
    for (int index = 0; index < 16; ++index) {
        EXPECT_EQ(record[index], expected[index]) << index;
    }
}

TEST_F(ParticleElements, ALayoutThatCannotGrowKeepsWhatItAppendedWithoutRecomputing) {
    PParticleElementConfigs layout;
    PArray<PParticleElementType*> types;
    ZizuzTest::fillElementList(types, {getSizeElement(), getColorElement()});
    const PArray<PParticleElementType*>* lists[] = {&types};
    {
        // Room for the first one-element array only.
        ZizuzTest::HeapExhaustion exhausted(64);
        // The first type is appended, then growing the array for the second fails, and the call
        // returns before it works out the stride.
        EXPECT_EQ(layout.collectElements(lists, 1), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    ASSERT_EQ(layout.m_configs.count(), 1u);
    EXPECT_EQ(layout.m_configs[0].m_type, getSizeElement());
    EXPECT_EQ(layout.m_configs[0].m_offset, 0u);
    EXPECT_EQ(layout.m_stride, 0u) << "nothing recomputed";
    // The heap is back, so the same call finishes the job: Size is found in place, Color follows
    // it, and 16 + 16 = 32.
    ASSERT_EQ(layout.collectElements(lists, 1), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(layout.m_stride, 32u);
}

}  // namespace
