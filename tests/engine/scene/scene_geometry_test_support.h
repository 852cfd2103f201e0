// Start-up shared by the level-of-detail and named-semantic tests.
#pragma once

namespace ZizuzTest {

// Registers the mesh-instance and level-of-detail classes, then starts the
// scene tests' reflection; once per process.
void ensureSceneGeometryTestsStarted();

}  // namespace ZizuzTest
