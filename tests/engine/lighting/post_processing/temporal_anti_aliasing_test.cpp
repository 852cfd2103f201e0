// Temporal anti-aliasing on the null device: its defaults and buffers, the
// values and buffers each frame binds, the rings and the history turning,
// the reset clears, the debug switches and the orthographic fallback.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/lighting/post_processing/temporal_anti_aliasing.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/render_target_binding.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

// The log lines written while it is installed.
class LogLines : public PTTYCallback {
public:
    // Installs itself and keeps the callback it replaced; the destructor puts that one back.
    // Nested instances therefore have to go in reverse order of creation, as locals do.
    LogLines() : m_previous(setTTYCallback(this)) {}
    ~LogLines() override { setTTYCallback(m_previous); }
    // The text is copied into a string, so the line outlives the caller's buffer. The level is
    // dropped.
    void output(std::uint32_t, const char* text) override { m_lines.emplace_back(text); }
    // Lets every level through, so a count does not depend on how a message is graded.
    bool isLevelEnabled(std::uint32_t) override { return true; }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    std::size_t count(const std::string& text) const {
        std::size_t found = 0;
        for (const std::string& line : m_lines) {
            found += line.find(text) != std::string::npos ? 1 : 0;
        }
        return found;
    }

private:
    PTTYCallback* m_previous;
    std::vector<std::string> m_lines;
};

// Holds the effect by value. The test framework builds a new fixture for each test, so each one
// starts at ring index 0 with the reset still pending.
class TemporalAntiAliasingRecording : public ZizuzTest::PostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::PostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::temporalAntiAliasingEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_taa.m_effectMaterial = m_variant->createMaterial(&m_cluster);
        // Width and height differ, so that a swap of the two would show in the texel size: 1/32
        // across, 1/16 down.
        m_frame.m_colour = makeTarget(32, 16);
        m_frame.m_depth = makeTarget(32, 16, "R32F");
        m_frame.m_velocity = makeTarget(32, 16, "RG16F");
    }
    void TearDown() override {
        // Deals with the recorded commands before the base takes its state down; the effect, a
        // member, is destroyed only after that.
        run();
        ZizuzTest::PostEffectFixture::TearDown();
    }
    const PShaderParameterDefinition* parameter(const char* name) const { return findMaterialParameter(m_variant, name); }
    // The texture a draw bound to the parameter.
    static PTexture2D* textureOf(const ZizuzTest::RecordedDraw& draw, const PShaderParameterDefinition* parameter) {
        return valueAt<PTexture2D*>(draw, parameter, 2);
    }
    // The buffers are null until a first render or an initialize has made them, so these three
    // helpers are for use after that.
    PTexture2D* colourBuffer(std::uint32_t index) const { return getTargetTexture(m_taa.m_colourBuffers[index]); }
    PTexture2D* velocityBuffer(std::uint32_t index) const { return getTargetTexture(m_taa.m_velocityBuffers[index]); }
    PTexture2D* historyBuffer(std::uint32_t index) const { return getTargetTexture(m_taa.m_historyBuffers[index]); }
    // The targets bound to a colour slot, in order (null for an unbinding).
    std::vector<PRenderTarget*> boundTo(std::uint32_t slot) const {
        std::vector<PRenderTarget*> targets;
        // Walks the commands from the first up to the end mark; a null start means an empty list
        // and gives an empty result.
        for (PRenderCommand* command = m_renderer.m_listFirst; command != nullptr && command < m_renderer.m_listEnd; ++command) {
            if (command->m_opcode == kOpcodeSetColourTarget && command->get<std::uint32_t>(16) == slot) {
                const auto* binding = command->get<PRenderTargetBinding*>(8);
                // Unbindings are kept as null entries, so that positions counted from the front or
                // the back stay true to the recorded order.
                targets.push_back(binding != nullptr ? binding->m_renderTarget : nullptr);
            }
        }
        return targets;
    }
    // One entry for each scene begun, in order: 1 for the scenes that clear the velocity ring, 0
    // for the two drawing passes of a frame.
    std::vector<std::uint32_t> sceneClears() const {
        std::vector<std::uint32_t> clears;
        for (PRenderCommand* command = m_renderer.m_listFirst; command != nullptr && command < m_renderer.m_listEnd; ++command) {
            if (command->m_opcode == kOpcodeBeginScene) {
                clears.push_back(command->get<std::uint32_t>(8));
            }
        }
        return clears;
    }
    bool switchOn(const char* name) const {
        // A name that is not found reads as off.
        const PContextSwitch* found = findContextSwitch(name);
        return found != nullptr && found->getValue();
    }

    PEffectVariant* m_variant = nullptr;
    PTAA m_taa;
    PPostEffectInputs m_frame;
};

TEST_F(TemporalAntiAliasingRecording, DefaultsBuffersAndTheValuesAFrameWrites) {
    EXPECT_TRUE(m_taa.m_useClipping);
    EXPECT_TRUE(m_taa.m_useVarianceClipping);
    EXPECT_TRUE(m_taa.m_useYCoCg);
    EXPECT_EQ(m_taa.m_gamma, 0.75f);
    EXPECT_EQ(m_taa.m_sampleCount, 4u);
    EXPECT_EQ(m_taa.m_sharpness, 0.2f);
    EXPECT_EQ(m_taa.m_velocityWeight, 1.0f);
    EXPECT_EQ(m_taa.m_debugType, getTAADebugNone());
    // Before the first frame a resize only stores the size.
    ASSERT_EQ(m_taa.resize(300, 200), ZE_RESULT_NO_ERROR);
    // No buffers yet: they are made by the first render, and at the input's size, which is why the
    // widths below are 32 and not 300.
    EXPECT_EQ(m_taa.m_colourBuffers[0], nullptr);

    ASSERT_EQ(m_taa.render(m_renderer, m_frame, nullptr), ZE_RESULT_NO_ERROR);
    for (std::uint32_t index = 0; index < kTAARingSize; ++index) {
        EXPECT_STREQ(m_taa.m_colourBuffers[index]->m_name, ("ZizuzTAAColorBuffer" + std::to_string(index)).c_str());
        EXPECT_STREQ(m_taa.m_velocityBuffers[index]->m_name, ("ZizuzTAAVelocityBuffer" + std::to_string(index)).c_str());
        EXPECT_EQ(velocityBuffer(index)->m_format, findTextureFormat("RG16F"));
        EXPECT_EQ(colourBuffer(index)->m_width, 32u);
    }
    EXPECT_STREQ(m_taa.m_historyBuffers[1]->m_name, "ZizuzTAAHistoryBuffer1");
    EXPECT_STREQ(m_taa.m_debugBuffer->m_name, "ZizuzTAADebugBuffer");
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(recordedTechniques(), (std::vector<std::string>{"TemporalFilter", "TemporalRender"}));
    // The shader does not get the members as they stand: a sharpness of 0.2 arrives as 0.05 and a
    // velocity weight of 1 as 20, while the sample count passes through.
    EXPECT_FLOAT_EQ(valueAt<float>(draws[0], parameter("Sharpness")), 0.05f);
    EXPECT_FLOAT_EQ(valueAt<float>(draws[0], parameter("VelocityWeight")), 20.0f);
    EXPECT_EQ(valueAt<std::uint32_t>(draws[0], parameter("SampleCount")), 4u);
    EXPECT_FLOAT_EQ(valueAt<float>(draws[0], parameter("TexelSize"), 0), 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(valueAt<float>(draws[0], parameter("TexelSize"), 1), 1.0f / 16.0f);
    EXPECT_TRUE(switchOn("USE_SHARPENING"));
    EXPECT_TRUE(switchOn("USE_YCOCG"));
    EXPECT_FALSE(switchOn("DEBUG_TEMPORAL"));
    // The first frame clears the velocity ring to the largest finite float.
    EXPECT_EQ(sceneClears(), (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 0, 0}));
    // Empties the list, so that the next frame's draws and clears are read on their own.
    run();
    // Zero sharpness turns the sharpening switch off instead of only writing a zero value.
    m_taa.m_sharpness = 0.0f;
    ASSERT_EQ(m_taa.render(m_renderer, m_frame, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(switchOn("USE_SHARPENING"));
    // The reset was used up by the first frame, so only the two drawing passes are left.
    EXPECT_EQ(sceneClears(), (std::vector<std::uint32_t>{0, 0}));
}

TEST_F(TemporalAntiAliasingRecording, TheRingsAndTheHistoryTurnFrameByFrame) {
    // What a frame at ring index r should use with the default four samples. It writes colour r
    // and reads the colour four frames back, (r + 1) % 5; the velocities are those one, two and
    // three frames back. At r = 0 that gives colour 1 and velocities 4, 3, 2. The history written
    // alternates between 0 and 1.
    struct Expected {
        std::uint32_t m_writtenHistory;
        std::uint32_t m_colour;
        std::uint32_t m_previousColour;
        std::uint32_t m_previousVelocity[3];
    } const frames[] = {{0, 0, 1, {4, 3, 2}}, {1, 1, 2, {0, 4, 3}}, {0, 2, 3, {1, 0, 4}}, {1, 3, 4, {2, 1, 0}},
                        {0, 4, 0, {3, 2, 1}}, {1, 0, 1, {4, 3, 2}}};
    const char* const previousVelocities[] = {"PreviousVelocityBuffer1", "PreviousVelocityBuffer2", "PreviousVelocityBuffer3"};
    for (const Expected& expected : frames) {
        // Read before the render, which moves the index on.
        const std::int32_t ring = m_taa.m_ringIndex;
        ASSERT_EQ(m_taa.render(m_renderer, m_frame, nullptr), ZE_RESULT_NO_ERROR);
        const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
        ASSERT_EQ(draws.size(), 2u);
        const ZizuzTest::RecordedDraw& filter = draws[0];
        EXPECT_EQ(static_cast<std::uint32_t>(ring), expected.m_colour);
        // The filter reads the history it does not write; the second draw then reads the one just
        // written.
        EXPECT_EQ(textureOf(filter, parameter("HistoryBuffer")), historyBuffer(1 - expected.m_writtenHistory));
        EXPECT_EQ(textureOf(draws[1], parameter("HistoryBuffer")), historyBuffer(expected.m_writtenHistory));
        EXPECT_EQ(textureOf(filter, parameter("PreviousColorBuffer")), colourBuffer(expected.m_previousColour)) << "ring " << ring;
        for (std::uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(textureOf(filter, parameter(previousVelocities[i])), velocityBuffer(expected.m_previousVelocity[i]))
                << "ring " << ring << ", " << previousVelocities[i];
        }
        EXPECT_EQ(textureOf(filter, parameter("ColorBuffer")), getTargetTexture(m_frame.m_colour));
        EXPECT_EQ(textureOf(filter, parameter("VelocityBuffer")), getTargetTexture(m_frame.m_velocity));
        // The filter writes colour r, history h and velocity r; nothing in
        // slot 3 without a debug view.
        const std::vector<PRenderTarget*> first = boundTo(0);
        ASSERT_FALSE(first.empty());
        // Counted from the back, because the first frame's five ring clears bind slot 0 before the
        // filter does. Slots 1 to 3 see no such clears, so there the front entry is the filter's.
        EXPECT_EQ(first[first.size() - 4], m_taa.m_colourBuffers[expected.m_colour]);
        EXPECT_EQ(boundTo(1).front(), m_taa.m_historyBuffers[expected.m_writtenHistory]);
        EXPECT_EQ(boundTo(2).front(), m_taa.m_velocityBuffers[expected.m_colour]);
        EXPECT_EQ(boundTo(3).front(), nullptr);
        run();
    }
    // Six frames from 0 in a ring of five: 6 % 5 = 1.
    EXPECT_EQ(m_taa.m_ringIndex, 1);
}

TEST_F(TemporalAntiAliasingRecording, SampleCountsOutsideTheRingAreBroughtIntoItAndLoggedOnce) {
    LogLines log;
    // The count is brought into 1 to 5, and the previous colour lies that many frames back, but at
    // most four. With the ring at 0, asking for 9 uses 5 and reads buffer 1, since five back would
    // be buffer 0 itself; asking for 0 uses 1 and reads buffer 4.
    struct Case {
        std::uint32_t m_asked;
        std::uint32_t m_used;
        std::uint32_t m_previousColour;
    } const cases[] = {{0, 1, 4}, {9, 5, 1}, {1, 1, 4}, {5, 5, 1}, {4, 4, 1}, {3, 3, 2}};
    for (const Case& c : cases) {
        m_taa.m_sampleCount = c.m_asked;
        // Each render moves the ring on, so it is set back to keep buffer 0 the one written in
        // each case.
        m_taa.m_ringIndex = 0;
        ASSERT_EQ(m_taa.render(m_renderer, m_frame, nullptr), ZE_RESULT_NO_ERROR);
        const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(valueAt<std::uint32_t>(draws[0], parameter("SampleCount")), c.m_used) << c.m_asked;
        // Never the buffer the filter writes (colour buffer 0).
        EXPECT_EQ(textureOf(draws[0], parameter("PreviousColorBuffer")), colourBuffer(c.m_previousColour)) << c.m_asked;
        run();
    }
    // The report comes once a process: a repeat of the test (--gtest_repeat)
    // hears nothing.
    static bool firstRun = true;
    // Two of the cases, 0 and 9, are out of range, yet one line is logged.
    EXPECT_EQ(log.count("Temporal anti-aliasing takes 1 to 5 samples"), firstRun ? 1u : 0u);
    firstRun = false;
    // The last case left the count at 3, which is in range and comes back unchanged.
    EXPECT_EQ(m_taa.usableSampleCount(), 3u);
}

TEST_F(TemporalAntiAliasingRecording, DebugViewsBindTheDebugBufferAndTurnTheirSwitchesOn) {
    m_taa.m_debugType = getTAADebugShowClipped();
    ASSERT_EQ(m_taa.render(m_renderer, m_frame, nullptr), ZE_RESULT_NO_ERROR);
    // Slot 3 holds the debug buffer here, where a frame without a debug view binds null.
    EXPECT_EQ(boundTo(3).front(), m_taa.m_debugBuffer);
    EXPECT_TRUE(switchOn("DEBUG_TEMPORAL"));
    EXPECT_TRUE(switchOn("SHOW_CLIPPED"));
    // Only the chosen view's switch goes on beside the general one.
    EXPECT_FALSE(switchOn("SHOW_DISOCCLUDED"));
    EXPECT_EQ(PTAADebugType::find("ShowDisoccluded"), getTAADebugShowDisoccluded());
}

TEST_F(TemporalAntiAliasingRecording, OrthographicViewsCopyThePictureAndKeepTheIndices) {
    LogLines log;
    const Math::Matrix4 perspective = m_camera.m_projectionMatrix;
    m_camera.m_projectionMatrix = Math::Matrix4::orthographic(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    // A copy without velocity: the orthographic path does without it, as the successful renders
    // below show.
    PPostEffectInputs noVelocity = m_frame;
    noVelocity.m_velocity = nullptr;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(m_taa.render(m_renderer, noVelocity, nullptr), ZE_RESULT_NO_ERROR);
        // A single draw takes the place of the filter and render pair.
        EXPECT_EQ(recordedTechniques(), (std::vector<std::string>{"TemporalUnjitter"}));
        run();
    }
    // Once a process, as above.
    static bool firstRun = true;
    EXPECT_EQ(log.count("not supported for orthographic cameras"), firstRun ? 1u : 0u);
    firstRun = false;
    // Neither index moved and the reset is still pending, so a later perspective frame starts as a
    // first frame would, with the ring cleared.
    EXPECT_EQ(m_taa.m_ringIndex, 0);
    EXPECT_EQ(m_taa.m_historyIndex, 0u);
    EXPECT_TRUE(m_taa.m_resetPending);
    m_camera.m_projectionMatrix = perspective;
    // Back in perspective the velocity is required. Its absence has a result code of its own,
    // while an input without depth as well is an invalid argument.
    EXPECT_EQ(m_taa.render(m_renderer, noVelocity, nullptr), ZE_RESULT_INSUFFICIENT_INFORMATION);
    run();
    EXPECT_EQ(m_taa.render(m_renderer, PPostEffectInputs{m_frame.m_colour, nullptr, nullptr, nullptr}, nullptr),
              ZE_RESULT_INVALID_ARGUMENT);
}

TEST_F(TemporalAntiAliasingRecording, AResizeMakesTheNextFrameClearTheVelocityRingAgain) {
    // Makes the buffers and uses up the first reset, so that the clears counted further down can
    // only come from the resize.
    ASSERT_EQ(m_taa.render(m_renderer, m_frame, nullptr), ZE_RESULT_NO_ERROR);
    run();
    // With buffers in place a resize remakes them at once, unlike the one before a first frame,
    // which only stores the size.
    ASSERT_EQ(m_taa.resize(40, 24), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(historyBuffer(0)->m_width, 40u);
    EXPECT_EQ(velocityBuffer(4)->m_height, 24u);
    ASSERT_EQ(m_taa.render(m_renderer, m_frame, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(sceneClears(), (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 0, 0}));
    for (PRenderCommand* command = m_renderer.m_listFirst; command != nullptr && command < m_renderer.m_listEnd; ++command) {
        if (command->m_opcode == kOpcodeSetClearColour) {
            // Compares values of the clear colour with the largest finite float, for each clear in
            // the list.
            EXPECT_EQ(command->get<float>(8), std::numeric_limits<float>::max());
            EXPECT_EQ(command->get<float>(20), std::numeric_limits<float>::max());
        }
    }
    // The clears come before the filter and start at velocity buffer 0, so that is the first
    // target in slot 0.
    EXPECT_EQ(boundTo(0).front(), m_taa.m_velocityBuffers[0]);
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The texel size follows the resized buffers, 40 wide, although the input targets are still 32
    // wide.
    EXPECT_FLOAT_EQ(valueAt<float>(draws[0], parameter("TexelSize"), 0), 1.0f / 40.0f);
}

TEST_F(TemporalAntiAliasingRecording, InitialisingAtZeroTakesTheBackBuffersSize) {
    // A zero size is replaced by the back buffer's, 1280 by 720 in this fixture, and the buffers
    // exist without any render.
    ASSERT_EQ(m_taa.initialize(0, 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(historyBuffer(0)->m_width, 1280u);
    EXPECT_EQ(historyBuffer(0)->m_height, 720u);
    // The effect reports the size it settled on, not the zero it was given.
    EXPECT_EQ(m_taa.getWidth(), 1280u);
}

}  // namespace
