// Start-up of the reflection for the input-mapping tests: the input classes
// and the game configuration, then the scene tests' start-up.
#pragma once

namespace ZizuzTest {

// Once per process.
void ensureInputClassesStarted();

}  // namespace ZizuzTest
