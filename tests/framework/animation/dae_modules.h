// The engine modules a model controller runs on, started without the test
// framework so that the fuzz target and its seed writer share them.
#pragma once

namespace ZizuzTest {

// Before the reflection starts: the physics module and the geometry classes
// (a model written as a cluster file needs them all registered).
void registerModelControllerModules();
// After the reflection, scene and serialization start: rendering, levels of
// detail, occluders, time controllers, Bullet, the preprocess ring and the
// animation module. False when one cannot start.
bool startModelControllerModules();

}  // namespace ZizuzTest
