/*
 * Prepares the process for creating textures and clusters, and builds a game root with the save
 * icons and five asset packages that start-up reads. Pictures, shader effects and the shared mesh
 * come from the demo tools, are gathered into packages in memory and reach the disk through one
 * local writer. That writer and a matching asset check apply the caller's lists of things to leave
 * out, so an omission counts as success while a real failure ends the work with a message. Call
 * startSystemDataReading before writeSystemData, since the texture and mesh clusters are built
 * with the classes it starts.
 */
#include "tests/game/app/system_data.h"

#include <filesystem>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/cluster_gpu_data_d3d11.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/rendering_fixture.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_pictures.h"
#include "tools/pkg/pkg_writer.h"

namespace GameAppTest {
namespace {

using PkgTool::Bytes;

// The position in this table is the slot, which decides the texture's width, its grey level and
// the package it goes to. Slot 37 is empty and must stay as a null entry, or the last two names
// would move down by one.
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

}  // namespace

void startSystemDataReading() {
    // Every time: a test may have stopped the rendering module (and its texture
    // formats) since; this starts it again.
    ZizuzTools::startRenderingForClusters();
    // A static initializer runs once per process even if called from several threads; the flag
    // exists only to trigger it.
    static const bool started = [] {
        ZizuzTest::ensureClusterReading();
        Zizuz::PGeometry::installClusterGPUDataLoader();
        return true;
    }();
    (void)started;
    // Held until the function returns, so the check for a device and its creation happen as one
    // step.
    Zizuz::PDeviceContextLockGuard lock;
    Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
    if (!renderInterface.hasDevice()) {
        (void)renderInterface.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr);
    }
}

// Stops at the first failure and leaves the files already written in place, so the root should be
// thrown away after a false return.
bool writeSystemData(const std::string& root, const SystemDataOptions& options, std::string* problem) {
    const auto fail = [problem](const std::string& what) {
        if (problem != nullptr) {
            *problem = what;
        }
        return false;
    };
    // A file the options leave out reports true, otherwise every deliberate omission would look
    // like a write error.
    const auto put = [&](const std::string& relative, const Bytes& bytes) {
        if (options.missingFiles.count(relative) != 0) {
            return true;
        }
        const std::filesystem::path path = std::filesystem::path(root) / relative;
        // The directory error can be dropped because the write that follows fails if the folder is
        // not there.
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        return PkgTool::writeFileBytes(path.string(), bytes);
    };
    const auto wanted = [&](const std::string& asset) { return options.missingAssets.count(asset) == 0; };

    for (std::uint32_t n = 0; n < std::size(DemoTool::kDemoSaveIcons); ++n) {
        if (!put("data/system" + options.language + "/win32/" + DemoTool::kDemoSaveIcons[n],
                 DemoTool::writeBitmap24(DemoTool::saveIconPicture(n)))) {
            return fail(DemoTool::kDemoSaveIcons[n]);
        }
    }

    DemoTool::DemoPackage system;
    DemoTool::DemoPackage filter;
    DemoTool::DemoPackage particle;
    for (std::uint32_t slot = 0; slot < std::size(kSystemImages); ++slot) {
        const char* name = kSystemImages[slot];
        if (name == nullptr || !wanted(name)) {
            continue;
        }
        DemoTool::Picture picture(systemImageWidth(slot), kSystemImageHeight);
        // Repeats the slot number in the three low bytes, so slot 21 becomes 0xFF151515 and each
        // texture can be told from its neighbours. This holds for slots up to 255.
        picture.fill(0xFF000000u | (slot * 0x010101u));
        Bytes bytes = DemoTool::textureCluster(picture);
        if (bytes.empty()) {
            return fail(std::string("texture ") + name);
        }
        // Slots 21 to 23 are the I_FLT images and 24 is I_SIMPLE_PARTICLE; these numbers must
        // follow any change to kSystemImages.
        DemoTool::DemoPackage& package = slot >= 21 && slot <= 23 ? filter : slot == 24 ? particle : system;
        package.add(name, std::string(name) + ".tex.clu", "p_texture", std::move(bytes), PkgTool::Method::Lz4);
    }
    DemoTool::DemoPackage shaders;
    for (const char* effect : DemoTool::kDemoShaderEffects) {
        if (wanted(effect)) {
            shaders.add(effect, std::string(effect) + ".fx.clu", "p_effect", DemoTool::effectCluster(effect),
                        PkgTool::Method::Lz4);
        }
    }
    DemoTool::DemoPackage shared;
    // Leaving the mesh out still writes its package, only without the entry, which is a different
    // case from a missing package file.
    if (wanted(DemoTool::kDemoSharedMesh)) {
        Bytes bytes = DemoTool::boxCluster();
        if (bytes.empty()) {
            return fail("mesh instance");
        }
        shared.add(DemoTool::kDemoSharedMesh, "o_s00etc99.scene.clu", "p_scene", std::move(bytes),
                   PkgTool::Method::Lz4);
    }
    const std::string folder = "data/asset" + options.language + "/D3D11/";
    // The chain stops at the first package that cannot be written, so the ones after it are not
    // attempted.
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
