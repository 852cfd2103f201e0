#include "tests/game/app/system_data.h"

#include <filesystem>
#include <new>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/cluster_gpu_data_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/texture_format.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/effect_fixture.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/cluster/rendering_fixture.h"
#include "tools/pkg/pkg_writer.h"

namespace GameAppTest {
namespace {

using PkgTool::Bytes;

const char* const kSaveIcons[] = {"saveicon.bmp", "systemicon.bmp", "clearicon.bmp", "autoicon.bmp", "backupicon.bmp"};

const char* const kSystemImages[] = {
    "I_WHITE",       "I_FAILCHECK",      "I_DBGFONT",      "I_WINDOW1",       "I_WINDOW2",
    "I_WINDOW3",     "I_WINDOW4",        "I_WINDOW5",      "I_WINDOW6",       "I_WINDOW7",
    "I_WINDOW8",     "I_TXLINE",         "I_TXLINE2",      "I_TXRHOMBUS",     "I_WHEEL",
    "I_WHEEL2",      "I_LOADING3",       "I_AUTOSAVE",     "I_ICONS",         "I_ICONS2",
    "I_R_SHADOW",    "I_FLT_001",        "I_FLT_BLACK_A0", "I_FLT_BLACK_A1",  "I_SIMPLE_PARTICLE",
    "I_BLACK",       "I_SELECT",         "I_SELECT2",      "I_LINKMENU",      "I_CLOUDNOISE",
    "I_RANDOM",      "I_FOG",            "I_GODRAYMASK",   "I_DITHER_MATRIX", "I_SMAA_AREA_DX9",
    "I_SMAA_AREA_DX10", "I_SMAA_SEARCH", nullptr,          "I_WINDOW8B",      "I_STEAMKEY",
};

const char* const kShaderEffects[] = {"GENERIC_SHADER", "SIMPLE_PARTICLE_SHADER", "POSTFX_SHADER", "FXAA_SHADER",
                                      "VIDEO_SHADER"};

template <class T>
T* make(Zizuz::PCluster& cluster) {
    return static_cast<T*>(static_cast<Zizuz::PBase*>(cluster.create(1, T::getStaticClassDescriptor(), 0)));
}

Bytes writeGraph(Zizuz::PCluster& cluster, std::vector<std::vector<std::uint8_t>> images = {}) {
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    if (!graph.finish().empty()) {
        return {};
    }
    writer.m_textureImages = std::move(images);
    return writer.write(ZizuzTools::ByteOrder::kLittle);
}

// One RGBA8 texture of a solid colour.
Bytes textureCluster(std::uint32_t width, std::uint32_t height, std::uint32_t colour) {
    Zizuz::PCluster cluster;
    auto* texture = make<Zizuz::PRendering::PTexture2D>(cluster);
    if (texture == nullptr || texture->setDimensions(width, height, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"),
                                                     0) != Zizuz::ZE_RESULT_NO_ERROR) {
        return {};
    }
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    for (std::size_t n = 0; n < pixels.size(); n += 4) {
        for (std::size_t byte = 0; byte < 4; ++byte) {
            pixels[n + byte] = static_cast<std::uint8_t>(colour >> (8 * byte));
        }
    }
    return writeGraph(cluster, {pixels});
}

// A whole effect with its variants: a variant alone does not load.
Bytes effectCluster() { return ZizuzTools::writeEffectCluster(ZizuzTools::ByteOrder::kLittle); }

// Mesh instances are made only over a mesh, so the instance is built in its
// list's storage with a mesh of the same cluster.
Bytes meshInstanceCluster() {
    Zizuz::PCluster cluster;
    auto* mesh = make<Zizuz::PGeometry::PMesh>(cluster);
    Zizuz::PClassDescriptor* descriptor = Zizuz::PRendering::PMeshInstance::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = cluster.allocateInstances(1, descriptor, 0);
    if (mesh == nullptr || list == nullptr) {
        return {};
    }
    ::new (descriptor->objectStart(list->m_firstInstance)) Zizuz::PRendering::PMeshInstance(mesh);
    return writeGraph(cluster);
}

struct Package {
    std::vector<PkgTool::Entry> entries;
    std::vector<PkgTool::IndexAsset> assets;

    void add(const std::string& asset, const std::string& file, const char* type, Bytes bytes) {
        entries.push_back({file, std::move(bytes), PkgTool::Method::Lz4});
        assets.push_back({asset, {{"data/system/D3D11/" + file, type}}});
    }
    Bytes write() {
        entries.push_back(PkgTool::assetIndexEntry(assets, PkgTool::Method::Stored));
        return PkgTool::writePackage(entries);
    }
};

}  // namespace

void startSystemDataReading() {
    static const bool started = [] {
        ZizuzTools::startRenderingForClusters();
        ZizuzTest::ensureClusterReading();
        Zizuz::PGeometry::installClusterGPUDataLoader();
        return true;
    }();
    (void)started;
    Zizuz::PDeviceContextLockGuard lock;
    Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
    if (!renderInterface.hasDevice()) {
        (void)renderInterface.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr);
    }
}

bool writeSystemData(const std::string& root, const SystemDataOptions& options, std::string* problem) {
    const auto fail = [problem](const std::string& what) {
        if (problem != nullptr) {
            *problem = what;
        }
        return false;
    };
    const auto put = [&](const std::string& relative, const Bytes& bytes) {
        if (options.missingFiles.count(relative) != 0) {
            return true;
        }
        const std::filesystem::path path = std::filesystem::path(root) / relative;
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        return PkgTool::writeFileBytes(path.string(), bytes);
    };
    const auto wanted = [&](const std::string& asset) { return options.missingAssets.count(asset) == 0; };

    for (std::uint32_t n = 0; n < 5; ++n) {
        const std::string text = "BM icon " + std::to_string(n);
        if (!put("data/system" + options.language + "/win32/" + kSaveIcons[n], Bytes(text.begin(), text.end()))) {
            return fail(kSaveIcons[n]);
        }
    }

    Package system;
    Package filter;
    Package particle;
    for (std::uint32_t slot = 0; slot < std::size(kSystemImages); ++slot) {
        const char* name = kSystemImages[slot];
        if (name == nullptr || !wanted(name)) {
            continue;
        }
        Bytes bytes = textureCluster(systemImageWidth(slot), kSystemImageHeight, 0xFF000000u | (slot * 0x010101u));
        if (bytes.empty()) {
            return fail(std::string("texture ") + name);
        }
        Package& package = slot >= 21 && slot <= 23 ? filter : slot == 24 ? particle : system;
        package.add(name, std::string(name) + ".tex.clu", "p_texture", std::move(bytes));
    }
    Package shaders;
    for (const char* effect : kShaderEffects) {
        if (wanted(effect)) {
            shaders.add(effect, std::string(effect) + ".fx.clu", "p_effect", effectCluster());
        }
    }
    Package shared;
    if (wanted("O_S00ETC99")) {
        Bytes bytes = meshInstanceCluster();
        if (bytes.empty()) {
            return fail("mesh instance");
        }
        shared.add("O_S00ETC99", "o_s00etc99.scene.clu", "p_scene", std::move(bytes));
    }
    const std::string folder = "data/asset" + options.language + "/D3D11/";
    if (!put(folder + "I_SYSTEM.pkg", system.write()) || !put(folder + "S_SHADER.pkg", shaders.write()) ||
        !put(folder + "I_FILTER.pkg", filter.write()) || !put(folder + "I_SIMPLE_PARTICLE.pkg", particle.write()) ||
        !put(folder + "O_S00ETC99.pkg", shared.write())) {
        return fail("a package");
    }
    if (options.mapAndCharacterFolders) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(root) / "data/map", ignored);
        std::filesystem::create_directories(std::filesystem::path(root) / "data/chr", ignored);
    }
    return true;
}

}  // namespace GameAppTest
