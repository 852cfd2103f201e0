// Closing synchronisation handles.
#include "engine/core/sync_handle.h"

namespace Zizuz {

// Clearing the caller's variable turns a repeated call into a no-op, but other copies go stale.
PResult closeSyncHandle(Platform::WaitHandle* handle) {
    if (handle != nullptr && *handle != nullptr) {
        Platform::closeHandle(*handle);
        *handle = nullptr;
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace Zizuz
