// The bound-state shadow, the fixed-function state cache and the draws.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/geometry/index_data_block.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/d3d11/render_interface_fixture.h"
#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;
using Platform::D3D11::NullStage;

// Gives each test a known starting point and then checks its effects from three sides: the
// commands the null device logged, the pipeline state that resulted, and the counters kept in the
// bound-state shadow. The shadow holds back calls that would change nothing, so it and the context
// have to be cleared together; a shadow that still remembered old state would suppress calls the
// tests expect. The state cache is not emptied here, which is why tests compare its size with a
// value taken beforehand.
class PipelineState : public D3D11EngineTest::WindowedRenderInterfaceTest {
protected:
    void SetUp() override {
        D3D11EngineTest::WindowedRenderInterfaceTest::SetUp();
        getBoundState().reset();
        // The statistics are cleared on their own, since the tests compare them with absolute
        // totals.
        getBoundState().m_statistics = {};
        ri().m_context->ClearState();
        // Cleared last, so that commands from the base set-up and from ClearState are not counted
        // by a test.
        log()->clear();
    }
    PBoundState& bound() { return getBoundState(); }
};

TEST_F(PipelineState, IdenticalDrawsSetTheTopologyOnce) {
    EXPECT_TRUE(ri().draw(2, 0, 3));
    EXPECT_TRUE(ri().draw(2, 3, 3));
    // Both draws use kind 2, so the second finds its topology already in the shadow and sends only
    // the draw itself.
    EXPECT_EQ(log()->count(NullCommandKind::SetPrimitiveTopology), 1u);
    EXPECT_EQ(log()->count(NullCommandKind::Draw), 2u);
    EXPECT_EQ(log()->last(NullCommandKind::Draw)->args[1], 3u) << "start vertex";
    EXPECT_EQ(bound().m_statistics.m_vertexCount, 6u);
    EXPECT_EQ(bound().m_statistics.m_drawCalls, 2u);
    EXPECT_TRUE(ri().draw(2, 0, 0)) << "nothing to draw is no failure";
    EXPECT_EQ(log()->count(NullCommandKind::Draw), 2u);
    EXPECT_FALSE(ri().draw(9, 0, 3)) << "an unknown kind draws nothing";
}

// An undefined topology is how the conversion says that a kind cannot be drawn, and a draw that
// meets it returns false. Kind 3 has a plain form but no patch form, while kind 6 has neither.
TEST_F(PipelineState, KindsBecomeTopologiesAndPatchesUnderAHullShader) {
    struct Case {
        std::uint32_t kind;
        D3D11_PRIMITIVE_TOPOLOGY plain;
        D3D11_PRIMITIVE_TOPOLOGY patched;
    };
    const Case cases[] = {
        {0, D3D11_PRIMITIVE_TOPOLOGY_POINTLIST, D3D11_PRIMITIVE_TOPOLOGY_1_CONTROL_POINT_PATCHLIST},
        {1, D3D11_PRIMITIVE_TOPOLOGY_LINELIST, D3D11_PRIMITIVE_TOPOLOGY_2_CONTROL_POINT_PATCHLIST},
        {2, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, D3D11_PRIMITIVE_TOPOLOGY_3_CONTROL_POINT_PATCHLIST},
        {3, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED},
        {4, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP},
        {5, D3D11_PRIMITIVE_TOPOLOGY_POINTLIST, D3D11_PRIMITIVE_TOPOLOGY_1_CONTROL_POINT_PATCHLIST},
        {6, D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED, D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED},
    };
    // As at the start of a run, on a sink that has seen nothing else.
    resetFanWarning();
    // The sink has to exist before the first conversion of kind 4, because the warning is written
    // at that moment and not repeated.
    ZizuzTest::RecordingSink sink;
    for (const Case& c : cases) {
        EXPECT_EQ(toPrimitiveTopology(c.kind, false), c.plain) << c.kind;
        EXPECT_EQ(toPrimitiveTopology(c.kind, true), c.patched) << c.kind;
    }
    // The loop has already converted kind 4 twice, so this is the third fan and must still leave a
    // single warning line.
    toPrimitiveTopology(4, false);
    int fans = 0;
    for (const std::string& line : sink.lines()) {
        fans += line == "FAN_NOT_SUPPORTED\n" ? 1 : 0;
    }
    EXPECT_EQ(fans, 1) << "the fan warning comes once per run, at the first fan";

    ID3D11HullShader* hull = nullptr;
    const std::vector<std::uint8_t> code = D3D11Test::minimalShaderCode();
    ASSERT_EQ(ri().m_device->CreateHullShader(code.data(), code.size(), nullptr, &hull), S_OK);
    // The shader is bound through the shadow and not directly on the context, so the draw that
    // follows can see it and turn kind 2 into patches of three control points.
    bound().setShader(ri().m_context, PBindingStage::Hull, hull);
    EXPECT_TRUE(ri().draw(2, 0, 3));
    EXPECT_EQ(pipeline()->topology, D3D11_PRIMITIVE_TOPOLOGY_3_CONTROL_POINT_PATCHLIST);
    EXPECT_FALSE(ri().draw(3, 0, 3)) << "no strip of patches";
    // Unbound before the release, so that the shadow is not left holding a pointer to a shader
    // this test has given up.
    bound().setShader(ri().m_context, PBindingStage::Hull, nullptr);
    hull->Release();
}

TEST_F(PipelineState, InstancedAndIndexedDrawsCountTheirVertices) {
    // The arguments are kind, start vertex, vertices per instance and instance count. With zero
    // instances the call succeeds before it touches the topology.
    EXPECT_TRUE(ri().drawInstanced(2, 0, 3, 0));
    EXPECT_EQ(log()->size(), 0u) << "no instances: nothing drawn, the topology untouched";
    EXPECT_TRUE(ri().drawInstanced(2, 6, 3, 4));
    EXPECT_EQ(bound().m_statistics.m_vertexCount, 12u);
    const Platform::D3D11::NullCommand* drawn = log()->last(NullCommandKind::DrawInstanced);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->args[2], 6u);

    PGeometry::PIndexDataBlock indices;
    indices.m_type = PGeometry::PIndexDataBlockBase::kIndex32;
    // Twelve bytes of 32-bit indices make three indices, the number that both indexed draws below
    // ask for.
    indices.m_dataSize = 12;
    ri().beginDynamicGeometry(0);
    ASSERT_EQ(ri().allocateTransientGeometry(PRenderInterface::kGroupDynamic, nullptr, 0, &indices), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(ri().drawIndexedPrimitives(2, 3, &indices, 0, 0));
    // The block owns no buffer of its own here: its indices were placed in the dynamic index
    // buffer, and the draw binds that one.
    EXPECT_EQ(pipeline()->indexBuffer, ri().m_dynamicIndexBuffers[0]);
    EXPECT_EQ(pipeline()->indexFormat, DXGI_FORMAT_R32_UINT);
    EXPECT_TRUE(ri().drawIndexedInstanced(2, 3, &indices, 0, 5));
    // The sum is 12 from the instanced draw (3 vertices times 4), 3 from the indexed one and 15
    // from 3 indices times 5 instances. The call with no instances adds neither vertices nor a
    // draw.
    EXPECT_EQ(bound().m_statistics.m_vertexCount, 12u + 3 + 15);
    EXPECT_EQ(bound().m_statistics.m_drawCalls, 3u);
    EXPECT_EQ(ri().dispatch(2, 3, 4), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(log()->last(NullCommandKind::Dispatch)->args[2], 4u);
    EXPECT_EQ(bound().m_statistics.m_computeDispatches, 1u);
}

TEST_F(PipelineState, TheSamePassStateMakesOneEntryAndSetsNothingTheSecondTime) {
    PShaderPassStateD3D11 pass;
    pass.m_depthDesc.DepthEnable = TRUE;
    pass.m_depthDesc.DepthFunc = D3D11_COMPARISON_LESS;
    pass.m_rasterDesc.CullMode = D3D11_CULL_BACK;
    // Fields no mask bit selects stay at their defaults in what is applied.
    pass.m_rasterDesc.ScissorEnable = TRUE;
    // Entries may already exist from earlier work, so only the growth is checked.
    const std::uint32_t before = ri().getStateCacheSize();
    ri().applyPassState(pass, 0xFFFFFFFF);
    EXPECT_EQ(ri().getStateCacheSize(), before + 1);
    EXPECT_EQ(log()->count(NullCommandKind::SetRasterizerState), 1u);
    EXPECT_EQ(log()->count(NullCommandKind::SetDepthStencilState), 1u);
    D3D11_RASTERIZER_DESC applied{};
    // The log keeps untyped const pointers, hence the casts. Reading the description back from the
    // logged object shows what really reached the context, not just what the pass asked for.
    static_cast<ID3D11RasterizerState*>(const_cast<void*>(log()->last(NullCommandKind::SetRasterizerState)->objects[0]))
        ->GetDesc(&applied);
    EXPECT_EQ(applied.CullMode, D3D11_CULL_BACK);
    EXPECT_EQ(applied.ScissorEnable, FALSE) << "the scissor test stays off";
    log()->clear();
    ri().applyPassState(pass, 0xFFFFFFFF);
    EXPECT_EQ(ri().getStateCacheSize(), before + 1);
    EXPECT_EQ(log()->size(), 0u);

    // The wireframe switch picks the entry's wireframe object on the next change.
    ri().m_overrideState.m_rasterDesc.FillMode = D3D11_FILL_WIREFRAME;
    // The cull mode changes along with the override so that the pass needs a different rasterizer
    // object; an unchanged pass would send nothing and leave the log without a call to look at.
    pass.m_rasterDesc.CullMode = D3D11_CULL_FRONT;
    ri().applyPassState(pass, 0x10);
    static_cast<ID3D11RasterizerState*>(const_cast<void*>(log()->last(NullCommandKind::SetRasterizerState)->objects[0]))
        ->GetDesc(&applied);
    EXPECT_EQ(applied.FillMode, D3D11_FILL_WIREFRAME);
}

TEST_F(PipelineState, AStencilReferenceChangeReachesTheContext) {
    PShaderPassStateD3D11 pass;
    pass.m_stencilRef = 3;
    ri().applyPassState(pass, 0x100);
    log()->clear();
    // Direct3D takes the reference value as an argument of the depth-stencil call and not as part
    // of the state object. The object stays the same here, so comparing objects alone would miss
    // the change from 3 to 9.
    pass.m_stencilRef = 9;
    ri().applyPassState(pass, 0x100);
    const Platform::D3D11::NullCommand* set = log()->last(NullCommandKind::SetDepthStencilState);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->args[0], 9u);
    EXPECT_EQ(log()->count(NullCommandKind::SetBlendState), 0u);
    log()->clear();
    // The pass is the one just applied, so without the flag nothing would be sent. The flag works
    // once: applying the pass sets it back to 0.
    bound().m_forceStateApply = 1;
    ri().applyPassState(pass, 0x100);
    EXPECT_EQ(log()->count(NullCommandKind::SetBlendState), 1u) << "a forced application sends everything";
    EXPECT_EQ(bound().m_forceStateApply, 0);
}

TEST_F(PipelineState, PaddingDoesNotMakeNewEntries) {
    // Two passes equal field by field but with different bytes in their padding.
    alignas(PShaderPassStateD3D11) unsigned char first[sizeof(PShaderPassStateD3D11)];
    std::memset(first, 0xA5, sizeof first);
    auto* dirty = new (first) PShaderPassStateD3D11();
    PShaderPassStateD3D11 clean;
    ri().applyPassState(*dirty, 0xFFFFFFFF);
    // Taken after the first application, so the second pass has to find the existing entry. A
    // cache key built from raw bytes could differ in the padding and add another one.
    const std::uint32_t entries = ri().getStateCacheSize();
    ri().applyPassState(clean, 0xFFFFFFFF);
    EXPECT_EQ(ri().getStateCacheSize(), entries);
    // Placement new only constructs in the array, so the destructor is called by hand and there is
    // no memory to delete.
    dirty->~PShaderPassStateD3D11();
}

TEST_F(PipelineState, BindingTablesSendOnlyTheChangedSpan) {
    PShaderStageBindings& pixel = bound().bindings(PBindingStage::Pixel);
    ID3D11SamplerState* sampler = ri().m_defaultSampler.m_samplerState;
    // setPending only records the slot; the context hears of it at flush, which sends one range
    // from the lowest to the highest changed slot. Slots 3 and 4 lie between and go along with
    // what they already hold, giving a count of 4.
    pixel.m_samplers.setPending(2, sampler);
    pixel.m_samplers.setPending(5, sampler);
    pixel.flush(ri().m_context);
    const Platform::D3D11::NullCommand* set = log()->last(NullCommandKind::SetSamplers);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->args[0], 2u);
    EXPECT_EQ(set->args[1], 4u) << "one call for slots 2 to 5";
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].samplers[5], sampler);
    log()->clear();
    pixel.m_samplers.setPending(2, sampler);
    // Slot 7 was empty already, so storing null there is no change, just as slot 2 receives the
    // sampler it already has.
    pixel.m_samplers.setPending(7, nullptr);
    pixel.flush(ri().m_context);
    EXPECT_EQ(log()->size(), 0u) << "only unchanged slots: no call";

    ID3D11ShaderResourceView* view = nullptr;
    PTexture2D& depth = ri().m_textures[PRenderInterface::kBackBufferDepth];
    view = depth.getShaderResourceView(0);
    ASSERT_NE(view, nullptr);
    pixel.m_views.setPending(3, view);
    pixel.m_views.setPending(9, view);
    pixel.flush(ri().m_context);
    log()->clear();
    // Clearing follows the same span rule: views in slots 3 and 9 give one call that starts at 3
    // and covers 7 slots, all set to null.
    pixel.unbindShaderResources(ri().m_context);
    set = log()->last(NullCommandKind::SetShaderResources);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->args[0], 3u);
    EXPECT_EQ(set->args[1], 7u);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].shaderResources[9], nullptr);
}

TEST_F(PipelineState, ComputeViewsKeepTheirCountersAndUnbindOneByOne) {
    ID3D11UnorderedAccessView* view = ri().m_computeVertexViews[0];
    // The entries not listed are null, so the same view sits in slots 0 and 2 with an empty slot
    // between them.
    ID3D11UnorderedAccessView* views[8] = {view, nullptr, view};
    bound().setComputeUnorderedAccessViews(ri().m_context, ri().m_featureLevel, views, nullptr);
    const Platform::D3D11::NullCommand* set = log()->last(NullCommandKind::SetUnorderedAccessViews);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->args[1], 8u) << "all eight slots on 11_0";
    EXPECT_EQ(pipeline()->computeUnorderedAccessViews[2], view);
    log()->clear();
    // The view is looked up by pointer and each slot holding it is cleared by its own call, which
    // leaves the slots in between alone.
    bound().unbindComputeUnorderedAccessView(ri().m_context, ri().m_featureLevel, view);
    EXPECT_EQ(log()->count(NullCommandKind::SetUnorderedAccessViews), 2u) << "one call per slot that held it";
    EXPECT_EQ(pipeline()->computeUnorderedAccessViews[0], nullptr);
    EXPECT_EQ(pipeline()->computeUnorderedAccessViews[2], nullptr);
}

// The engine's numbers follow a different order from the Direct3D enumerations, so neither a cast
// nor a fixed offset will do: comparison 2 becomes LESS_EQUAL, which is 4 there, while 3 becomes
// EQUAL, which is 3.
TEST_F(PipelineState, EngineEnumerationsConvert) {
    EXPECT_EQ(toComparisonFunc(0), D3D11_COMPARISON_NEVER);
    EXPECT_EQ(toComparisonFunc(2), D3D11_COMPARISON_LESS_EQUAL);
    EXPECT_EQ(toComparisonFunc(3), D3D11_COMPARISON_EQUAL);
    EXPECT_EQ(toComparisonFunc(6), D3D11_COMPARISON_GREATER_EQUAL);
    EXPECT_EQ(toComparisonFunc(12), D3D11_COMPARISON_ALWAYS);
    EXPECT_EQ(toStencilOp(5), D3D11_STENCIL_OP_INCR);
    EXPECT_EQ(toStencilOp(7), D3D11_STENCIL_OP_INVERT);
    EXPECT_EQ(toStencilOp(8), D3D11_STENCIL_OP_KEEP);
    EXPECT_EQ(toBlendFactor(4), D3D11_BLEND_DEST_COLOR);
    EXPECT_EQ(toBlendFactor(11), D3D11_BLEND_INV_BLEND_FACTOR);
    EXPECT_EQ(toBlendFactor(13), D3D11_BLEND_ONE);
    EXPECT_EQ(toBlendFactor(14), D3D11_BLEND_SRC_ALPHA_SAT);
    // Factors 13 and 15 both give ONE although 14 between them has a meaning of its own, so the
    // conversion cannot treat everything above some limit alike.
    EXPECT_EQ(toBlendFactor(15), D3D11_BLEND_ONE);
    EXPECT_EQ(toBlendOp(3), D3D11_BLEND_OP_MIN);
    EXPECT_EQ(toBlendOp(6), D3D11_BLEND_OP_ADD);
}

}  // namespace
