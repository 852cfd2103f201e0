// Writer of terrain level files: one headerless file per map and mip level,
// named the map's file name followed by the level in decimal, holding the
// level's padded square pages one after another, row by row, little-endian.
// Level L's texel (i, j) is the level-0 texel (i << L, j << L); a page's
// padding repeats the texels beside it, clamped at the map's edges.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ZizuzTools {

struct TerrainMapLayout {
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_pageSize = 0;
    std::uint32_t m_pagePadding = 0;
    // 2 for heights, 4 for splat elements.
    std::uint32_t m_texelSize = 2;
};

// A level-0 texel's value: a height in the low 16 bits, or a whole splat element.
using TerrainTexelSource = std::function<std::uint32_t(std::uint32_t x, std::uint32_t y)>;

// Damage a written map can be given, for the reader's failure paths.
enum class TerrainLevelDamage {
    kNone,
    // Level 0's file ends half-way through its last page.
    kCutLastPage,
    // Level 0's file is not written.
    kMissingLevel0,
};

// The levels written: 0 to the level of the coarsest page, the lowest set
// bit of max(width, height) / page size; 0 when a size is 0.
std::uint32_t terrainLevelCount(const TerrainMapLayout& layout);
// Byte offset of page (px, py) in a level file and the bytes of one page.
std::uint64_t terrainPageBytes(const TerrainMapLayout& layout);
std::uint64_t terrainPageOffset(const TerrainMapLayout& layout, std::uint32_t level, std::uint32_t px, std::uint32_t py);
// The bytes of one level file.
std::vector<std::uint8_t> buildTerrainLevel(const TerrainMapLayout& layout, std::uint32_t level,
                                            const TerrainTexelSource& source);
// Writes fileBase + "0" up to the last level; false (with the reason in
// problem) when the layout is unusable or a file cannot be written.
bool writeTerrainLevels(const std::string& fileBase, const TerrainMapLayout& layout, const TerrainTexelSource& source,
                        TerrainLevelDamage damage = TerrainLevelDamage::kNone, std::string* problem = nullptr);

// A splat element: byte 0 the primary material << 3 and the top three bits
// of its 11-bit weight, byte 1 the weight's low byte, bytes 2 and 3 the same
// for the secondary material.
std::uint32_t terrainSplatElement(std::uint32_t primary, std::uint32_t primaryWeight, std::uint32_t secondary,
                                  std::uint32_t secondaryWeight);

// Heights from a PNG's grey values (colour ones as their grey), 8-bit values
// scaled to 16 bits; false with the reason when it cannot be read.
bool readHeightsFromPng(const std::string& path, std::vector<std::uint16_t>& heights, std::uint32_t& width,
                        std::uint32_t& height, std::string* problem = nullptr);

}  // namespace ZizuzTools
