// The store client: the program's link to the storefront's user statistics,
// achievements and callbacks. This build runs offline: the client starts,
// runs its callbacks (none arrive) and shuts down, and the statistics it
// would hand out stay on this machine.
#pragma once

#include <cstdint>

namespace Platform {

// True once the client runs (offline it always starts).
bool startStoreClient();
bool isStoreClientRunning();
// Delivers the callbacks that arrived since the last call; offline none do.
void runStoreCallbacks();
std::uint32_t getStoreCallbackRuns();
void shutDownStoreClient();

}  // namespace Platform
