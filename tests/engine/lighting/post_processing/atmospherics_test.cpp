// Atmospherics on the null device: the nineteen dispatches of a precompute
// and when one runs, the values and techniques of the final pass, the
// tables and what happens to them at a material change, and the refusals.
#include <gtest/gtest.h>

#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/d3d11/render_interface.h"
#include "engine/lighting/post_processing/atmospherics.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

// Checks what the atmosphere effect records instead of what it draws. The fixture's frame()
// renders once and copies the dispatches, techniques and draws out of the renderer's command list
// before it is executed; nextFrame() then runs the list, so the next frame() sees its own commands
// alone. Calling frame() twice without nextFrame() between them would count the earlier commands
// again. The effect object lives for the whole test, so its settings, tables and remembered
// precompute state carry over from frame to frame. A log callback collects the messages that show
// whether a precompute ran.
class LevelZeroLines : public PTTYCallback {
public:
    // Installs itself and remembers the callback it replaces, which the destructor puts back.
    // Objects of this type therefore have to end in the reverse order of their creation, as locals
    // do.
    LevelZeroLines() { m_previous = setTTYCallback(this); }
    ~LevelZeroLines() override { setTTYCallback(m_previous); }
    void output(std::uint32_t level, const char* text) override {
        // Other levels are dropped, and nothing is passed on to the previous callback while this
        // one is installed.
        if (level == 0) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_lines.push_back(text);
        }
    }
    bool isLevelEnabled(std::uint32_t) override { return true; }
    // Swapping empties the store, so a second call returns just the lines written since the first.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> lines;
        lines.swap(m_lines);
        return lines;
    }

private:
    PTTYCallback* m_previous = nullptr;
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

struct Dispatch {
    std::uint32_t m_x, m_y, m_z;
    bool operator==(const Dispatch& other) const { return m_x == other.m_x && m_y == other.m_y && m_z == other.m_z; }
};

class AtmosphericsRecording : public ZizuzTest::PostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::PostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::atmosphericsEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_atmospherics = new PAtmospherics();
        m_atmospherics->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        m_inputs.m_colour = makeTarget(32, 32);
        m_inputs.m_depth = makeTarget(32, 32, "R32F");
    }
    void TearDown() override {
        // Recorded commands are executed while the effect still exists; deleting it first could
        // leave them pointing at its material and tables.
        run();
        delete m_atmospherics;
        ZizuzTest::PostEffectFixture::TearDown();
    }
    std::vector<Dispatch> dispatches() const {
        std::vector<Dispatch> found;
        // A null first command means an empty list; the end pointer is one past the last command.
        for (PRenderCommand* command = m_renderer.m_listFirst; command != nullptr && command < m_renderer.m_listEnd; ++command) {
            if (command->m_opcode == kOpcodeDispatch) {
                // The three group counts are read at offsets 64, 68 and 72 of the command. A
                // change to the layout of the dispatch command has to be followed here.
                found.push_back({command->get<std::uint32_t>(64), command->get<std::uint32_t>(68), command->get<std::uint32_t>(72)});
            }
        }
        return found;
    }
    // Records one frame and returns its dispatches; the list is run after.
    std::vector<Dispatch> frame(PRenderTarget* output = nullptr, PResult expected = ZE_RESULT_NO_ERROR) {
        // Checks the result code as well, so a refused render is tested by passing the code it
        // should return.
        EXPECT_EQ(m_atmospherics->render(m_renderer, m_inputs, output), expected);
        std::vector<Dispatch> recorded = dispatches();
        m_techniques = recordedTechniques();
        m_draws = recordedDraws();
        return recorded;
    }
    void nextFrame() { run(); }

    PEffectVariant* m_variant = nullptr;
    PAtmospherics* m_atmospherics = nullptr;
    PPostEffectInputs m_inputs;
    std::vector<std::string> m_techniques;
    std::vector<ZizuzTest::RecordedDraw> m_draws;
};

TEST_F(AtmosphericsRecording, TheFirstFramePrecomputesInNineteenDispatchesAndTheNextDoesNot) {
    // Has to exist before the first frame, or the precompute messages would be missed.
    LevelZeroLines lines;
    const std::vector<Dispatch> first = frame();
    // A quarter of the 256 x 128 x 32 inscatter table on each axis. In the same way the 64 x 16
    // dispatch below is a quarter of the 256 x 64 transmittance table.
    const Dispatch volume{64, 32, 8};
    const Dispatch flat{16, 4, 1};
    const std::vector<Dispatch> iteration = {volume, flat, volume, flat, volume, flat, volume};
    // Five dispatches come first and each of the two orders adds seven, 5 + 2 * 7 = 19. Their
    // sequence is compared too, not just the number.
    std::vector<Dispatch> expected = {{256, 128, 32}, {64, 16, 1}, flat, volume, volume};
    for (int order = 0; order < 2; ++order) {
        expected.insert(expected.end(), iteration.begin(), iteration.end());
    }
    EXPECT_EQ(first.size(), 19u);
    EXPECT_EQ(first, expected);
    EXPECT_EQ(lines.take(), (std::vector<std::string>{"Precomputing textures.\n", "Precompute complete.\n"}));
    EXPECT_EQ(m_techniques, std::vector<std::string>{"RenderAtmosphere"});
    ASSERT_EQ(m_draws.size(), 1u);
    const ZizuzTest::RecordedDraw& draw = m_draws[0];
    // 0.99 of the outer radius: 6360 * 0.99 = 6296.4.
    EXPECT_FLOAT_EQ(valueAt<float>(draw, findMaterialParameter(m_variant, "InnerRadius")), 6296.4f);
    EXPECT_FLOAT_EQ(valueAt<float>(draw, findMaterialParameter(m_variant, "OuterRadius")), 6360.0f);
    EXPECT_FLOAT_EQ(valueAt<float>(draw, findMaterialParameter(m_variant, "OuterRadiusSq")), 6360.0f * 6360.0f);
    const PShaderParameterDefinition* fog = findMaterialParameter(m_variant, "FogParams");
    // The first two values are the fog settings, 10 and 150; the other two are derived from them
    // as the difference, 150 - 10 = 140, and its reciprocal.
    EXPECT_FLOAT_EQ(valueAt<float>(draw, fog, 0), 10.0f);
    EXPECT_FLOAT_EQ(valueAt<float>(draw, fog, 1), 150.0f);
    EXPECT_FLOAT_EQ(valueAt<float>(draw, fog, 2), 140.0f);
    EXPECT_FLOAT_EQ(valueAt<float>(draw, fog, 3), 1.0f / 140.0f);
    EXPECT_FLOAT_EQ(valueAt<float>(draw, findMaterialParameter(m_variant, "NumSamples")), 128.0f);
    EXPECT_FLOAT_EQ(valueAt<float>(draw, findMaterialParameter(m_variant, "Resolutions"), 1), 128.0f);
    // The last iteration left FirstOrder at 0.
    EXPECT_EQ(valueAt<float>(draw, findMaterialParameter(m_variant, "FirstOrder")), 0.0f);
    const auto inscatter = valueAt<PShaderParameterCaptureBufferTexture3D>(draw, findMaterialParameter(m_variant, "InscatterBuffer"));
    EXPECT_EQ(inscatter.m_parameterType, kCaptureTexture3D);
    EXPECT_EQ(inscatter.m_texture, m_atmospherics->m_tables[PAtmosphericsBase::kInscatter]);
    EXPECT_EQ(inscatter.m_samplerState, getLinearClampSampler());
    nextFrame();
    // The settings have not changed since the first frame, so no dispatch is recorded; the earlier
    // take() emptied the log, so any line found now would be new.
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(lines.take().empty());
}

TEST_F(AtmosphericsRecording, OnlyTheComparedSettingsPrecomputeAgain) {
    (void)frame();
    struct Change {
        const char* m_name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*m_apply)(PAtmospherics&);
        std::size_t m_dispatches;
    };
    // The rows build on each other, as they change one effect object in turn. Settings with 0
    // dispatches reach the final pass alone, while those with 19 go into the tables. The row that
    // changes nothing still expects 19: the radius is NaN from the row before, and NaN never
    // compares equal, not even to itself.
    const Change changes[] = {
        {"asymmetry", [](PAtmospherics& a) { a.m_asymmetry = 0.6f; }, 0},
        {"sun direction", [](PAtmospherics& a) { a.m_sunDir = Math::Vector3(0.0f, 0.5f, 0.5f); }, 0},
        {"sun intensity", [](PAtmospherics& a) { a.m_sunIntensity = 40.0f; }, 0},
        {"fog", [](PAtmospherics& a) { a.m_fogParameters = Math::Vector2(1.0f, 2.0f); }, 0},
        {"inverse Mie height", [](PAtmospherics& a) { a.m_invHM = 0.5f; }, 19},
        {"Rayleigh blue", [](PAtmospherics& a) { a.m_betaR = Math::Vector3(0.0058f, 0.0135f, 0.04f); }, 19},
        {"a NaN radius, every frame", [](PAtmospherics& a) { a.m_radius = std::numeric_limits<float>::quiet_NaN(); }, 19},
        {"the NaN radius again", [](PAtmospherics&) {}, 19},
    };
    for (const Change& change : changes) {
        nextFrame();
        change.m_apply(*m_atmospherics);
        EXPECT_EQ(frame().size(), change.m_dispatches) << change.m_name;
    }
    nextFrame();
    // Going back to a normal radius takes one more precompute, because the last one was made with
    // NaN.
    m_atmospherics->m_radius = 6360.0f;
    EXPECT_EQ(frame().size(), 19u);
    // The 0.6 set in the first row arrives in the draw although it caused no precompute.
    EXPECT_FLOAT_EQ(valueAt<float>(m_draws[0], findMaterialParameter(m_variant, "Asymmetry")), 0.6f);
}

TEST_F(AtmosphericsRecording, TheTechniqueFollowsTheDebugSwitchAndTheOutput) {
    PRenderTarget* inverted = makeTarget(32, 32);
    // Set on the output target; this bit is what selects the Inverted technique.
    inverted->m_renderTargetFlags |= 0x2;
    (void)frame(inverted);
    EXPECT_EQ(m_techniques, std::vector<std::string>{"RenderAtmosphereInverted"});
    nextFrame();
    // The output is still the inverted one, so this also shows that the debug switch wins over the
    // orientation.
    m_atmospherics->m_renderDebugTextures = true;
    (void)frame(inverted);
    EXPECT_EQ(m_techniques, std::vector<std::string>{"RenderTextures"});
}

TEST_F(AtmosphericsRecording, TheTablesAndWhatAMaterialChangeDoesToThem) {
    (void)frame();
    // Kept so that the tables of the first material can be compared and inspected after the
    // change.
    PTextureCommonBase* first[PAtmosphericsBase::kTableCount];
    for (std::uint32_t table = 0; table < PAtmosphericsBase::kTableCount; ++table) {
        first[table] = m_atmospherics->m_tables[table];
        ASSERT_NE(first[table], nullptr) << table;
        EXPECT_EQ(first[table]->m_format, findTextureFormat("RGBA32F"));
        // The compute stages write the tables through unordered access, which a texture has to be
        // created for.
        EXPECT_NE(first[table]->m_textureFlags & PTextureCommonBase::kFlagUnorderedAccess, 0);
    }
    // The tables are stored as base pointers, so the cast has to fit the index: transmittance and
    // the irradiance copy are 2D, inscatter is 3D.
    auto* transmittance = static_cast<PTexture2D*>(first[PAtmosphericsBase::kTransmittance]);
    auto* inscatter = static_cast<PTexture3D*>(first[PAtmosphericsBase::kInscatter]);
    EXPECT_EQ(transmittance->m_width, 256u);
    EXPECT_EQ(transmittance->m_height, 64u);
    EXPECT_EQ(static_cast<PTexture2D*>(first[PAtmosphericsBase::kIrradianceCopy])->m_width, 64u);
    EXPECT_EQ(inscatter->m_width, 256u);
    EXPECT_EQ(inscatter->m_height, 128u);
    EXPECT_EQ(inscatter->m_depth, 32u);
    EXPECT_TRUE(inscatter->isCreated());
    nextFrame();
    // A new material builds a new set; the old tables keep their objects
    // and give back their device memory.
    m_atmospherics->m_effectMaterial = m_variant->createMaterial(&m_cluster);
    EXPECT_EQ(frame().size(), 0u) << "the snapshot still matches";
    for (std::uint32_t table = 0; table < PAtmosphericsBase::kTableCount; ++table) {
        // Comparing addresses is meaningful because the old objects still exist; a freed one could
        // have its address reused by a new table.
        EXPECT_NE(m_atmospherics->m_tables[table], first[table]) << table;
    }
    EXPECT_FALSE(transmittance->isCreated());
    EXPECT_FALSE(inscatter->isCreated());
    // The old table can still be found through the cluster, so only its device resource is gone.
    EXPECT_NE(getPostProcessingCluster()->findInstanceList(static_cast<PBase*>(inscatter)), nullptr);
}

TEST_F(AtmosphericsRecording, WithoutComputeOnlyTheFinalPassRuns) {
    LevelZeroLines lines;
    D3D_FEATURE_LEVEL saved;
    {
        PDeviceContextLockGuard lock;
        saved = getRenderInterfaceLocked().m_featureLevel;
        // The lowered level has to be in place during initialize(), which settles
        // m_computeSupported.
        getRenderInterfaceLocked().m_featureLevel = D3D_FEATURE_LEVEL_10_0;
    }
    ASSERT_EQ(m_atmospherics->initialize(0, 0), ZE_RESULT_NO_ERROR);
    {
        // The level is restored before the frame is rendered, so the missing dispatches come from
        // the stored flag and not from the current level.
        PDeviceContextLockGuard lock;
        getRenderInterfaceLocked().m_featureLevel = saved;
    }
    EXPECT_FALSE(m_atmospherics->m_computeSupported);
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(m_techniques, std::vector<std::string>{"RenderAtmosphere"});
    EXPECT_TRUE(lines.take().empty());
    EXPECT_TRUE(m_atmospherics->m_tablesDirty) << "never filled";
}

TEST_F(AtmosphericsRecording, Refusals) {
    // A copy, so that m_inputs keeps its depth target for the renders that follow.
    PPostEffectInputs withoutDepth = m_inputs;
    withoutDepth.m_depth = nullptr;
    EXPECT_EQ(m_atmospherics->render(m_renderer, withoutDepth, nullptr), ZE_RESULT_INVALID_ARGUMENT);
    PMaterial* material = m_atmospherics->m_effectMaterial;
    m_atmospherics->m_effectMaterial = nullptr;
    EXPECT_EQ(m_atmospherics->render(m_renderer, m_inputs, nullptr), ZE_RESULT_NOT_INITIALIZED);
    // Checked after both refusals: neither left a draw or a dispatch in the list.
    EXPECT_TRUE(recordedDraws().empty());
    EXPECT_TRUE(dispatches().empty());
    m_atmospherics->m_effectMaterial = material;
    // A volume table given to a parameter declared 2D is refused with 5.
    ZizuzTools::PostEffectDescription damaged = ZizuzTools::atmosphericsEffectDescription();
    for (ZizuzTools::PostEffectParameter& parameter : damaged.m_parameters) {
        // Wrapped in a string so that the text is compared even if the name is a plain character
        // pointer.
        if (std::string(parameter.m_name) == "InscatterBuffer") {
            parameter.m_type = ZizuzTools::kPostParameterTexture;
        }
    }
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, damaged);
    ASSERT_NE(variant, nullptr);
    m_atmospherics->m_effectMaterial = variant->createMaterial(&m_cluster);
    (void)frame(nullptr, ZE_RESULT_INVALID_ARGUMENT);
    // The refusal comes before the final pass is recorded, so no technique shows up.
    EXPECT_TRUE(m_techniques.empty());
}

}  // namespace
