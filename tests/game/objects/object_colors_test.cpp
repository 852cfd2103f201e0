// The object's colours, fades and the draw parameters they write into the
// model's mesh instances.
#include <gtest/gtest.h>

#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "tests/game/objects/object_test_support.h"

namespace {

using ObjectTest::ObjectFixture;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;

// Checks what updateColors writes into the mesh instances from colours, scales, fades, outlines
// and object flags. The setters only record values. updateColors advances them, compares them with
// what was last applied, and writes and returns true only on a difference or when
// m_drawParametersDirty is set. A test therefore sets, updates, then reads the Body instance, and
// a second update returning false shows that nothing is rewritten.
class ObjectColorsTest : public ObjectFixture {
protected:
    // Returns the model's own entry, not a copy, so tests can also write its flags or call its
    // pass filter.
    PMeshInstance& body(ObjectBase& object) {
        PMeshInstance* instance = object.getModel()->findMeshInstanceEntry(object.findTreeNode("Body"));
        EXPECT_NE(instance, nullptr);
        return *instance;
    }
};

TEST_F(ObjectColorsTest, AColourSetAtOnceReachesTheMeshesInTheSameFrame) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    // Duration 0 makes the colour current at once, so the first update already writes the final
    // value.
    object->setColor(Vector4(1, 0, 0, 1), 0.0f, 0);
    EXPECT_TRUE(object->updateColors(1.0f / 30.0f));
    const Vector4 colour = body(*object).m_nodeMaterialDiffuseForShader;
    EXPECT_EQ(colour.getX(), 1.0f);
    EXPECT_EQ(colour.getY(), 0.0f);
    EXPECT_EQ(colour.getW(), 1.0f);
    EXPECT_EQ(body(*object).m_exFlags & 0x1u, 0u) << "opaque at alpha 1 without a mesh fade";
}

TEST_F(ObjectColorsTest, AnUnchangedColourIsWrittenOnce) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    object->setColor(Vector4(0.5f, 0.5f, 0.5f, 1), 0.0f, 0);
    int writes = 0;
    for (int frame = 0; frame < 100; ++frame) {
        writes += object->updateColors(1.0f / 30.0f) ? 1 : 0;
    }
    // The first frame writes and the other 99 find nothing changed, although time goes by in each
    // of them.
    EXPECT_EQ(writes, 1);
    // Every input counts: the parameters, the additive, the mesh fade.
    object->setMeshParameters(1.0f, 0.25f, 0.0f);
    EXPECT_TRUE(object->updateColors(0.0f));
    // A time step of 0 shows that writes depend on changed values and not on time. The second call
    // after each change must stay quiet.
    EXPECT_FALSE(object->updateColors(0.0f));
    object->setAddColor(Vector3(0.1f, 0, 0), 0.0f, 0);
    EXPECT_TRUE(object->updateColors(0.0f));
    object->setMeshFade(0.5f, 0.0f, 0);
    EXPECT_TRUE(object->updateColors(0.0f));
    EXPECT_TRUE(object->hasMeshFade());
    EXPECT_FALSE(object->updateColors(0.0f));
    // Only the alpha of this scale differs from 1, and that alone is enough for a new write.
    object->setColorScale2(Vector4(1, 1, 1, 0.5f));
    EXPECT_TRUE(object->updateColors(0.0f));
}

TEST_F(ObjectColorsTest, TheParametersAndConstantsOfTheWriter) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    object->setMeshParameters(0.75f, 0.5f, 0.0f);
    object->setMeshFade(0.25f, 0.0f, 0);
    object->setAddColor(Vector3(0.1f, 0.2f, 0.3f), 0.0f, 0);
    ASSERT_TRUE(object->updateColors(0.0f));
    const PMeshInstance& instance = body(*object);
    // setMeshParameters spreads over two fields: the first value is the shade ratio, while the
    // second and third are x and y of the point light parameters. The mesh fade of 0.25 ends up in
    // w as 1 - 0.25 = 0.75.
    EXPECT_EQ(instance.m_shadeRatio, 0.75f);
    EXPECT_EQ(instance.m_pointLightParams.getX(), 0.5f);
    EXPECT_EQ(instance.m_pointLightParams.getY(), 1e-6f) << "C below 1e-6 is raised to it";
    EXPECT_EQ(instance.m_pointLightParams.getZ(), 1.0f);
    EXPECT_EQ(instance.m_pointLightParams.getW(), 0.75f) << "1 - fade";
    EXPECT_NEAR(instance.m_nodeMaterialEmissionForShader.getZ(), 0.3f, 1e-6f);
    EXPECT_EQ(instance.m_nodeMaterialEmissionForShader.getW(), 0.0f);
    EXPECT_NE(instance.m_exFlags & 0x1u, 0u) << "a mesh fade makes it translucent";
}

// An alpha with object flags, and the draw bits they must give besides 0x100. Bit 0x1 is set for
// an alpha between 0 and 1, or by object flag 0x1 or 0x4 at alpha 1. At alpha 0 it stays clear
// even with 0x4. Object flag 0x8 gives 0x20.
struct AlphaCase {
    float alpha;
    std::uint32_t objectFlags;
    std::uint32_t expected;
};

TEST_F(ObjectColorsTest, TheDrawFlagsFollowAlphaAndTheObjectFlags) {
    const AlphaCase cases[] = {
        {1.0f, 0, 0x0},   {0.5f, 0, 0x1},    {0.0f, 0, 0x0}, {1.0f, 0x1, 0x1},
        {1.0f, 0x4, 0x1}, {0.0f, 0x4, 0x0},  {1.0f, 0x8, 0x20},
    };
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    for (const AlphaCase& c : cases) {
        // The start value holds one bit the writer owns, 0x4, and one it must leave alone, 0x100.
        // For alpha 0.5 the result is 0x100 | 0x1 = 0x101, with 0x4 gone.
        body(*object).m_exFlags = 0x104;
        object->setObjectFlags(c.objectFlags & ~ObjectBase::kFlagStateMark);
        if ((c.objectFlags & ObjectBase::kFlagStateMark) != 0) {
            m_world.m_gameState = 0;
            object->setObjectFlags(ObjectBase::kFlagStateMarkCopy);
        }
        object->setColor(Vector4(1, 1, 1, c.alpha), 0.0f, 0);
        // Neighbouring cases share a colour, such as the rows with alpha 1 and flags 0x1 and 0x4.
        // The forced write keeps a case from passing or failing on flags that were never renewed.
        object->m_drawParametersDirty = 1;
        ASSERT_TRUE(object->updateColors(0.0f));
        EXPECT_EQ(body(*object).m_exFlags, 0x100u | c.expected) << c.alpha << " flags " << c.objectFlags;
    }
}

TEST_F(ObjectColorsTest, FadesMoveBetweenTheirStatesOnTheApplicationsClock) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    // setFade answers 0 for a refused request, 1 for a fade-out begun and 2 for a fade-in begun.
    EXPECT_EQ(object->setFade(0, 1.0f, 0, 0), 0) << "a fade-in needs a fade-out first";
    m_world.m_frameTime = 0.25f;
    EXPECT_EQ(object->setFade(1, 1.0f, 0, 7), 1);
    EXPECT_EQ(object->getFadeState(), ObjectBase::kFadingOut);
    // The time step of 100 would finish the fade if it counted. The frame time of 0.25 takes a
    // quarter of the 1 second fade: 1 - 0.25 = 0.75.
    object->updateColors(100.0f);
    EXPECT_NEAR(object->getFadeAlpha().current, 0.75f, 1e-6f) << "advanced by the frame time, not dt";
    EXPECT_EQ(object->setFade(1, 1.0f, 0, 7), 0) << "already fading out";
    EXPECT_EQ(object->setFade(0, 1.0f, 0, 0), 2);
    EXPECT_EQ(object->getFadeState(), ObjectBase::kFadingIn);
    object->updateColors(0.0f);
    // The fade-in covers what is left, from 0.75 up to 1, and a quarter of that is 0.0625, giving
    // 0.8125. Starting again from 0 would make the object jump.
    EXPECT_NEAR(object->getFadeAlpha().current, 0.75f + 0.25f * 0.25f, 1e-6f) << "from where it stood";
    EXPECT_EQ(object->setFade(1, 2.0f, 0, 3), 1) << "a fade-out may interrupt a fade-in";
    object->updateColors(0.0f);
    EXPECT_LT(object->getFadeAlpha().current, 0.8125f);
    // A second fade-out was refused earlier, but one of duration 0 is accepted during a fade-out,
    // so a running fade can be cut short.
    EXPECT_EQ(object->setFade(1, 0.0f, 0, 3), 1) << "at once while fading out";
    object->updateColors(0.0f);
    // The resting states, kFadedOut and kFadeNone, are reached in updateColors, so one update must
    // follow even a fade of duration 0.
    EXPECT_EQ(object->getFadeState(), ObjectBase::kFadedOut);
    EXPECT_EQ(object->getFadeFlag(), 0);
    EXPECT_EQ(object->getAppliedColor().getW(), 0.0f);
    EXPECT_EQ(object->setFade(0, 0.0f, 0, 0), 2);
    object->updateColors(0.0f);
    EXPECT_EQ(object->getFadeState(), ObjectBase::kFadeNone);
    EXPECT_EQ(object->getAppliedColor().getW(), 1.0f);
}

TEST_F(ObjectColorsTest, AFadeInShowsTheMeshesAgain) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    // The row gives names with "_night" a 1 in column 0 and a 0 in column 1. The fade-in below
    // asks for column 1, where they are hidden.
    m_world.addRow("_night", {1, 0});
    // The fade-out comes first because a fade-in is refused without one.
    object->setFade(1, 0.0f, 0, 0);
    object->setMeshVisible("Body", 0, 1);
    object->setFade(0, 0.0f, 1, 0);
    const PMeshInstance* instance = object->getModel()->findMeshInstanceEntry(object->findTreeNode("Body"));
    // Visibility is read from the bounds: their mesh instance pointer is set for a shown mesh and
    // null for a hidden one.
    EXPECT_NE(instance->m_bounds->m_meshInstance, nullptr) << "the marks are cleared";
    const PMeshInstance* night = object->getModel()->findMeshInstanceEntry(object->findTreeNode("Body_night"));
    EXPECT_EQ(night->m_bounds->m_meshInstance, nullptr) << "column 1 hides the night rows";
}

TEST_F(ObjectColorsTest, FinalColoursCombineEveryScaleAndOffset) {
    ObjectBase* object = makeBareObject();
    object->setColor(Vector4(0.5f, 1, 1, 0.5f), 0.0f, 0);
    object->setColorScale(Vector4(2, 1, 1, 0.5f));
    object->setEnvironment(Vector4(1, 0.5f, 1, 0.5f), Vector3(0.1f, 0, 0));
    object->setColorOffset(Vector3(0, 0.2f, 0));
    object->setAddColor(Vector3(0, 0, 0.3f), 0.0f, 0);
    Vector4 colour;
    Vector4 additive;
    object->getFinalColors(colour, additive);
    // Every factor is multiplied in: x is 0.5 * 2 * 1 = 1, y is 1 * 1 * 0.5 = 0.5, and alpha is
    // 0.5 * 0.5 * 0.5 = 0.125. The three additive sources are summed, and each fills its own
    // channel here, so a lost one would show.
    EXPECT_FLOAT_EQ(colour.getX(), 1.0f);
    EXPECT_FLOAT_EQ(colour.getY(), 0.5f);
    EXPECT_FLOAT_EQ(colour.getW(), 0.125f);
    EXPECT_FLOAT_EQ(additive.getX(), 0.1f);
    EXPECT_FLOAT_EQ(additive.getY(), 0.2f);
    EXPECT_FLOAT_EQ(additive.getZ(), 0.3f);
    EXPECT_EQ(additive.getW(), 0.0f);
    // Without a model the values still advance and the copies follow.
    EXPECT_TRUE(object->updateColors(0.0f));
    EXPECT_FLOAT_EQ(object->getAppliedColor().getW(), 0.125f);
}

TEST_F(ObjectColorsTest, UnnamedCacheKeysCacheNothing) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    const float value[4] = {1, 2, 3, 4};
    // Keys 5 and 0 are refused, and so is key 1 with a null value. Key 1 with a value gets further
    // but still caches nothing, for want of a material that uses it.
    object->setShaderParameterCache(5, value);
    object->setShaderParameterCache(0, value);
    object->setShaderParameterCache(1, nullptr);
    EXPECT_EQ(object->getShaderParameterCacheCount(), 0u);
    object->setShaderParameterCache(1, value);
    EXPECT_EQ(object->getShaderParameterCacheCount(), 0u) << "no material has the outline colour";
    // Id 0 gives 1, while an id that no material has gives 19, so the two failures can be told
    // apart.
    EXPECT_EQ(object->changeTexture(0, "a", nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(object->changeTexture(99, "a", nullptr, nullptr, nullptr), 19) << "no material has the id";
    EXPECT_EQ(object->setMaterialTextures(3, "", nullptr, "missing"), 19) << "no texture loads";
}

TEST_F(ObjectColorsTest, TheOutlineFollowsTheGlobalValuesOrTheOverride) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    // This update uses up the object's first write, so the true below can only come from the
    // outline.
    object->updateColors(0.0f);
    object->setOutline(1, 0, 0.5f);
    EXPECT_TRUE(object->updateColors(0.0f));
    EXPECT_EQ(body(*object).m_edgeParameters.getY(), 0.4f);
    // The outline's alpha scale is 0.5, so a result of 0.4 comes from a global fourth value of
    // 0.8.
    EXPECT_NEAR(body(*object).m_edgeParameters.getW(), 0.4f, 1e-6f) << "the fourth times the alpha scale";
    EXPECT_EQ(object->getOutlineRecord().m_colour.getZ(), 1.0f) << "the global colour";
    ASSERT_NE(body(*object).m_drawPassFilter, nullptr) << "not special: only outlined buckets";
    // The filter leaves out the outline pass (pass 1) outside the outlined
    // buckets and nothing else: the body (pass 0) draws in every pass.
    const struct {
        const char* bucket;
        std::uint32_t pass;
        std::uint32_t leftOut;
    } cases[] = {{"Opaque", 0, 0}, {"Opaque", 1, 1}, {"Transparent", 1, 1}, {"OpaqueChr", 0, 0},
                 {"OpaqueChr", 1, 0}, {"PortraitTransparent", 1, 0}, {"ForceTransparent", 1, 0}};
    for (const auto& c : cases) {
        // The record starts with result 0, meaning drawn, and the filter sets 1 to leave the draw
        // out. A fresh record for each case keeps one answer from leaking into the next.
        Zizuz::PRendering::PDrawPassFilterRecord record{Zizuz::PRendering::findOrCreateSceneRenderPassType(c.bucket),
                                                        nullptr, c.pass, 0};
        body(*object).m_drawPassFilter(&record);
        EXPECT_EQ(record.m_result, c.leftOut) << c.bucket << " pass " << c.pass;
    }
    object->setOutlineColorOverride(Vector4(1, 0, 0, 1));
    EXPECT_TRUE(object->updateColors(0.0f));
    EXPECT_EQ(object->getOutlineRecord().m_colour.getX(), 1.0f);
    EXPECT_FALSE(object->updateColors(0.0f));
    object->setOutline(1, 1, 0.5f);
    EXPECT_TRUE(object->updateColors(0.0f));
    // A special outline is not limited to certain buckets, so the filter is taken away altogether.
    EXPECT_EQ(body(*object).m_drawPassFilter, nullptr);
    object->setOutline(0, 0, 0.0f);
    // Turning the outline off needs one more write to undo what the meshes hold. After that the
    // object is quiet again.
    EXPECT_TRUE(object->updateColors(0.0f)) << "the special flag is cleared once";
    EXPECT_FALSE(object->updateColors(0.0f));
    // The highlight is returned by value and leaves the object's own outline as it was. The
    // argument becomes the fourth parameter, and the colour may exceed 1.
    const ObjectBase::OutlineRecord highlight = object->getHighlightOutline(0.4f);
    EXPECT_EQ(highlight.m_parameters.getW(), 0.4f);
    EXPECT_EQ(highlight.m_colour.getX(), 1.1f);
    EXPECT_EQ(highlight.m_special, 1);
}

}  // namespace
