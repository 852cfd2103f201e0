// Start-up shared by the sprite tests: the rendering and geometry classes,
// the sprite module's classes and the render interface on the null device.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/cluster.h"

namespace SpriteTest {

// Once per process.
void ensureSpritesStarted();
// The bytes of copy n of a buffer, read back through the device.
std::vector<std::uint8_t> readBuffer(void* buffer, std::uint32_t bytes);

}  // namespace SpriteTest
