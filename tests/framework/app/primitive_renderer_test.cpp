/*
 * Checks the static FPrimitiveRenderer against an effect built in memory: look-ups that turn names
 * into indices, writes through those indices into one parameter buffer, and the command that
 * switches primitive mode. The tests read the buffer's bytes directly, at the offset the shader
 * gives for each parameter, so a write to the wrong place shows up. The renderer's lists, buffer
 * and renderer pointer are static and outlive a test; each test therefore has to undo what it set.
 */
#include "framework/app/primitive_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/framework/app/idle_game.h"
#include "tests/tools/cluster/cluster_objects.h"
#include "tools/cluster/effect_fixture.h"
#include "tools/cluster/rendering_fixture.h"

namespace {

using namespace Zizuz::PRendering;

// The fixture's effect with a technique of its own and the parameters the
// primitive renderer registers; one sampler slot is missing.
class PrimitiveShader : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTools::startRenderingForClusters();
        // The last number of each parameter is its size in bytes: 16 holds the four floats that
        // the colour tests write. The technique name must differ from the fixture's own "Opaque",
        // as the look-up test expects two separate indices.
        const ZizuzTools::EffectFixtureTechnique technique{
            "PrimitiveFlat",
            {{"PrimitiveColour", 65, 3, 16},
             {"PrimitiveTexture", 66, kShaderDataTypeNone, 24},
             {"VariableSamplerState", 71, kShaderDataTypeNone, 24},
             {"VariableSamplerState1", 71, kShaderDataTypeNone, 24}}};
        // The chosen damage gives the effect a parameter whose slot lies within the buffer's first
        // 32 bytes. ParameterWritesStayInsideTheirSlots uses it, under the name "Header", to check
        // that such a write is refused.
        ASSERT_TRUE(ZizuzTools::buildEffectCluster(m_cluster, ZizuzTools::EffectFixtureDamage::kSlotBelow32, &technique));
        const std::vector<PEffectVariant*> variants = ZizuzTest::objectsOf<PEffectVariant>(m_cluster);
        ASSERT_FALSE(variants.empty());
        m_shader = variants[0];
        ASSERT_EQ(FPrimitiveRenderer::initialize(m_shader), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        // The renderer was initialised with a shader that lives in the cluster, so it has to let
        // go before the cluster releases its contents.
        FPrimitiveRenderer::terminate();
        m_cluster.releaseContents();
    }

    // Address of a parameter's bytes in the renderer's buffer: start of the buffer plus the offset
    // in the shader's definition. The name must exist in the shader, because the look-up result is
    // used without a check.
    unsigned char* slot(const char* name) {
        const PShaderParameterDefinition* parameter = m_shader->findParameter(name);
        return FPrimitiveRenderer::getParameterBuffer()->bytes() + parameter->m_bufferLoc.m_offset;
    }

    FrameworkTest::LogCapture m_log;
    Zizuz::PCluster m_cluster;
    PEffectVariant* m_shader = nullptr;
};

TEST_F(PrimitiveShader, LookUpsAnswerTheirCodesAndLogMissingNames) {
    EXPECT_TRUE(FPrimitiveRenderer::isInitialized());
    ASSERT_NE(FPrimitiveRenderer::getPrimitiveInstance(), nullptr);
    PMaterialSet* set = FPrimitiveRenderer::getPrimitiveInstance()->m_materialSet;
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->getMaterialCount(), 1u);
    EXPECT_EQ(set->getMaterial(0)->m_parameterBuffer, FPrimitiveRenderer::getParameterBuffer())
        << "the primitive instance draws with the parameter set";

    // A look-up returns the position in the renderer's list, and that index is what the other
    // calls take. A failed technique look-up returns -1, while the parameter look-ups return 9.
    EXPECT_EQ(FPrimitiveRenderer::addTechnique("Opaque"), 0);
    EXPECT_EQ(FPrimitiveRenderer::addTechnique("PrimitiveFlat"), 1);
    EXPECT_STREQ(FPrimitiveRenderer::getTechnique(1)->m_passType->getName(), "PrimitiveFlat");
    m_log.clear();
    EXPECT_EQ(FPrimitiveRenderer::addTechnique("primitiveflat"), -1) << "names match exactly";
    EXPECT_EQ(m_log.lines(), std::vector<std::string>{"3:shader technique \"primitiveflat\" is not found"});
    EXPECT_EQ(FPrimitiveRenderer::getTechniqueCount(), 2u) << "the list is unchanged";

    EXPECT_EQ(FPrimitiveRenderer::AddShaderParameter("PrimitiveColour"), 0);
    m_log.clear();
    EXPECT_EQ(FPrimitiveRenderer::AddShaderParameter("Missing"), 9);
    EXPECT_EQ(m_log.lines(), std::vector<std::string>{"3:failed: FPrimitiveRenderer::AddShaderParameter [Missing]\n"});
    m_log.clear();
    EXPECT_EQ(FPrimitiveRenderer::addTextureParameter("PrimitiveTexture"), 0);
    EXPECT_EQ(FPrimitiveRenderer::addTextureParameter("Missing"), 9);
    EXPECT_EQ(FPrimitiveRenderer::addSamplerParameter("Missing"), 9);
    // The failed look-up of "Missing" used up no index. With two samplers at 0 and 1 from
    // initialisation, the next one added gets 2.
    EXPECT_EQ(FPrimitiveRenderer::addSamplerParameter("VariableSamplerState1"), 2)
        << "initialisation found two of the three sampler parameters";
    EXPECT_FALSE(m_log.contains("3:")) << "texture and sampler look-ups log nothing";
}

TEST_F(PrimitiveShader, ParameterWritesStayInsideTheirSlots) {
    const std::int32_t colour = FPrimitiveRenderer::AddShaderParameter("PrimitiveColour");
    const std::int32_t header = FPrimitiveRenderer::AddShaderParameter("Header");
    const float values[4] = {0.5f, 0.25f, 1.0f, 2.0f};
    EXPECT_EQ(FPrimitiveRenderer::setParameter(colour, values), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(std::memcmp(slot("PrimitiveColour"), values, sizeof values), 0);
    // Overwrites just the first four of the slot's 16 bytes: {0.5, 0.25, 1, 2} becomes {7, 0.25,
    // 1, 2}.
    EXPECT_EQ(FPrimitiveRenderer::setFloatParameter(colour, 7.0f), Zizuz::ZE_RESULT_NO_ERROR);
    float stored[4];
    std::memcpy(stored, slot("PrimitiveColour"), sizeof stored);
    EXPECT_EQ(stored[0], 7.0f);
    EXPECT_EQ(stored[1], 0.25f) << "the float form writes one value";

    // Snapshot of the bytes that a write to "Header" would hit, compared after the refused write
    // to show that nothing was changed before the error was returned.
    const std::vector<unsigned char> head(FPrimitiveRenderer::getParameterBuffer()->bytes(),
                                          FPrimitiveRenderer::getParameterBuffer()->bytes() + 32);
    EXPECT_EQ(FPrimitiveRenderer::setParameter(header, values), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE)
        << "a slot over the buffer's own fields";
    EXPECT_EQ(std::memcmp(head.data(), FPrimitiveRenderer::getParameterBuffer()->bytes(), 32), 0);
    EXPECT_EQ(FPrimitiveRenderer::setParameter(colour, nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    // 17 is past the end of the short parameter list and -1 is below its start; both ends of the
    // range are checked before the index is used.
    EXPECT_EQ(FPrimitiveRenderer::setParameter(17, values), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(FPrimitiveRenderer::setFloatParameter(-1, 1.0f), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);

    PParameterBuffer* buffer = FPrimitiveRenderer::getParameterBuffer();
    // The by-name functions take the buffer as an argument and search it on each call, so a wrong
    // name gives "object not found" and not the index errors above.
    EXPECT_EQ(setParameterByName(buffer, "PrimitiveColour", values), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(setParameterByName(buffer, "Nothing", values), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(setTextureByName(buffer, "Nothing", nullptr, nullptr, 0), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(findShaderParameter(buffer, "PrimitiveTexture"), m_shader->findParameter("PrimitiveTexture"));
}

TEST_F(PrimitiveShader, ATextureBindingWritesItsRecordAndTheSamplerOfItsIndex) {
    const std::int32_t texture = FPrimitiveRenderer::addTextureParameter("PrimitiveTexture");
    // Registering by name accepts a parameter that is not a texture. The type is checked when a
    // texture is bound, so the bind below fails with "invalid argument", whereas the unused index
    // 9 is out of range.
    const std::int32_t notTexture = FPrimitiveRenderer::addTextureParameter("PrimitiveColour");
    PTexture2D image;
    PSamplerState sampler;
    ASSERT_EQ(FPrimitiveRenderer::setTextureParameter(texture, &image, &sampler, 1), Zizuz::ZE_RESULT_NO_ERROR);
    PShaderParameterCaptureBufferTexture2D record;
    // Copied out with memcpy because the slot is plain bytes; reading it through a cast pointer
    // would assume an alignment and an object type that the buffer does not promise.
    std::memcpy(&record, slot("PrimitiveTexture"), sizeof record);
    EXPECT_EQ(record.m_parameterType, kCaptureTexture2D);
    EXPECT_EQ(record.m_textureBufferIndex, 1u);
    EXPECT_EQ(record.m_samplerState, &sampler);
    EXPECT_EQ(record.m_texture, &image);
    PShaderParameterCaptureBufferSampler samplerRecord;
    std::memcpy(&samplerRecord, slot("VariableSamplerState"), sizeof samplerRecord);
    EXPECT_EQ(samplerRecord.m_parameterType, kCaptureSampler);
    // One bind writes two slots: the sampler goes into the texture's own record and also into the
    // sampler parameter with the same index as the texture.
    EXPECT_EQ(samplerRecord.m_samplerState, &sampler) << "texture 0 pairs with sampler 0";

    // The slot is 16 bytes, less than the 24 of a texture slot, so a record written here would run
    // over its neighbour. The comparison shows that the refused bind wrote nothing.
    const std::vector<unsigned char> before(slot("PrimitiveColour"), slot("PrimitiveColour") + 16);
    EXPECT_EQ(FPrimitiveRenderer::setTextureParameter(notTexture, &image, &sampler, 0),
              Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(std::memcmp(before.data(), slot("PrimitiveColour"), 16), 0);
    EXPECT_EQ(FPrimitiveRenderer::setTextureParameter(9, &image, &sampler, 0), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
}

// A bind is skipped only when the slots already hold its bytes: a record or
// a sampler changed behind the setter's back (another writer of the same
// buffer) is written again by the same bind.
TEST_F(PrimitiveShader, ABindOfWhatTheSlotsHoldChangesNothingAndAnyOtherBindWrites) {
    const std::int32_t texture = FPrimitiveRenderer::addTextureParameter("PrimitiveTexture");
    PTexture2D image;
    PTexture2D other;
    PSamplerState sampler;
    PSamplerState otherSampler;
    // Reads both slots afresh on each call, so the result is what the buffer holds now, not what
    // was last passed to the setter.
    const auto held = [&] {
        PShaderParameterCaptureBufferTexture2D record;
        std::memcpy(&record, slot("PrimitiveTexture"), sizeof record);
        PShaderParameterCaptureBufferSampler samplerRecord;
        std::memcpy(&samplerRecord, slot("VariableSamplerState"), sizeof samplerRecord);
        return std::make_tuple(record.m_parameterType, record.m_texture, record.m_samplerState,
                               record.m_textureBufferIndex, samplerRecord.m_samplerState);
    };
    // The tuple that held() should return after a bind. The sampler appears twice because it is
    // stored in the texture record and in the sampler record.
    const auto bound = [&](PTexture2D* t, PSamplerState* s, std::uint32_t option) {
        return std::make_tuple(static_cast<std::uint32_t>(kCaptureTexture2D), t, s, option, s);
    };
    ASSERT_EQ(FPrimitiveRenderer::setTextureParameter(texture, &image, &sampler, 0), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(held(), bound(&image, &sampler, 0));
    EXPECT_EQ(FPrimitiveRenderer::setTextureParameter(texture, &image, &sampler, 0), Zizuz::ZE_RESULT_NO_ERROR)
        << "the same bind again succeeds";
    EXPECT_EQ(held(), bound(&image, &sampler, 0));

    // Each bind differs from what the slots hold in one field.
    struct Case {
        const char* what;
        PTexture2D* texture;
        PSamplerState* sampler;
        std::uint32_t option;
    };
    // The rows depend on their order, as each bind meets what the row before it left. The last row
    // differs from "another copy" in the option alone, 1 against 0, so a comparison that ignored
    // the option would wrongly skip it.
    const Case cases[] = {
        {"another texture", &other, &sampler, 0},
        {"another sampler", &image, &otherSampler, 0},
        {"another copy", &image, &sampler, 1},
        {"back to the first", &image, &sampler, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FPrimitiveRenderer::setTextureParameter(texture, c.texture, c.sampler, c.option),
                  Zizuz::ZE_RESULT_NO_ERROR)
            << c.what;
        EXPECT_EQ(held(), bound(c.texture, c.sampler, c.option)) << c.what;
    }

    // Written behind the setter's back: the texture record, then only the
    // sampler record; the bind of the earlier values restores each.
    PShaderParameterCaptureBufferTexture2D foreign;
    foreign.m_texture = &other;
    // Replaces the whole record. The setter last bound image and sampler, so if it compared with
    // remembered arguments instead of the slot's bytes it would skip the next bind and leave this
    // record in place.
    std::memcpy(slot("PrimitiveTexture"), &foreign, sizeof foreign);
    EXPECT_EQ(FPrimitiveRenderer::setTextureParameter(texture, &image, &sampler, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(held(), bound(&image, &sampler, 0)) << "a foreign texture record";
    PShaderParameterCaptureBufferSampler foreignSampler;
    foreignSampler.m_samplerState = &otherSampler;
    // Now the texture record still matches the coming bind and the sampler record alone is
    // different. Comparing just the texture slot would miss it.
    std::memcpy(slot("VariableSamplerState"), &foreignSampler, sizeof foreignSampler);
    EXPECT_EQ(FPrimitiveRenderer::setTextureParameter(texture, &image, &sampler, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(held(), bound(&image, &sampler, 0)) << "a foreign sampler record beside an unchanged texture";
}

TEST_F(PrimitiveShader, PrimitiveModeRecordsCommandFortyWithOneOrTwo) {
    FrameworkTest::IdleGame game;
    FrameworkTest::StartedRenderer renderer(game);
    // Relies on the static renderer pointer being null here, which holds as long as tests that set
    // it also clear it.
    EXPECT_EQ(FPrimitiveRenderer::setPrimitiveMode(true), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT)
        << "no renderer to record with";
    FPrimitiveRenderer::setRenderer(&game.renderer);
    for (const bool on : {true, false}) {
        ASSERT_EQ(FPrimitiveRenderer::setPrimitiveMode(on), Zizuz::ZE_RESULT_NO_ERROR);
        // The command just recorded ends at m_commandNext, so it starts one command size before
        // that. It has to be read before kick() hands the commands over.
        const auto* command = reinterpret_cast<const PRenderCommand*>(game.renderer.m_commandNext - PRenderCommand::kSize);
        EXPECT_EQ(command->m_opcode, 40u);
        // Off is recorded as 2, not 0: true gives operand 1 and false gives operand 2.
        EXPECT_EQ(command->get<std::uint32_t>(PRenderCommand::kOperandOffset), on ? 1u : 2u);
        EXPECT_EQ(FPrimitiveRenderer::getPrimitiveMode(), on);
    }
    EXPECT_EQ(game.renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
    // The game is a local object, so the static pointer to its renderer must be cleared before the
    // test returns.
    FPrimitiveRenderer::setRenderer(nullptr);
}

// Needs no fixture, because initialisation fails before there is a shader to use. The second check
// relies on earlier tests having called terminate(), since the initialised state is static.
TEST(PrimitiveRendererStart, AMissingShaderIsSeven) {
    EXPECT_EQ(FPrimitiveRenderer::initialize(nullptr), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_FALSE(FPrimitiveRenderer::isInitialized());
}

}  // namespace
