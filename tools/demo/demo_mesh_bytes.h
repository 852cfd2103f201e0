// What the demo's mesh writers share: a mesh segment's triangle-list
// primitive kind and the raw appends of vertex and index data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

constexpr std::uint32_t kTriangleList = 2;

inline void appendRaw(Bytes& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace DemoTool
