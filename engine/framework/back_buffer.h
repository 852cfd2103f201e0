// What the application's resize and screenshot need of the swap chain, from
// the render interface: its size, resizing it and reading the last
// presented image back. Callers hold the device-context lock.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PFramework {

// 0 x 0 without a swap chain.
PResult getBackBufferSize(std::uint32_t& width, std::uint32_t& height);
PResult resizeBackBuffer(std::uint32_t width, std::uint32_t height);
// Bottom-up rows of 3-byte RGB pixels, each row padded with zeros to the
// stride (at least width x 3); rows holds stride x height bytes.
PResult captureBackBuffer(std::uint8_t* rows, std::uint32_t stride);

}  // namespace PFramework
}  // namespace Zizuz
