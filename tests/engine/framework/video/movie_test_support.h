// The test movies (made by make_test_movies.sh before the tests run), their
// reference pictures, and the movie textures read back from the null device.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace MovieTest {

inline std::string moviePath(const char* name) { return std::string(KORVANE_TEST_MOVIES) + "/" + name; }

inline std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Half-way between the start of the first cluster and the end of the file:
// a cut there keeps the header and the track list whole (the Vorbis track's
// private data alone is some kilobytes) and loses frames.
inline std::size_t halfOfTheClusters(const std::vector<std::uint8_t>& file) {
    const std::uint8_t cluster[] = {0x1F, 0x43, 0xB6, 0x75};
    const auto at = std::search(file.begin(), file.end(), std::begin(cluster), std::end(cluster));
    const auto first = static_cast<std::size_t>(at - file.begin());
    return first + (file.size() - std::min(first, file.size())) / 2;
}

// One 4:2:0 frame of the reference decoder's raw output.
struct ReferenceFrame {
    std::vector<std::uint8_t> y, u, v;
    std::uint32_t chromaWidth = 0;
};

inline ReferenceFrame referenceFrame(const std::vector<std::uint8_t>& raw, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t frame) {
    ReferenceFrame out;
    out.chromaWidth = (width + 1) / 2;
    const std::size_t luma = std::size_t{width} * height;
    const std::size_t chroma = std::size_t{out.chromaWidth} * ((height + 1) / 2);
    const std::size_t start = (luma + 2 * chroma) * frame;
    if (raw.size() < start + luma + 2 * chroma) {
        ADD_FAILURE() << "the reference holds no frame " << frame;
        return out;
    }
    out.y.assign(raw.begin() + start, raw.begin() + start + luma);
    out.u.assign(raw.begin() + start + luma, raw.begin() + start + luma + chroma);
    out.v.assign(raw.begin() + start + luma + chroma, raw.begin() + start + luma + 2 * chroma);
    return out;
}

// Textures on a device of the render interface, read back through a staging copy.
class MovieDeviceTest : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override { ASSERT_EQ(makeDevice(16, 16, 1, nullptr), Zizuz::ZE_RESULT_NO_ERROR); }

    // Rows of the texture's current copy, rowBytes each, packed.
    std::vector<std::uint8_t> readCurrentCopy(Zizuz::PRendering::PTexture2D& texture, std::uint32_t rowBytes) {
        Zizuz::PDeviceContextLockGuard lock;
        ID3D11Texture2D* source = texture.getTexture(texture.m_currentBuffer);
        std::vector<std::uint8_t> bytes(std::size_t{rowBytes} * texture.m_height);
        if (source == nullptr) {
            ADD_FAILURE() << "the texture has no copy " << texture.m_currentBuffer;
            return bytes;
        }
        D3D11_TEXTURE2D_DESC description{};
        source->GetDesc(&description);
        description.Usage = D3D11_USAGE_STAGING;
        description.BindFlags = 0;
        description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        description.MiscFlags = 0;
        ID3D11Texture2D* staging = nullptr;
        EXPECT_EQ(ri().m_device->CreateTexture2D(&description, nullptr, &staging), S_OK);
        if (staging == nullptr) {
            return bytes;
        }
        ri().m_context->CopyResource(staging, source);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        EXPECT_EQ(ri().m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
        for (std::uint32_t row = 0; row < texture.m_height; ++row) {
            std::memcpy(bytes.data() + std::size_t{row} * rowBytes,
                        static_cast<const std::uint8_t*>(mapped.pData) + std::size_t{row} * mapped.RowPitch, rowBytes);
        }
        ri().m_context->Unmap(staging, 0);
        staging->Release();
        return bytes;
    }
};

}  // namespace MovieTest
