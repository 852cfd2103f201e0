// Fuzz target of the terrain maps: the input is a map's values and its level
// files. A 12-byte head gives width, height and page size (16 bits each, cut
// to 12), the padding, the resident level, a flag byte (bit 0 a splat map,
// bits 1 and 2 the filter mode), the level of the second file and where the
// rest splits between level 0's file and that one. The map keeps its
// resident level, serves regions at every level from memory and from the
// files, and is sampled over and past its edges; nothing may be read outside
// a page, an image or a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine_startup.h"
#include "engine/core/log.h"
#include "engine/terrain/terrain_map.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string gBase;

void chooseBase() {
    std::error_code error;
    std::string folder = "/dev/shm";
    if (!std::filesystem::is_directory(folder, error)) {
        folder = std::filesystem::temp_directory_path(error).string();
    }
    gBase = folder + "/terrain_map_fuzz_" + std::to_string(::getpid()) + "_";
}

void removeFiles() {
    for (int level = 0; level < 8; ++level) {
        std::remove((gBase + std::to_string(level)).c_str());
    }
}

void writeFile(int level, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(gBase + std::to_string(level), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::uint32_t word(const std::uint8_t* data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8) & 0x0FFF;
}

template <class Map>
void exercise(Map& map, Zizuz::PString& name, const std::uint8_t* head) {
    Zizuz::PString::assign(name.m_buffer, gBase.c_str());
    map.m_width = word(head, 0);
    map.m_height = word(head, 2);
    map.m_pageSize = word(head, 4);
    map.m_pagePadding = head[6];
    map.m_filterMode = (head[8] >> 1) & 3;
    (void)map.allocatePageBuffer();
    (void)map.setResidentMipLevel(static_cast<std::int8_t>(head[7]));
    std::vector<std::uint8_t> out;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t level = 0; level < 4; ++level) {
            const std::uint32_t extent = map.m_pageSize << level;
            const std::uint32_t padded = (map.m_pageSize + 2 * map.m_pagePadding) << level;
            for (const std::uint32_t size : {extent, padded}) {
                const std::uint32_t side = size >> level;
                if (side == 0 || side > 4096) {
                    continue;
                }
                out.assign(std::size_t{side} * side * map.m_texelSize, 0);
                const Zizuz::PTerrain::PTerrainRegionDestination destination{out.data(), side * map.m_texelSize};
                for (const std::uint32_t x : {0u, extent, map.m_width / 2, map.m_width - (map.m_width != 0 ? 1 : 0)}) {
                    (void)map.readRegion(destination, x, x / 2, size, size, level);
                }
            }
        }
        // Samples inside, at the last texels and past the edges.
        for (const std::uint32_t x : {0u, 1u, map.m_width / 3, map.m_width - 1, map.m_width, map.m_width + 5}) {
            for (const std::uint32_t y : {0u, map.m_height / 2, map.m_height - 1, map.m_height}) {
                if constexpr (std::is_same_v<Map, Zizuz::PTerrain::PHeightmapChunked>) {
                    (void)map.sampleHeight(x, y);
                } else {
                    (void)map.sampleElement(x, y);
                    (void)map.getElementPrimaryPaletteIndexAtLocation(x, y);
                }
            }
        }
        // Then nothing resident: every region comes from the files.
        (void)map.setResidentMipLevel(-1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), chooseBase(), std::atexit(removeFiles),
                                 Zizuz::setMediaDirectory(nullptr), true);
    (void)started;
    if (size < 12 || size > (1u << 20)) {
        return 0;
    }
    removeFiles();
    const std::size_t rest = size - 12;
    const std::size_t split = std::min<std::size_t>(static_cast<std::size_t>(data[10] | data[11] << 8) * 16, rest);
    writeFile(0, data + 12, split);
    const int second = data[9] & 7;
    if (second != 0) {
        writeFile(second, data + 12 + split, rest - split);
    }
    if ((data[8] & 1) != 0) {
        Zizuz::PTerrain::PSplatmapChunked map;
        exercise(map, map.m_splatmapFilename, data);
    } else {
        Zizuz::PTerrain::PHeightmapChunked map;
        exercise(map, map.m_heightmapFilename, data);
    }
    return 0;
}
