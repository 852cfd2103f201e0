// Start-up of the reflection for the input-mapping tests: the input classes,
// the game configuration, the script test classes and the type system.
#pragma once

namespace ZizuzTest {

// Once per process.
void ensureInputClassesStarted();

}  // namespace ZizuzTest
