// Cost of the per-instance binding on the null device: 10,000 instances of
// one pass (two matrix arrays, 4 textures and 2 samplers, 3 vertex streams;
// only the per-instance level changes) through upload, bind, commit and
// draw, against the bare context calls the same instances end in, measured
// in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/texture_format.h"
#include "platform/d3d11/null_device.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using PEntry = PShaderParameterCaptureBufferLocationTypeConstantBuffer;

constexpr std::uint32_t kInstances = 10000;
constexpr std::uint32_t kStreams = 3;
constexpr std::uint32_t kTextures = 4;
constexpr std::uint32_t kSamplers = 2;
// Size in bytes of each program's constant image. The matrices fill bytes 0 to 223 of it, so the
// level 3 parameters fit.
constexpr std::uint32_t kImage = 256;
// Level 3: two 4 x 3 matrices, two 4 x 4 matrices, then the stream records.
constexpr std::uint32_t kStreamRecords = 224;
constexpr std::uint32_t kLevel3Bytes = kStreamRecords + kStreams * sizeof(PCapturedStream);
constexpr std::uint32_t kTriangleList = 4;

// Gives a program just enough to be bound: 20 bytes of code and a constant buffer of kImage bytes
// at index 0. The code array must be resized before the copy, which writes straight into its
// storage.
void setCode(PShaderProgramD3D11& program) {
    const std::uint32_t words[5] = {0x07230203, 0x00010000, 0, 1, 0};
    (void)program.m_compiledCode.resize(sizeof words);
    std::memcpy(program.m_compiledCode.begin(), words, sizeof words);
    program.m_constantBufferSize = kImage;
    program.m_globalConstantBufferIndex = 0;
}

// Describes one parameter: where its bytes start in the capture buffer, where they go, how many
// there are and their type. For textures and samplers the location is the slot, and size and type
// stay 0.
PEntry entry(std::uint16_t offset, std::uint32_t location, std::uint32_t size, std::uint8_t type) {
    PEntry made;
    made.m_offset = offset;
    made.m_constantBufferLocation = location;
    made.m_size = size;
    made.m_type = type;
    return made;
}

// The device, the pass with its resources and the instances' capture buffers.
class Scene {
public:
    // Builds everything the timed loops use. Failures collect in m_ok, and the && chains skip the
    // remaining device calls after the first one. The callers already hold a context lock guard,
    // so the guard taken here nests inside theirs on the same thread.
    Scene() {
        {
            PDeviceContextLockGuard lock;
            // An earlier scene or run may have left a device behind, so it is released before a
            // new one is made.
            getRenderInterfaceLocked().releaseDevice();
            m_ok = getRenderInterfaceLocked().createDeviceAndSwapChain(64, 64, 1, true, false, nullptr) ==
                   ZE_RESULT_NO_ERROR;
        }
        // Without a device the instance list stays empty. drawAll() takes m_instances.back(), so
        // callers must check ok() first.
        if (!m_ok) {
            return;
        }
        setCode(m_vertex);
        setCode(m_fragment);
        for (std::uint32_t index = 0; index < kStreams; ++index) {
            // The layout grows by one stream per pass: TEXCOORD0 to TEXCOORD2 in input slots 0 to
            // 2, each four floats wide. That makes 16 bytes per vertex, the same figure as the
            // block's element size and the stride in callsAlone().
            PStreamInputLayoutD3D11& layout = m_vertex.m_inputLayout;
            (void)resizeStreamInputs(layout.m_streams, index + 1);
            (void)PString::assign(layout.m_streams[index].m_string.m_buffer, "TEXCOORD");
            layout.m_streams[index].m_semanticIndex = index;
            layout.m_streams[index].m_d3dFormat = DXGI_FORMAT_R32G32B32A32_FLOAT;
            layout.m_streams[index].m_inputSlot = index;
            m_ok = m_ok && m_blocks[index].initialize(16, 64, 1, nullptr) == ZE_RESULT_NO_ERROR;
            // 64 elements of 16 bytes give 1,024 bytes.
            m_blocks[index].m_dataSize = 16 * 64;
            m_ok = m_ok && m_blocks[index].bind() == ZE_RESULT_NO_ERROR;
            m_streams[index].m_offset = 0;
        }
        m_pass.m_vertexProgram = &m_vertex;
        m_pass.m_fragmentProgram = &m_fragment;
        (void)m_pass.m_streamLocations.resize(kStreams);
        for (std::uint32_t index = 0; index < kStreams; ++index) {
            // These offsets must agree with the place where the stream records are copied into
            // each instance's level 3 bytes further down. They are stored in 16 bits, so the level
            // 3 layout has to stay below 65,536 bytes.
            m_pass.m_streamLocations[index].m_offset =
                static_cast<std::uint16_t>(kStreamRecords + index * sizeof(PCapturedStream));
        }
        // The matrix arrays change per instance (level 3).
        PShaderPassParameterLocationTypesConstantBuffer& constants = m_pass.m_vertexParameterLocation;
        (void)constants.m_parameterLocations.resize(2);
        // Two 4 x 3 float matrices take 2 * 48 = 96 bytes, and two 4 x 4 matrices take 2 * 64 =
        // 128 bytes starting right behind them. Together they end at 224, where the stream records
        // begin. The count is indexed by level, here 3.
        constants.m_parameterLocations[0] = entry(0, 0, 96, 48);
        constants.m_parameterLocations[1] = entry(96, 96, 128, 49);
        constants.m_parameterCount[3] = 2;
        // Textures and samplers belong to the material (level 1).
        PShaderPassParameterLocationTypesConstantBuffer& resources = m_pass.m_fragmentTexParameterLocation;
        (void)resources.m_parameterLocations.resize(kTextures + kSamplers);
        // Each resource record gets a 32-byte slot, so six records take 192 bytes. A record larger
        // than 32 bytes would run into the next one.
        m_level1.assign(32 * (kTextures + kSamplers), 0);
        for (std::uint32_t index = 0; index < kTextures; ++index) {
            m_ok = m_ok && m_textures[index].setDimensions(4, 4, findBuiltInTextureFormat("RGBA8"), 0) == ZE_RESULT_NO_ERROR &&
                   m_textures[index].createResources() == ZE_RESULT_NO_ERROR;
            PShaderParameterCaptureBufferTexture2D record;
            // The capture bytes hold a raw pointer to a member of this scene, so the scene must
            // not be copied or moved and has to outlive its instances.
            record.m_texture = &m_textures[index];
            std::memcpy(m_level1.data() + 32 * index, &record, sizeof record);
            resources.m_parameterLocations[index] = entry(static_cast<std::uint16_t>(32 * index), index, 0, 0);
        }
        for (std::uint32_t index = 0; index < kSamplers; ++index) {
            m_ok = m_ok && m_samplers[index].createResource() == ZE_RESULT_NO_ERROR;
            PShaderParameterCaptureBufferSampler record;
            record.m_samplerState = &m_samplers[index];
            // Sampler records follow the four texture records, at bytes 128 and 160, but their
            // slots count from 0 again.
            const std::uint32_t at = 32 * (kTextures + index);
            std::memcpy(m_level1.data() + at, &record, sizeof record);
            resources.m_parameterLocations[kTextures + index] = entry(static_cast<std::uint16_t>(at), index, 0, 0);
        }
        resources.m_parameterCount[1] = kTextures + kSamplers;

        m_level3.assign(std::size_t{kInstances} * kLevel3Bytes, 0);
        for (std::uint32_t instance = 0; instance < kInstances; ++instance) {
            std::uint8_t* bytes = m_level3.data() + std::size_t{instance} * kLevel3Bytes;
            for (std::uint32_t word = 0; word < kStreamRecords / 4; ++word) {
                // Neighbouring instances differ in every matrix word: word 2 is 7 in instance 5
                // and 8 in instance 6. The matrix data therefore really changes from one instance
                // to the next.
                const float value = static_cast<float>(instance + word);
                std::memcpy(bytes + 4 * word, &value, 4);
            }
            for (std::uint32_t index = 0; index < kStreams; ++index) {
                // Every instance names the same blocks and streams, so the vertex streams do not
                // change during a run.
                PCapturedStream record{&m_blocks[index], &m_streams[index], 0};
                std::memcpy(bytes + kStreamRecords + index * sizeof record, &record, sizeof record);
            }
        }
        m_instances.resize(kInstances);
        for (std::uint32_t index = 0; index < kInstances; ++index) {
            PRenderInstance& made = m_instances[index];
            made.m_pass = &m_pass;
            // All instances share one level 1 buffer, while each has its own slice of level 3. The
            // instances keep raw pointers, so neither vector may be resized after this.
            made.m_captureBuffers[1] = m_level1.data();
            made.m_captureBufferSizes[1] = static_cast<std::uint32_t>(m_level1.size());
            made.m_captureBuffers[3] = m_level3.data() + std::size_t{index} * kLevel3Bytes;
            made.m_captureBufferSizes[3] = kLevel3Bytes;
        }
    }
    // Teardown runs from users to owners: the binding lets go of what it refers to, the resources
    // are released, the bound state is reset, and the device they were made on goes last.
    ~Scene() {
        PDeviceContextLockGuard lock;
        PShaderPassD3D11::clearBinding(m_binding);
        m_vertex.releaseResources();
        m_fragment.releaseResources();
        for (PTexture2D& texture : m_textures) {
            texture.releaseResources();
        }
        for (PSamplerState& sampler : m_samplers) {
            (void)sampler.releaseResource();
        }
        for (PGeometry::PDataBlock& block : m_blocks) {
            (void)block.unbind();
        }
        getBoundState().reset();
        getRenderInterfaceLocked().releaseDevice();
    }

    bool ok() const { return m_ok; }

    // One run of every instance; false when a draw is refused.
    bool drawAll() {
        bool drawn = true;
        PRenderInterface& renderInterface = getRenderInterfaceLocked();
        const PRenderInstance* previous = nullptr;
        for (const PRenderInstance& instance : m_instances) {
            // The first instance has no predecessor and is bound from scratch. Later ones are
            // given the previous instance, against which the unchanged levels can be recognised.
            bindRenderInstance(m_binding, previous, instance);
            // The draw stands on the left of &&, so it is still issued after an earlier refusal
            // and each run does the same number of draws.
            drawn = renderInterface.draw(kTriangleList, 0, 3) && drawn;
            previous = &instance;
        }
        // The binding is released with the instance bound last, so the next run can start again
        // without a predecessor.
        releaseRenderInstance(m_binding, m_instances.back());
        return drawn;
    }

    // The context calls an instance of the run above ends in: both images
    // sent, the streams set and the draw.
    void callsAlone() {
        ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
        ID3D11Buffer* buffers[kStreams];
        UINT strides[kStreams];
        UINT offsets[kStreams];
        // The arrays are filled once, outside the loop, which leaves exactly four context calls
        // per instance: 40,000 in a run.
        for (std::uint32_t index = 0; index < kStreams; ++index) {
            buffers[index] = m_blocks[index].m_buffers.at(0)->m_buffer;
            strides[index] = 16;
            offsets[index] = 0;
        }
        for (std::uint32_t instance = 0; instance < kInstances; ++instance) {
            context->UpdateSubresource(m_vertex.m_constantBuffer, 0, nullptr, m_vertex.m_constantData.begin(), kImage,
                                       kImage);
            context->IASetVertexBuffers(0, kStreams, buffers, strides, offsets);
            context->UpdateSubresource(m_fragment.m_constantBuffer, 0, nullptr, m_fragment.m_constantData.begin(), kImage,
                                       kImage);
            context->Draw(3, 0);
        }
    }

    // The context calls of one instance in the middle of a run.
    std::size_t callsPerInstance() {
        Platform::D3D11::NullCommandLog* log = Platform::D3D11::nullCommandLog(getRenderInterfaceLocked().m_context);
        // The first instance pays for the full binding. The log is cleared after its draw, so only
        // the calls of the second instance, bound against the first, are counted.
        bindRenderInstance(m_binding, nullptr, m_instances[0]);
        (void)getRenderInterfaceLocked().draw(kTriangleList, 0, 3);
        log->clear();
        bindRenderInstance(m_binding, &m_instances[0], m_instances[1]);
        (void)getRenderInterfaceLocked().draw(kTriangleList, 0, 3);
        const std::size_t calls = log->size();
        releaseRenderInstance(m_binding, m_instances[1]);
        return calls;
    }

private:
    bool m_ok = false;
    PShaderVertexProgram m_vertex;
    PShaderFragmentProgram m_fragment;
    PShaderPass m_pass;
    PGeometry::PDataBlock m_blocks[kStreams];
    PGeometry::PVertexStream m_streams[kStreams];
    PTexture2D m_textures[kTextures];
    PSamplerState m_samplers[kSamplers];
    std::vector<std::uint8_t> m_level1;
    std::vector<std::uint8_t> m_level3;
    std::vector<PRenderInstance> m_instances;
    PShaderBindingState m_binding;
};

void BM_BindAndDrawInstances(benchmark::State& state) {
    // Declared before the scene, so the lock is still held while the scene's destructor runs.
    // drawAll() takes no lock of its own and relies on this one.
    PDeviceContextLockGuard lock;
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    for (auto _ : state) {
        if (!scene.drawAll()) {
            // After SkipWithError the loop has to be left by hand, and returning also skips the
            // item count.
            state.SkipWithError("a draw was refused");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_ContextCallsAlone(benchmark::State& state) {
    PDeviceContextLockGuard lock;
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    for (auto _ : state) {
        scene.callsAlone();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_BindAndDrawInstances)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextCallsAlone)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    // An iteration draws all 10,000 instances, so a median of 5 ms, or 5,000,000 ns, comes out as
    // 500 ns per instance.
    const double bound = reporter.nanoseconds("BM_BindAndDrawInstances", "") / kInstances;
    const double alone = reporter.nanoseconds("BM_ContextCallsAlone", "") / kInstances;
    std::printf("\nMedians per instance (%u instances of one pass):\n", kInstances);
    std::printf("  upload, bind, commit and draw: %8.1f ns\n", bound);
    std::printf("  the context calls alone:       %8.1f ns\n", alone);
    std::printf("  ratio: %.2f\n", alone > 0 ? bound / alone : 0.0);
}

// Counts the calls on a scene of its own, which is gone again before the benchmarks start. A scene
// that could not be made is reported as 0 calls.
std::string introduction() {
    PDeviceContextLockGuard lock;
    Scene scene;
    char text[160];
    std::snprintf(text, sizeof text, "Context calls per instance after the first: %zu (the baseline makes 4)\n",
                  scene.ok() ? scene.callsPerInstance() : std::size_t{0});
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string text = introduction();
    return ZizuzBench::runWithMedians(argc, argv, &printSummary, text);
}
