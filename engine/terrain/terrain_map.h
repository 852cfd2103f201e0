// Terrain maps: a heightmap of 16-bit heights and a splat map of 32-bit
// material elements, each square-paged into level files on disk (one file a
// mip level, padded pages one after another), read a page at a time, with an
// optional copy of one level kept in memory for sampling on the processor.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"

namespace Zizuz {
class PInstanceList;

namespace PTerrain {

// The image of the resident level; m_size counts the image's own bytes, not
// the copies of its page edges kept after them.
struct PTerrainResidentData {
    std::uint8_t* m_data = nullptr;
    std::uint64_t m_size = 0;
};

// Where readRegion writes: the first row and the bytes from one row to the next.
struct PTerrainRegionDestination {
    void* m_data = nullptr;
    std::uint32_t m_rowPitch = 0;
};

class PTerrainMapBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kFilterPoint = 0;
    static constexpr std::uint32_t kFilterBilinear = 1;

    explicit PTerrainMapBase(std::uint32_t texelSize) : m_texelSize(texelSize) {}
    virtual ~PTerrainMapBase();
    PTerrainMapBase(const PTerrainMapBase&) = delete;
    PTerrainMapBase& operator=(const PTerrainMapBase&) = delete;

    // Drops the resident image and, for a level of 0 or more, reads that
    // level (at most the coarsest) into memory page by page. 13 without
    // memory, 5 for sizes past 32 bits, else the last failing read: no image
    // is kept then.
    virtual PResult setResidentMipLevel(std::int32_t level);
    // Copies (width >> level) x (height >> level) texels of the level,
    // starting at level-0 texel (x, y), into the destination: from the
    // resident image when the level is at least the resident one, else from
    // the one stored page that holds the region. 17 for a cut level file, the
    // stream's result for one that cannot be opened, 5 for a region outside
    // the page or image or sizes past 32 bits, 13 without memory.
    virtual PResult readRegion(const PTerrainRegionDestination& destination, std::uint32_t x, std::uint32_t y,
                               std::uint32_t width, std::uint32_t height, std::uint32_t level) = 0;

    // The level of the coarsest page: the lowest set bit of
    // max(width, height) / page size; 0 when any of them is 0.
    std::uint32_t getMipCount() const;
    // Bytes of one stored page: (page size + 2 x padding)^2 texels; 0 when
    // that passes 32 bits.
    std::uint64_t getPaddedPageBytes() const;
    bool hasResidentImage() const { return m_residentData != nullptr; }
    const PTerrainResidentData* getResidentData() const { return m_residentData; }

    std::uint32_t m_texelSize;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_pageSize = 0;
    std::uint32_t m_pagePadding = 0;
    std::int32_t m_residentMipLevel = 0;
    PTerrainResidentData* m_residentData = nullptr;

protected:
    void freeResidentImage();
    // 0 when the level's file is there and at least bytes long; else what
    // readRegion would meet: the stream's result, or 17 with its line.
    PResult checkLevelFileHolds(std::uint32_t level, std::uint64_t bytes);
    // The map's level file name; null with its line when it has none or the
    // whole name does not fit.
    virtual const char* getFileName() const = 0;
    // "heightmap" or "splatmap", for the log lines.
    virtual const char* getKindName() const = 0;
    // The shared body of both chunked maps' readRegion over their page buffer.
    PResult readRegionThroughPages(const PTerrainRegionDestination& destination, std::uint32_t x, std::uint32_t y,
                                   std::uint32_t width, std::uint32_t height, std::uint32_t level,
                                   std::uint8_t*& pageBuffer, std::uint32_t& pageBufferSize);
    // Resident-image addressing of a level-0 texel for the samplers: the four
    // texels around it and the bilinear weights; false without an image, and
    // false with the out-of-bounds line for a texel outside the map.
    struct PSampleCorners {
        const std::uint8_t* m_texels[4];
        float m_weights[4];
        const std::uint8_t* m_nearest;
    };
    bool findSampleCorners(std::uint32_t x, std::uint32_t y, PSampleCorners& corners) const;
};

class PHeightmapBase : public PTerrainMapBase {
    ZIZUZ_REFLECTED_CLASS();

    PHeightmapBase() : PTerrainMapBase(2) {}

    // The height at level-0 texel (x, y) from the resident image, point or
    // bilinear by m_filterMode; 0 (with a level-3 line) outside the map, and
    // 0 without a resident image or for another filter mode.
    std::uint16_t sampleHeight(std::uint32_t x, std::uint32_t y) const;

    std::uint32_t m_filterMode = kFilterBilinear;
};

class PHeightmapChunked : public PHeightmapBase {
    ZIZUZ_REFLECTED_CLASS();

    PHeightmapChunked() = default;
    ~PHeightmapChunked() override;

    PResult readRegion(const PTerrainRegionDestination& destination, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                       std::uint32_t height, std::uint32_t level) override;
    // The page buffer, then the resident level, for each map of a loaded list.
    static PResult fixupLoaded(PInstanceList* list);
    // Room for one stored page; 13 without memory, 5 past 32 bits.
    PResult allocatePageBuffer();

    PString m_heightmapFilename;
    std::uint8_t* m_pageBuffer = nullptr;
    std::uint32_t m_pageBufferSize = 0;

protected:
    const char* getFileName() const override { return m_heightmapFilename.c_str(); }
    const char* getKindName() const override { return "heightmap"; }
};

class PSplatmapBase : public PTerrainMapBase {
    ZIZUZ_REFLECTED_CLASS();

    PSplatmapBase() : PTerrainMapBase(4) {}

    // The element at level-0 texel (x, y) from the resident image; bilinear
    // mode blends the four around it by material and keeps the two largest.
    // 0 (with a level-3 line) outside the map and without an image.
    std::uint32_t sampleElement(std::uint32_t x, std::uint32_t y) const;
    // Script method: the material of the sampled element's heavier pair, the
    // primary one on a tie.
    std::uint32_t getElementPrimaryPaletteIndexAtLocation(std::uint32_t x, std::uint32_t y) const;

    std::uint32_t m_filterMode = kFilterBilinear;
    std::uint32_t m_nearMaterialUpsamplingFactor = 512;
    std::uint32_t m_farMaterialUpsamplingFactor = 32;
};

class PSplatmapChunked : public PSplatmapBase {
    ZIZUZ_REFLECTED_CLASS();

    PSplatmapChunked() { m_residentMipLevel = -1; }
    ~PSplatmapChunked() override;

    PResult readRegion(const PTerrainRegionDestination& destination, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                       std::uint32_t height, std::uint32_t level) override;
    static PResult fixupLoaded(PInstanceList* list);
    PResult allocatePageBuffer();

    PString m_splatmapFilename;
    std::uint8_t* m_pageBuffer = nullptr;
    std::uint32_t m_pageBufferSize = 0;

protected:
    const char* getFileName() const override { return m_splatmapFilename.c_str(); }
    const char* getKindName() const override { return "splatmap"; }
};

// The fields of a splat element.
struct PSplatElement {
    std::uint32_t m_primaryIndex;
    std::uint32_t m_primaryWeight;
    std::uint32_t m_secondaryIndex;
    std::uint32_t m_secondaryWeight;
};
PSplatElement decodeSplatElement(std::uint32_t element);
// Indices 0 to 31, weights 0 to 2047; larger values are cut to their bits.
std::uint32_t encodeSplatElement(std::uint32_t primaryIndex, std::uint32_t primaryWeight, std::uint32_t secondaryIndex,
                                 std::uint32_t secondaryWeight);

}  // namespace PTerrain
}  // namespace Zizuz
