// The rendering fixture written by the writers and read back by the cluster
// reader on the null device, in both byte orders; its dump; and names that
// no longer resolve.
#include "tools/cluster/rendering_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/stream_input_layout_d3d11.h"
#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/cluster_gpu_data_d3d11.h"
#include "engine/geometry/render_data_type.h"
#include "engine/lighting/pbr_light_probe.h"
#include "engine/rendering/light.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/texture_format.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/tools/cluster/cluster_objects.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/cluster_dump.h"
#include "tools/cluster/object_graph_writer.h"
#include "platform/d3d11/null_device.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using ZizuzTools::ByteOrder;

using ZizuzTest::objectsOf;

// Replaces every stored occurrence of a name by another of the same length.
void rename(std::vector<std::uint8_t>& bytes, const std::string& from, const std::string& to) {
    // Names are overwritten in place, so equal lengths are what keeps the rest of the stored bytes
    // at their offsets. The two names must also differ: the search restarts at the place just
    // replaced, and an unchanged name would be found there again without end.
    ASSERT_EQ(from.size(), to.size());
    auto at = bytes.begin();
    bool found = false;
    while ((at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end()) {
        std::copy(to.begin(), to.end(), at);
        found = true;
    }
    ASSERT_TRUE(found) << from;
}

// Gives the tests reflection, cluster reading and rendering already started and a device to load
// onto. The device outlives the single test: SetUp asks the render interface for it and creates
// one when there is none.
class RenderingClusters : public ::testing::Test {
protected:
    void SetUp() override {
        // Every time: a test may have stopped the rendering module (and its texture
        // formats) since; this starts it again.
        ZizuzTools::startRenderingForClusters();
        static const bool started = [] {
            ZizuzTest::ensureReflectionStarted();
            ZizuzTest::ensureClusterReading();
            PGeometry::installClusterGPUDataLoader();
            return true;
        }();
        (void)started;
        // The guard has to be held before the render interface is fetched, and it stays held to
        // the end of SetUp, device creation included.
        PDeviceContextLockGuard lock;
        PRenderInterface& renderInterface = getRenderInterfaceLocked();
        if (!renderInterface.hasDevice()) {
            ASSERT_EQ(renderInterface.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr), ZE_RESULT_NO_ERROR);
        }
    }

    // Writes the fixture in the given byte order and reports the writer's first problem as a
    // failure. EXPECT is used because GoogleTest's fatal ASSERT macros need a function returning
    // void; the bytes go back to the test even when there were problems.
    static std::vector<std::uint8_t> fixture(ByteOrder order) {
        std::vector<std::string> problems;
        std::vector<std::uint8_t> bytes = ZizuzTools::writeRenderingCluster(order, &problems);
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
        return bytes;
    }

    // The stream is built on the caller's bytes and lives just for this call. Tests may pass the
    // result of fixture() directly, a temporary that is gone when the statement ends, so objects
    // inspected afterwards have to stand without it.
    static PResult load(const std::vector<std::uint8_t>& bytes, PCluster& cluster) {
        PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        return PSerialization::readCluster(stream, cluster);
    }
};

TEST_F(RenderingClusters, TheFixtureLoadsInBothByteOrdersIntoLiveObjects) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(order == ByteOrder::kLittle ? "little" : "big");
        PCluster cluster;
        ASSERT_EQ(load(fixture(order), cluster), ZE_RESULT_NO_ERROR);

        std::vector<PTexture2D*> textures = objectsOf<PTexture2D>(cluster);
        // The loop below pairs loaded textures with table rows by index, which needs equal counts
        // and a load that keeps the order of the table.
        ASSERT_EQ(textures.size(), std::size(ZizuzTools::kRenderingFixtureTextures));
        for (std::size_t index = 0; index < textures.size(); ++index) {
            const ZizuzTools::RenderingFixtureTexture& spec = ZizuzTools::kRenderingFixtureTextures[index];
            EXPECT_STREQ(textures[index]->getFormatName(), spec.m_format);
            // This compares addresses: the reference must resolve to the very format object that a
            // lookup by name returns, not to a copy with the same name.
            EXPECT_EQ(textures[index]->m_format, findTextureFormat(spec.m_format));
            EXPECT_EQ(textures[index]->m_width, spec.m_width);
            EXPECT_TRUE(textures[index]->isCreated()) << spec.m_format;
            EXPECT_NE(textures[index]->getTexture(0), nullptr) << spec.m_format;
            EXPECT_EQ(textures[index]->m_description.Format,
                      static_cast<DXGI_FORMAT>(findTextureFormat(spec.m_format)->m_resourceFormat));
        }
        EXPECT_NE(textures[2]->m_description.BindFlags & D3D11_BIND_DEPTH_STENCIL, 0u) << "the depth target";
        // at(0) throws when the cluster holds no such object, so a missing object fails the test
        // instead of reading past the end of the vector.
        EXPECT_STREQ(objectsOf<PTextureCubeMap>(cluster).at(0)->getFormatName(), "RGBA8");
        EXPECT_STREQ(objectsOf<PTexture2DArray>(cluster).at(0)->getFormatName(), "RGBA16F");
        EXPECT_EQ(objectsOf<PTexture3D>(cluster).at(0)->m_depth, 4u);

        std::vector<PLight*> lights = objectsOf<PLight>(cluster);
        ASSERT_EQ(lights.size(), 2u);
        PLight* sun = lights[0];
        EXPECT_STREQ(sun->m_lightType->getName(), "DirectionalLight");
        ASSERT_NE(sun->m_shadowCaster, nullptr);
        EXPECT_EQ(sun->m_shadowCaster->m_light, sun);
        EXPECT_STREQ(sun->m_shadowCaster->m_shadowCasterType->getName(), "CascadedShadowMap");
        ASSERT_EQ(sun->m_shadowCaster->m_splits.count(), 3u);
        EXPECT_EQ(sun->m_shadowCaster->m_splits[2].m_farPlane, 150.0f);
        EXPECT_EQ(sun->m_shadowCaster->m_zbias, 0.002f);
        EXPECT_EQ(sun->m_color.getY(), 0.9f);
        ASSERT_NE(sun->m_radianceVolume, nullptr);
        EXPECT_EQ(sun->m_radianceVolume->m_log2ProbeRes, 5u);
        EXPECT_NE(sun->m_lightProbe, nullptr);
        EXPECT_NE(sun->m_localToWorldMatrix, nullptr);
        EXPECT_STREQ(lights[1]->m_lightType->getName(), "SpotLight");
        EXPECT_STREQ(lights[1]->m_shadowCaster->m_shadowCasterType->getName(), "PCFShadowMap");
        EXPECT_FLOAT_EQ(lights[1]->m_outerConeAngle, 0.6f);

        std::vector<PShaderPass*> passes = objectsOf<PShaderPass>(cluster);
        ASSERT_EQ(passes.size(), 2u);
        ASSERT_NE(passes[0]->m_vertexProgram, nullptr);
        EXPECT_EQ(passes[0]->m_vertexProgram->m_compiledCode.count(), 20u);
        EXPECT_NE(passes[0]->m_vertexProgram->m_shader, nullptr) << "made on the device at load";
        EXPECT_EQ(passes[0]->m_vertexProgram->m_shaderProfile, kProfileVS50);
        EXPECT_EQ(passes[0]->m_fragmentProgram->m_compiledCode[8], 0x22);
        EXPECT_EQ(passes[0]->m_streamLocations.count(), 2u);
        EXPECT_EQ(passes[0]->m_state.m_importantState, 0x5u);
        EXPECT_EQ(passes[0]->m_domainTexParameterLocation.m_parameterLocations.count(), 2u);
        // The expected offset works out to 32 + 704 + 16 = 752, too large for one byte, so a wrong
        // byte order would change it.
        EXPECT_EQ(passes[0]->m_domainTexParameterLocation.m_parameterLocations[1].m_offset, 32 + 64 * 11 + 16);
        EXPECT_EQ(passes[0]->m_vertexParameterLocation.m_parameterCount[1], 2);
        EXPECT_TRUE(passes[1]->isComputePass());

        PShaderProgramParamsAndStreams* definitions = objectsOf<PShaderProgramParamsAndStreams>(cluster).at(0);
        ASSERT_EQ(definitions->m_streamDefinitions.count(), 2u);
        EXPECT_STREQ(definitions->m_streamDefinitions[1].getName(), "TEXCOORD");
        EXPECT_EQ(definitions->m_streamDefinitions[1].m_renderType, &PGeometry::g_renderDataTypeST);
        EXPECT_EQ(definitions->m_streamDefinitions[1].m_nameHash, 0x1235);
        ASSERT_EQ(definitions->m_parameterDefinitions.count(), 3u);
        EXPECT_STREQ(definitions->m_parameterDefinitions[2].getName(), "diffuseSampler");
        EXPECT_EQ(definitions->m_parameterDefinitions[2].m_parameterType, 71);

        PShaderParameterCaptureBufferTexture2D* capture =
            objectsOf<PShaderParameterCaptureBufferTexture2D>(cluster).at(0);
        EXPECT_EQ(capture->m_parameterType, 66u);
        EXPECT_EQ(capture->m_texture, textures[0]);
        std::vector<PSamplerState*> samplers = objectsOf<PSamplerState>(cluster);
        ASSERT_GE(samplers.size(), 2u);
        EXPECT_EQ(capture->m_samplerState, samplers[0]);
        EXPECT_EQ(samplers[0]->m_minFilter, 4);
        EXPECT_EQ(samplers[0]->m_maxAnisotropy, 4.0f);
        EXPECT_NE(samplers[1]->m_flags & PSamplerStateBase::kFlagCompare, 0u);
        EXPECT_EQ(objectsOf<PShaderParameterCaptureBufferSampler>(cluster).at(0)->m_samplerState, samplers[0]);
        EXPECT_EQ(objectsOf<PShaderParameterCaptureConstantBuffer>(cluster).at(0)->m_constantBuffer->m_size, 64u);
    }
}

TEST_F(RenderingClusters, TheDumpNamesFormatsAndTypes) {
    std::vector<std::uint8_t> bytes = fixture(ByteOrder::kLittle);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(ZizuzTools::dumpCluster(bytes, out), 0);
    // dumpCluster leaves the file position behind the last byte written, so ftell gives the length
    // and has to be read before rewind sets the position back to 0. The string gets that size
    // first because fread fills existing storage.
    std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), out), text.size());
    std::fclose(out);
    for (const char* expected :
         {"m_format = -> PTextureFormatBase \"DXT1\"", "m_format = -> PTextureFormatBase \"DEPTH24\"",
          "m_lightType = -> PLightType \"SpotLight\"", "m_shadowCasterType = -> PShadowCasterType \"PCFShadowMap\"",
          "m_renderType = -> PRenderDataType \"Vertex\""}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

TEST_F(RenderingClusters, TypeNamesThatDoNotResolveLoadAsNullReferences) {
    std::vector<std::uint8_t> bytes = fixture(ByteOrder::kBig);
    // Changing the case of the last letter keeps the length and gives a name that is expected to
    // match no registered type, so the lookup has to respect case.
    rename(bytes, "SpotLight", "SpotLighT");
    rename(bytes, "PCFShadowMap", "PCFShadowMaP");
    PCluster cluster;
    // The load still succeeds: an unresolved light or caster type leaves a null pointer and is not
    // an error, unlike the texture format in the next test.
    ASSERT_EQ(load(bytes, cluster), ZE_RESULT_NO_ERROR);
    PLight* spot = objectsOf<PLight>(cluster).at(1);
    EXPECT_EQ(spot->m_lightType, nullptr);
    EXPECT_EQ(spot->m_shadowCaster->m_shadowCasterType, nullptr);
    EXPECT_FALSE(PShadowCaster::isCompatible(spot->m_lightType, spot->m_shadowCaster->m_shadowCasterType));
    PShadowCaster caster;
    // The rename touched just the stored bytes, so looking up the caster type by its right name is
    // unaffected and the refusal is down to the light's null type.
    EXPECT_EQ(caster.setLight(spot, PShadowCasterType::find("PCFShadowMap"), 1), ZE_RESULT_INVALID_ARGUMENT)
        << "a light without type casts no shadow";
}

TEST_F(RenderingClusters, ATextureWhoseFormatDoesNotResolveIsRefusedLikeAnUnknownOne) {
    for (const char* name : {"RGBA16F", "DXT1"}) {
        // Fresh bytes per name keep the damage to one format at a time: RGBA16F becomes RGBA16Q,
        // then in a separate copy DXT1 becomes DXTQ.
        std::vector<std::uint8_t> bytes = fixture(ByteOrder::kLittle);
        std::string damaged = name;
        damaged.back() = 'Q';
        rename(bytes, name, damaged);
        PCluster cluster;
        EXPECT_EQ(load(bytes, cluster), ZE_RESULT_INSUFFICIENT_INFORMATION) << name;
    }
}

// The latest and earliest creation of a set of device objects.
struct Made {
    // Starting at the largest and smallest values lets the first add set both bounds. Adding
    // serials 5, 3 and 9 gives m_first 3 and m_last 9. A set left empty keeps the extremes and so
    // passes a less-than check against a filled one.
    std::uint64_t m_first = ~std::uint64_t{0};
    std::uint64_t m_last = 0;

    // A failed ASSERT returns from add alone and leaves the bounds as they were; the test goes on
    // until it asks HasFatalFailure.
    void add(ID3D11DeviceChild* object) {
        ASSERT_NE(object, nullptr);
        const std::uint64_t serial = Platform::D3D11::creationSerial(object);
        ASSERT_NE(serial, 0u);
        m_first = std::min(m_first, serial);
        m_last = std::max(m_last, serial);
    }
};

// Places a texture in the creation order by its shader resource view for index 0. The template
// argument selects which objects of the cluster are walked, and a class with no objects adds
// nothing.
template <class Texture>
void addTextures(PCluster& cluster, Made& made) {
    for (Texture* texture : objectsOf<Texture>(cluster)) {
        made.add(texture->getShaderResourceView(0));
    }
}

TEST_F(RenderingClusters, TheFixUpMakesDeviceObjectsClassByClassInBothByteOrders) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(order == ByteOrder::kLittle ? "little" : "big");
        PCluster cluster;
        ASSERT_EQ(load(fixture(order), cluster), ZE_RESULT_NO_ERROR);
        // The five texture classes share one set, so no order among them is asserted, just that
        // the whole group comes before the samplers.
        Made textures;
        addTextures<PTexture2D>(cluster, textures);
        addTextures<PTexture3D>(cluster, textures);
        addTextures<PTextureCubeMap>(cluster, textures);
        addTextures<PTexture2DArray>(cluster, textures);
        addTextures<PTextureCubeMapArray>(cluster, textures);
        Made samplers;
        for (PSamplerState* sampler : objectsOf<PSamplerState>(cluster)) {
            samplers.add(sampler->m_samplerState);
        }
        Made states;
        std::vector<PShaderPass*> passes = objectsOf<PShaderPass>(cluster);
        for (PShaderPass* pass : passes) {
            states.add(pass->m_state.m_rasterState);
            states.add(pass->m_state.m_wireframeRasterState);
            states.add(pass->m_state.m_blendState);
            states.add(pass->m_state.m_depthStencilState);
        }
        Made vertex;
        Made fragment;
        Made compute;
        // Shader and input layout share a set, so a layout made later, after the fragment program,
        // would push vertex.m_last past fragment.m_first.
        PShaderVertexProgram* vertexProgram = objectsOf<PShaderVertexProgram>(cluster).at(0);
        vertex.add(vertexProgram->m_shader);
        vertex.add(vertexProgram->m_inputLayout.m_d3dInputLayout);
        fragment.add(objectsOf<PShaderFragmentProgram>(cluster).at(0)->m_shader);
        compute.add(objectsOf<PShaderComputeProgram>(cluster).at(0)->m_shader);
        // Needed because a fatal failure inside add does not end this test; comparing half-filled
        // bounds would add misleading failures.
        if (HasFatalFailure()) {
            return;
        }
        // Comparing one set's last serial with the next set's first proves that the groups do not
        // overlap, for example 1 to 9 followed by 10 to 12.
        EXPECT_LT(textures.m_last, samplers.m_first);
        EXPECT_LT(samplers.m_last, states.m_first);
        EXPECT_LT(states.m_last, vertex.m_first);
        EXPECT_LT(vertex.m_last, fragment.m_first) << "the vertex program's layout comes with it";
        EXPECT_LT(fragment.m_last, compute.m_first);
    }
}

TEST_F(RenderingClusters, PassStatesAndInputLayoutsLoadAsTheyWereWritten) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(order == ByteOrder::kLittle ? "little" : "big");
        PCluster cluster;
        ASSERT_EQ(load(fixture(order), cluster), ZE_RESULT_NO_ERROR);
        PShaderPass* pass = objectsOf<PShaderPass>(cluster).at(0);
        const PShaderPassStateD3D11& state = pass->m_state;
        EXPECT_EQ(state.m_stencilRef, 3u);
        ASSERT_NE(state.m_rasterState, nullptr);
        D3D11_RASTERIZER_DESC raster{};
        // The descriptions are read back from the device objects, not from the loaded pass, so the
        // check covers what was handed to the device.
        state.m_rasterState->GetDesc(&raster);
        EXPECT_EQ(raster.CullMode, D3D11_CULL_BACK);
        EXPECT_EQ(raster.DepthBias, 7);
        EXPECT_EQ(raster.FillMode, D3D11_FILL_SOLID);
        D3D11_DEPTH_STENCIL_DESC depth{};
        state.m_depthStencilState->GetDesc(&depth);
        EXPECT_EQ(depth.DepthEnable, TRUE);
        EXPECT_EQ(depth.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ALL);
        EXPECT_EQ(depth.DepthFunc, D3D11_COMPARISON_LESS_EQUAL);
        EXPECT_EQ(depth.StencilReadMask, 0xF0u);
        // Front and back faces carry different operations, so a mix-up of the two would show.
        EXPECT_EQ(depth.BackFace.StencilPassOp, D3D11_STENCIL_OP_INCR);
        EXPECT_EQ(depth.FrontFace.StencilPassOp, D3D11_STENCIL_OP_KEEP);
        D3D11_BLEND_DESC blend{};
        state.m_blendState->GetDesc(&blend);
        EXPECT_EQ(blend.RenderTarget[0].BlendEnable, TRUE);
        EXPECT_EQ(blend.RenderTarget[0].SrcBlend, D3D11_BLEND_SRC_ALPHA);
        EXPECT_EQ(blend.RenderTarget[0].DestBlend, D3D11_BLEND_INV_SRC_ALPHA);
        // Index 7 is the last of the eight render targets in a D3D11 blend description, so the
        // array must arrive to its end.
        EXPECT_EQ(blend.RenderTarget[7].BlendOpAlpha, D3D11_BLEND_OP_MAX);
        EXPECT_EQ(blend.RenderTarget[7].RenderTargetWriteMask, 0xFu);

        PShaderVertexProgram* program = objectsOf<PShaderVertexProgram>(cluster).at(0);
        // Three streams are loaded, yet the layout below has two elements: a stream without a
        // semantic stays in the list and is left out of the device's layout.
        ASSERT_EQ(program->m_inputLayout.m_streams.count(), 3u);
        EXPECT_STREQ(program->m_inputLayout.m_streams[0].getSemantic(), "POSITION");
        EXPECT_EQ(program->m_inputLayout.m_streams[2].m_renderType, &PGeometry::g_renderDataTypeInstanceColor);
        UINT count = 0;
        const D3D11_INPUT_ELEMENT_DESC* elements =
            Platform::D3D11::nullInputLayoutElements(program->m_inputLayout.m_d3dInputLayout, &count);
        ASSERT_NE(elements, nullptr);
        ASSERT_EQ(count, 2u) << "the element without a semantic is not used";
        EXPECT_STREQ(elements[0].SemanticName, "POSITION");
        EXPECT_EQ(elements[0].Format, DXGI_FORMAT_R32G32B32_FLOAT);
        EXPECT_EQ(elements[0].InputSlotClass, D3D11_INPUT_PER_VERTEX_DATA);
        EXPECT_STREQ(elements[1].SemanticName, "COLOR");
        EXPECT_EQ(elements[1].SemanticIndex, 1u);
        EXPECT_EQ(elements[1].InputSlot, 1u);
        EXPECT_EQ(elements[1].InputSlotClass, D3D11_INPUT_PER_INSTANCE_DATA);
        EXPECT_EQ(elements[1].InstanceDataStepRate, 1u);
    }
}

// The fixture with one change made before it is written.
template <class Change>
std::vector<std::uint8_t> changedFixture(Change change) {
    // Goes through the writing steps one by one so that change can edit the live objects after
    // they are built and before addCluster hands them to the graph.
    ZizuzTools::startRenderingForClusters();
    PCluster cluster;
    std::vector<std::vector<std::uint8_t>> images;
    EXPECT_TRUE(ZizuzTools::buildRenderingCluster(cluster, images));
    change(cluster);
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    EXPECT_TRUE(graph.finish().empty());
    // Texture images are built beside the cluster, not in it, so they have to be moved to the
    // writer before write is called.
    writer.m_textureImages = std::move(images);
    return writer.write(ByteOrder::kBig);
}

TEST_F(RenderingClusters, TheFirstObjectTheDeviceRefusesEndsTheFixUpWithItsResult) {
    // Three separate clusters, each with one refused object, cover pass state, shader code and
    // input layout. The load must report the failure instead of succeeding with a device object
    // missing.
    std::vector<std::uint8_t> refusedState = changedFixture([](PCluster& cluster) {
        // 5 is outside the D3D11 depth write mask enumeration, which has just the values 0 and 1,
        // so the cast makes a description the device has to reject.
        objectsOf<PShaderPass>(cluster).at(0)->m_state.m_depthDesc.DepthWriteMask = static_cast<D3D11_DEPTH_WRITE_MASK>(5);
    });
    PCluster first;
    EXPECT_EQ(load(refusedState, first), ZE_RESULT_UNKNOWN_ERROR);

    std::vector<std::uint8_t> refusedCode = changedFixture([](PCluster& cluster) {
        objectsOf<PShaderFragmentProgram>(cluster).at(0)->m_compiledCode[0] = 0;
    });
    PCluster second;
    EXPECT_EQ(load(refusedCode, second), ZE_RESULT_UNKNOWN_ERROR);

    std::vector<std::uint8_t> refusedLayout = changedFixture([](PCluster& cluster) {
        // 0xFFFF names no DXGI format. The vertex shader's code is left intact, so the refusal
        // comes from the layout.
        objectsOf<PShaderVertexProgram>(cluster).at(0)->m_inputLayout.m_streams[0].m_d3dFormat = 0xFFFF;
    });
    PCluster third;
    EXPECT_EQ(load(refusedLayout, third), ZE_RESULT_UNKNOWN_ERROR) << "a layout the device refuses";
}

}  // namespace
