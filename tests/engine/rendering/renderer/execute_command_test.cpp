/*
 * Runs single renderer commands on the render thread and checks what each leaves in the render
 * interface's fields, the bound pipeline and the log of device commands. Commands arrive in two
 * ways: calls on m_renderer record into a list that run() executes, and makeCommand builds a raw
 * record whose operands are put at byte offsets for runCommand. State set by one run stays for
 * later runs of the same test, so several checks depend on earlier commands. Counts from the log
 * mean something only when the log was cleared just before the run they cover.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "engine/rendering/renderer/render_thread.h"
#include "tests/engine/d3d11/colour_target.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;

using ExecuteCommandTest = ZizuzTest::RendererFixture;

// Starts from a value-initialised record. The caller then puts each operand at the byte offset
// where that opcode's execution reads it, so an offset here and one in the executing code must
// change together.
PRenderCommand makeCommand(std::uint32_t opcode) {
    PRenderCommand command{};
    command.m_opcode = opcode;
    return command;
}

// The renderer's y counts up from the bottom edge while D3D11 counts down from the top. The
// converted top is therefore target height - y - height, and both the viewport and the scissor
// have to go through it.
TEST_F(ExecuteCommandTest, ViewportAndScissorCountFromTheBottomOfTheTarget) {
    ASSERT_EQ(m_renderer.beginScene(0), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setViewport(10, 20, 100, 50), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setScissor(10, 20, 100, 50), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
    run();
    const D3D11_VIEWPORT& viewport = pipeline().viewports[0];
    EXPECT_EQ(viewport.TopLeftX, 10.0f);
    EXPECT_EQ(viewport.TopLeftY, 650.0f) << "720 - 20 - 50";
    EXPECT_EQ(viewport.Width, 100.0f);
    EXPECT_EQ(viewport.Height, 50.0f);
    EXPECT_EQ(viewport.MinDepth, 0.0f);
    EXPECT_EQ(viewport.MaxDepth, 1.0f);
    // A D3D11 scissor holds edges, not sizes: right is 10 + 100 and bottom is the converted top
    // plus the height, 650 + 50.
    const D3D11_RECT& scissor = pipeline().scissors[0];
    EXPECT_EQ(scissor.left, 10);
    EXPECT_EQ(scissor.top, 650);
    EXPECT_EQ(scissor.right, 110);
    EXPECT_EQ(scissor.bottom, 700);
    EXPECT_EQ(renderInterface().m_viewport.m_y, 20) << "kept for later restores";
}

// ClearRenderTargetView ignores the viewport and fills the whole view, so it suits only a viewport
// that covers the target. A smaller viewport needs a drawn rectangle, or pixels outside it would
// be overwritten too.
TEST_F(ExecuteCommandTest, AFullViewportClearsTheColourViewAndAPartialOneClearsByDrawing) {
    ASSERT_EQ(m_renderer.setClearColour(1.0f, 0.0f, 0.0f, 1.0f), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.beginScene(1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
    // Cleared after recording and before running, so the counts below cover only what executing
    // the scene issues.
    commandLog().clear();
    run();
    EXPECT_EQ(commandLog().count(NullCommandKind::ClearRenderTargetView), 1u);
    EXPECT_EQ(commandLog().count(NullCommandKind::ClearDepthStencilView), 0u) << "only the colour flag was given";
    EXPECT_EQ(commandLog().count(NullCommandKind::Draw), 0u);
    std::vector<std::uint8_t> pixels(1280 * 720 * 3);
    {
        // getRenderInterfaceLocked is used with the device context lock held. The block ends the
        // lock before the later run() hands work to the render thread.
        PDeviceContextLockGuard lock;
        ASSERT_EQ(getRenderInterfaceLocked().captureBackBuffer(pixels.data()), ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    // The last pixel takes bytes size - 3 to size - 1 with red first, so its red is at size - 3
    // and its blue at size - 1.
    EXPECT_EQ(pixels[pixels.size() - 1], 0);
    EXPECT_EQ(pixels[pixels.size() - 3], 255) << "the whole back buffer reads the clear colour";

    // One column short of the 1280 wide target is enough to count as partial: clearing the view
    // here would also change column 1279.
    ASSERT_EQ(m_renderer.setViewport(0, 0, 1279, 720), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.beginScene(1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
    commandLog().clear();
    run();
    EXPECT_EQ(commandLog().count(NullCommandKind::ClearRenderTargetView), 0u);
    EXPECT_EQ(commandLog().count(NullCommandKind::Draw), 1u) << "a rectangle over the viewport";
    EXPECT_EQ(renderInterface().m_sceneFlags & 1u, 0u) << "the end left the scene";
}

TEST_F(ExecuteCommandTest, ClearValuesOfAllSlotsAndOfOneSlot) {
    PRenderCommand packed = makeCommand(kOpcodeSetClearColourPacked);
    // The packed form carries alpha in the top byte, then red, green and blue. 0x80FF0000 gives
    // alpha 128 / 255, red 1 and zero for the rest, and without a slot operand it goes to every
    // slot.
    packed.put<std::uint32_t>(8, 0x80FF0000u);
    runCommand(packed);
    for (const float* colour : renderInterface().m_clearColours) {
        EXPECT_EQ(colour[0], 1.0f);
        EXPECT_EQ(colour[1], 0.0f);
        EXPECT_EQ(colour[2], 0.0f);
        EXPECT_EQ(colour[3], 128.0f / 255.0f);
    }
    PRenderCommand packedSlot = makeCommand(kOpcodeSetClearColourForTargetPacked);
    // Opaque blue for slot 3 alone, so component 2 of that slot becomes 1 while its neighbours
    // keep the red set above.
    packedSlot.put<std::uint32_t>(8, 0xFF0000FFu);
    packedSlot.put<std::uint32_t>(12, 3);
    runCommand(packedSlot);
    // Slot 8 is one past the last valid slot, 7. The new colour is green, so a write that landed
    // in a neighbouring slot would remove the red or blue checked below.
    packedSlot.put<std::uint32_t>(12, 8);
    packedSlot.put<std::uint32_t>(8, 0xFF00FF00u);
    runCommand(packedSlot);
    EXPECT_EQ(renderInterface().m_clearColours[3][2], 1.0f);
    EXPECT_EQ(renderInterface().m_clearColours[3][3], 1.0f);
    EXPECT_EQ(renderInterface().m_clearColours[4][0], 1.0f) << "slot 8 changes nothing";
    ASSERT_EQ(m_renderer.setClearColourForTarget(0.0f, 0.5f, 0.0f, 1.0f, 7), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setClearDepth(0.25f), ZE_RESULT_NO_ERROR);
    // Stencil values have 8 bits: 0x1FF & 0xFF leaves 0xFF.
    ASSERT_EQ(m_renderer.setClearStencil(0x1FF), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_EQ(renderInterface().m_clearColours[7][1], 0.5f);
    EXPECT_EQ(renderInterface().m_clearDepth, 0.25f);
    EXPECT_EQ(renderInterface().m_clearStencil, 0xFF) << "the low 8 bits";
}

TEST_F(ExecuteCommandTest, StateCommandsChangeTheRequestedStateAndIgnoreValuesOutOfRange) {
    // A reference to the live state, so the checks after each run read the new values without
    // fetching it again.
    const PShaderPassStateD3D11& state = renderInterface().m_requestedState;
    ASSERT_EQ(m_renderer.setCullMode(1), ZE_RESULT_NO_ERROR);
    // Follows a valid mode on purpose: the check for front culling shows that the rejected value
    // neither replaces the earlier one nor resets it to a default.
    ASSERT_EQ(m_renderer.setCullMode(3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setBlendMode(true, 1, 6), ZE_RESULT_NO_ERROR);
    // The two operands are mapped separately: 1 becomes subtract for colour, while the invalid 9
    // for alpha falls back to add. This differs from the cull mode, where an invalid value leaves
    // the old one in place.
    ASSERT_EQ(m_renderer.setBlendOperation(1, 9), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setDepthTest(true, 4), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setDepthWrite(false), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setPolygonMode(1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setColourWriteMask(true, false, true, false), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setAlphaTest(true, 3, 0.5f), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_EQ(state.m_rasterDesc.CullMode, D3D11_CULL_FRONT) << "3 leaves the cull mode as it was";
    EXPECT_EQ(state.m_rasterDesc.FillMode, D3D11_FILL_WIREFRAME);
    const D3D11_RENDER_TARGET_BLEND_DESC& blend = state.m_blendDesc.RenderTarget[0];
    EXPECT_EQ(blend.BlendEnable, TRUE);
    EXPECT_EQ(blend.SrcBlend, D3D11_BLEND_ONE);
    EXPECT_EQ(blend.DestBlend, D3D11_BLEND_SRC_ALPHA);
    // The factors 1 and 6 given to setBlendMode reach only the colour channels. Alpha reads source
    // alpha and inverse source alpha instead.
    EXPECT_EQ(blend.SrcBlendAlpha, D3D11_BLEND_SRC_ALPHA);
    EXPECT_EQ(blend.DestBlendAlpha, D3D11_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(blend.BlendOp, D3D11_BLEND_OP_SUBTRACT);
    EXPECT_EQ(blend.BlendOpAlpha, D3D11_BLEND_OP_ADD) << "an operation outside 0 to 4 adds";
    EXPECT_EQ(blend.RenderTargetWriteMask, 1 + 4);
    // With IndependentBlendEnable off, D3D11 applies slot 0 to all targets. It has to be on as
    // soon as slot 0 stops matching the others.
    EXPECT_EQ(state.m_blendDesc.IndependentBlendEnable, TRUE) << "slot 0 now differs from slot 1";
    EXPECT_EQ(state.m_depthDesc.DepthEnable, TRUE);
    EXPECT_EQ(state.m_depthDesc.DepthFunc, D3D11_COMPARISON_GREATER);
    EXPECT_EQ(state.m_depthDesc.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO);
    const PShaderPassStateD3D11& override = renderInterface().m_overrideState;
    // Compares whole descriptions byte by byte, padding included, so a field set in only one of
    // the two blocks is found even when no check above names it.
    EXPECT_EQ(std::memcmp(&state.m_blendDesc, &override.m_blendDesc, sizeof state.m_blendDesc), 0) << "both blocks get each value";
    EXPECT_EQ(std::memcmp(&state.m_depthDesc, &override.m_depthDesc, sizeof state.m_depthDesc), 0);
    EXPECT_EQ(std::memcmp(&state.m_rasterDesc, &override.m_rasterDesc, sizeof state.m_rasterDesc), 0);

    PRenderCommand stencil = makeCommand(kOpcodeSetStencil);
    stencil.put<std::uint8_t>(8, 1);
    // The 13 words go to bytes 12 to 60: a group for the front face, the write mask 0x3F at index
    // 6, then a group for the back face. In each group the comparison comes first, the read mask
    // third, and then the operations for stencil fail, depth fail and pass.
    const std::uint32_t values[] = {3, 99, 0x1F0, 1, 2, 5, 0x3F, 6, 77, 0xFF, 7, 4, 9};
    for (std::uint32_t index = 0; index < 13; ++index) {
        stencil.put<std::uint32_t>(12 + 4 * index, values[index]);
    }
    runCommand(stencil);
    EXPECT_EQ(state.m_depthDesc.StencilEnable, TRUE);
    // D3D11 has one read mask for both faces. The front group's 0x1F0 is used, cut to 8 bits, and
    // the back group's 0xFF is not.
    EXPECT_EQ(state.m_depthDesc.StencilReadMask, 0xF0);
    EXPECT_EQ(state.m_depthDesc.StencilWriteMask, 0x3F);
    EXPECT_EQ(state.m_depthDesc.FrontFace.StencilFunc, D3D11_COMPARISON_EQUAL);
    EXPECT_EQ(state.m_depthDesc.FrontFace.StencilFailOp, D3D11_STENCIL_OP_ZERO);
    EXPECT_EQ(state.m_depthDesc.FrontFace.StencilDepthFailOp, D3D11_STENCIL_OP_REPLACE);
    // Operation numbers are translated through a mapping, not passed on or shifted by one: 5
    // becomes INCR, which D3D11 numbers 7, and 7 becomes INVERT, which D3D11 numbers 6.
    EXPECT_EQ(state.m_depthDesc.FrontFace.StencilPassOp, D3D11_STENCIL_OP_INCR);
    EXPECT_EQ(state.m_depthDesc.BackFace.StencilFunc, D3D11_COMPARISON_GREATER_EQUAL);
    EXPECT_EQ(state.m_depthDesc.BackFace.StencilFailOp, D3D11_STENCIL_OP_INVERT);
    EXPECT_EQ(state.m_depthDesc.BackFace.StencilDepthFailOp, D3D11_STENCIL_OP_DECR_SAT);
    EXPECT_EQ(state.m_depthDesc.BackFace.StencilPassOp, D3D11_STENCIL_OP_KEEP) << "9 is above 7";
}

TEST_F(ExecuteCommandTest, SettingsThisDeviceDoesNotHaveChangeNothing) {
    EXPECT_EQ(renderInterface().setUnsupportedState(), ZE_RESULT_UNSUPPORTED);
    const PShaderPassStateD3D11& requested = renderInterface().m_requestedState;
    // Copies, because requested refers to the live state and would change along with it, making
    // the comparisons at the end compare the state with itself.
    const D3D11_BLEND_DESC blend = requested.m_blendDesc;
    const D3D11_DEPTH_STENCIL_DESC depth = requested.m_depthDesc;
    const D3D11_RASTERIZER_DESC raster = requested.m_rasterDesc;
    commandLog().clear();
    // Each opcode gets the same non-zero operands, so a command that did act on them would alter a
    // description or issue a device command. The log is not cleared inside the loop, so the first
    // opcode to log anything also fails those after it.
    for (std::uint32_t opcode : {kOpcodeSetBlendColour, kOpcodeSetAlphaTest, kOpcodeSetPolygonOffset, kOpcodeSetFloatState43,
                                 kOpcodeSetFloatRenderState, kOpcodeSetState45, kOpcodeSetState47}) {
        PRenderCommand command = makeCommand(opcode);
        command.put<std::uint8_t>(8, 1);
        command.put<std::uint32_t>(12, 3);
        command.put<float>(16, 0.5f);
        runCommand(command);
        EXPECT_EQ(commandLog().size(), 0u) << opcode;
    }
    EXPECT_EQ(std::memcmp(&blend, &requested.m_blendDesc, sizeof blend), 0);
    EXPECT_EQ(std::memcmp(&depth, &requested.m_depthDesc, sizeof depth), 0);
    EXPECT_EQ(std::memcmp(&raster, &requested.m_rasterDesc, sizeof raster), 0);
}

// Makes the pass state of the test's pass the list's current one (null: none).
void bindPassState(PRenderCallbackArguments* arguments) {
    // Only sets a pointer in the list's binding state. The pass state comes in through m_user and
    // is not copied here, so it has to outlive the run that executes the callback.
    static_cast<PRenderBindingState*>(arguments->m_bindingState)->m_shaderBinding.m_currentPassState =
        static_cast<const PShaderPassStateD3D11*>(arguments->m_user);
}

// Two blocks are at work: m_overrideState always takes the renderer's value, while
// m_requestedState shows the pass's value for fields the pass owns. Giving a field back means
// copying it from the first to the second.
TEST_F(ExecuteCommandTest, APassKeepsTheStateItOwnsAndGivesItBackAfterwards) {
    PShaderPassStateD3D11 ownsDepth;
    // Bit 0x4 marks the depth state as owned by the pass. Without it the comparison set below
    // would give way to the renderer's value, as happens with ownsNothing.
    ownsDepth.m_importantState = 0x4;
    ownsDepth.m_depthDesc.DepthEnable = TRUE;
    ownsDepth.m_depthDesc.DepthFunc = D3D11_COMPARISON_LESS;
    PShaderPassStateD3D11 ownsNothing;
    const D3D11_DEPTH_STENCIL_DESC& requested = renderInterface().m_requestedState.m_depthDesc;

    ASSERT_EQ(m_renderer.recordCallback(&bindPassState, &ownsDepth), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setDepthTest(true, 7), ZE_RESULT_NO_ERROR);
    // Static because a lambda passed as a plain callback pointer cannot capture, and it still has
    // to hand its reading back to the test.
    static D3D11_COMPARISON_FUNC duringThePass;
    ASSERT_EQ(m_renderer.recordCallback(
                  [](PRenderCallbackArguments* arguments) {
                      duringThePass = arguments->m_renderInterface->m_requestedState.m_depthDesc.DepthFunc;
                  },
                  nullptr),
              ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.recordCallback(&bindPassState, &ownsNothing), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setDepthWrite(true), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_EQ(duringThePass, D3D11_COMPARISON_LESS) << "the pass owns the depth test";
    EXPECT_EQ(renderInterface().m_overrideState.m_depthDesc.DepthFunc, D3D11_COMPARISON_ALWAYS);
    EXPECT_EQ(requested.DepthFunc, D3D11_COMPARISON_ALWAYS) << "after a pass that does not own it, the renderer's value applies";

    // At the end of a list the fields of its last pass return to the renderer's values.
    ASSERT_EQ(m_renderer.recordCallback(&bindPassState, &ownsDepth), ZE_RESULT_NO_ERROR);
    // Touches only the depth write, yet the next callback finds the pass's LESS in the requested
    // state, although the previous list had left ALWAYS there.
    ASSERT_EQ(m_renderer.setDepthWrite(false), ZE_RESULT_NO_ERROR);
    static D3D11_COMPARISON_FUNC beforeTheEnd;
    ASSERT_EQ(m_renderer.recordCallback(
                  [](PRenderCallbackArguments* arguments) {
                      beforeTheEnd = arguments->m_renderInterface->m_requestedState.m_depthDesc.DepthFunc;
                  },
                  nullptr),
              ZE_RESULT_NO_ERROR);
    run();
    EXPECT_EQ(beforeTheEnd, D3D11_COMPARISON_LESS);
    EXPECT_EQ(requested.DepthFunc, D3D11_COMPARISON_ALWAYS) << "restored when the list ended";
}

TEST_F(ExecuteCommandTest, MarkersReachTheMarkerHook) {
    // The longer marker goes first, so the short one has to replace it completely, with no tail
    // left over. The pop does not empty the field: it still holds the last text pushed.
    const std::string text(111, 'm');
    ASSERT_EQ(m_renderer.pushDebugMarker(text.c_str()), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.pushDebugMarker("Particle"), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.popDebugMarker(), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_EQ(std::u16string(renderInterface().m_debugMarker), u"Particle");
}

TEST_F(ExecuteCommandTest, ScreenCaptureWritesThreeBytesPerPixelBottomRowFirst) {
    std::vector<std::uint8_t> image(1280 * 720 * 4);
    for (std::uint32_t row = 0; row < 720; ++row) {
        for (std::uint32_t x = 0; x < 1280; ++x) {
            // Encodes each pixel's position in its colour. Rows go up to 719 and need two bytes, x
            // keeps its low 8 bits, and 0xEE in the fourth byte must not appear in the capture.
            std::uint8_t* pixel = &image[(row * 1280 + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(row);
            pixel[1] = static_cast<std::uint8_t>(row >> 8);
            pixel[2] = static_cast<std::uint8_t>(x);
            pixel[3] = 0xEE;
        }
    }
    {
        PDeviceContextLockGuard lock;
        PRenderInterface& ri = getRenderInterfaceLocked();
        ri.m_context->UpdateSubresource(ri.getInternalTexture(PRenderInterface::kBackBufferColour).getTexture(0), 0, nullptr, image.data(), 1280 * 4, 0);
    }
    std::uint32_t width = 0, height = 0, rowBytes = 0;
    renderInterface().getBackBufferSize(&width, &height, &rowBytes);
    ASSERT_EQ(rowBytes, 1280u * 3u);
    // One byte more than the image needs, filled with 0xAB as a guard against writing past the
    // end.
    std::vector<std::uint8_t> capture(std::size_t{rowBytes} * height + 1, 0xAB);
    PRenderCommand command = makeCommand(kOpcodeCaptureScreen);
    command.put<std::uint8_t*>(8, capture.data());
    runCommand(command);
    // The first output row is image row 719, which is 2 * 256 + 207, so the first two bytes are
    // 207 and 2.
    EXPECT_EQ(capture[0], 719 & 0xFF);
    EXPECT_EQ(capture[1], 719 >> 8) << "the bottom row comes first";
    EXPECT_EQ(capture[3 * 5 + 2], 5) << "three bytes per pixel";
    const std::size_t lastRow = std::size_t{rowBytes} * 719;
    EXPECT_EQ(capture[lastRow], 0);
    EXPECT_EQ(capture[lastRow + 3 * 1279 + 2], 1279 & 0xFF);
    EXPECT_EQ(capture.back(), 0xAB) << "nothing written past width x height x 3";
    // A null destination must be tolerated; the check is only that the command runs through.
    command.put<std::uint8_t*>(8, nullptr);
    runCommand(command);
}

using D3D11EngineTest::ColourTarget;

TEST_F(ExecuteCommandTest, AStretchCopyDrawsUnderItsMarkerAndRestoresTheViewport) {
    ASSERT_EQ(m_renderer.setViewport(10, 20, 100, 50), ZE_RESULT_NO_ERROR);
    run();
    ColourTarget source(64, 64);
    ColourTarget destination(128, 32);
    commandLog().clear();
    PRenderCommand copy = makeCommand(kOpcodeCopyTarget);
    copy.put(8, &source.m_binding);
    copy.put(16, &destination.m_binding);
    // A non-zero word at byte 28 skips the copy. The log is not cleared before the second run, so
    // the totals after it also show that the skipped copy set no viewport.
    copy.put<std::uint32_t>(28, 1);
    runCommand(copy);
    EXPECT_EQ(commandLog().count(NullCommandKind::Draw), 0u) << "the skip flag";
    copy.put<std::uint32_t>(28, 0);
    runCommand(copy);
    EXPECT_EQ(commandLog().count(NullCommandKind::Draw), 1u) << "the sizes differ: the source is drawn";
    EXPECT_EQ(std::u16string(renderInterface().m_debugMarker), u"StretchBlit");
    EXPECT_EQ(commandLog().count(NullCommandKind::SetViewports), 2u) << "the full destination, then the last viewport";
    // The restore converts the renderer's own viewport again: 720 - 20 - 50 = 650, not a value
    // based on the 32 rows of the destination.
    EXPECT_EQ(pipeline().viewports[0].TopLeftY, 650.0f);
    EXPECT_EQ(pipeline().viewports[0].Width, 100.0f);

    // CopyResource needs two resources of the same size and compatible format, so the twin matches
    // the source in both dimensions.
    ColourTarget twin(64, 64);
    copy.put(16, &twin.m_binding);
    commandLog().clear();
    runCommand(copy);
    EXPECT_EQ(commandLog().count(NullCommandKind::CopyResource), 1u) << "alike targets without filtering are copied whole";
    EXPECT_EQ(commandLog().count(NullCommandKind::Draw), 0u);
}

TEST_F(ExecuteCommandTest, FifoReferencesAreLoweredOnceByTheirExecution) {
    std::vector<PTexture2D> textures(14);
    std::vector<PFifoReference> references;
    for (PTexture2D& texture : textures) {
        references.push_back({&texture, PTexture2D::getStaticClassDescriptor()});
    }
    // Textures 0 to 12 are named by both calls and texture 13 only by the second. Each count has
    // to come back to 0, however often it was raised.
    ASSERT_EQ(m_renderer.addFifoReferences(references.data(), 13), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.addFifoReferences(references.data(), 14), ZE_RESULT_NO_ERROR);
    // Recording raises the count at once, before anything runs, so a buffer counts as in use for
    // as long as a list still refers to it.
    EXPECT_EQ(textures[0].getBuffer(0)->m_useCount, 2);
    run();
    for (PTexture2D& texture : textures) {
        EXPECT_EQ(texture.getBuffer(0)->m_useCount, 0);
    }
}

TEST_F(ExecuteCommandTest, DrawingOpcodesWithoutAPassOnlyLowerTheirCounters) {
    std::int32_t counters[2] = {1, 1};
    // Room for the count, padded to 8 bytes, and two pointers behind it, laid out by hand because
    // the counters follow the header in the same memory.
    alignas(16) std::uint8_t listBytes[24] = {};
    PPendingUseList* list = reinterpret_cast<PPendingUseList*>(listBytes);
    list->m_count = 2;
    list->counters()[0] = &counters[0];
    list->counters()[1] = &counters[1];
    PRenderCommand draw = makeCommand(kOpcodeRenderInstance);
    draw.put(96, list);
    runCommand(draw);
    PRenderCommand dispatch = makeCommand(kOpcodeDispatch);
    dispatch.put(56, list);
    runCommand(dispatch);
    // Both records share one list, so each counter falls twice: 1 - 1 - 1 = -1. Lowering does not
    // stop at zero, so every use must be raised once for each record that carries it.
    EXPECT_EQ(counters[0], -1);
    EXPECT_EQ(counters[1], -1);
}

}  // namespace
