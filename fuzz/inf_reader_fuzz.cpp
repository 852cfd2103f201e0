// Fuzz target of the object settings reader: the input is a settings file
// read for a map object whose model is the model kit (bodies of every kind,
// the object nodes and the leg joints) on a physics world; the object then
// runs a frame of every update phase and is released twice. Nothing may
// crash, overrun a bounded text or leak.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "framework/animation/joint_globals.h"
#include "fuzz/fuzz_support.h"
#include "game/objects/object_work.h"
#include "tools/inf/inf_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    (void)started;
    static InfTool::SettingsBench bench;
    if (!bench.isReady() || size > (1u << 20)) {
        return 0;
    }
    // The first byte picks the map-object flags the file is read under.
    const std::uint32_t flags = size > 0 ? (data[0] & 0x7u) | ((data[0] & 0x8u) != 0 ? 0x100u : 0u) : 0x3u;
    {
        ObjectWork object("kit", "fuzz", 0);
        object.setObjFlag(flags | ObjectWork::kFlagActive);
        if (bench.setUp(object)) {
            object.setUpLoadedModel(0);
            object.readInfSettingsText(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size),
                                       "fuzz/kit.inf", nullptr);
            object.update(1.0f / 30.0f, 2);
            object.update(1.0f / 30.0f, 0);
            object.update(1.0f / 30.0f, 1);
        }
        object.release();
        object.release();
    }
    resetJointGlobals();
    return 0;
}
