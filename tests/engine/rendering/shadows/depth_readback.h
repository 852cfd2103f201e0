// Depth targets read back from the device texel by texel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/d3d11/render_interface.h"

namespace ZizuzTest {

// Copies a depth target's texture into a staging texture the CPU can read, maps that and keeps the
// low 24 bits of each texel. The device context lock is held throughout, as the copy and the map
// both use the shared context. A failed step is reported to the running test and gives an empty
// vector, so check the size before indexing.
constexpr std::uint32_t kDepthTexelMax = 0xFFFFFF;

// The 24-bit depths of a depth target on the device, bottom row first as
// the viewport counts rows.
inline std::vector<std::uint32_t> readDepthTexels(Zizuz::PRendering::PRenderTarget* map) {
    std::vector<std::uint32_t> result;
    Zizuz::PDeviceContextLockGuard lock;
    Zizuz::PRendering::PRenderInterface& ri = Zizuz::PRendering::getRenderInterfaceLocked();
    auto* texture = static_cast<Zizuz::PRendering::PTexture2DD3D11*>(map->m_texture);
    ID3D11Texture2D* source = texture->m_buffers.at(0)->m_texture;
    if (source == nullptr) {
        ADD_FAILURE() << "the map has no device texture";
        return result;
    }
    D3D11_TEXTURE2D_DESC desc{};
    source->GetDesc(&desc);
    // Only a staging texture can be mapped for reading, and D3D11 refuses one with bind flags.
    // Size and format stay the source's, as CopyResource requires.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    desc.MiscFlags = 0;
    ID3D11Texture2D* staging = nullptr;
    EXPECT_EQ(ri.m_device->CreateTexture2D(&desc, nullptr, &staging), S_OK);
    if (staging == nullptr) {
        return result;
    }
    ri.m_context->CopyResource(staging, source);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    EXPECT_EQ(ri.m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    if (mapped.pData != nullptr) {
        result.resize(desc.Width * desc.Height);
        // With a height of 64, result row 0 comes from texture row 63. Rows are RowPitch bytes
        // apart, which may exceed Width * 4.
        for (std::uint32_t row = 0; row < desc.Height; ++row) {
            // Texture rows run from the top; the viewport's from the bottom.
            const auto* texels = static_cast<const std::uint8_t*>(mapped.pData) +
                                 static_cast<std::size_t>(desc.Height - 1 - row) * mapped.RowPitch;
            for (std::uint32_t column = 0; column < desc.Width; ++column) {
                std::uint32_t texel = 0;
                std::memcpy(&texel, texels + column * 4, 4);
                // Drops the top byte: 0x01FFFFFF becomes 0xFFFFFF.
                result[row * desc.Width + column] = texel & kDepthTexelMax;
            }
        }
        ri.m_context->Unmap(staging, 0);
    }
    staging->Release();
    return result;
}

}  // namespace ZizuzTest
