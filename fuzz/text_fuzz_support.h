// What the text fuzz targets share: a quiet log, the rendering module with
// a windowless null device (the font manager's cache textures are mapped
// and written on it), a scratch folder of the process for the files the
// font manager reads, and a small font of our own writer.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "fuzz/fuzz_support.h"
#include "tools/cluster/rendering_fixture.h"
#include "tools/itf/itf_writer.h"

namespace TextFuzz {

using FuzzSupport::QuietSink;

inline void startRendering() {
    static QuietSink sink;
    static const bool started = [] {
        Zizuz::setTTYCallback(&sink);
        ZizuzTools::startRenderingForClusters();
        Zizuz::PDeviceContextLockGuard lock;
        return Zizuz::PRendering::getRenderInterfaceLocked().createDeviceAndSwapChain(64, 64, 1, true, false, nullptr) ==
               Zizuz::ZE_RESULT_NO_ERROR;
    }();
    (void)started;
}

class Folder {
public:
    explicit Folder(const char* kind)
        : m_path(std::filesystem::temp_directory_path() / (std::string(kind) + "_fuzz_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string write(const char* name, const std::uint8_t* data, std::size_t size) const {
        const std::string path = (m_path / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }

private:
    std::filesystem::path m_path;
};

// ASCII of mixed metrics, a few kana and U+3000, half and full width, with
// left, right and centred cells and a negative bearing.
inline std::vector<ItfTool::Glyph> smallFontGlyphs() {
    std::vector<ItfTool::Glyph> glyphs;
    const auto add = [&](std::uint32_t code, std::int16_t w, std::int16_t h, std::int16_t top, std::int16_t bearing,
                         std::int16_t advance, std::uint16_t flags) {
        glyphs.push_back(ItfTool::patternGlyph(code, w, h, top, bearing, advance, flags, code));
    };
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        add(c, static_cast<std::int16_t>(8 + c % 13), 20, static_cast<std::int16_t>(c % 9), c % 5 == 0 ? -3 : 1,
            static_cast<std::int16_t>(10 + c % 13), static_cast<std::uint16_t>(ItfTool::kFlagHalfWidth | (c % 3) * 2));
    }
    for (std::uint32_t c : {0x3000u, 0x3042u, 0x3044u, 0x30A2u, 0x4E00u, 0xFF61u, 0xFF9Fu}) {
        add(c, 40, 44, 2, 4, 44, c >= 0xFF61 ? ItfTool::kFlagHalfWidth : 0);
    }
    return glyphs;
}

}  // namespace TextFuzz
