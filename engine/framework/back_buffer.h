// What the application's resize and screenshot need of the swap chain: its
// size, resizing it and reading the last presented image back.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PFramework {

PResult getBackBufferSize(std::uint32_t& width, std::uint32_t& height);
PResult resizeBackBuffer(std::uint32_t width, std::uint32_t height);
// Bottom-up rows of 3-byte RGB pixels, each row padded to the stride.
PResult captureBackBuffer(std::uint8_t* rows, std::uint32_t stride);

}  // namespace PFramework
}  // namespace Zizuz
