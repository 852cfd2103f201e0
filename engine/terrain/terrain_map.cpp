// Terrain maps: level-file pages, the resident level and the samplers.
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_bits.h"
#include "engine/terrain/terrain_resident_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/rendering/fixed_up_descriptor.h"
#include "engine/terrain/terrain_stream_cache.h"

namespace Zizuz {
namespace PTerrain {

namespace {

// Reads terrain maps from paged level files, keeps one level of a map in memory and samples
// heights and splat elements from it. After loading, the fix-up gives each map its page buffer and
// then builds the resident image, page by page through readRegion. From then on readRegion serves
// the resident level and coarser ones from that image and goes to the files for finer ones, while
// the samplers use the image alone. Coordinates passed in are texels of level 0 throughout. The
// image's layout is computed anew from the map's fields at each use, so those fields must not
// change while an image is held.
constexpr std::uint64_t kLargest32 = 0xFFFFFFFFull;
// One total for each value a 5-bit palette index can take, so a decoded index can't run past the
// array.
constexpr std::uint32_t kMaterialCount = 32;
// The largest 11-bit weight, which stands for a full share of 1.0.
constexpr float kWeightScale = 2047.0f;

// A page buffer of exactly bytes bytes, 16-byte aligned.
PResult ensurePageBuffer(std::uint8_t*& buffer, std::uint32_t& size, std::uint64_t bytes) {
    // getPaddedPageBytes answers 0 for a page too large for 32 bits, so that case is turned away
    // here too.
    if (bytes == 0 || bytes > kLargest32) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (buffer != nullptr && size == bytes) {
        return ZE_RESULT_NO_ERROR;
    }
    PMemoryBase::operator delete(buffer);
    buffer = static_cast<std::uint8_t*>(memAlignedAlloc(bytes, 16));
    // Pointer and size change together: after a failed allocation they are null and 0, and the
    // next call tries again.
    size = buffer != nullptr ? static_cast<std::uint32_t>(bytes) : 0;
    return buffer != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OUT_OF_MEMORY;
}

// Prepares the loaded maps in list order and stops at the first failure, leaving the maps after it
// untouched. Map must be the concrete class of the listed instances, since the cast from PBase is
// not checked.
template <class Map>
PResult fixupMaps(PInstanceList* list) {
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        void* basePointer = list->getInstance(index);
        if (basePointer == nullptr) {
            continue;
        }
        auto* map = static_cast<Map*>(static_cast<PBase*>(basePointer));
        PResult result = map->allocatePageBuffer();
        if (result == ZE_RESULT_NO_ERROR) {
            // The loaded field serves as the request: the call clamps it to the map's levels and
            // writes back the level really held. A negative value asks for no image.
            result = map->setResidentMipLevel(map->m_residentMipLevel);
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Puts the element together byte by byte, lowest first, so neither the texel's alignment nor the
// machine's byte order matters. Bytes 1, 2, 3, 4 give 0x04030201.
std::uint32_t readElement(const std::uint8_t* texel) {
    return static_cast<std::uint32_t>(texel[0]) | static_cast<std::uint32_t>(texel[1]) << 8 |
           static_cast<std::uint32_t>(texel[2]) << 16 | static_cast<std::uint32_t>(texel[3]) << 24;
}

// The resident image of level resident lies page by page; a map without
// pages is one page. Pages keep their padding's columns as edges where
// they are at most this many bytes a row: wider sides fill whole lines of
// their own, and the edges would cost much memory.
constexpr std::uint64_t kMostEdgeBytes = 16;

// Building, region copies and sampling all go through this one function, because an offset is
// right only under the layout the image was written with. A padding of 4 texels of 4 bytes makes
// 16 bytes and keeps its edges; 5 such texels make 20 and keep none.
PResidentLayout residentLayoutOf(const PTerrainMapBase& map, std::uint32_t resident) {
    const std::uint64_t columns = map.m_width >> resident;
    const std::uint64_t edge =
        map.m_pageSize != 0 && std::uint64_t{map.m_pagePadding} * map.m_texelSize <= kMostEdgeBytes ? map.m_pagePadding : 0;
    return PResidentLayout::of(columns, map.m_height >> resident,
                               map.m_pageSize != 0 ? map.m_pageSize : std::max<std::uint64_t>(columns, 1), edge);
}

std::uint16_t readHeight(const std::uint8_t* texel) {
    return static_cast<std::uint16_t>(texel[0] | texel[1] << 8);
}

}  // namespace

// Each half of an element is two bytes: the index in the top five bits of the first, then an
// 11-bit weight with its high three bits there and its low eight in the second. 0x003A011C starts
// with bytes 0x1C and 0x01, giving index 3 and weight 4 * 256 + 1 = 1025; bytes 0x3A and 0x00 give
// index 7 and weight 512.
PSplatElement decodeSplatElement(std::uint32_t element) {
    const std::uint32_t b0 = element & 0xFF;
    const std::uint32_t b1 = (element >> 8) & 0xFF;
    const std::uint32_t b2 = (element >> 16) & 0xFF;
    const std::uint32_t b3 = (element >> 24) & 0xFF;
    return {b0 >> 3, (b0 & 7) << 8 | b1, b2 >> 3, (b2 & 7) << 8 | b3};
}

// The reverse of decodeSplatElement. Values too large are masked, not clamped: weight 2048 would
// be stored as 0 and index 32 as 0, so callers must limit them first.
std::uint32_t encodeSplatElement(std::uint32_t primaryIndex, std::uint32_t primaryWeight, std::uint32_t secondaryIndex,
                                 std::uint32_t secondaryWeight) {
    const std::uint32_t b0 = (primaryIndex & 31) << 3 | ((primaryWeight >> 8) & 7);
    const std::uint32_t b1 = primaryWeight & 0xFF;
    const std::uint32_t b2 = (secondaryIndex & 31) << 3 | ((secondaryWeight >> 8) & 7);
    const std::uint32_t b3 = secondaryWeight & 0xFF;
    return b0 | b1 << 8 | b2 << 16 | b3 << 24;
}

PTerrainMapBase::~PTerrainMapBase() {
    freeResidentImage();
}

// Leaves m_residentMipLevel alone, so a level of 0 or more does not prove that an image exists;
// readers test m_residentData as well.
void PTerrainMapBase::freeResidentImage() {
    if (m_residentData != nullptr) {
        PMemoryBase::operator delete(m_residentData->m_data);
        delete m_residentData;
        m_residentData = nullptr;
    }
}

// The result is also the coarsest level setResidentMipLevel accepts. A map without pages gets 0
// and can therefore be resident at level 0 only.
std::uint32_t PTerrainMapBase::getMipCount() const {
    if (m_width == 0 || m_height == 0 || m_pageSize == 0) {
        return 0;
    }
    return lowestSetBit(std::max(m_width, m_height) / m_pageSize);
}

// Padding lies on both sides of a page: 128 texels with a padding of 4 make a stride of 136, and
// at 4 bytes a texel 73,984 bytes. The answer 0 means the size does not fit 32 bits, and callers
// treat it as an invalid argument.
std::uint64_t PTerrainMapBase::getPaddedPageBytes() const {
    const std::uint64_t stride = std::uint64_t{m_pageSize} + 2ull * m_pagePadding;
    const std::uint64_t bytes = stride * stride * m_texelSize;
    return bytes <= kLargest32 ? bytes : 0;
}

// On failure the map is left without an image and with its old m_residentMipLevel; the new level
// is stored only together with a complete image.
PResult PTerrainMapBase::setResidentMipLevel(std::int32_t level) {
    // Has to come first: with the old image still in place, readRegion could fill the new one from
    // it instead of from the level's file.
    freeResidentImage();
    if (level < 0) {
        m_residentMipLevel = level;
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t resident = std::min(static_cast<std::uint32_t>(level), getMipCount());
    const std::uint64_t columns = m_width >> resident;
    const std::uint64_t rows = m_height >> resident;
    const std::uint64_t bytes = columns * rows * m_texelSize;
    // The row is checked by itself because a level with no rows has 0 bytes however wide it is.
    if (bytes > kLargest32 || columns * m_texelSize > kLargest32) {
        logPrintf(3, "The %s of %ux%u texels is too large to keep in memory\n", getKindName(), m_width, m_height);
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (m_pageSize != 0) {
        // The level's file must hold its pages before an image is made for them.
        const std::uint64_t pages = (rows / m_pageSize) * (columns / m_pageSize);
        if (const PResult held = checkLevelFileHolds(resident, pages * getPaddedPageBytes()); held != ZE_RESULT_NO_ERROR) {
            return held;
        }
    }
    const PResidentLayout layout = residentLayoutOf(*this, resident);
    // The pages' edges follow the image in the same block.
    const std::uint64_t allocated = bytes != 0 ? bytes + layout.edgeTexels() * m_texelSize : 0;
    if (allocated > kLargest32) {
        logPrintf(3, "The %s of %ux%u texels is too large to keep in memory\n", getKindName(), m_width, m_height);
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    auto* holder = new PTerrainResidentData;
    std::uint8_t* image = allocated != 0 ? static_cast<std::uint8_t*>(memAlignedAlloc(allocated, 16)) : nullptr;
    if (holder == nullptr || (allocated != 0 && image == nullptr)) {
        delete holder;
        PMemoryBase::operator delete(image);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (image != nullptr) {
        // Texels past the last whole page stay zero.
        std::memset(image, 0, allocated);
    }
    PResult result = ZE_RESULT_NO_ERROR;
    if (m_pageSize != 0) {
        const std::uint32_t pagesDown = static_cast<std::uint32_t>(rows / m_pageSize);
        const std::uint32_t pagesAcross = static_cast<std::uint32_t>(columns / m_pageSize);
        // readRegion takes level 0 texels, so a page of 128 at level 2 is asked for as 512 by 512;
        // page column 1 starts at x = 512.
        const std::uint32_t extent = m_pageSize << resident;
        // A whole page's rows lie one after another.
        const std::uint32_t pagePitch = m_pageSize * m_texelSize;
        for (std::uint32_t i = 0; i < pagesDown; ++i) {
            for (std::uint32_t j = 0; j < pagesAcross; ++j) {
                const std::uint64_t at = layout.offset(std::uint64_t{j} * m_pageSize, std::uint64_t{i} * m_pageSize) * m_texelSize;
                const PTerrainRegionDestination destination{image + at, pagePitch};
                const PResult read = readRegion(destination, j * extent, i * extent, extent, extent, resident);
                if (read != ZE_RESULT_NO_ERROR) {
                    // The loops go on after a failed page; the last failure is the one returned.
                    result = read;
                }
            }
        }
    }
    if (result != ZE_RESULT_NO_ERROR) {
        PMemoryBase::operator delete(image);
        delete holder;
        return result;
    }
    if (image != nullptr) {
        keepPageEdges(layout, image, m_texelSize);
    }
    holder->m_data = image;
    // Counts the level's texels only, without the page edges stored behind them.
    holder->m_size = bytes;
    // From here on readRegion and the samplers see the image, which is why it is set after the
    // last page has been read.
    m_residentData = holder;
    m_residentMipLevel = static_cast<std::int32_t>(resident);
    return ZE_RESULT_NO_ERROR;
}

// Lets setResidentMipLevel fail on a missing or short file before it allocates a large image. Zero
// bytes pass without any file being opened.
PResult PTerrainMapBase::checkLevelFileHolds(std::uint32_t level, std::uint64_t bytes) {
    if (bytes == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (bytes > kLargest32 || getPaddedPageBytes() == 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    char name[PTerrainStreamCache::kNameCapacity];
    if (!formatLevelFileName(name, sizeof(name), getFileName(), level)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PTerrainStreamCache::Handle handle = getTerrainStreamCache().open(name);
    PSerialization::PStreamReaderFile* reader = handle.reader();
    if (reader == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (!reader->isOpen()) {
        const PResult opened = static_cast<PResult>(reader->m_result);
        // A reader that is closed but reports no error must not count as success.
        return opened != ZE_RESULT_NO_ERROR ? opened : ZE_RESULT_FILE_NOT_FOUND;
    }
    // A stream of unknown size passes; a shortage there shows up only when the page itself is
    // read.
    if (reader->m_streamSize != PSerialization::kStreamSizeUnknown && reader->m_streamSize < bytes) {
        logPrintf(3, "Failed to read the %s data: %s\n", getKindName(), name);
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    return ZE_RESULT_NO_ERROR;
}

// Copies a region given in level 0 texels, its size shifted down to the level, from the resident
// image or else from one page of the level's file. The page buffer belongs to the calling map and
// is overwritten by each file read, so reads of one map must follow one another.
PResult PTerrainMapBase::readRegionThroughPages(const PTerrainRegionDestination& destination, std::uint32_t x,
                                                std::uint32_t y, std::uint32_t width, std::uint32_t height,
                                                std::uint32_t level, std::uint8_t*& pageBuffer,
                                                std::uint32_t& pageBufferSize) {
    // A shift by 32 or more is undefined for the 32-bit sizes below.
    if (level > 31 || m_pageSize == 0 || m_texelSize == 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    const std::uint32_t rows = height >> level;
    const std::uint32_t columns = width >> level;
    // A region smaller than one texel of the level, such as 8 texels at level 4, is a success that
    // writes nothing, even with a null destination.
    if (rows == 0 || columns == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (destination.m_data == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    auto* out = static_cast<std::uint8_t*>(destination.m_data);
    const std::uint32_t texel = m_texelSize;

    if (m_residentData != nullptr && m_residentMipLevel >= 0 && level >= static_cast<std::uint32_t>(m_residentMipLevel)) {
        const std::uint32_t resident = static_cast<std::uint32_t>(m_residentMipLevel);
        const PResidentLayout layout = residentLayoutOf(*this, resident);
        const std::uint32_t rowShift = level - resident;
        // Coarser levels are made by skipping texels, not by averaging. With level 1 resident, 512
        // texels at level 3 are 64 columns out of 256, so every fourth column is taken; the row
        // shift of 2 does the same for rows.
        const std::uint64_t step = std::max<std::uint64_t>((width >> resident) / columns, 1);
        const std::uint64_t firstColumn = x >> resident;
        const std::uint64_t firstRow = y >> resident;
        const std::uint64_t lastRow = firstRow + (std::uint64_t{rows - 1} << rowShift);
        // The region must lie inside the image: callers ask for whole pages.
        if (firstColumn + (columns - 1) * step >= layout.m_columns || lastRow >= layout.m_rows) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        PResidentRegion region;
        region.m_column = firstColumn;
        region.m_row = firstRow;
        region.m_columns = columns;
        region.m_rows = rows;
        region.m_step = step;
        region.m_rowShift = rowShift;
        region.m_target = out;
        region.m_targetPitch = destination.m_rowPitch;
        copyResidentRegion(layout, m_residentData->m_data, texel, region);
        return ZE_RESULT_NO_ERROR;
    }

    const std::uint64_t pageExtent = std::uint64_t{m_pageSize} << level;
    const std::uint64_t padExtent = std::uint64_t{m_pagePadding} << level;
    const std::uint64_t stride = std::uint64_t{m_pageSize} + 2ull * m_pagePadding;
    const std::uint64_t pageBytes = getPaddedPageBytes();
    const std::uint64_t pagesPerRow = m_width / pageExtent;
    // Adding the padding makes a padded request find its own page. With pages of 128, padding 4
    // and level 1 the extents are 256 and 8: x = 248 gives page 1, column 0, where its left
    // padding starts, and x = 256 gives page 1, column 4, its first texel proper.
    const std::uint64_t pageX = (x + padExtent) / pageExtent;
    const std::uint64_t pageY = (y + padExtent) / pageExtent;
    // Pages lie in the file row by row, padding included: with 4 pages a row, page (1, 2) is the
    // tenth and starts after 9 * pageBytes.
    const std::uint64_t offset = (pageX + pageY * pagesPerRow) * pageBytes;
    const std::uint64_t firstRow = (y + padExtent - pageY * pageExtent) >> level;
    const std::uint64_t firstColumn = (x + padExtent - pageX * pageExtent) >> level;
    // The region must fit inside a single padded page, as no second page is read to complete it.
    if (pageBytes == 0 || offset > kLargest32 || firstRow + rows > stride || firstColumn + columns > stride) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (const PResult buffer = ensurePageBuffer(pageBuffer, pageBufferSize, pageBytes); buffer != ZE_RESULT_NO_ERROR) {
        return buffer;
    }
    char name[PTerrainStreamCache::kNameCapacity];
    if (!formatLevelFileName(name, sizeof(name), getFileName(), level)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PTerrainStreamCache::Handle handle = getTerrainStreamCache().open(name);
    PSerialization::PStreamReaderFile* reader = handle.reader();
    if (reader == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (!reader->isOpen()) {
        const PResult opened = static_cast<PResult>(reader->m_result);
        return opened != ZE_RESULT_NO_ERROR ? opened : ZE_RESULT_FILE_NOT_FOUND;
    }
    // A cut file must not hand out what the buffer held from another page.
    if ((offset != 0 && reader->skip(offset) != offset) || reader->read(pageBuffer, pageBytes) != pageBytes) {
        logPrintf(3, "Failed to read the %s data: %s\n", getKindName(), name);
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    // The page is in the buffer by now, so the stream is given back before the rows are copied.
    handle.release();
    for (std::uint32_t i = 0; i < rows; ++i) {
        // The stride counts texels and is scaled to bytes here, while the destination's row pitch
        // is in bytes already.
        const std::uint8_t* source = pageBuffer + ((firstRow + i) * stride + firstColumn) * texel;
        std::memcpy(out + std::uint64_t{i} * destination.m_rowPitch, source, std::uint64_t{columns} * texel);
    }
    return ZE_RESULT_NO_ERROR;
}

// Finds the four texels around a level 0 position, ordered left, right, lower left, lower right,
// with their bilinear weights and the nearest of them. False for a position outside the map, which
// is logged, or for a map without a usable image, which is not.
bool PTerrainMapBase::findSampleCorners(std::uint32_t x, std::uint32_t y, PSampleCorners& corners) const {
    if (x >= m_width || y >= m_height) {
        const bool acrossX = x >= m_width;
        logPrintf(3, "Out of bounds read inside the %s data: %u>=%u\n", getKindName(), acrossX ? x : y,
                  acrossX ? m_width : m_height);
        return false;
    }
    if (m_residentData == nullptr || m_residentData->m_data == nullptr || m_residentMipLevel < 0) {
        return false;
    }
    const std::uint32_t resident = static_cast<std::uint32_t>(m_residentMipLevel);
    const std::int64_t columns = m_width >> resident;
    const std::int64_t rows = m_height >> resident;
    if (columns == 0 || rows == 0) {
        return false;
    }
    const float scale = 1.0f / static_cast<float>(1u << resident);
    const float u = static_cast<float>(x) * scale;
    const float v = static_cast<float>(y) * scale;
    // A size that is no multiple of the level's scale can lead past the image: width 10 at level 2
    // leaves 2 columns, and x = 9 gives u = 2.25, held at column 1.
    const std::int64_t ix = std::min<std::int64_t>(static_cast<std::int64_t>(u), columns - 1);
    const std::int64_t iy = std::min<std::int64_t>(static_cast<std::int64_t>(v), rows - 1);
    // Taken from the unclamped position. In the last column both horizontal neighbours are the
    // same texel, so the split between their weights changes nothing there.
    const float fx = u - static_cast<float>(static_cast<std::int64_t>(u));
    const float fy = v - static_cast<float>(static_cast<std::int64_t>(v));
    // Texels left to the right and below: the last column and row are used
    // twice rather than read past.
    const std::int64_t lastX = columns - ix - 1;
    const std::int64_t lastY = rows - iy - 1;
    const std::int64_t dx = std::min<std::int64_t>(lastX, 1);
    const std::int64_t dy = std::min<std::int64_t>(lastY, 1);
    const std::uint8_t* image = m_residentData->m_data;
    // The neighbours lie in the same page run and band or in the next.
    const PResidentLayout layout = residentLayoutOf(*this, resident);
    const std::uint64_t x0 = static_cast<std::uint64_t>(ix);
    const std::uint64_t y0 = static_cast<std::uint64_t>(iy);
    const std::uint64_t x1 = x0 + static_cast<std::uint64_t>(dx);
    const std::uint64_t y1 = y0 + static_cast<std::uint64_t>(dy);
    const PResidentLayout::Run run0 = layout.runOf(x0);
    const PResidentLayout::Run run1 = x1 < run0.m_left + run0.m_width ? run0 : layout.runOf(x1);
    const PResidentLayout::Band band0 = layout.bandOf(y0);
    const PResidentLayout::Band band1 = y1 < band0.m_top + band0.m_height ? band0 : layout.bandOf(y1);
    auto at = [&](const PResidentLayout::Run& run, std::uint64_t column, const PResidentLayout::Band& band,
                  std::uint64_t row) { return image + PResidentLayout::offset(band, run, column, row) * m_texelSize; };
    corners.m_texels[0] = at(run0, x0, band0, y0);
    corners.m_texels[1] = at(run1, x1, band0, y0);
    corners.m_texels[2] = at(run0, x0, band1, y1);
    corners.m_texels[3] = at(run1, x1, band1, y1);
    // At level 2, x = 7 and y = 2 give u = 1.75 and v = 0.5, so the weights are 0.125, 0.375,
    // 0.125 and 0.375, which add up to 1.
    corners.m_weights[0] = (1.0f - fx) * (1.0f - fy);
    corners.m_weights[1] = fx * (1.0f - fy);
    corners.m_weights[2] = (1.0f - fx) * fy;
    corners.m_weights[3] = fx * fy;
    // The nearest texel is one of the four: a step on only where one is left.
    const bool right = std::round(fx) >= 1.0f && lastX > 0;
    const bool below = std::round(fy) >= 1.0f && lastY > 0;
    // The index follows the corner order above: 1 for a step right, 2 for a step down, 3 for both.
    // A fraction of exactly 0.5 rounds up and takes the step.
    corners.m_nearest = corners.m_texels[(right ? 1 : 0) + (below ? 2 : 0)];
    return true;
}

// A result of 0 can be a real height, but it is also the answer for a failed lookup or an unknown
// filter mode.
std::uint16_t PHeightmapBase::sampleHeight(std::uint32_t x, std::uint32_t y) const {
    PSampleCorners corners;
    if (!findSampleCorners(x, y, corners)) {
        return 0;
    }
    if (m_filterMode == kFilterPoint) {
        return readHeight(corners.m_nearest);
    }
    if (m_filterMode != kFilterBilinear) {
        return 0;
    }
    float sum = 0.0f;
    for (int corner = 0; corner < 4; ++corner) {
        sum += corners.m_weights[corner] * static_cast<float>(readHeight(corners.m_texels[corner]));
    }
    // Rounding in the weights can lift the sum of very large heights over the 16-bit range, which
    // the cast could not hold.
    return static_cast<std::uint16_t>(std::min(std::round(sum), 65535.0f));
}

// Palette indices can't be averaged, so the bilinear mode adds up a weight for each material over
// the four corners and packs the two heaviest into a new element. Position and filter failures
// give 0, which decodes as index 0 with no weight.
std::uint32_t PSplatmapBase::sampleElement(std::uint32_t x, std::uint32_t y) const {
    PSampleCorners corners;
    if (!findSampleCorners(x, y, corners)) {
        return 0;
    }
    if (m_filterMode == kFilterPoint) {
        return readElement(corners.m_nearest);
    }
    if (m_filterMode != kFilterBilinear) {
        return 0;
    }
    float totals[kMaterialCount] = {};
    for (int corner = 0; corner < 4; ++corner) {
        const PSplatElement element = decodeSplatElement(readElement(corners.m_texels[corner]));
        totals[element.m_primaryIndex] += corners.m_weights[corner] * (static_cast<float>(element.m_primaryWeight) / kWeightScale);
        // Adds rather than assigns, since one material may be primary in one corner and secondary
        // in another, or both in the same element.
        totals[element.m_secondaryIndex] +=
            corners.m_weights[corner] * (static_cast<float>(element.m_secondaryWeight) / kWeightScale);
    }
    // An equal total never displaces a lower index.
    float best = 0.0f;
    float second = 0.0f;
    std::uint32_t bestIndex = 0;
    std::uint32_t secondIndex = 0;
    for (std::uint32_t index = 0; index < kMaterialCount; ++index) {
        // A new best pushes the old one down to second. Totals of 0.25, 0.6 and 0.25 for materials
        // 3, 7 and 9 end with 7 as best and 3 as second, as 9 only equals it.
        if (totals[index] > best) {
            second = best;
            secondIndex = bestIndex;
            best = totals[index];
            bestIndex = index;
        } else if (totals[index] > second) {
            second = totals[index];
            secondIndex = index;
        }
    }
    // A material that fills both halves of an element can total more than 1.0. A total of 1.5
    // would come to 3070, which the encoder's mask would turn into 1022, hence the limit of 2047.
    auto weightOf = [](float total) { return std::min(static_cast<std::uint32_t>(total * kWeightScale), 2047u); };
    return encodeSplatElement(bestIndex, weightOf(best), secondIndex, weightOf(second));
}

// Point filtering returns the stored element as it is, where the secondary weight may be the
// larger one, so the two are compared here. A tie goes to the primary index.
std::uint32_t PSplatmapBase::getElementPrimaryPaletteIndexAtLocation(std::uint32_t x, std::uint32_t y) const {
    const PSplatElement element = decodeSplatElement(sampleElement(x, y));
    return element.m_primaryWeight >= element.m_secondaryWeight ? element.m_primaryIndex : element.m_secondaryIndex;
}

// Frees only what this class owns; the resident image goes in the base destructor, which runs
// afterwards.
PHeightmapChunked::~PHeightmapChunked() {
    PMemoryBase::operator delete(m_pageBuffer);
    PString::release(m_heightmapFilename.m_buffer);
}

// The buffer and its size are passed by reference, so a buffer replaced during the read stays
// owned by this map.
PResult PHeightmapChunked::readRegion(const PTerrainRegionDestination& destination, std::uint32_t x, std::uint32_t y,
                                      std::uint32_t width, std::uint32_t height, std::uint32_t level) {
    return readRegionThroughPages(destination, x, y, width, height, level, m_pageBuffer, m_pageBufferSize);
}

// Makes the buffer ahead of the first file read, which then finds it at the right size and reuses
// it.
PResult PHeightmapChunked::allocatePageBuffer() {
    return ensurePageBuffer(m_pageBuffer, m_pageBufferSize, getPaddedPageBytes());
}

PResult PHeightmapChunked::fixupLoaded(PInstanceList* list) {
    return fixupMaps<PHeightmapChunked>(list);
}

PSplatmapChunked::~PSplatmapChunked() {
    PMemoryBase::operator delete(m_pageBuffer);
    PString::release(m_splatmapFilename.m_buffer);
}

// The same path as for heightmaps, with this map's own buffer, so reads of the two maps do not
// overwrite each other's page.
PResult PSplatmapChunked::readRegion(const PTerrainRegionDestination& destination, std::uint32_t x, std::uint32_t y,
                                     std::uint32_t width, std::uint32_t height, std::uint32_t level) {
    return readRegionThroughPages(destination, x, y, width, height, level, m_pageBuffer, m_pageBufferSize);
}

PResult PSplatmapChunked::allocatePageBuffer() {
    return ensurePageBuffer(m_pageBuffer, m_pageBufferSize, getPaddedPageBytes());
}

PResult PSplatmapChunked::fixupLoaded(PInstanceList* list) {
    return fixupMaps<PSplatmapChunked>(list);
}

ZIZUZ_DEFINE_CLASS(PTerrainMapBase, PClassDescriptorAbstract, PBase, "PTerrainMapBase")
void PTerrainMapBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTerrainMapBase, m_width, 0);
    ZIZUZ_DATA_MEMBER(PTerrainMapBase, m_height, 0);
    ZIZUZ_DATA_MEMBER(PTerrainMapBase, m_pageSize, 0);
    ZIZUZ_DATA_MEMBER(PTerrainMapBase, m_pagePadding, 0);
    // Reflected so that a loaded value reaches fixupMaps, which builds the image it asks for.
    ZIZUZ_DATA_MEMBER(PTerrainMapBase, m_residentMipLevel, 0);
}

ZIZUZ_DEFINE_CLASS(PHeightmapBase, PClassDescriptorAbstract, PTerrainMapBase, "PHeightmapBase")
void PHeightmapBase::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PHeightmapChunked, PClassDescriptorConcreteFixedUp, PHeightmapBase, "PHeightmapChunked")
void PHeightmapChunked::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PHeightmapChunked, m_heightmapFilename, 0);
}

ZIZUZ_DEFINE_CLASS(PSplatmapBase, PClassDescriptorAbstract, PTerrainMapBase, "PSplatmapBase")
void PSplatmapBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSplatmapBase, m_nearMaterialUpsamplingFactor, 0);
    ZIZUZ_DATA_MEMBER(PSplatmapBase, m_farMaterialUpsamplingFactor, 0);
    // Scripts pass level 0 texel coordinates and get 0 for a position outside the map.
    ZIZUZ_SCRIPT_METHOD(descriptor, "getElementPrimaryPaletteIndexAtLocation",
                        &PSplatmapBase::getElementPrimaryPaletteIndexAtLocation);
}

ZIZUZ_DEFINE_CLASS(PSplatmapChunked, PClassDescriptorConcreteFixedUp, PSplatmapBase, "PSplatmapChunked")
void PSplatmapChunked::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSplatmapChunked, m_splatmapFilename, 0);
}

}  // namespace PTerrain
}  // namespace Zizuz
