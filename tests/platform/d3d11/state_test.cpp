/*
 * Creates samplers, pipeline states, shaders, input layouts and queries on the null device, and
 * checks what it accepts and what the queries return. The refusal tables copy an accepted
 * description and change it case by case, so that a refusal can be traced to the change. Queries
 * are ended through the context and read back with GetData. For timestamps the installed platform
 * clock is swapped for one that the test steps by hand. Begin and End return nothing, so a refused
 * one is looked for in the command log.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/os/clock.h"
#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using D3D11Test::NullDeviceTest;
using D3D11Test::Ref;
using Platform::D3D11::NullCommandKind;

using States = NullDeviceTest;

// The accepted baseline for the sampler tests. A case in the refusal table proves something only
// while this description stays valid as a whole.
D3D11_SAMPLER_DESC samplerDesc() {
    return {D3D11_FILTER_ANISOTROPIC, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP, -1.0f, 2,
            D3D11_COMPARISON_NEVER, {0, 0, 0, 0}, -D3D11_FLOAT32_MAX, D3D11_FLOAT32_MAX};
}

TEST_F(States, SamplersKeepTheirDescriptionAndRefuseValuesOutOfRange) {
    D3D11_SAMPLER_DESC desc = samplerDesc();
    Ref<ID3D11SamplerState> sampler;
    ASSERT_EQ(m_device->CreateSamplerState(&desc, sampler.put()), S_OK);
    D3D11_SAMPLER_DESC stored;
    sampler->GetDesc(&stored);
    // Comparing raw bytes works because the structure consists of four-byte members and has no
    // padding.
    EXPECT_EQ(std::memcmp(&stored, &desc, sizeof desc), 0);

    struct Case {
        void (*change)(D3D11_SAMPLER_DESC&);
    };
    // Most of these values lie just outside a range: address modes run from 1 to 5, comparison
    // functions start at 1, anisotropy ends at 16 and the bias must stay below 16. The last case
    // has two values that are fine alone but form an inverted range, 2 to 1.
    const Case refused[] = {
        {[](D3D11_SAMPLER_DESC& d) { d.Filter = static_cast<D3D11_FILTER>(0x56); }},
        {[](D3D11_SAMPLER_DESC& d) { d.AddressU = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(0); }},
        {[](D3D11_SAMPLER_DESC& d) { d.AddressW = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(6); }},
        {[](D3D11_SAMPLER_DESC& d) { d.MaxAnisotropy = 17; }},
        {[](D3D11_SAMPLER_DESC& d) { d.ComparisonFunc = static_cast<D3D11_COMPARISON_FUNC>(0); }},
        {[](D3D11_SAMPLER_DESC& d) { d.MipLODBias = 16.0f; }},
        {[](D3D11_SAMPLER_DESC& d) { d.MinLOD = 2.0f, d.MaxLOD = 1.0f; }},
    };
    for (const Case& c : refused) {
        D3D11_SAMPLER_DESC changed = samplerDesc();
        c.change(changed);
        EXPECT_EQ(m_device->CreateSamplerState(&changed, sampler.put()), E_INVALIDARG);
    }
}

TEST_F(States, PipelineStatesAcceptTheDefaultsAndRefuseUnknownValues) {
    const CD3D11_RASTERIZER_DESC raster{CD3D11_DEFAULT{}};
    const CD3D11_DEPTH_STENCIL_DESC depth{CD3D11_DEFAULT{}};
    const CD3D11_BLEND_DESC blend{CD3D11_DEFAULT{}};
    Ref<ID3D11RasterizerState> rasterState;
    Ref<ID3D11DepthStencilState> depthState;
    Ref<ID3D11BlendState> blendState;
    EXPECT_EQ(m_device->CreateRasterizerState(&raster, rasterState.put()), S_OK);
    EXPECT_EQ(m_device->CreateDepthStencilState(&depth, depthState.put()), S_OK);
    EXPECT_EQ(m_device->CreateBlendState(&blend, blendState.put()), S_OK);

    D3D11_RASTERIZER_DESC badRaster = raster;
    // The cull modes start at 1, so a zeroed field does not mean "no culling".
    badRaster.CullMode = static_cast<D3D11_CULL_MODE>(0);
    EXPECT_EQ(m_device->CreateRasterizerState(&badRaster, rasterState.put()), E_INVALIDARG);
    D3D11_DEPTH_STENCIL_DESC badDepth = depth;
    // Stencil operations run from 1 to 8. The default description leaves the stencil test off, so
    // this shows that the faces are checked even when they are not in use, unlike the blend
    // targets below.
    badDepth.BackFace.StencilPassOp = static_cast<D3D11_STENCIL_OP>(9);
    EXPECT_EQ(m_device->CreateDepthStencilState(&badDepth, depthState.put()), E_INVALIDARG);
    // Alpha cannot blend with colour factors, and only enabled targets are checked.
    D3D11_BLEND_DESC badBlend = blend;
    badBlend.RenderTarget[0].SrcBlendAlpha = D3D11_BLEND_SRC_COLOR;
    EXPECT_EQ(m_device->CreateBlendState(&badBlend, blendState.put()), S_OK);
    // Enabling the target is the sole difference from the call before, and it turns the stored
    // factor from ignored into refused.
    badBlend.RenderTarget[0].BlendEnable = TRUE;
    EXPECT_EQ(m_device->CreateBlendState(&badBlend, blendState.put()), E_INVALIDARG);
}

TEST_F(States, ShadersNeedBytecodeAndTheirFeatureLevel) {
    const std::vector<std::uint8_t> code = D3D11Test::minimalShaderCode();
    const std::uint8_t* bytecode = code.data();
    const std::size_t size = code.size();
    Ref<ID3D11VertexShader> vertex;
    EXPECT_EQ(m_device->CreateVertexShader(bytecode, size, nullptr, vertex.put()), S_OK);
    EXPECT_TRUE(vertex);
    EXPECT_EQ(m_device->CreateVertexShader(bytecode, 0, nullptr, vertex.put()), E_INVALIDARG);
    // The tag is right, but eight bytes cannot even hold the 16-byte digest that follows it in a
    // container.
    const std::uint8_t unreadable[] = {'D', 'X', 'B', 'C', 1, 2, 3, 4};
    EXPECT_EQ(m_device->CreateVertexShader(unreadable, sizeof unreadable, nullptr, vertex.put()), E_INVALIDARG)
        << "code that does not read as a container or module";
    // The first call filled this reference, so finding it empty shows that a refused creation does
    // not leave the earlier shader in it.
    EXPECT_FALSE(vertex);
    Ref<ID3D11PixelShader> pixel;
    EXPECT_EQ(m_device->CreatePixelShader(nullptr, 8, nullptr, pixel.put()), E_INVALIDARG);
    Ref<ID3D11HullShader> hull;
    // The same bytes were accepted as a vertex shader above, so this minimal code is not bound to
    // one stage. The refusals on the older device can then be put down to its feature level.
    EXPECT_EQ(m_device->CreateHullShader(bytecode, size, nullptr, hull.put()), S_OK);

    Ref<ID3D11Device> older;
    // Hull and domain shaders arrive with feature level 11_0, while compute shaders can exist on
    // 10_1, so the three creations below differ in their results with identical code.
    ASSERT_EQ(Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_10_1, older.put(), nullptr), S_OK);
    EXPECT_EQ(older->CreateHullShader(bytecode, size, nullptr, hull.put()), E_INVALIDARG);
    Ref<ID3D11DomainShader> domain;
    EXPECT_EQ(older->CreateDomainShader(bytecode, size, nullptr, domain.put()), E_INVALIDARG);
    Ref<ID3D11ComputeShader> compute;
    EXPECT_EQ(older->CreateComputeShader(bytecode, size, nullptr, compute.put()), S_OK);
}

TEST_F(States, InputLayoutsAreCheckedElementByElement) {
    const std::vector<std::uint8_t> code = D3D11Test::minimalShaderCode();
    const std::uint8_t* bytecode = code.data();
    // The third element is the one the table below alters. It shares its name with the second and
    // steps per instance, so changing just its index makes a duplicate, and changing just its slot
    // class leaves a step rate of 1 on vertex data.
    D3D11_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R8G8B8A8_UNORM, 2, 0, D3D11_INPUT_PER_INSTANCE_DATA, 1},
    };
    Ref<ID3D11InputLayout> layout;
    EXPECT_EQ(m_device->CreateInputLayout(elements, 3, bytecode, code.size(), layout.put()), S_OK);
    EXPECT_EQ(m_device->CreateInputLayout(elements, 3, nullptr, 0, layout.put()), E_INVALIDARG);
    EXPECT_EQ(m_device->CreateInputLayout(elements, 0, bytecode, code.size(), layout.put()), E_INVALIDARG);

    struct Case {
        void (*change)(D3D11_INPUT_ELEMENT_DESC&);
    };
    // BC1 is block-compressed and cannot describe a vertex element, the input slots end at 31, and
    // an offset of 2 is not a multiple of the four bytes this element's format takes.
    const Case refused[] = {
        {[](D3D11_INPUT_ELEMENT_DESC& e) { e.SemanticName = ""; }},
        {[](D3D11_INPUT_ELEMENT_DESC& e) { e.SemanticIndex = 0; }},  // the same name and index twice
        {[](D3D11_INPUT_ELEMENT_DESC& e) { e.Format = DXGI_FORMAT_BC1_UNORM; }},
        {[](D3D11_INPUT_ELEMENT_DESC& e) { e.InputSlot = 32; }},
        {[](D3D11_INPUT_ELEMENT_DESC& e) { e.AlignedByteOffset = 2; }},
        {[](D3D11_INPUT_ELEMENT_DESC& e) { e.InputSlotClass = D3D11_INPUT_PER_VERTEX_DATA; }},  // step rate 1 on vertex data
    };
    for (const Case& c : refused) {
        D3D11_INPUT_ELEMENT_DESC changed[3] = {elements[0], elements[1], elements[2]};
        c.change(changed[2]);
        EXPECT_EQ(m_device->CreateInputLayout(changed, 3, bytecode, code.size(), layout.put()), E_INVALIDARG);
    }
}

// A clock whose counter the test sets.
class SteppedClock final : public Platform::Clock {
public:
    bool queryPerformanceCounter(std::int64_t* ticks) override {
        *ticks = m_ticks;
        return true;
    }
    bool queryPerformanceFrequency(std::int64_t* ticksPerSecond) override {
        *ticksPerSecond = 1000;
        return true;
    }
    // At 1000 ticks per second one tick is one millisecond, so the counter can be returned
    // unscaled. Changing the frequency would mean converting here as well.
    std::uint32_t getMilliseconds() override { return static_cast<std::uint32_t>(m_ticks); }
    // Timer periods are accepted and ignored, because time moves here just when the test assigns
    // m_ticks.
    bool beginTimerPeriod(std::uint32_t) override { return true; }
    void endTimerPeriod(std::uint32_t) override {}

    std::int64_t m_ticks = 0;
};

TEST_F(States, TimestampQueriesReadThePlatformClockInsideADisjointQuery) {
    SteppedClock clock;
    // The previous clock is kept because the new one lives on this function's stack and must not
    // stay installed after it returns.
    Platform::Clock* previous = Platform::installClock(&clock);
    const D3D11_QUERY_DESC disjointDesc{D3D11_QUERY_TIMESTAMP_DISJOINT, 0};
    const D3D11_QUERY_DESC stampDesc{D3D11_QUERY_TIMESTAMP, 0};
    Ref<ID3D11Query> disjoint;
    Ref<ID3D11Query> begin;
    Ref<ID3D11Query> end;
    ASSERT_EQ(m_device->CreateQuery(&disjointDesc, disjoint.put()), S_OK);
    ASSERT_EQ(m_device->CreateQuery(&stampDesc, begin.put()), S_OK);
    ASSERT_EQ(m_device->CreateQuery(&stampDesc, end.put()), S_OK);

    m_context->Begin(disjoint.get());
    clock.m_ticks = 100;
    // A timestamp has no Begin; End alone takes the reading. The two readings are 150 ticks apart,
    // which is 0.15 seconds at 1000 ticks per second.
    m_context->End(begin.get());
    clock.m_ticks = 250;
    m_context->End(end.get());
    // The disjoint answer is not ready until it ends.
    D3D11_QUERY_DATA_TIMESTAMP_DISJOINT timing{};
    EXPECT_EQ(m_context->GetData(disjoint.get(), &timing, sizeof timing, 0), DXGI_ERROR_INVALID_CALL);
    m_context->End(disjoint.get());
    // The clock is put back before the results are read. The 100, the 250 and the frequency of
    // 1000 must therefore have been captured while the queries ran, since a reading taken now
    // would come from the previous clock.
    Platform::installClock(previous);

    ASSERT_EQ(m_context->GetData(disjoint.get(), &timing, sizeof timing, 0), S_OK);
    EXPECT_EQ(timing.Frequency, 1000u);
    EXPECT_EQ(timing.Disjoint, FALSE);
    UINT64 first = 0;
    UINT64 second = 0;
    ASSERT_EQ(m_context->GetData(begin.get(), &first, sizeof first, 0), S_OK);
    // The flag that forbids flushing makes no difference, as the result is already there.
    ASSERT_EQ(m_context->GetData(end.get(), &second, sizeof second, D3D11_ASYNC_GETDATA_DONOTFLUSH), S_OK);
    EXPECT_EQ(first, 100u);
    EXPECT_EQ(second, 250u);
    // A timestamp is 8 bytes, so a 4-byte buffer is refused and not filled in part. The next call
    // passes no buffer at all, which just asks whether the result is ready.
    EXPECT_EQ(m_context->GetData(end.get(), &second, 4, 0), E_INVALIDARG);
    EXPECT_EQ(m_context->GetData(end.get(), nullptr, 0, 0), S_OK);
}

TEST_F(States, OcclusionQueriesCountNoSamplesAndTimestampsCannotBegin) {
    const D3D11_QUERY_DESC occlusionDesc{D3D11_QUERY_OCCLUSION, 0};
    Ref<ID3D11Query> occlusion;
    ASSERT_EQ(m_device->CreateQuery(&occlusionDesc, occlusion.put()), S_OK);
    EXPECT_EQ(occlusion->GetDataSize(), 8u);
    m_context->End(occlusion.get());  // no Begin yet
    // A Refused entry carries the kind of the command that was turned down in its first argument.
    EXPECT_EQ(log()->last(NullCommandKind::Refused)->args[0], static_cast<std::uint32_t>(NullCommandKind::End));
    m_context->Begin(occlusion.get());
    m_context->Draw(3, 0);
    m_context->End(occlusion.get());
    // Starting from 99 shows that GetData really writes the zero.
    UINT64 samples = 99;
    ASSERT_EQ(m_context->GetData(occlusion.get(), &samples, sizeof samples, 0), S_OK);
    EXPECT_EQ(samples, 0u);

    const D3D11_QUERY_DESC stampDesc{D3D11_QUERY_TIMESTAMP, 0};
    Ref<ID3D11Query> stamp;
    ASSERT_EQ(m_device->CreateQuery(&stampDesc, stamp.put()), S_OK);
    // The End without a Begin has already left a Refused entry, so the log is emptied to make the
    // count of 1 belong to the next call.
    log()->clear();
    m_context->Begin(stamp.get());
    EXPECT_EQ(log()->count(NullCommandKind::Refused), 1u);

    const D3D11_QUERY_DESC statisticsDesc{D3D11_QUERY_PIPELINE_STATISTICS, 0};
    Ref<ID3D11Query> statistics;
    EXPECT_EQ(m_device->CreateQuery(&statisticsDesc, statistics.put()), E_INVALIDARG);
}

}  // namespace
