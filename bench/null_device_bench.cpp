// The null device's per-texel paths against the bare memory operation of the
// same bytes in the same run: depth-stencil clears (both parts, depth only,
// stencil only) and render-target clears against memset, UpdateSubresource
// and region copies against memcpy (partial clears against memcpy too, as
// they read what they keep), all over one 1280 x 720 surface, the demo's
// back-buffer size. Prints each path's median over its baseline's.
// Whole clears stay pending until something reads the surface, so they cost
// next to nothing; "Filled" clears are read at once (a one-texel update after
// each), which fills every texel. The partial clears run over contents of
// their own texels (no single texel to keep pending), so they fill each time.
// Run by hand in the plain build, pinned to one processor:
//   taskset -c 3 build-plain/bench/zizuz_bench_null_device
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/median_reporter.h"
#include "platform/d3d11/null_device.h"

namespace {

constexpr UINT kWidth = 1280;
constexpr UINT kHeight = 720;

template <class T>
void release(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// A null device with one texture of the format and its view of the kind the path needs.
class Surface {
public:
    // varied: initial contents that differ from texel to texel.
    Surface(DXGI_FORMAT format, UINT bind, bool varied = false) {
        if (FAILED(Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_11_0, &m_device, &m_context))) {
            return;
        }
        D3D11_TEXTURE2D_DESC desc{};
        desc.Width = kWidth;
        desc.Height = kHeight;
        desc.MipLevels = 1;
        desc.ArraySize = 1;
        desc.Format = format;
        desc.SampleDesc.Count = 1;
        desc.Usage = D3D11_USAGE_DEFAULT;
        desc.BindFlags = bind;
        std::vector<std::uint8_t> contents(static_cast<std::size_t>(kWidth) * kHeight * 4);
        for (std::size_t i = 0; i < contents.size(); ++i) {
            contents[i] = static_cast<std::uint8_t>(i * 13 + 1);
        }
        const D3D11_SUBRESOURCE_DATA data{contents.data(), kWidth * 4, 0};
        if (FAILED(m_device->CreateTexture2D(&desc, varied ? &data : nullptr, &m_texture)) ||
            FAILED(m_device->CreateTexture2D(&desc, nullptr, &m_other))) {
            return;
        }
        if ((bind & D3D11_BIND_DEPTH_STENCIL) != 0) {
            m_ok = SUCCEEDED(m_device->CreateDepthStencilView(m_texture, nullptr, &m_depthView));
        } else if ((bind & D3D11_BIND_RENDER_TARGET) != 0) {
            m_ok = SUCCEEDED(m_device->CreateRenderTargetView(m_texture, nullptr, &m_colourView));
        } else {
            m_ok = true;
        }
    }
    ~Surface() {
        release(m_depthView);
        release(m_colourView);
        release(m_other);
        release(m_texture);
        release(m_context);
        release(m_device);
    }
    bool ok() const { return m_ok; }
    ID3D11DeviceContext* context() const { return m_context; }
    ID3D11Texture2D* texture() const { return m_texture; }
    ID3D11Texture2D* other() const { return m_other; }
    ID3D11DepthStencilView* depthView() const { return m_depthView; }
    ID3D11RenderTargetView* colourView() const { return m_colourView; }

private:
    ID3D11Device* m_device = nullptr;
    ID3D11DeviceContext* m_context = nullptr;
    ID3D11Texture2D* m_texture = nullptr;
    ID3D11Texture2D* m_other = nullptr;
    ID3D11DepthStencilView* m_depthView = nullptr;
    ID3D11RenderTargetView* m_colourView = nullptr;
    bool m_ok = false;
};

void clearDepthStencil(benchmark::State& state, DXGI_FORMAT format, UINT flags, bool varied = false) {
    Surface surface(format, D3D11_BIND_DEPTH_STENCIL, varied);
    if (!surface.ok()) {
        state.SkipWithError("no depth-stencil surface");
        return;
    }
    for (auto _ : state) {
        surface.context()->ClearDepthStencilView(surface.depthView(), flags, 1.0f, 0x5A);
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

void BM_ClearDepthStencil_D24S8(benchmark::State& state) {
    clearDepthStencil(state, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL);
}
void BM_ClearDepth_D24S8(benchmark::State& state) { clearDepthStencil(state, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_CLEAR_DEPTH, true); }
void BM_ClearStencil_D24S8(benchmark::State& state) { clearDepthStencil(state, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_CLEAR_STENCIL, true); }
void BM_ClearDepth_D32F(benchmark::State& state) { clearDepthStencil(state, DXGI_FORMAT_D32_FLOAT, D3D11_CLEAR_DEPTH); }

void BM_ClearRenderTarget_RGBA8(benchmark::State& state) {
    Surface surface(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_RENDER_TARGET);
    if (!surface.ok()) {
        state.SkipWithError("no render-target surface");
        return;
    }
    const FLOAT colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (auto _ : state) {
        surface.context()->ClearRenderTargetView(surface.colourView(), colour);
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

void BM_ClearRenderTarget_RGBA8_Filled(benchmark::State& state) {
    Surface surface(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_RENDER_TARGET);
    if (!surface.ok()) {
        state.SkipWithError("no render-target surface");
        return;
    }
    const FLOAT colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const D3D11_BOX corner{0, 0, 0, 1, 1, 1};
    const std::uint8_t texel[4] = {1, 2, 3, 4};
    for (auto _ : state) {
        surface.context()->ClearRenderTargetView(surface.colourView(), colour);
        surface.context()->UpdateSubresource(surface.texture(), 0, &corner, texel, 4, 0);
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

void BM_UpdateSubresource_RGBA8(benchmark::State& state) {
    Surface surface(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE);
    if (!surface.ok()) {
        state.SkipWithError("no surface");
        return;
    }
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(kWidth) * kHeight * 4, 0x3C);
    for (auto _ : state) {
        surface.context()->UpdateSubresource(surface.texture(), 0, nullptr, texels.data(), kWidth * 4, 0);
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

void BM_CopySubresourceRegion_RGBA8(benchmark::State& state) {
    Surface surface(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE);
    if (!surface.ok()) {
        state.SkipWithError("no surface");
        return;
    }
    for (auto _ : state) {
        surface.context()->CopySubresourceRegion(surface.other(), 0, 0, 0, 0, surface.texture(), 0, nullptr);
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

// The baselines: the same bytes with the C library.
void BM_Memset(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        std::memset(bytes.data(), static_cast<int>(state.iterations() & 0xFF), bytes.size());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(bytes.data());
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> from(static_cast<std::size_t>(kWidth) * kHeight * 4, 0x3C);
    std::vector<std::uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(to.data());
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

#define ZIZUZ_NULL_DEVICE_BENCH(name) BENCHMARK(name)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond)
ZIZUZ_NULL_DEVICE_BENCH(BM_Memset);
ZIZUZ_NULL_DEVICE_BENCH(BM_ClearDepthStencil_D24S8);
ZIZUZ_NULL_DEVICE_BENCH(BM_ClearDepth_D24S8);
ZIZUZ_NULL_DEVICE_BENCH(BM_ClearStencil_D24S8);
ZIZUZ_NULL_DEVICE_BENCH(BM_ClearDepth_D32F);
ZIZUZ_NULL_DEVICE_BENCH(BM_ClearRenderTarget_RGBA8);
ZIZUZ_NULL_DEVICE_BENCH(BM_ClearRenderTarget_RGBA8_Filled);
ZIZUZ_NULL_DEVICE_BENCH(BM_Memcpy);
ZIZUZ_NULL_DEVICE_BENCH(BM_UpdateSubresource_RGBA8);
ZIZUZ_NULL_DEVICE_BENCH(BM_CopySubresourceRegion_RGBA8);

void printRatios(const ZizuzBench::MedianReporter& reporter) {
    struct Pair {
        const char* path;
        const char* baseline;
    };
    static const Pair kPairs[] = {
        {"BM_ClearDepthStencil_D24S8", "BM_Memset"}, {"BM_ClearDepth_D24S8", "BM_Memset"},
        {"BM_ClearStencil_D24S8", "BM_Memset"},      {"BM_ClearDepth_D32F", "BM_Memset"},
        {"BM_ClearRenderTarget_RGBA8", "BM_Memset"}, {"BM_ClearRenderTarget_RGBA8_Filled", "BM_Memset"},
        {"BM_UpdateSubresource_RGBA8", "BM_Memcpy"},
        {"BM_CopySubresourceRegion_RGBA8", "BM_Memcpy"},
        // A partial clear reads the part it keeps: the same traffic as a copy.
        {"BM_ClearDepth_D24S8", "BM_Memcpy"},        {"BM_ClearStencil_D24S8", "BM_Memcpy"},
    };
    std::printf("\nMedian real time per call over %u x %u texels of 4 bytes:\n", kWidth, kHeight);
    for (const Pair& pair : kPairs) {
        const double path = reporter.nanoseconds(pair.path, "");
        const double baseline = reporter.nanoseconds(pair.baseline, "");
        if (path <= 0 || baseline <= 0) {
            continue;
        }
        std::printf("  %-34s %10.3f us, %-10s %8.1f us, ratio %.3f\n", pair.path + 3, path / 1000, pair.baseline + 3, baseline / 1000,
                    path / baseline);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printRatios,
                                      "Measured: the null device's clears, updates and copies of one 1280 x 720 surface\n"
                                      "against memset and memcpy of the same bytes.\n\n");
}
