// The operation families: their registries, element resolution and list entries.
#include "engine/particles/particle_process_type.h"

#include <gtest/gtest.h>

#include "engine/geometry/render_data_type.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Zizuz::PArray;

// Tests the emission, update and geometry operation types with small types of its own that name
// the elements they need. Each family has its own registry, and the test types registered there
// are taken out again before they go out of scope. For resolution a layout is built from element
// lists first; emission and update types then look their elements up in it, while geometry types
// also ask the list of the emitter they run for. The last test covers the start values of the list
// entries that pair a type with an index.
class Emission : public PParticleEmissionType {
public:
    explicit Emission(const char* name) : PParticleEmissionType(name) { m_element = getColorElement(); }
};

class Update : public PParticleUpdateType {
public:
    // Element and access share an index, and the index is also the bit in the mask that
    // resolveElementOffsets() returns.
    explicit Update(const char* name) : PParticleUpdateType(name) {
        m_elements[0] = getPositionVelocityLifetimeElement();
        m_access[0] = kRead;
        m_elements[1] = getOrientation2DElement();
        m_access[1] = kWritten;
    }
};

class Quads : public PParticleGeomGenType {
public:
    Quads() : PParticleGeomGenType("ParticleTestQuads", 6, 2) {
        // Inputs 0, 1 and 2 stand for 1, 2 and 4 in the resolved mask.
        m_inputs[0] = getPositionVelocityLifetimeElement();
        m_inputs[1] = getSizeElement();
        m_inputs[2] = getOrientation2DElement();
        m_outputs[0] = &Zizuz::PGeometry::g_renderDataTypeVertex;
        m_kind = kKindQuadPositions;
    }
};

class ParticleOperationTypes : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureParticleTestsStarted(); }
};

TEST_F(ParticleOperationTypes, EachFamilyHasItsOwnCaseSensitiveRegistry) {
    Emission emission("ParticleTestEmitColor");
    Update update("ParticleTestEmitColor");
    ASSERT_EQ(PParticleEmissionRegistry::registerSemantic(&emission), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(PParticleUpdateRegistry::registerSemantic(&update), Zizuz::ZE_RESULT_NO_ERROR)
        << "one name may serve two families";
    EXPECT_EQ(PParticleEmissionRegistry::findSemantic("ParticleTestEmitColor"), &emission);
    EXPECT_EQ(PParticleEmissionRegistry::findSemantic("particletestemitcolor"), nullptr);
    EXPECT_EQ(PParticleUpdateRegistry::findSemantic("ParticleTestEmitColor"), &update);

    // Refused like the nameless one below, so neither has to be unregistered.
    Emission twin("ParticleTestEmitColor");
    EXPECT_EQ(PParticleEmissionRegistry::registerSemantic(&twin), Zizuz::ZE_RESULT_NAME_EXISTS);
    Emission nameless(nullptr);
    EXPECT_EQ(PParticleEmissionRegistry::registerSemantic(&nameless), Zizuz::ZE_RESULT_INSUFFICIENT_DATA);
    EXPECT_EQ(PParticleEmissionRegistry::findSemantic("ParticleTestEmitColor"), &emission);

    Zizuz::PType* resolved = nullptr;
    EXPECT_EQ(getParticleEmissionTypeDescriptor()->m_resolveReferenceName(&resolved, "ParticleTestEmitColor"),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(static_cast<void*>(resolved), &emission);
    // The name is registered twice by now, but in the other two families; a descriptor searches
    // its own registry.
    EXPECT_EQ(getParticleGeomGenTypeDescriptor()->m_resolveReferenceName(&resolved, "ParticleTestEmitColor"),
              Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);

    PArray<PParticleEmissionType*> all;
    ASSERT_EQ(PParticleEmissionRegistry::getAllSemantics(all), Zizuz::ZE_RESULT_NO_ERROR);
    // Only a lower bound, since the built-in emission types are listed as well.
    ASSERT_GE(all.count(), 1u);
    EXPECT_EQ(all[0], &emission) << "the newest first";

    // The registries keep the address of the registered object, so both have to come out before
    // the locals are destroyed.
    PParticleEmissionRegistry::unregisterSemantic(&emission);
    PParticleUpdateRegistry::unregisterSemantic(&update);
    EXPECT_EQ(PParticleEmissionRegistry::findSemantic("ParticleTestEmitColor"), nullptr);
    for (auto* descriptor : {getParticleEmissionTypeDescriptor(), getParticleUpdateTypeDescriptor(),
                             getParticleGeomGenTypeDescriptor()}) {
        EXPECT_TRUE(descriptor->isInTypeTree());
    }
    EXPECT_STREQ(getParticleUpdateTypeDescriptor()->displayName(), "PParticleUpdateType");
}

TEST_F(ParticleOperationTypes, EmissionAndUpdateTypesResolveTheElementsTheLayoutHolds) {
    PArray<PParticleElementType*> types;
    ZizuzTest::fillElementList(types, {getPositionVelocityLifetimeElement(), getColorElement()});
    const PArray<PParticleElementType*>* lists[] = {&types};
    PParticleElementConfigs layout;
    ASSERT_EQ(layout.collectElements(lists, 1), Zizuz::ZE_RESULT_NO_ERROR);

    Emission emission("ParticleTestResolve");
    std::uint32_t offset = 0;
    EXPECT_TRUE(emission.resolveElementOffset(layout, &offset));
    EXPECT_EQ(offset, 48u);
    EXPECT_EQ(emission.getElementType(0), getColorElement());
    EXPECT_EQ(emission.getElementType(1), nullptr);
    // Size is not in the layout. An element that is absent and no element at all give the same
    // answer.
    emission.m_element = getSizeElement();
    EXPECT_FALSE(emission.resolveElementOffset(layout, &offset));
    emission.m_element = nullptr;
    EXPECT_FALSE(emission.resolveElementOffset(layout, &offset));

    Update update("ParticleTestResolve");
    // The nines show which slots were written: only slot 0, so the mask is 1.
    std::uint32_t offsets[4] = {9, 9, 9, 9};
    EXPECT_EQ(update.resolveElementOffsets(layout, offsets), 1u) << "Orientation2D is missing";
    EXPECT_EQ(offsets[0], 0u);
    EXPECT_EQ(offsets[1], 9u) << "absent elements keep the caller's value";
    EXPECT_EQ(offsets[2], 9u);
}

TEST_F(ParticleOperationTypes, GeometryTypesTakeOnlyElementsTheirOwnEmitterLists) {
    // The block holds Orientation2D for another emitter.
    PArray<PParticleElementType*> own;
    ZizuzTest::fillElementList(own, {getPositionVelocityLifetimeElement(), getSizeElement()});
    PArray<PParticleElementType*> other;
    ZizuzTest::fillElementList(other, {getOrientation2DElement()});
    const PArray<PParticleElementType*>* lists[] = {&own, &other};
    PParticleElementConfigs layout;
    // The block's record holds all three elements, at offsets 0, 48 and 64.
    ASSERT_EQ(layout.collectElements(lists, 2), Zizuz::ZE_RESULT_NO_ERROR);

    const Quads quads;
    std::int32_t offsets[4] = {7, 7, 7, 7};
    // Bits 0 and 1 make 3. Orientation2D has a place in the layout, but this emitter's list lacks
    // it, so its slot gets -1. Unlike the update type above, a geometry type overwrites the slots
    // it cannot fill.
    EXPECT_EQ(quads.resolveElementOffsets(layout, own, offsets), 3u);
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[1], 48);
    EXPECT_EQ(offsets[2], -1);
    EXPECT_EQ(offsets[3], -1);

    PArray<PParticleElementType*> all;
    ZizuzTest::fillElementList(all, {getPositionVelocityLifetimeElement(), getSizeElement(), getOrientation2DElement()});
    // With all three in the emitter's list the mask is 1 + 2 + 4 = 7.
    EXPECT_EQ(quads.resolveElementOffsets(layout, all, offsets), 7u);
    EXPECT_EQ(offsets[2], 64);

    EXPECT_EQ(quads.getOutputType(0), &Zizuz::PGeometry::g_renderDataTypeVertex);
    EXPECT_EQ(quads.getOutputType(4), nullptr);
    EXPECT_FALSE(quads.outputsInstanceData());
    PParticleGeomGenType transforms("ParticleTestTransforms", 1, 6);
    // Slot 1 and not slot 0, so the check has to look past the first output.
    transforms.m_outputs[1] = &Zizuz::PGeometry::g_renderDataTypeInstanceTransform1;
    EXPECT_TRUE(transforms.outputsInstanceData());
    EXPECT_EQ(transforms.m_kind, PParticleGeomGenType::kKindAttributes) << "the constructor's kind";
    const PArray<PParticleElementType*> none;
    // No inputs were set and the list is empty, so the mask is 0 and slot 0 goes from 0 back to
    // -1.
    EXPECT_EQ(transforms.resolveElementOffsets(layout, none, offsets), 0u);
    EXPECT_EQ(offsets[0], -1);
}

TEST_F(ParticleOperationTypes, ListEntriesStartWithoutATypeAtIndex255) {
    // Const objects without an initialiser compile only while these types give their members start
    // values themselves.
    const PParticleEmission emission;
    const PParticleUpdate update;
    const PParticleGeomGen geomGen;
    EXPECT_EQ(emission.m_type, nullptr);
    EXPECT_EQ(emission.m_index, 255);
    EXPECT_EQ(update.m_index, 255);
    EXPECT_EQ(geomGen.m_type, nullptr);
    // The cast has to name the class whose descriptor is asked for.
    auto* defaults = static_cast<PParticleUpdate*>(
        Zizuz::PClassDescriptor::getDefaultInstance(PParticleUpdate::getStaticClassDescriptor()));
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->m_index, 255) << "reflected growth fills new entries from the class default";
}

}  // namespace
