// The framework classes and the scene classes the framework tests use,
// registered before the object model starts; once per process.
#pragma once

namespace FrameworkTest {
void ensureFrameworkClassesStarted();
}
