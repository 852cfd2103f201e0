/*
 * Loads the GPU data of clusters into a null device and reads the resulting buffers and textures
 * back to compare them with the source bytes. The stream holds the index data, then the vertex
 * data, then the texture images; PClusterGPUDataSizes gives the size of the first two and of the
 * largest single image. Most tests build their objects straight in a cluster and call loadGPUData,
 * while one goes through a written file and readCluster. The device belongs to the render
 * interface and is shared by the tests of the process, so the test that releases it has to create
 * it again.
 */
#include "engine/geometry/cluster_gpu_data_d3d11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/texture_format.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/platform/d3d11/null_device_fixture.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Zizuz::PSerialization::PClusterGPUDataSizes;
using Zizuz::PSerialization::PStreamReaderMemory;

// Formats for the tests: a 32-bit, a block-compressed and an 8-bit one.
PTextureFormatBase& rgba8() {
    // Static, because a texture keeps just the address in m_format. The third argument is the bits
    // per pixel, from which the image sizes in the tests follow.
    static PTextureFormatBase format("RGBA8", 11, 32, 0x1FF8, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM,
                                     DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM);
    return format;
}
PTextureFormatBase& dxt1() {
    // At 4 bits per pixel a 4 x 4 block takes 8 bytes, and a level is stored in whole blocks.
    static PTextureFormatBase format("DXT1", 18, 4, 0x1E39, DXGI_FORMAT_BC1_UNORM, 0, DXGI_FORMAT_BC1_UNORM, 0);
    return format;
}
PTextureFormatBase& l8() {
    static PTextureFormatBase format("L8", 0, 8, 0xFF8, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM,
                                     DXGI_FORMAT_R8_UNORM);
    return format;
}

std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The factor 7 is odd, so 256 bytes in a row are all different, and i >> 8 shifts the next
        // run: with seed 3, byte 0 is 3 and byte 256 is 4. Data taken from a wrong offset
        // therefore shows up in a comparison.
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    }
    return bytes;
}

template <class T>
T* create(PCluster& cluster, std::uint32_t count = 1) {
    // Returns the first of count instances, which stay the cluster's own. The cast passes through
    // PBase so that the address is adjusted if T does not begin with its PBase part.
    return static_cast<T*>(static_cast<PBase*>(cluster.create(count, T::getStaticClassDescriptor(), 0)));
}

// The render interface's null device, read back through the shared helpers.
class ClusterGPUData : public D3D11Test::NullDeviceTest {
protected:
    void SetUp() override {
        // The initialiser of a static runs once per process, so later tests skip the registration.
        // The classes are registered before reflection is started.
        static const bool started = [] {
            getUtilityRendering().initialize();
            registerRenderingClasses();
            PGeometry::registerGeometryClasses();
            ZizuzTest::ensureReflectionStarted();
            return true;
        }();
        (void)started;
        PRenderInterface& renderInterface = getRenderInterface();
        // The device outlives a single test, so it is created here when there is none: in the
        // first test, or after one that released it and did not get it back.
        if (!renderInterface.hasDevice()) {
            PDeviceContextLockGuard lock;
            ASSERT_EQ(renderInterface.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr), ZE_RESULT_NO_ERROR);
        }
        // put() takes the raw pointer as it is, so the reference that the fixture's holder will
        // release is added by hand. Without it the holder would give up the render interface's own
        // reference.
        renderInterface.m_device->AddRef();
        *m_device.put() = renderInterface.m_device;
        renderInterface.m_context->AddRef();
        *m_context.put() = renderInterface.m_context;
    }

    // A buffer has a single subresource, number 0.
    std::vector<std::uint8_t> bufferBytes(ID3D11Buffer* buffer) { return readBack(buffer, 0); }

    // New for each test, as the framework builds a fresh fixture object every time.
    PCluster m_cluster;
};

// With all three sizes zero the load succeeds without visiting the objects. Even the sampler,
// which takes no bytes from the stream, is left uncreated.
TEST_F(ClusterGPUData, AClusterWithoutGPUDataCreatesNothing) {
    auto* sampler = create<PSamplerState>(m_cluster);
    auto* texture = create<PTexture2D>(m_cluster);
    auto* block = create<PGeometry::PIndexDataBlock>(m_cluster);
    ASSERT_NE(sampler, nullptr);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(block, nullptr);
    // A block that wants 4 bytes of an empty index area would be out of range, so the success
    // below shows that it was not looked at.
    block->m_dataSize = 4;
    std::vector<std::uint8_t> bytes = pattern(16, 1);
    PStreamReaderMemory stream(bytes.data(), bytes.size());
    EXPECT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{}, stream, m_cluster), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(stream.m_position, 0u);
    EXPECT_FALSE(sampler->isCreated());
    EXPECT_EQ(texture->getTexture(0), nullptr);
    EXPECT_FALSE(block->isBound());
}

TEST_F(ClusterGPUData, BlocksHoldTheirBytesOfTheIndexAndVertexData) {
    auto* indexBlocks = create<PGeometry::PIndexDataBlock>(m_cluster, 2);
    auto* segment = create<PGeometry::PMeshSegment>(m_cluster);
    auto* vertexBlock = create<PGeometry::PDataBlock>(m_cluster);
    ASSERT_NE(indexBlocks, nullptr);
    ASSERT_NE(segment, nullptr);
    ASSERT_NE(vertexBlock, nullptr);
    indexBlocks[0].m_dataSize = 8;
    // The two blocks split the 16 index bytes into 0 to 7 and 8 to 15, and the segment below takes
    // 4 to 15. Ranges may overlap, since every block gets a buffer of its own.
    indexBlocks[1].m_offsetInIndexBuffer = 8;
    indexBlocks[1].m_dataSize = 8;
    segment->m_indexData.m_offsetInIndexBuffer = 4;
    segment->m_indexData.m_dataSize = 12;
    // Counted from the start of the vertex data, not of the stream: vertex bytes 16 to 31 are
    // stream bytes 32 to 47.
    vertexBlock->m_offsetInVertexBuffer = 16;
    vertexBlock->m_dataSize = 16;
    std::vector<std::uint8_t> index = pattern(16, 3);
    std::vector<std::uint8_t> vertex = pattern(32, 9);
    std::vector<std::uint8_t> file = index;
    file.insert(file.end(), vertex.begin(), vertex.end());
    PStreamReaderMemory stream(file.data(), file.size());
    PClusterGPUDataSizes sizes{16, 32, 0};
    ASSERT_EQ(PSerialization::loadGPUData(sizes, stream, m_cluster), ZE_RESULT_NO_ERROR);
    // 16 index bytes and 32 vertex bytes have been consumed.
    EXPECT_EQ(stream.m_position, 48u);
    EXPECT_EQ(bufferBytes(indexBlocks[0].getBuffer(0)), std::vector<std::uint8_t>(index.begin(), index.begin() + 8));
    EXPECT_EQ(bufferBytes(indexBlocks[1].getBuffer(0)), std::vector<std::uint8_t>(index.begin() + 8, index.end()));
    EXPECT_EQ(bufferBytes(segment->m_indexData.getBuffer(0)), std::vector<std::uint8_t>(index.begin() + 4, index.end()));
    EXPECT_EQ(bufferBytes(vertexBlock->getBuffer(0)), std::vector<std::uint8_t>(vertex.begin() + 16, vertex.end()));
    // Each new buffer starts with its block's own bytes, so the load resets the offsets to 0. An
    // offset left at 8 would point past the 8 bytes of the second block's buffer.
    EXPECT_EQ(indexBlocks[1].m_offsetInIndexBuffer, 0u);
    EXPECT_EQ(segment->m_indexData.m_offsetInIndexBuffer, 0u);
    EXPECT_EQ(vertexBlock->m_offsetInVertexBuffer, 0u);
    EXPECT_TRUE(indexBlocks[0].isBound());
    D3D11_BUFFER_DESC description{};
    indexBlocks[0].getBuffer(0)->GetDesc(&description);
    // Blocks of the default memory type cannot be written after creation, but shaders may read
    // them as well as the input stage.
    EXPECT_EQ(description.Usage, D3D11_USAGE_IMMUTABLE);
    EXPECT_EQ(description.BindFlags, UINT{D3D11_BIND_INDEX_BUFFER | D3D11_BIND_SHADER_RESOURCE});
}

// Takes the whole way from a written file to buffers, so the sizes come from the file's header and
// the blocks from its instance lists.
TEST_F(ClusterGPUData, AWriterMadeClusterGetsItsBuffersThroughTheReader) {
    ZizuzTest::ensureClusterReading();
    PClassDescriptor* blockClass = PGeometry::PDataBlock::getStaticClassDescriptor();
    ZizuzTools::ClusterWriter writer = ZizuzTest::makeLargeCluster(1);
    ZizuzTools::InstanceList blocks;
    blocks.m_class = writer.addClassFromRuntime(blockClass);
    blocks.m_count = 2;
    for (std::uint32_t index = 0; index < 2; ++index) {
        PGeometry::PDataBlock block;
        // The blocks sit side by side: bytes 0 to 15 and 16 to 31 of the vertex data.
        block.m_offsetInVertexBuffer = 16 * index;
        block.m_dataSize = 16;
        blocks.m_objects.push_back(ZizuzTools::ClusterWriter::imageOf(blockClass, &block));
    }
    writer.addList(blocks);
    std::vector<std::uint8_t> vertex = pattern(32, 9);
    writer.m_vertexData = vertex;
    // The same vertex bytes are expected for both orders: the GPU data is carried over as it
    // stands, whichever order the file's fields use.
    for (ZizuzTools::ByteOrder order : {ZizuzTools::ByteOrder::kLittle, ZizuzTools::ByteOrder::kBig}) {
        std::vector<std::uint8_t> file = writer.write(order);
        PStreamReaderMemory stream(file.data(), file.size());
        PCluster cluster;
        ASSERT_EQ(PSerialization::readCluster(stream, cluster), ZE_RESULT_NO_ERROR);
        // The GPU data closes the file, so a correct read ends exactly at the file's size.
        EXPECT_EQ(stream.m_position, file.size());
        PInstanceList* list = cluster.m_instanceLists.first();
        // The blocks were added after the writer's own lists and are third in the cluster, two
        // steps from the first. The null check ends the walk if there are fewer lists.
        for (int step = 0; step < 2 && list != nullptr; ++step) {
            list = cluster.m_instanceLists.next(list);
        }
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->m_class, blockClass);
        for (std::uint32_t index = 0; index < 2; ++index) {
            auto* block = static_cast<PGeometry::PDataBlock*>(static_cast<PBase*>(list->getInstance(index)));
            EXPECT_TRUE(block->isBound());
            EXPECT_EQ(bufferBytes(block->getBuffer(0)),
                      std::vector<std::uint8_t>(vertex.begin() + 16 * index, vertex.begin() + 16 * (index + 1)));
        }
    }
}

TEST_F(ClusterGPUData, GPUWritableBlocksGetUnorderedAccess) {
    auto* block = create<PGeometry::PDataBlock>(m_cluster);
    ASSERT_NE(block, nullptr);
    // Set before the load, because usage and views are settled when the buffer is created.
    block->m_memoryType = PGeometry::PDataBlockBase::kMemoryTypeGPUWritable;
    block->m_dataSize = 16;
    std::vector<std::uint8_t> vertex = pattern(16, 5);
    PStreamReaderMemory stream(vertex.data(), vertex.size());
    ASSERT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{0, 16, 0}, stream, m_cluster), ZE_RESULT_NO_ERROR);
    // The view is there and the buffer still starts out with the file's bytes, as the next check
    // shows.
    ASSERT_NE(block->m_buffers.at(0)->m_unorderedAccessView, nullptr);
    EXPECT_EQ(bufferBytes(block->getBuffer(0)), vertex);
}

TEST_F(ClusterGPUData, BlocksOutsideTheirDataAreRefused) {
    auto* block = create<PGeometry::PIndexDataBlock>(m_cluster);
    ASSERT_NE(block, nullptr);
    // 12 + 8 = 20 runs past the 16 index bytes, though the offset and the size would each fit
    // alone.
    block->m_offsetInIndexBuffer = 12;
    block->m_dataSize = 8;
    std::vector<std::uint8_t> index = pattern(16, 3);
    PStreamReaderMemory stream(index.data(), index.size());
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{16, 0, 0}, stream, m_cluster),
              ZE_RESULT_CORRUPT_DATA_SOURCE);
    EXPECT_FALSE(block->isBound());
}

TEST_F(ClusterGPUData, TextureImagesAreReadAtTheirLevelSizes) {
    // 256 x 128, two more levels, 32 bits.
    {
        PCluster cluster;
        auto* texture = create<PTexture2D>(cluster);
        ASSERT_NE(texture, nullptr);
        texture->m_format = &rgba8();
        texture->m_width = 256;
        texture->m_height = 128;
        // Counts the levels below the full one, so the texture has three: 131072 + 32768 + 8192 =
        // 172032 bytes at 4 bytes per pixel.
        texture->m_mipmapCount = 2;
        std::vector<std::uint8_t> image = pattern(172032, 11);
        PStreamReaderMemory stream(image.data(), image.size());
        ASSERT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{0, 0, 172032}, stream, cluster), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(stream.m_position, 172032u);
        EXPECT_TRUE(texture->isCreated());
        EXPECT_EQ(readBack(texture->getTexture(0), 0), std::vector<std::uint8_t>(image.begin(), image.begin() + 131072));
        // Level 2 is 64 x 32 and starts after the first two levels, at byte 163840; a wrong size
        // for level 1 would shift it.
        EXPECT_EQ(readBack(texture->getTexture(0), 2),
                  std::vector<std::uint8_t>(image.begin() + 131072 + 32768, image.end()));
        ASSERT_NE(texture->getShaderResourceView(0), nullptr);
    }
    // 6 x 6 block-compressed at 4 bits, two more levels: 32 + 8 + 8 bytes.
    {
        PCluster cluster;
        auto* texture = create<PTexture2D>(cluster);
        ASSERT_NE(texture, nullptr);
        texture->m_format = &dxt1();
        // 6 x 6 pixels need 2 x 2 blocks, hence 32 bytes; the 3 x 3 and 1 x 1 levels still take
        // one whole block of 8 bytes each.
        texture->m_width = 6;
        texture->m_height = 6;
        texture->m_mipmapCount = 2;
        std::vector<std::uint8_t> image = pattern(48, 13);
        // Twelve bytes follow the image, so a reader that took more than its 48 bytes would leave
        // the stream at a later position.
        image.resize(60, 0xEE);
        PStreamReaderMemory stream(image.data(), image.size());
        ASSERT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{0, 0, 48}, stream, cluster), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(stream.m_position, 48u);
        EXPECT_EQ(readBack(texture->getTexture(0), 0), std::vector<std::uint8_t>(image.begin(), image.begin() + 32));
        EXPECT_EQ(readBack(texture->getTexture(0), 1), std::vector<std::uint8_t>(image.begin() + 32, image.begin() + 40));
    }
    // A cube map of edge 16 at 8 bits, one level: 6 x 256 bytes, face after face.
    {
        PCluster cluster;
        auto* cube = create<PTextureCubeMap>(cluster);
        ASSERT_NE(cube, nullptr);
        cube->m_format = &l8();
        cube->m_size = 16;
        cube->m_textureFlags = 0;
        std::vector<std::uint8_t> image = pattern(1536, 17);
        PStreamReaderMemory stream(image.data(), image.size());
        ASSERT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{0, 0, 1536}, stream, cluster), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(stream.m_position, 1536u);
        // With a single level the subresource number is the face number: face 5 starts at 5 * 256
        // = 1280.
        EXPECT_EQ(readBack(cube->getTexture(0), 5), std::vector<std::uint8_t>(image.begin() + 1280, image.end()));
        EXPECT_TRUE(cube->isCreated());
    }
    // The array kinds only get their image: 2 slices of 4 x 4 at 8 bits.
    {
        PCluster cluster;
        auto* array = create<PTexture2DArray>(cluster);
        ASSERT_NE(array, nullptr);
        array->m_format = &l8();
        array->m_width = 4;
        array->m_height = 4;
        array->m_slices = 2;
        std::vector<std::uint8_t> image = pattern(32, 19);
        PStreamReaderMemory stream(image.data(), image.size());
        // The third size is the largest image the load makes room for; this one needs 4 * 4 * 2 =
        // 32 bytes and the header promises 16.
        ASSERT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{0, 0, 16}, stream, cluster),
                  ZE_RESULT_CORRUPT_DATA_SOURCE)
            << "an image larger than the header's largest cannot be staged";
        // A new stream, so that the second attempt starts at byte 0 whatever the refused one
        // consumed.
        PStreamReaderMemory again(image.data(), image.size());
        ASSERT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{0, 0, 32}, again, cluster), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(again.m_position, 32u);
        // The bytes are consumed, which keeps the stream in place for whatever follows, yet no
        // device object is made.
        EXPECT_FALSE(array->isCreated());
    }
}

TEST_F(ClusterGPUData, UnknownFormatsShortDataAndNoDeviceFail) {
    {
        // The texture has a size but no format, so the length of its image cannot be worked out.
        PCluster cluster;
        auto* texture = create<PTexture2D>(cluster);
        ASSERT_NE(texture, nullptr);
        texture->m_width = 4;
        texture->m_height = 4;
        ZizuzTest::RecordingSink sink;
        std::vector<std::uint8_t> bytes(16);
        PStreamReaderMemory stream(bytes.data(), bytes.size());
        EXPECT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{0, 0, 16}, stream, cluster),
                  ZE_RESULT_INSUFFICIENT_INFORMATION);
        EXPECT_EQ(texture->getTexture(0), nullptr);
    }
    {
        PCluster cluster;
        // The header announces 16 index bytes and the stream has 10. The cluster is empty, so the
        // failure comes from reading the data and not from an object.
        std::vector<std::uint8_t> bytes(10);
        PStreamReaderMemory stream(bytes.data(), bytes.size());
        EXPECT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{16, 0, 0}, stream, cluster), ZE_RESULT_UNKNOWN_ERROR);
    }
    {
        PCluster cluster;
        {
            // The inner scope gives the lock back before the load is tried.
            PDeviceContextLockGuard lock;
            getRenderInterfaceLocked().releaseDevice();
        }
        // SetUp gave the fixture references of its own; they are dropped too, or the old device
        // would live on. readBack has no device to work with from here on.
        m_device.reset();
        m_context.reset();
        ZizuzTest::RecordingSink sink;
        std::vector<std::uint8_t> bytes(16);
        PStreamReaderMemory stream(bytes.data(), bytes.size());
        EXPECT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{16, 0, 0}, stream, cluster), ZE_RESULT_UNSUPPORTED);
        // The missing device is noticed before a byte is read, and it is reported with a single
        // line.
        EXPECT_EQ(stream.m_position, 0u);
        EXPECT_EQ(sink.lines().size(), 1u);
        PDeviceContextLockGuard lock;
        // Restores the shared device for the tests that run after this one in the same process.
        EXPECT_EQ(getRenderInterface().createDeviceAndSwapChain(64, 64, 1, true, false, nullptr), ZE_RESULT_NO_ERROR)
            << "the device comes back";
    }
}

TEST_F(ClusterGPUData, SamplersPassStatesAndProgramsGetTheirDeviceObjects) {
    auto* sampler = create<PSamplerState>(m_cluster);
    // Pass states live inside their passes.
    auto* pass = create<PShaderPass>(m_cluster);
    // Programs have no default constructor: their storage is built in place.
    PInstanceList* list = m_cluster.allocateInstances(2, PShaderVertexProgramD3D11::getStaticClassDescriptor(), 0);
    ASSERT_NE(list, nullptr);
    auto* programs = reinterpret_cast<PShaderVertexProgramD3D11*>(list->m_data);
    // allocateInstances is used here for its storage, so both programs have to be constructed
    // before a member is touched.
    for (std::uint32_t index = 0; index < 2; ++index) {
        ::new (static_cast<void*>(programs + index)) PShaderVertexProgramD3D11();
    }
    ASSERT_NE(sampler, nullptr);
    ASSERT_NE(pass, nullptr);
    PShaderPassStateD3D11* state = &pass->m_state;
    ASSERT_NE(programs, nullptr);
    const std::vector<std::uint8_t> code = D3D11Test::minimalShaderCode();
    // The first program gets code and the second stays empty, which sets a real shader beside the
    // case without one.
    ASSERT_EQ(programs[0].m_compiledCode.resize(static_cast<std::uint32_t>(code.size())), ZE_RESULT_NO_ERROR);
    std::copy(code.begin(), code.end(), programs[0].m_compiledCode.begin());
    programs[0].m_shaderProfile = 0x76733530u;
    programs[0].m_constantBufferSize = 64;
    programs[1].m_shaderProfile = 0x76733530u;
    // No object uses these 4 bytes. They make the GPU data non-empty, because with all sizes at
    // zero the load would return before creating any of these objects.
    std::vector<std::uint8_t> vertex(4);
    PStreamReaderMemory stream(vertex.data(), vertex.size());
    ASSERT_EQ(PSerialization::loadGPUData(PClusterGPUDataSizes{0, 4, 0}, stream, m_cluster), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(sampler->isCreated());
    D3D11_SAMPLER_DESC description{};
    sampler->m_samplerState->GetDesc(&description);
    EXPECT_EQ(description.Filter, D3D11_FILTER_ANISOTROPIC) << "a default sampler is trilinear";
    EXPECT_EQ(description.MaxAnisotropy, 2u);
    // Loading the pass fills the state embedded in it, including a second raster state for
    // wireframe drawing.
    EXPECT_NE(state->m_rasterState, nullptr);
    EXPECT_NE(state->m_wireframeRasterState, nullptr);
    EXPECT_NE(state->m_blendState, nullptr);
    EXPECT_NE(state->m_depthStencilState, nullptr);
    EXPECT_NE(programs[0].m_shader, nullptr);
    EXPECT_NE(programs[0].m_constantBuffer, nullptr);
    // The program's own copy of the constants is sized from m_constantBufferSize, together with
    // the device buffer checked above.
    EXPECT_EQ(programs[0].m_constantData.count(), 64u);
    EXPECT_EQ(programs[1].m_shader, nullptr) << "empty code makes no shader and is no error";
}

}  // namespace
