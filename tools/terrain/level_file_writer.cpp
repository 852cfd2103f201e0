/*
 * Writes a terrain map as one file per detail level, each a sequence of square padded pages, and
 * reads height samples from PNG images. writeTerrainLevels checks the layout, takes the highest
 * level from terrainLevelCount and has buildTerrainLevel fetch texels through the caller's source.
 * terrainPageOffset computes positions for the same page order that buildTerrainLevel emits, so
 * the two must change together.
 */
#include "tools/terrain/level_file_writer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ZizuzTools {

namespace {

void setProblem(std::string* problem, const std::string& text) {
    if (problem != nullptr) {
        *problem = text;
    }
}

// buildTerrainLevel divides by the page size and writes the low m_texelSize bytes of a 32-bit
// value, so it relies on these limits.
bool usable(const TerrainMapLayout& layout) {
    return layout.m_width != 0 && layout.m_height != 0 && layout.m_pageSize != 0 && layout.m_pagePadding < layout.m_pageSize &&
           (layout.m_texelSize == 2 || layout.m_texelSize == 4);
}

}  // namespace

std::uint32_t terrainLevelCount(const TerrainMapLayout& layout) {
    if (layout.m_width == 0 || layout.m_height == 0 || layout.m_pageSize == 0) {
        return 0;
    }
    // Uses the longer side alone, so the shorter one may run out of pages first. With 4096 by 1024
    // and pages of 256 there are 16 pages and the result is 4, yet level 4 has no whole page down
    // and is empty.
    std::uint32_t pages = std::max(layout.m_width, layout.m_height) / layout.m_pageSize;
    std::uint32_t bit = 0;
    // Counts how often the page number halves evenly: 16 gives 4, 12 gives 2. Zero pages, from a
    // map smaller than one page, skip the loop and give 0.
    while (pages != 0 && (pages & 1u) == 0) {
        pages >>= 1;
        ++bit;
    }
    return bit;
}

// Padding lies on both sides of a page. Page size 256, padding 4 and 2 bytes a texel make a stride
// of 264 and 139392 bytes; the 64-bit arithmetic keeps large pages from overflowing.
std::uint64_t terrainPageBytes(const TerrainMapLayout& layout) {
    const std::uint64_t stride = std::uint64_t{layout.m_pageSize} + 2ull * layout.m_pagePadding;
    return stride * stride * layout.m_texelSize;
}

// Pages are stored row by row. For a width of 1024 and pages of 256, level 1 has 2 pages a row, so
// page (1, 1) is number 3 and starts at three page sizes.
std::uint64_t terrainPageOffset(const TerrainMapLayout& layout, std::uint32_t level, std::uint32_t px, std::uint32_t py) {
    const std::uint64_t pagesPerRow = layout.m_width / (std::uint64_t{layout.m_pageSize} << level);
    return (px + py * pagesPerRow) * terrainPageBytes(layout);
}

std::vector<std::uint8_t> buildTerrainLevel(const TerrainMapLayout& layout, std::uint32_t level,
                                            const TerrainTexelSource& source) {
    std::vector<std::uint8_t> bytes;
    if (!usable(layout)) {
        return bytes;
    }
    // One page at this level covers this many level 0 texels a side. The divisions keep whole
    // pages only, so a remainder at the right or bottom edge is not written.
    const std::uint64_t extent = std::uint64_t{layout.m_pageSize} << level;
    const std::uint64_t across = layout.m_width / extent;
    const std::uint64_t down = layout.m_height / extent;
    const std::int64_t levelWidth = layout.m_width >> level;
    const std::int64_t levelHeight = layout.m_height >> level;
    const std::int64_t stride = layout.m_pageSize + 2 * layout.m_pagePadding;
    bytes.resize(across * down * terrainPageBytes(layout));
    std::uint8_t* out = bytes.data();
    for (std::uint64_t py = 0; py < down; ++py) {
        for (std::uint64_t px = 0; px < across; ++px) {
            for (std::int64_t row = 0; row < stride; ++row) {
                for (std::int64_t column = 0; column < stride; ++column) {
                    // Padding repeats texels of the neighbouring page, and at the map's border the
                    // clamp repeats the edge texel. With pages of 256 and padding 4, column 0 of
                    // page 1 reads texel 252, while column 0 of page 0 would be -4 and reads 0.
                    const std::int64_t lx = std::clamp<std::int64_t>(
                        static_cast<std::int64_t>(px * layout.m_pageSize) + column - layout.m_pagePadding, 0, levelWidth - 1);
                    const std::int64_t ly = std::clamp<std::int64_t>(
                        static_cast<std::int64_t>(py * layout.m_pageSize) + row - layout.m_pagePadding, 0, levelHeight - 1);
                    // Coarser levels pick single level 0 texels and do not average: texel 10 of
                    // level 2 asks the source for 40.
                    const std::uint32_t value = source(static_cast<std::uint32_t>(lx << level), static_cast<std::uint32_t>(ly << level));
                    // Low byte first, whatever the machine's own byte order.
                    for (std::uint32_t byte = 0; byte < layout.m_texelSize; ++byte) {
                        *out++ = static_cast<std::uint8_t>(value >> (8 * byte));
                    }
                }
            }
        }
    }
    return bytes;
}

bool writeTerrainLevels(const std::string& fileBase, const TerrainMapLayout& layout, const TerrainTexelSource& source,
                        TerrainLevelDamage damage, std::string* problem) {
    if (!usable(layout)) {
        setProblem(problem, "the map needs sizes, a page size above its padding and 2 or 4 bytes a texel");
        return false;
    }
    // The count is also the highest level, so it is included: a count of 4 writes files 0 to 4.
    for (std::uint32_t level = 0; level <= terrainLevelCount(layout); ++level) {
        if (level == 0 && damage == TerrainLevelDamage::kMissingLevel0) {
            continue;
        }
        std::vector<std::uint8_t> bytes = buildTerrainLevel(layout, level, source);
        if (level == 0 && damage == TerrainLevelDamage::kCutLastPage) {
            // Takes half a page off the end; the pages before the last keep their offsets.
            bytes.resize(bytes.size() - terrainPageBytes(layout) / 2);
        }
        const std::string name = fileBase + std::to_string(level);
        std::FILE* file = std::fopen(name.c_str(), "wb");
        if (file == nullptr) {
            setProblem(problem, "cannot write " + name);
            return false;
        }
        // A level too small for one page is an empty file.
        const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose comes first so that the file is closed even after a short write. Its result
        // matters because buffered data may fail only when flushed.
        if (std::fclose(file) != 0 || !written) {
            setProblem(problem, "cannot write " + name);
            return false;
        }
    }
    return true;
}

// Packs two layers of 16 bits each. The first byte holds the 5-bit index above the top 3 bits of
// an 11-bit weight, the second the weight's low 8 bits; higher bits are dropped. Index 3 with
// weight 0x1FF gives the bytes 0x19 and 0xFF.
std::uint32_t terrainSplatElement(std::uint32_t primary, std::uint32_t primaryWeight, std::uint32_t secondary,
                                  std::uint32_t secondaryWeight) {
    const std::uint32_t b0 = (primary & 31) << 3 | ((primaryWeight >> 8) & 7);
    const std::uint32_t b2 = (secondary & 31) << 3 | ((secondaryWeight >> 8) & 7);
    return b0 | (primaryWeight & 0xFF) << 8 | b2 << 16 | (secondaryWeight & 0xFF) << 24;
}

// The heights and both sizes are set only after the whole image has been decoded, so a failure
// leaves them unchanged.
bool readHeightsFromPng(const std::string& path, std::vector<std::uint16_t>& heights, std::uint32_t& width,
                        std::uint32_t& height, std::string* problem) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        setProblem(problem, "cannot read " + path + ": " + image.message);
        return false;
    }
    // 16-bit files are linear and kept whole; 8-bit ones are read as they
    // are stored (no gamma step) and widened.
    const bool wide = (image.format & PNG_FORMAT_FLAG_LINEAR) != 0;
    image.format = wide ? PNG_FORMAT_LINEAR_Y : PNG_FORMAT_GRAY;
    // PNG_IMAGE_SIZE depends on image.format, so the format has to be chosen before this line.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        setProblem(problem, "cannot decode " + path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    const std::size_t count = std::size_t{image.width} * image.height;
    heights.resize(count);
    for (std::size_t at = 0; at < count; ++at) {
        std::uint16_t value = 0;
        if (wide) {
            std::memcpy(&value, pixels.data() + at * 2, 2);
        } else {
            // Multiplying by 257 repeats the byte in both halves, so the full range is reached:
            // 255 becomes 65535 and 128 becomes 32896.
            value = static_cast<std::uint16_t>(pixels[at] * 257);
        }
        heights[at] = value;
    }
    width = image.width;
    height = image.height;
    return true;
}

}  // namespace ZizuzTools
