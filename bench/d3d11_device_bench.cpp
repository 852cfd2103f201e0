// The Vulkan device on Mesa's software driver against the null device: a
// frame of 1,000 textured quads (a new texture every 10 draws) into 256 x 256
// on each device in the same run; and Present at sync interval 0 into a
// 640 x 360 window against the same frame drawn offscreen. Each frame ends
// with a one-texel read back, so the time is the time the device takes.
// Run by hand under a virtual X server, with the driver's thread count fixed:
//   LP_NUM_THREADS=4 xvfb-run -a build-plain/bench/zizuz_bench_d3d11_device
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/median_reporter.h"
#include "platform/d3d11/null_device.h"
#include "platform/d3d11/vulkan_device.h"
#include "platform/window/window.h"
#include "tests/platform/d3d11/software_vulkan.h"
#include "tools/dxbc/test_shader_twins.h"

namespace {

constexpr UINT kQuads = 1000;
constexpr UINT kDrawsPerTexture = 10;
// 1,000 quads at 10 draws per texture make 100 textures, so a full frame binds each one once.
constexpr UINT kTextures = kQuads / kDrawsPerTexture;
constexpr UINT kTextureSide = 16;
constexpr UINT kFrameSide = 256;
constexpr UINT kWindowWidth = 640;
constexpr UINT kWindowHeight = 360;

struct TexturedVertex {
    float x, y, u, v;
};

// Takes the pointer by reference to clear it, and accepts null. The destructor can therefore run
// on a scene whose construction stopped halfway.
template <class T>
void release(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// A device with the textured shaders, the quads' vertices, the textures and
// a target of the given size with its one-texel read back.
class QuadScene {
public:
    // The && chain stops at the first failure and leaves the remaining members null. Device
    // creation comes first because each later step uses m_device. The vertex buffer always holds
    // kQuads quads, so quads must not exceed 1,000 or draw() would ask for vertices past its end.
    QuadScene(bool vulkan, UINT width, UINT height, UINT quads) : m_quads(quads) {
        const HRESULT made = vulkan ? Platform::D3D11::createVulkanDevice(D3D_FEATURE_LEVEL_11_0, &m_device, &m_context)
                                    : Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_11_0, &m_device, &m_context);
        m_ok = SUCCEEDED(made) && makePipeline() && makeTextures() && makeVertices() && makeTarget(width, height);
    }
    ~QuadScene() {
        // Views go before the textures they look into, and the context and device go after
        // everything made from them.
        for (ID3D11ShaderResourceView*& view : m_views) {
            release(view);
        }
        for (ID3D11Texture2D*& texture : m_textures) {
            release(texture);
        }
        release(m_readBack);
        release(m_targetView);
        release(m_target);
        release(m_vertices);
        release(m_layout);
        release(m_sampler);
        release(m_pixel);
        release(m_vertex);
        release(m_context);
        release(m_device);
    }
    bool ok() const { return m_ok; }
    ID3D11Device* device() const { return m_device; }
    ID3D11DeviceContext* context() const { return m_context; }

    // Clears the target and draws every quad into it (or into the view given).
    void draw(ID3D11RenderTargetView* into = nullptr, UINT width = kFrameSide, UINT height = kFrameSide) {
        // The width and height describe the chosen target: a caller that passes its own view, or
        // made the scene in another size, has to pass the matching size too. All state is set
        // again for each frame, so none of it has to survive from the previous one.
        ID3D11RenderTargetView* targets[] = {into != nullptr ? into : m_targetView};
        m_context->OMSetRenderTargets(1, targets, nullptr);
        const D3D11_VIEWPORT viewport{0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1};
        m_context->RSSetViewports(1, &viewport);
        const FLOAT clear[4] = {0, 0, 0, 1};
        m_context->ClearRenderTargetView(targets[0], clear);
        const UINT stride = sizeof(TexturedVertex);
        const UINT offset = 0;
        m_context->IASetVertexBuffers(0, 1, &m_vertices, &stride, &offset);
        m_context->IASetInputLayout(m_layout);
        m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        m_context->VSSetShader(m_vertex, nullptr, 0);
        m_context->PSSetShader(m_pixel, nullptr, 0);
        m_context->PSSetSamplers(0, 1, &m_sampler);
        for (UINT quad = 0; quad < m_quads; ++quad) {
            // Quads 0, 10, 20 and so on switch the texture: quad 990 selects view 99. A frame of
            // 32 quads switches four times, at 0, 10, 20 and 30.
            if (quad % kDrawsPerTexture == 0) {
                m_context->PSSetShaderResources(0, 1, &m_views[(quad / kDrawsPerTexture) % kTextures]);
            }
            // Each quad owns six consecutive vertices, so quad 3 starts at vertex 18.
            m_context->Draw(6, quad * 6);
        }
    }

    // Waits for the frame through a one-texel copy of the resource and a map.
    bool finish(ID3D11Resource* from = nullptr) {
        // The right, bottom and back edges are exclusive, so this box covers exactly the texel at
        // (0, 0).
        const D3D11_BOX texel{0, 0, 0, 1, 1, 1};
        m_context->CopySubresourceRegion(m_readBack, 0, 0, 0, 0, from != nullptr ? from : m_target, 0, &texel);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        // Without the do-not-wait flag, Map blocks until the copy has finished. The copy reads the
        // target after the draws, so the wait covers the whole frame. Without it the loop could
        // measure only how fast commands are recorded.
        if (FAILED(m_context->Map(m_readBack, 0, D3D11_MAP_READ, 0, &mapped))) {
            return false;
        }
        benchmark::DoNotOptimize(*static_cast<volatile std::uint8_t*>(mapped.pData));
        m_context->Unmap(m_readBack, 0);
        return true;
    }

private:
    // The input layout is checked against the vertex shader's input signature, which is why the
    // vertex shader's bytes are passed to that call as well. TEXCOORD starts at byte 8, behind the
    // two position floats, as in TexturedVertex.
    bool makePipeline() {
        const std::vector<std::uint8_t> vs = ZizuzTools::Dxbc::writeTestShaderTwin("textured_vs");
        const std::vector<std::uint8_t> ps = ZizuzTools::Dxbc::writeTestShaderTwin("textured_ps");
        const D3D11_INPUT_ELEMENT_DESC elements[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0},
        };
        D3D11_SAMPLER_DESC sampler{};
        sampler.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
        sampler.AddressU = sampler.AddressV = sampler.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
        sampler.MaxAnisotropy = 1;
        sampler.ComparisonFunc = D3D11_COMPARISON_NEVER;
        sampler.MaxLOD = 1000;
        return SUCCEEDED(m_device->CreateVertexShader(vs.data(), vs.size(), nullptr, &m_vertex)) &&
               SUCCEEDED(m_device->CreatePixelShader(ps.data(), ps.size(), nullptr, &m_pixel)) &&
               SUCCEEDED(m_device->CreateInputLayout(elements, 2, vs.data(), vs.size(), &m_layout)) &&
               SUCCEEDED(m_device->CreateSamplerState(&sampler, &m_sampler));
    }

    bool makeTextures() {
        std::vector<std::uint8_t> texels(kTextureSide * kTextureSide * 4);
        for (UINT i = 0; i < kTextures; ++i) {
            // 16 x 16 texels give t the range 0 to 255, which just fits the green byte. Red and
            // blue depend on the texture: number 3 has red 6 and blue 252, so no two textures are
            // alike.
            for (UINT t = 0; t < kTextureSide * kTextureSide; ++t) {
                texels[t * 4] = static_cast<std::uint8_t>(i * 2);
                texels[t * 4 + 1] = static_cast<std::uint8_t>(t);
                texels[t * 4 + 2] = static_cast<std::uint8_t>(255 - i);
                texels[t * 4 + 3] = 255;
            }
            D3D11_TEXTURE2D_DESC desc{};
            desc.Width = desc.Height = kTextureSide;
            desc.MipLevels = desc.ArraySize = 1;
            desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
            desc.SampleDesc.Count = 1;
            desc.Usage = D3D11_USAGE_IMMUTABLE;
            desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
            // An immutable texture must get its texels at creation. One row is 16 * 4 = 64 bytes.
            const D3D11_SUBRESOURCE_DATA data{texels.data(), kTextureSide * 4, 0};
            ID3D11Texture2D* texture = nullptr;
            ID3D11ShaderResourceView* view = nullptr;
            if (FAILED(m_device->CreateTexture2D(&desc, &data, &texture))) {
                return false;
            }
            // Stored before the view is made, so the destructor also releases this texture if
            // making the view fails.
            m_textures.push_back(texture);
            if (FAILED(m_device->CreateShaderResourceView(texture, nullptr, &view))) {
                return false;
            }
            m_views.push_back(view);
        }
        return true;
    }

    // The quads in a 32 x 32 grid over the whole target.
    bool makeVertices() {
        std::vector<TexturedVertex> vertices;
        for (UINT quad = 0; quad < kQuads; ++quad) {
            // Clip space is 2 wide, so each of the 32 cells is 1/16. Quad 33 lies in column 1, row
            // 1: left -0.9375, top 0.9375, right -0.875, bottom 0.875. In a 256 x 256 target that
            // is 8 x 8 pixels. The 1,000 quads fill 31 rows and 8 cells of the last.
            const float left = -1.0f + static_cast<float>(quad % 32) / 16.0f;
            const float top = 1.0f - static_cast<float>(quad / 32) / 16.0f;
            const float right = left + 1.0f / 16.0f;
            const float bottom = top - 1.0f / 16.0f;
            // Both triangles run clockwise on screen. No rasterizer state is set here, and the
            // default one culls triangles that wind the other way.
            const TexturedVertex corners[6] = {{left, top, 0, 0},     {right, top, 1, 0},   {left, bottom, 0, 1},
                                               {right, top, 1, 0},    {right, bottom, 1, 1}, {left, bottom, 0, 1}};
            vertices.insert(vertices.end(), corners, corners + 6);
        }
        D3D11_BUFFER_DESC desc{static_cast<UINT>(vertices.size() * sizeof(TexturedVertex)), D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
        const D3D11_SUBRESOURCE_DATA data{vertices.data(), 0, 0};
        return SUCCEEDED(m_device->CreateBuffer(&desc, &data, &m_vertices));
    }

    bool makeTarget(UINT width, UINT height) {
        D3D11_TEXTURE2D_DESC desc{};
        desc.Width = width;
        desc.Height = height;
        desc.MipLevels = desc.ArraySize = 1;
        desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc.Count = 1;
        desc.Usage = D3D11_USAGE_DEFAULT;
        desc.BindFlags = D3D11_BIND_RENDER_TARGET;
        // The read back copies the target's description because a region copy needs compatible
        // formats. A staging texture may have no bind flags and needs CPU read access to be
        // mapped.
        D3D11_TEXTURE2D_DESC staging = desc;
        staging.Width = staging.Height = 1;
        staging.Usage = D3D11_USAGE_STAGING;
        staging.BindFlags = 0;
        staging.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        return SUCCEEDED(m_device->CreateTexture2D(&desc, nullptr, &m_target)) &&
               SUCCEEDED(m_device->CreateRenderTargetView(m_target, nullptr, &m_targetView)) &&
               SUCCEEDED(m_device->CreateTexture2D(&staging, nullptr, &m_readBack));
    }

    UINT m_quads;
    bool m_ok = false;
    ID3D11Device* m_device = nullptr;
    ID3D11DeviceContext* m_context = nullptr;
    ID3D11VertexShader* m_vertex = nullptr;
    ID3D11PixelShader* m_pixel = nullptr;
    ID3D11InputLayout* m_layout = nullptr;
    ID3D11SamplerState* m_sampler = nullptr;
    ID3D11Buffer* m_vertices = nullptr;
    std::vector<ID3D11Texture2D*> m_textures;
    std::vector<ID3D11ShaderResourceView*> m_views;
    ID3D11Texture2D* m_target = nullptr;
    ID3D11RenderTargetView* m_targetView = nullptr;
    ID3D11Texture2D* m_readBack = nullptr;
};

// Both devices run through the same code, so only the device differs. The scene is built before
// the loop and its cost is not timed.
void quadFrame(benchmark::State& state, bool vulkan) {
    QuadScene scene(vulkan, kFrameSide, kFrameSide, kQuads);
    if (!scene.ok()) {
        state.SkipWithError("the device or its resources could not be made");
        return;
    }
    for (auto _ : state) {
        scene.draw();
        if (!scene.finish()) {
            state.SkipWithError("the read back failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_QuadFrameNull(benchmark::State& state) { quadFrame(state, false); }
void BM_QuadFrameVulkan(benchmark::State& state) { quadFrame(state, true); }

// One frame of a few quads over the window's size, presented at sync 0 or
// drawn into a texture of the same size and waited for.
void windowFrame(benchmark::State& state, bool present) {
    // Both variants make the window and a Vulkan scene, even though the offscreen one never shows
    // the window, so their setup differs only in the swap chain.
    if (!Platform::initializeWindowSystem()) {
        state.SkipWithError("no window system");
        return;
    }
    Platform::WindowCreateInfo info;
    info.title = "device bench";
    info.width = kWindowWidth;
    info.height = kWindowHeight;
    info.procedure = &Platform::defaultWindowProcedure;
    Platform::WindowHandle window = Platform::createWindow(info);
    {
        // The inner block makes the scene, the swap chain and its views go away before the window
        // they belong to is destroyed. The 32 quads fill only the top row of the grid, each 20
        // pixels wide and 11.25 high.
        QuadScene scene(true, kWindowWidth, kWindowHeight, 32);
        IDXGIFactory1* factory = nullptr;
        IDXGISwapChain* chain = nullptr;
        ID3D11Texture2D* back = nullptr;
        ID3D11RenderTargetView* backView = nullptr;
        bool ok = window != nullptr && scene.ok();
        if (ok && present) {
            Platform::showWindow(window);
            DXGI_SWAP_CHAIN_DESC desc{};
            desc.BufferDesc.Width = kWindowWidth;
            desc.BufferDesc.Height = kWindowHeight;
            desc.BufferDesc.RefreshRate = {60, 1};
            desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
            desc.SampleDesc = {1, 0};
            desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
            desc.BufferCount = 1;
            desc.OutputWindow = reinterpret_cast<HWND>(window);
            desc.Windowed = TRUE;
            desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
            // Each call needs the pointer made by the one before it. After a failure the later
            // pointers stay null, which release() accepts.
            ok = SUCCEEDED(CreateDXGIFactory1(IID_IDXGIFactory1, reinterpret_cast<void**>(&factory))) &&
                 SUCCEEDED(factory->CreateSwapChain(scene.device(), &desc, &chain)) &&
                 SUCCEEDED(chain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&back))) &&
                 SUCCEEDED(scene.device()->CreateRenderTargetView(back, nullptr, &backView));
        }
        if (!ok) {
            state.SkipWithError("the window, its swap chain or the scene could not be made");
        } else {
            for (auto _ : state) {
                if (present) {
                    scene.draw(backView, kWindowWidth, kWindowHeight);
                    // Interval 0 presents without waiting for a vertical blank. This branch ends
                    // its frame with Present alone; only the offscreen branch waits through
                    // finish().
                    if (FAILED(chain->Present(0, 0))) {
                        state.SkipWithError("Present failed");
                        // Leaves the loop but not the function, so the releases and the window
                        // teardown below still run.
                        break;
                    }
                } else {
                    scene.draw(nullptr, kWindowWidth, kWindowHeight);
                    if (!scene.finish()) {
                        state.SkipWithError("the read back failed");
                        break;
                    }
                }
            }
            state.SetItemsProcessed(state.iterations());
        }
        // The view and back buffer are released before their swap chain, and all of them before
        // the scene gives up its device.
        release(backView);
        release(back);
        release(chain);
        release(factory);
    }
    if (window != nullptr) {
        Platform::destroyWindow(window);
    }
    Platform::terminateWindowSystem();
}

void BM_PresentSync0(benchmark::State& state) { windowFrame(state, true); }
void BM_OffscreenFrame(benchmark::State& state) { windowFrame(state, false); }

BENCHMARK(BM_QuadFrameNull)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadFrameVulkan)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentSync0)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFrame)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    // The medians are looked up by benchmark function name, so renaming a function means changing
    // its string here too.
    const double null = reporter.nanoseconds("BM_QuadFrameNull", "");
    const double vulkan = reporter.nanoseconds("BM_QuadFrameVulkan", "");
    const double present = reporter.nanoseconds("BM_PresentSync0", "");
    const double offscreen = reporter.nanoseconds("BM_OffscreenFrame", "");
    // main() makes sure the variable is set, so getenv does not return null here.
    std::printf("\nMedians (LP_NUM_THREADS=%s):\n", std::getenv("LP_NUM_THREADS"));
    std::printf("  1,000 textured quads into 256 x 256: null %.3f ms, Vulkan %.3f ms, ratio Vulkan / null %.1f\n", null / 1e6, vulkan / 1e6,
                null > 0 ? vulkan / null : 0.0);
    // Medians come in nanoseconds: 4,000,000 prints as 4.000 ms and 250 frames per second. A
    // median of zero prints 0 instead of being divided by.
    std::printf("  640 x 360 frame: presented at sync 0 %.3f ms (%.0f per second), offscreen %.3f ms, ratio present / offscreen %.2f\n",
                present / 1e6, present > 0 ? 1e9 / present : 0.0, offscreen / 1e6, offscreen > 0 ? present / offscreen : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    // The driver's thread count changes every figure: fixed unless the caller set it.
    setenv("LP_NUM_THREADS", "4", 0);
    // The thread count and the driver choice are settled before the first benchmark creates a
    // Vulkan device.
    D3D11Test::useSoftwareVulkanDriver();
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
