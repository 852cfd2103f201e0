// Start-up shared by the scene tests: the scene classes registered before the
// reflection and the script bridge start, and the shared worker pool.
#pragma once

#include <cstdint>

namespace ZizuzTest {

// Registers the scene, world-matrix, entity, event and camera classes, then
// starts the reflection with the script test classes; once per process.
void ensureSceneTestsStarted();
// Configures the shared pool with several workers on the first call and
// starts it; the pool the engine's jobs go to.
void ensureWorkerPoolStarted();
constexpr std::uint32_t kTestWorkerCount = 4;

}  // namespace ZizuzTest
