// Fuzz target of the effect file reader: the input is one .eff file read
// into an effect, whose meshes are then registered on the null device; each
// of its first nodes is played for 60 frames under a camera, collected and
// drawn into a command buffer, before the meshes are given back and the
// effect is released. Nothing may read past the input or a table, crash,
// hang or leak.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "framework/app/primitive_renderer.h"
#include "fuzz/fuzz_support.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_file_reader.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "tools/cluster/rendering_fixture.h"

namespace {

// One manager for the whole run, created on the null device.
KX3EffectMgr* startManager() {
    ZizuzTools::startRenderingForClusters();
    {
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
        if (!renderInterface.hasDevice()) {
            (void)renderInterface.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr);
        }
    }
    (void)allocateSpriteTemporaryBuffers();
    auto* manager = new KX3EffectMgr();
    (void)manager->create(nullptr);
    return manager;
}

constexpr std::uint32_t kPlayedNodes = 4;
constexpr std::uint32_t kFrames = 60;
constexpr std::uint32_t kCommandBytes = 1u << 20;

// Each of the first nodes played on its own, updated, collected and drawn.
void playNodes(KX3EffectMgr& manager, KX3EffectData& effect) {
    static Zizuz::PCamera camera;
    static std::uint8_t* data = new std::uint8_t[kCommandBytes];
    static std::uint8_t* commands = new std::uint8_t[kCommandBytes];
    static Zizuz::PRendering::PRendererBase renderer;
    manager.setEffectCamera(&camera, true);
    FPrimitiveRenderer::setRenderer(&renderer);
    const std::uint32_t count = effect.nodes.count() < kPlayedNodes ? effect.nodes.count() : kPlayedNodes;
    for (std::uint32_t n = 0; n < count; ++n) {
        const Zizuz::Math::Vector3 at(0.0f, 0.0f, -5.0f);
        if (manager.playEffect(nullptr, nullptr, &at, nullptr, nullptr, &effect, static_cast<std::int32_t>(n), nullptr,
                               nullptr, nullptr, 0, 0, 0.0f) == nullptr) {
            continue;
        }
        for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
            manager.update(1.0f / 30.0f);
            (void)renderer.setBuffers(data, commands, kCommandBytes, kCommandBytes, 16);
            manager.collectDrawLists();
            for (std::uint32_t list = 0; list < kEffectDrawListCount; ++list) {
                manager.drawList(list);
            }
        }
        manager.stopAllEffects(true);
        manager.update(0.0f);
    }
    FPrimitiveRenderer::setRenderer(nullptr);
    manager.setEffectCamera(nullptr, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    (void)started;
    static KX3EffectMgr* manager = startManager();
    // The game never reads a file of the size bound or more.
    if (size >= EffectFile::kMaxFileSize) {
        return 0;
    }
    KX3EffectData* effect = new KX3EffectData();
    if (effect == nullptr) {
        return 0;
    }
    if (EffectFile::readEffectImage(*effect, data, static_cast<std::uint32_t>(size), "fuzz.eff")) {
        (void)effect->findNodeIndexByName("sprite");
        manager->registerMeshes(*effect);
        playNodes(*manager, *effect);
        manager->releaseMeshesAndModels(*effect);
    }
    delete effect;
    return 0;
}
