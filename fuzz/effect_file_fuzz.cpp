// Fuzz target of the effect file reader: the input is one .eff file read
// into an effect, which is then released. Nothing may read past the input,
// crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_file_reader.h"

namespace {

// Formats every line (so the messages' arguments are exercised) and drops it.
class DiscardingSink : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    (void)started;
    // The game never reads a file of the size bound or more.
    if (size >= EffectFile::kMaxFileSize) {
        return 0;
    }
    KX3EffectData* effect = new KX3EffectData();
    if (effect == nullptr) {
        return 0;
    }
    (void)EffectFile::readEffectImage(*effect, data, static_cast<std::uint32_t>(size), "fuzz.eff");
    (void)effect->findNodeIndexByName("sprite");
    delete effect;
    return 0;
}
