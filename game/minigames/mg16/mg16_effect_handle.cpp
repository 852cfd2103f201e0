/*
 * Ties a handle to one use of a play work by giving both the same fresh number. Stopping and
 * ending check that pair before touching the work, and drop the handle whatever they find.
 */
#include "game/minigames/mg16/mg16_effect_handle.h"

namespace Mg16 {
namespace {

// Serials start above 0 so a cleared work never matches a handle.
std::uint64_t g_nextSerial = 0x16000000ull;

}  // namespace

EffectHandle makeHandle(EffectPlayWork* work) {
    EffectHandle handle;
    if (work != nullptr) {
        handle.work = work;
        // A second handle on the same work overwrites its serial, so the earlier handle stops
        // being valid.
        handle.serial = ++g_nextSerial;
        work->serial = handle.serial;
    }
    return handle;
}

bool isValid(const EffectHandle& handle) {
    return handle.work != nullptr && handle.serial != 0 && handle.work->serial == handle.serial;
}

bool isPlaying(const EffectHandle& handle) { return isValid(handle) && handle.work->isPlaying(false); }

void stopHandle(EffectHandle& handle, bool immediate) {
    if (isPlaying(handle)) {
        handle.work->stop(immediate);
    }
    clearHandle(handle);
}

void endEffectHandle(EffectHandle& handle) {
    if (isPlaying(handle)) {
        handle.work->finish();
    }
    clearHandle(handle);
}

}  // namespace Mg16
