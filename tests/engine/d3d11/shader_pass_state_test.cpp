// Pass states on the null device: the defaults of a constructed state, the
// four state objects with their names, a refused description retried alone,
// and release.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

using D3D11EngineTest::debugNameOf;

// Builds the debug name a state object should carry: the kind, an underscore and the owner's
// address as sixteen upper-case hex digits padded with zeros. An owner at 0x1A2B with kind
// "BlendState" gives "BlendState_0000000000001A2B".
std::string expectedName(const char* kind, const void* owner) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%016llX", kind,
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(owner)));
    return name;
}

// Each test gets its own fixture, and so its own null device. A fatal failure in SetUp keeps the
// test body from running, so the bodies can take the device for granted.
class PassStates : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override { ASSERT_EQ(makeDevice(64, 64, 1, nullptr), ZE_RESULT_NO_ERROR); }
};

// Creates the objects from an untouched state and reads the descriptions back through GetDesc, so
// the defaults are checked as the device received them and not only as the members hold them.
TEST_F(PassStates, AConstructedStateMakesObjectsOfTheDefaults) {
    PShaderPassStateD3D11 state;
    EXPECT_EQ(state.m_importantState, 0u);
    EXPECT_EQ(state.m_stencilRef, 0u);
    // Construction fills in descriptions only; device objects appear with createStateObjects.
    EXPECT_EQ(state.m_rasterState, nullptr);
    ASSERT_EQ(state.createStateObjects(), ZE_RESULT_NO_ERROR);
    // These four are fatal checks because the pointers are dereferenced below.
    ASSERT_NE(state.m_rasterState, nullptr);
    ASSERT_NE(state.m_wireframeRasterState, nullptr);
    ASSERT_NE(state.m_blendState, nullptr);
    ASSERT_NE(state.m_depthStencilState, nullptr);

    D3D11_RASTERIZER_DESC raster{};
    state.m_rasterState->GetDesc(&raster);
    EXPECT_EQ(raster.FillMode, D3D11_FILL_SOLID);
    EXPECT_EQ(raster.CullMode, D3D11_CULL_NONE) << "culling off";
    EXPECT_EQ(raster.FrontCounterClockwise, FALSE);
    EXPECT_EQ(raster.DepthBias, 0);
    EXPECT_EQ(raster.DepthClipEnable, TRUE);
    EXPECT_EQ(raster.ScissorEnable, FALSE);
    EXPECT_EQ(raster.MultisampleEnable, FALSE);
    EXPECT_EQ(raster.AntialiasedLineEnable, TRUE);
    D3D11_RASTERIZER_DESC wireframe{};
    // The second rasterizer differs from the first in its fill mode; the cull mode is carried over
    // from the same description.
    state.m_wireframeRasterState->GetDesc(&wireframe);
    EXPECT_EQ(wireframe.FillMode, D3D11_FILL_WIREFRAME);
    EXPECT_EQ(wireframe.CullMode, D3D11_CULL_NONE);

    D3D11_DEPTH_STENCIL_DESC depth{};
    state.m_depthStencilState->GetDesc(&depth);
    EXPECT_EQ(depth.DepthEnable, FALSE) << "depth test off";
    EXPECT_EQ(depth.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO);
    EXPECT_EQ(depth.DepthFunc, D3D11_COMPARISON_NEVER);
    EXPECT_EQ(depth.StencilEnable, FALSE);
    EXPECT_EQ(depth.StencilReadMask, 0u);
    EXPECT_EQ(depth.StencilWriteMask, 0u);
    // Both faces must hold the same defaults, so one loop checks a copy of each.
    for (const D3D11_DEPTH_STENCILOP_DESC& face : {depth.FrontFace, depth.BackFace}) {
        EXPECT_EQ(face.StencilFailOp, D3D11_STENCIL_OP_KEEP);
        EXPECT_EQ(face.StencilDepthFailOp, D3D11_STENCIL_OP_KEEP);
        EXPECT_EQ(face.StencilPassOp, D3D11_STENCIL_OP_KEEP);
        EXPECT_EQ(face.StencilFunc, D3D11_COMPARISON_NEVER);
    }

    D3D11_BLEND_DESC blend{};
    state.m_blendState->GetDesc(&blend);
    EXPECT_EQ(blend.AlphaToCoverageEnable, FALSE);
    EXPECT_EQ(blend.IndependentBlendEnable, FALSE);
    // Target 0 writes nothing, unlike the others.
    EXPECT_EQ(blend.RenderTarget[0].RenderTargetWriteMask, 0u);
    EXPECT_EQ(blend.RenderTarget[0].SrcBlend, D3D11_BLEND_ZERO);
    EXPECT_EQ(blend.RenderTarget[0].SrcBlendAlpha, D3D11_BLEND_ZERO);
    // With IndependentBlendEnable false, Direct3D 11 blends by RenderTarget[0] alone, so the
    // settings of targets 1 to 7 are read from the state's own description instead of the created
    // object.
    for (int target = 1; target < 8; ++target) {
        EXPECT_EQ(state.m_blendDesc.RenderTarget[target].RenderTargetWriteMask, 0xFu) << target;
        EXPECT_EQ(state.m_blendDesc.RenderTarget[target].SrcBlend, D3D11_BLEND_ONE) << target;
        EXPECT_EQ(state.m_blendDesc.RenderTarget[target].DestBlendAlpha, D3D11_BLEND_ZERO) << target;
        EXPECT_EQ(state.m_blendDesc.RenderTarget[target].BlendOpAlpha, D3D11_BLEND_OP_ADD) << target;
    }

    // The address in each name is that of the pass state, not of the D3D object, so all the
    // objects of one state share the same suffix.
    EXPECT_EQ(debugNameOf(state.m_rasterState), expectedName("RasterState", &state));
    EXPECT_EQ(debugNameOf(state.m_blendState), expectedName("BlendState", &state));
    EXPECT_EQ(debugNameOf(state.m_depthStencilState), expectedName("DepthStencilState", &state));
}

TEST_F(PassStates, AWireframeStateGetsTwoWireframeRasterizers) {
    PShaderPassStateD3D11 state;
    // The descriptions are plain members and must be changed before createStateObjects, which
    // reads them when it makes the objects.
    state.m_rasterDesc.FillMode = D3D11_FILL_WIREFRAME;
    state.m_rasterDesc.CullMode = D3D11_CULL_BACK;
    ASSERT_EQ(state.createStateObjects(), ZE_RESULT_NO_ERROR);
    for (ID3D11RasterizerState* object : {state.m_rasterState, state.m_wireframeRasterState}) {
        ASSERT_NE(object, nullptr);
        D3D11_RASTERIZER_DESC raster{};
        object->GetDesc(&raster);
        EXPECT_EQ(raster.FillMode, D3D11_FILL_WIREFRAME);
        EXPECT_EQ(raster.CullMode, D3D11_CULL_BACK);
    }
}

TEST_F(PassStates, ARefusedDepthStencilDescriptionIsRetriedAlone) {
    PShaderPassStateD3D11 state;
    // The enumeration defines only 0 and 1, so the device refuses 7 while the other descriptions
    // stay valid.
    state.m_depthDesc.DepthWriteMask = static_cast<D3D11_DEPTH_WRITE_MASK>(7);
    // One refusal makes the whole call report an error, yet the objects that could be made are
    // kept. A caller that sees the error still has to release them.
    EXPECT_EQ(state.createStateObjects(), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_NE(state.m_rasterState, nullptr);
    EXPECT_NE(state.m_wireframeRasterState, nullptr);
    EXPECT_NE(state.m_blendState, nullptr);
    EXPECT_EQ(state.m_depthStencilState, nullptr);

    // Remembered so that the retry can be told from a rebuild: equal pointers afterwards mean the
    // existing objects were left in place.
    ID3D11RasterizerState* raster = state.m_rasterState;
    ID3D11BlendState* blend = state.m_blendState;
    state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    EXPECT_EQ(state.createStateObjects(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(state.m_rasterState, raster) << "made once";
    EXPECT_EQ(state.m_blendState, blend);
    ASSERT_NE(state.m_depthStencilState, nullptr);
    D3D11_DEPTH_STENCIL_DESC depth{};
    state.m_depthStencilState->GetDesc(&depth);
    EXPECT_EQ(depth.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ALL);
    // With every object present, another call has nothing to make and still succeeds.
    EXPECT_EQ(state.createStateObjects(), ZE_RESULT_NO_ERROR);
}

TEST_F(PassStates, ReleasingTwiceIsHarmlessAndKeepsTheDescriptions) {
    PShaderPassStateD3D11 state;
    // A value other than the default CULL_NONE, so a release that reset the description would
    // show.
    state.m_rasterDesc.CullMode = D3D11_CULL_FRONT;
    ASSERT_EQ(state.createStateObjects(), ZE_RESULT_NO_ERROR);
    state.releaseStateObjects();
    EXPECT_EQ(state.m_rasterState, nullptr);
    EXPECT_EQ(state.m_wireframeRasterState, nullptr);
    EXPECT_EQ(state.m_blendState, nullptr);
    EXPECT_EQ(state.m_depthStencilState, nullptr);
    // The first release left the pointers null, and the second must accept that.
    state.releaseStateObjects();
    EXPECT_EQ(state.m_rasterDesc.CullMode, D3D11_CULL_FRONT);
    // Released objects are made again from the kept descriptions.
    ASSERT_EQ(state.createStateObjects(), ZE_RESULT_NO_ERROR);
    D3D11_RASTERIZER_DESC raster{};
    state.m_rasterState->GetDesc(&raster);
    EXPECT_EQ(raster.CullMode, D3D11_CULL_FRONT);
}

TEST_F(PassStates, WithoutADeviceNothingIsMade) {
    {
        // The device is released under the device-context lock, and the inner scope gives the lock
        // back before the state is used.
        PDeviceContextLockGuard lock;
        ri().releaseDevice();
    }
    PShaderPassStateD3D11 state;
    // A missing device counts as success here, so the result alone does not prove that objects
    // exist; the pointers have to be checked.
    EXPECT_EQ(state.createStateObjects(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(state.m_rasterState, nullptr);
    EXPECT_EQ(state.m_depthStencilState, nullptr);
}

}  // namespace
