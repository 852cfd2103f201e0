// Fuzz target of the effect file reader: the input is one .eff file read
// into an effect, whose meshes are then registered on the null device and
// given back before the effect is released. Nothing may read past the
// input, crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_file_reader.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "tools/cluster/rendering_fixture.h"

namespace {

// Formats every line (so the messages' arguments are exercised) and drops it.
class DiscardingSink : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return true; }
};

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DiscardingSink sink;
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
        manager->releaseMeshesAndModels(*effect);
    }
    delete effect;
    return 0;
}
