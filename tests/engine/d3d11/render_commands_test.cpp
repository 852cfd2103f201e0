// The render commands that are not draws, as render-interface operations.
#include <gtest/gtest.h>

#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;
using Commands = D3D11EngineTest::WindowedRenderInterfaceTest;

TEST_F(Commands, ClearValuesFillEverySlotOrOne) {
    // The packed colour has alpha in the top byte, then red, green and blue. 0xFF0000FF is
    // therefore opaque blue and not opaque red.
    ri().setClearColourPacked(0xFF0000FFu);
    for (const float* colour : ri().m_clearColours) {
        EXPECT_EQ(colour[0], 0.0f);
        EXPECT_EQ(colour[1], 0.0f);
        EXPECT_EQ(colour[2], 1.0f);
        EXPECT_EQ(colour[3], 1.0f);
    }
    const float red[4] = {1, 0, 0, 1};
    // Slot 3 turns red while slot 2 keeps the red of 0 from the packed blue, so one slot can
    // change without its neighbours.
    EXPECT_EQ(ri().setClearColourOfSlot(red, 3), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_clearColours[3][0], 1.0f);
    EXPECT_EQ(ri().m_clearColours[2][0], 0.0f);
    // The slots run from 0 to 7, so 8 is the first index to be refused. The plain and the packed
    // setter both check it.
    EXPECT_EQ(ri().setClearColourOfSlot(red, 8), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(ri().setClearColourOfSlotPacked(0x80FF0000u, 9), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(ri().setClearColourOfSlotPacked(0x80FF0000u, 7), ZE_RESULT_NO_ERROR);
    // The top byte 0x80 is 128, and dividing by 255 gives about 0.502. A division by 256 would
    // give exactly 0.5 and fail.
    EXPECT_FLOAT_EQ(ri().m_clearColours[7][3], 128.0f / 255.0f);
    ri().setClearStencil(0x1234);
    // Only the low eight bits are kept, the width of a stencil value: 0x1234 becomes 0x34.
    EXPECT_EQ(ri().m_clearStencil, 0x34);
    ri().setClearDepth(0.5f);
    EXPECT_EQ(ri().m_clearDepth, 0.5f);
}

TEST_F(Commands, TargetSlotsAreCheckedFirstAndKeepTheMask) {
    PTexture2D texture;
    texture.m_width = texture.m_height = 16;
    texture.m_format = findBuiltInTextureFormat("RGBA8");
    PRenderTarget target(&texture);
    const PRenderTargetBinding binding = initRenderTargetBinding(&target);
    EXPECT_EQ(ri().setColourTarget(&binding, 8), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(ri().m_colourSlotMask, 0) << "nothing changed";
    EXPECT_EQ(ri().setColourTarget(&binding, 2), ZE_RESULT_NO_ERROR);
    // The mask has one bit for each slot: slot 2 is 1 << 2 = 4. Setting a null binding clears that
    // bit again.
    EXPECT_EQ(ri().m_colourSlotMask, 0x4);
    EXPECT_EQ(ri().m_colourTargetSlots[2].m_renderTarget, &target);
    EXPECT_EQ(ri().setColourTarget(nullptr, 2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_colourSlotMask, 0);
    ri().setDepthTarget(&binding);
    EXPECT_EQ(ri().m_depthBound, 1);
    // Both slots are empty again before the scene begins, so the scene runs without the local
    // target.
    ri().setDepthTarget(nullptr);
    EXPECT_EQ(ri().m_depthBound, 0);
    EXPECT_TRUE(ri().beginScene(0));
    // Bit 0 of the flags is set from beginScene to endScene.
    EXPECT_EQ(ri().m_sceneFlags & 1u, 1u);
    EXPECT_TRUE(ri().endScene());
    EXPECT_EQ(ri().m_sceneFlags & 1u, 0u);
}

// A target released while it is still set (and was bound by the last scene)
// leaves no slot behind: the next scene, which sets only a colour target,
// would otherwise bind the freed depth target.
TEST_F(Commands, AReleasedTargetLeavesEverySlotItWasSetOrBoundIn) {
    PTexture2D texture;
    texture.m_width = texture.m_height = 16;
    texture.m_format = findBuiltInTextureFormat("RGBA8");
    PTexture2D depthTexture;
    depthTexture.m_width = depthTexture.m_height = 16;
    depthTexture.m_format = findBuiltInTextureFormat("D24S8");
    PRenderTarget kept(&texture);
    const PRenderTargetBinding keptBinding = initRenderTargetBinding(&kept);
    {
        // These two targets are destroyed at the end of this block while slot 0 and the depth slot
        // still name them. The target kept lives outside the block, so it shows that only the
        // slots of the destroyed targets are emptied.
        PRenderTarget colour(&texture);
        PRenderTarget depth(&depthTexture);
        const PRenderTargetBinding colourBinding = initRenderTargetBinding(&colour);
        const PRenderTargetBinding depthBinding = initRenderTargetBinding(&depth);
        ASSERT_EQ(ri().setColourTarget(&colourBinding, 0), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(ri().setColourTarget(&keptBinding, 1), ZE_RESULT_NO_ERROR);
        ri().setDepthTarget(&depthBinding);
        // Whether the textures make views here does not matter: the scene
        // records what it bound either way.
        (void)ri().beginScene(0);
        (void)ri().endScene();
        // Shows that the scene did record the depth target. Without this, the null check after the
        // block would pass even if nothing had ever been recorded.
        EXPECT_EQ(ri().m_boundDepthBinding.m_renderTarget, &depth);
    }
    EXPECT_EQ(ri().m_colourTargetSlots[0].m_renderTarget, nullptr);
    EXPECT_EQ(ri().m_colourTargetSlots[1].m_renderTarget, &kept) << "other targets stay";
    // Slots 0 and 1 made the mask 0x3. Releasing the first target takes away bit 0 and leaves 0x2,
    // so the mask stays in step with the slots.
    EXPECT_EQ(ri().m_colourSlotMask, 0x2);
    EXPECT_EQ(ri().m_depthTargetSlot.m_renderTarget, nullptr);
    EXPECT_EQ(ri().m_depthBound, 0);
    // The record of what the last scene bound is kept apart from the slots that were set, so it
    // has to be emptied as well.
    EXPECT_EQ(ri().m_boundDepthBinding.m_renderTarget, nullptr);
    EXPECT_EQ(ri().m_boundColourBindings[0].m_renderTarget, nullptr);
    EXPECT_TRUE(ri().beginScene(0));
    EXPECT_TRUE(ri().endScene());
    // Takes the last target out of its slot while it is still alive.
    ASSERT_EQ(ri().setColourTarget(nullptr, 1), ZE_RESULT_NO_ERROR);
}

TEST_F(Commands, StateCommandsWriteTheOverrideAndRequestedState) {
    ri().setBlendMode(true, 1, 7);
    // One command writes both states, the override and the requested one, so the checks here
    // alternate between them.
    EXPECT_EQ(ri().m_overrideState.m_blendDesc.RenderTarget[0].BlendEnable, TRUE);
    EXPECT_EQ(ri().m_requestedState.m_blendDesc.RenderTarget[0].DestBlend, D3D11_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(ri().m_requestedState.m_blendDesc.RenderTarget[0].SrcBlendAlpha, D3D11_BLEND_SRC_ALPHA);
    // With IndependentBlendEnable FALSE, Direct3D applies the description of target 0 to all eight
    // targets and ignores the others. Once target 0 differs from the rest, the flag has to be TRUE
    // for the others to keep their own blending.
    EXPECT_EQ(ri().m_overrideState.m_blendDesc.IndependentBlendEnable, TRUE) << "target 0 now differs from target 1";
    // The full write mask, with blending off and the factors one and zero, makes target 0 equal to
    // targets 1 to 7 once more, so the next command can drop the flag.
    ri().setColourWriteMask(true, true, true, true);
    ri().setSeparateBlendMode(false, 1, 0, 1, 0);
    EXPECT_EQ(ri().m_overrideState.m_blendDesc.IndependentBlendEnable, FALSE) << "target 0 is like the others again";
    EXPECT_EQ(ri().m_requestedState.m_blendDesc.IndependentBlendEnable, FALSE);
    ri().setBlendMode(true, 1, 7);
    ri().setCullMode(2);
    EXPECT_EQ(ri().m_overrideState.m_rasterDesc.CullMode, D3D11_CULL_BACK);
    ri().setCullMode(7);
    EXPECT_EQ(ri().m_overrideState.m_rasterDesc.CullMode, D3D11_CULL_BACK) << "other values keep the mode";
    ri().setColourWriteMask(true, false, true, false);
    // The mask bits are red 1, green 2, blue 4 and alpha 8, so red and blue give 1 + 4 = 5.
    EXPECT_EQ(ri().m_requestedState.m_blendDesc.RenderTarget[0].RenderTargetWriteMask, 5);
    // The two masks have different values, so a swap would show: 0xF0 in element 3 must arrive as
    // the read mask and 0x0F in element 7 as the write mask. Direct3D 11 has one pair of masks for
    // both faces. None of the checks below depends on the elements holding 99.
    const std::uint32_t stencil[14] = {1, 3, 99, 0xF0, 2, 5, 7, 0x0F, 6, 99, 99, 1, 2, 3};
    ri().setStencil(stencil);
    // A reference into the live override state and not a copy, so it would follow later commands.
    const D3D11_DEPTH_STENCIL_DESC& depth = ri().m_overrideState.m_depthDesc;
    EXPECT_EQ(depth.StencilEnable, TRUE);
    EXPECT_EQ(depth.FrontFace.StencilFunc, D3D11_COMPARISON_EQUAL);
    EXPECT_EQ(depth.StencilReadMask, 0xF0);
    EXPECT_EQ(depth.FrontFace.StencilPassOp, D3D11_STENCIL_OP_INVERT);
    EXPECT_EQ(depth.StencilWriteMask, 0x0F);
    EXPECT_EQ(depth.BackFace.StencilFunc, D3D11_COMPARISON_GREATER_EQUAL);
    EXPECT_EQ(depth.BackFace.StencilPassOp, D3D11_STENCIL_OP_INCR_SAT);
}

// Each command that changes target 0 decides independent blending again,
// from where target 0 stands after it: the flag never keeps what an earlier
// command made of a target 0 that has changed since.
TEST_F(Commands, EveryTargetZeroCommandDecidesIndependentBlendingAgain) {
    using Step = void (*)(PRenderInterface&);
    // The expected flag is the one after m_change. Before it the flag must be the opposite, so
    // every case makes the flag flip and none can pass on a value left over from earlier.
    struct Case {
        const char* m_name;
        Step m_before;  // after target 0 is made like targets 1 to 7
        Step m_change;
        BOOL m_independent;
    };
    const Case cases[] = {
        {"the alpha write turned off", [](PRenderInterface&) {},
         [](PRenderInterface& r) { r.setColourWriteMask(true, true, true, false); }, TRUE},
        {"every channel written again", [](PRenderInterface& r) { r.setColourWriteMask(true, false, true, false); },
         [](PRenderInterface& r) { r.setColourWriteMask(true, true, true, true); }, FALSE},
        {"a subtracting colour operation", [](PRenderInterface&) {}, [](PRenderInterface& r) { r.setBlendOperations(1, 0); },
         TRUE},
        {"a reverse-subtracting alpha operation", [](PRenderInterface&) {},
         [](PRenderInterface& r) { r.setBlendOperations(0, 2); }, TRUE},
        {"both adding again", [](PRenderInterface& r) { r.setBlendOperations(4, 3); },
         [](PRenderInterface& r) { r.setBlendOperations(0, 0); }, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Target 0 as targets 1 to 7 are made: one and zero, adding, every
        // channel written; then the case's own start, decided by a blend
        // command.
        ri().setColourWriteMask(true, true, true, true);
        ri().setBlendOperations(0, 0);
        // Runs before the blend command on the next line, because that command decides the flag
        // from all of target 0. In "both adding again" the operations 4 and 3 make it TRUE there,
        // and the change to 0 and 0 then makes it FALSE.
        c.m_before(ri());
        ri().setSeparateBlendMode(false, 1, 0, 1, 0);
        ASSERT_EQ(ri().m_overrideState.m_blendDesc.IndependentBlendEnable, c.m_independent == TRUE ? FALSE : TRUE);
        c.m_change(ri());
        EXPECT_EQ(ri().m_overrideState.m_blendDesc.IndependentBlendEnable, c.m_independent);
        EXPECT_EQ(ri().m_requestedState.m_blendDesc.IndependentBlendEnable, c.m_independent);
    }
}

TEST_F(Commands, ADepthTestLeavesAnOwningPassInForceAndRestoreBringsItBack) {
    PShaderPassStateD3D11 pass;
    // Each bit of this mask claims a part of the state for the pass. What a pass claims is taken
    // from its own description and not from the override.
    pass.m_importantState = 0x4;  // the pass owns depth enable and function
    pass.m_depthDesc.DepthEnable = TRUE;
    pass.m_depthDesc.DepthFunc = D3D11_COMPARISON_GREATER;
    PShaderBindingState binding;
    binding.m_currentPassState = &pass;
    // Writes LESS to the override only. The pass asks for GREATER, so the function that gets
    // applied shows which of the two won.
    ri().setDepthTest(true, 1);
    ri().applyStateAfterCommand(binding);
    EXPECT_EQ(ri().m_appliedState.m_depthDesc.DepthFunc, D3D11_COMPARISON_GREATER) << "the pass's depth stays in force";
    // The binding remembers which bits the last pass took over, so that they can be given back
    // later.
    EXPECT_EQ(binding.m_lastAppliedMask, 0x4u);

    PShaderPassStateD3D11 other;
    // A bit other than 0x4, so this pass makes no claim on the depth function. The LESS set
    // earlier was waiting in the override and comes into force now, without another setDepthTest.
    other.m_importantState = 0x10;
    binding.m_currentPassState = &other;
    ri().applyStateAfterCommand(binding);
    EXPECT_EQ(ri().m_appliedState.m_depthDesc.DepthFunc, D3D11_COMPARISON_LESS) << "the command's value, once no pass owns it";
    ri().restoreOverrideState(binding);
    // A mask of 0 means that no part of the state is still held by a pass.
    EXPECT_EQ(binding.m_lastAppliedMask, 0u);
    // This binding has no current pass. Applying then changes nothing, so the depth write stays
    // off in the applied state although setDepthWrite has just asked for it.
    PShaderBindingState none;
    ri().setDepthWrite(true);
    ri().applyStateAfterCommand(none);
    EXPECT_EQ(ri().m_appliedState.m_depthDesc.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO) << "without a pass the state waits";
}

}  // namespace
