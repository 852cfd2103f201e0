// Render-node pages, texture levels, mismatch and adjacency masks, clips.
#include "engine/terrain/terrain_render_nodes.h"
#include "engine/terrain/terrain_bits.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/log.h"
#include "engine/terrain/composite_texture_cache.h"
#include "engine/terrain/pr_texture.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_quadtree.h"

namespace Zizuz {
namespace PTerrain {

namespace {

// Path codes interleave x (even bits) and z (odd bits, 1 the lower z half):
// the codes of the same-size neighbours, each with the byte of the mask that
// faces it.
struct Neighbour {
    std::uint32_t m_code;
    std::uint32_t m_edgeShift;
};

void neighboursOf(std::uint32_t a, Neighbour out[4]) {
    // Filling the z bits with ones lets the carry of x + 1 pass over them to the next x bit. With
    // x = 1, z' = 0 the code 0001 becomes 1011, plus 1 gives 1100, and the mask leaves 0100, which
    // is x = 2.
    out[0] = {(a & 0xAAAAAAAAu) | (((a | 0x2AAAAAAAu) + 1) & 0x55555555u), kEdgeLargerXShift};
    // Here the z bits are cleared, so the borrow runs through them. At x = 0 it wraps to all x
    // bits set; with depth below 16, that code is no path of the depth or of a shallower one, so a
    // node on the map's border finds nothing on that side.
    out[1] = {(a & 0xAAAAAAAAu) | (((a & 0xD5555555u) - 1) & 0x55555555u), kEdgeSmallerXShift};
    // z' grows toward smaller z.
    out[2] = {(a & 0x55555555u) | (((a | 0x55555555u) + 2) & 0xAAAAAAAAu), kEdgeSmallerZShift};
    // Bit 0 is clear after the mask, so taking 1 borrows from the z bits just as taking 2 would:
    // 1000 becomes 0111, masked to 0010, which is z' from 2 to 1.
    out[3] = {(a & 0x55555555u) | (((a & 0xAAAAAAAAu) - 1) & 0xAAAAAAAAu), kEdgeLargerZShift};
}

std::uint32_t oppositeEdge(std::uint32_t shift) {
    switch (shift) {
        case kEdgeLargerXShift:
            return kEdgeSmallerXShift;
        case kEdgeSmallerXShift:
            return kEdgeLargerXShift;
        case kEdgeSmallerZShift:
            return kEdgeLargerZShift;
        default:
            return kEdgeSmallerZShift;
    }
}

std::uint32_t pageLevelOf(const PTerrainRenderNode& record) {
    return static_cast<std::uint32_t>(record.m_heightmapPage.m_description[2]);
}

// Marks an empty slot and a failed search. No record index can equal it, since the table is
// refused past 2^31 slots.
constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;

// The table's slot of a depth and path: the high bits of a Fibonacci hash
// (bits is the table's size exponent).
std::uint32_t stitchSlot(std::uint32_t depth, std::uint32_t path, std::uint32_t bits) {
    // The path alone is ambiguous: the root and its child 0 both have path 0. The depth takes the
    // low five bits, so it must stay below 32.
    const std::uint64_t key = (std::uint64_t{path} << 5) | depth;
    // The shift needs bits to be at least 1; the smallest table has 4 slots, hence 2 bits.
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// Two neighbouring records, deeper the one whose neighbour on edge the
// other is: the finer of the two by effective level clears the low bits of
// its edge toward the other.
void stitchPair(const PTerrainViewContext& view, PTerrainRenderNode& deeper, PTerrainRenderNode& other, std::uint32_t edge) {
    // A record is as coarse as the coarser of its node and its heightmap page, so a small node
    // still waiting for a fine page can be the coarser of the pair.
    const std::uint32_t deeperLevel = std::max(deeper.m_level, pageLevelOf(deeper));
    const std::uint32_t otherLevel = std::max(other.m_level, pageLevelOf(other));
    if (deeperLevel == otherLevel) {
        return;
    }
    const bool deeperFiner = deeperLevel < otherLevel;
    PTerrainRenderNode& finer = deeperFiner ? deeper : other;
    const std::uint32_t finerLevel = deeperFiner ? deeperLevel : otherLevel;
    const std::uint32_t coarserLevel = deeperFiner ? otherLevel : deeperLevel;
    // The edge is given as seen from deeper. When other is the finer one, its side toward deeper
    // is the opposite one.
    const std::uint32_t facing = deeperFiner ? edge : oppositeEdge(edge);
    const std::uint32_t pageLevel = pageLevelOf(finer);
    const std::uint32_t pageExcess = pageLevel > finer.m_level ? pageLevel - finer.m_level : 0;
    // The bits are counted from the finer node's own level, so the levels its page is coarser are
    // added back. Node level 2 with page level 3 beside an effective level 5 gives 5 - 3 + 1 = 3
    // bits, and 7 << facing is cleared. The cap must be at most 8 for the bits to stay within one
    // edge's byte.
    const std::uint32_t bits = std::min(coarserLevel - finerLevel + pageExcess, view.m_maxStitchShift);
    // Bits are only cleared, so the mask must be set up before stitching, and several coarser
    // neighbours on one side add up to the widest clearing whatever their order.
    finer.m_adjacencyMask &= ~(((1u << bits) - 1) << facing);
}

void storePage(const PInternal::PPRPageDescription& page, float scale, PTerrainPage& out) {
    out.m_texture = page.m_physicalTexture;
    out.m_placement[0] = page.m_xOffset;
    out.m_placement[1] = page.m_yOffset;
    // Only the steps are scaled; the offsets are already positions in the physical texture.
    out.m_placement[2] = page.m_xScale * scale;
    out.m_placement[3] = page.m_yScale * scale;
    out.m_description[0] = page.m_physicalWidth;
    out.m_description[1] = page.m_physicalHeight;
    out.m_description[2] = page.m_levelUsed;
}

// The composite pages from the record's texture level on and the mask page
// that level reads.
void completeSurfacePages(PTerrainViewContext& view, PTerrainRenderNode& record) {
    // Cleared before the early return, so a record without a node or without resident pages keeps
    // none from an earlier use.
    record.m_maskPage = PTerrainPage();
    record.m_compositeTexture = nullptr;
    record.m_compositeCount = 0;
    if (record.m_node == nullptr) {
        return;
    }
    PCompositeTextureCache& cache = *view.m_compositeCache;
    PInternal::PPRTexture2D& masks = *view.m_maskTexture;
    const std::uint32_t nodeSize = view.m_renderNodeSize;
    const std::uint32_t mipCount = cache.m_topLevel;
    const std::uint32_t level = record.m_level;
    const std::uint32_t texture =
        terrainTextureLevel(record.m_distance, level, view.m_mipLevelBias, view.m_inverseMipLevelFactor, mipCount);
    record.m_textureLevel = texture;

    const std::uint32_t perTexel = cache.m_pageSize / nodeSize;
    // Levels from texture to mipCount inclusive, at most 4: with mipCount 8, texture 7 gives 2.
    // The node's level can push texture past mipCount; the inner min then stops the unsigned
    // subtraction from wrapping and leaves a count of 1.
    const std::uint32_t count = std::min<std::uint32_t>(4, mipCount + 1 - std::min(texture, mipCount));
    PInternal::PPRPageDescription pages[4];
    const std::uint32_t found =
        cache.sampleLevels(perTexel * record.m_node->m_x, perTexel * record.m_node->m_z, texture, pages, count);
    if (found != 0) {
        record.m_compositeTexture = pages[0].m_physicalTexture;
        // Placements at and past this count are not rewritten and may be stale.
        record.m_compositeCount = std::min<std::uint32_t>(found, 4);
        record.m_compositeDescription[0] = pages[0].m_physicalWidth;
        record.m_compositeDescription[1] = pages[0].m_physicalHeight;
        record.m_compositeDescription[2] = pages[0].m_levelUsed;
        for (std::uint32_t k = 0; k < record.m_compositeCount; ++k) {
            // Composite texels per node texel at that level.
            const float scale = static_cast<float>(perTexel) / std::ldexp(1.0f, static_cast<int>(k + texture - level));
            record.m_compositePlacements[k][0] = pages[k].m_xOffset;
            record.m_compositePlacements[k][1] = pages[k].m_yOffset;
            record.m_compositePlacements[k][2] = pages[k].m_xScale * scale;
            record.m_compositePlacements[k][3] = pages[k].m_yScale * scale;
        }
    }

    const std::uint32_t maskShift = lowestSetBit(masks.m_pageSize / nodeSize);
    // A subtraction that stops at 0. With mask pages four times the node size the shift is 2:
    // texture level 5 reads mask level 3, and texture level 1 reads mask level 0.
    const std::uint32_t maskLevel = std::max(texture, maskShift) - maskShift;
    const PInternal::PPRPageDescription mask = masks.sample(record.m_node->m_x, record.m_node->m_z, maskLevel);
    if (mask.m_state != PInternal::PPRPageDescription::kStateMissing && mask.m_physicalTexture != nullptr) {
        // The difference is taken signed because the mask level may be above the node's: level 1
        // with mask level 3 scales by 0.25.
        storePage(mask, std::ldexp(1.0f, static_cast<int>(level) - static_cast<int>(maskLevel)), record.m_maskPage);
    }
}

}  // namespace

std::uint32_t terrainTextureLevel(float distance, std::uint32_t level, float mipLevelBias, float inverseMipLevelFactor,
                                  std::uint32_t mipCount) {
    // The added 1 keeps the logarithm at or above 0 for a non-negative factor, so the cast to
    // unsigned is defined. Distance 170, bias 20 and factor 0.1 give 16, hence level 4.
    const float scaled = std::max(distance - mipLevelBias, 0.0f) * inverseMipLevelFactor + 1.0f;
    std::uint32_t texture = static_cast<std::uint32_t>(std::log2(scaled));
    texture = std::min(texture, mipCount);
    // Applied after the mip cap, so the node's level wins and the result can exceed mipCount.
    return std::max(texture, level);
}

std::uint32_t terrainMismatchMask(std::uint32_t level, std::uint32_t pageLevel, std::uint32_t maxShift) {
    if (pageLevel < level) {
        return 0xFFFFFFFFu;
    }
    const std::uint32_t shift = std::min(pageLevel - level, maxShift);
    // Shifting a 32-bit value by 32 or more is undefined, hence the explicit 0. Level 2 with page
    // level 5 shifts by 3 and gives 0xFFFFFFF8.
    return shift >= 32 ? 0 : 0xFFFFFFFFu << shift;
}

void completeTerrainRenderNodes(PTerrainViewContext& view, std::uint32_t heightmapPageSize) {
    PInternal::PPRTexture2D* heights = view.m_heightmapTexture;
    const std::uint32_t nodeSize = view.m_renderNodeSize;
    if (nodeSize == 0) {
        return;
    }
    const std::uint32_t pageShift = lowestSetBit(heightmapPageSize / nodeSize);
    for (std::uint32_t index = 0; index < view.m_renderNodeCount; ++index) {
        PTerrainRenderNode& record = view.m_renderNodes[index];
        record.m_heightmapPage = PTerrainPage();
        if (heights == nullptr || record.m_node == nullptr) {
            continue;
        }
        // A page spans 2^pageShift render nodes a side, so a page that many levels finer covers
        // the same ground. With pageShift 2, node level 3 asks for level 1, and levels 0 to 2 ask
        // for level 0.
        const std::uint32_t level = std::max(record.m_level, pageShift) - pageShift;
        const PInternal::PPRPageDescription page = heights->sample(record.m_node->m_x, record.m_node->m_z, level);
        if (page.m_state == PInternal::PPRPageDescription::kStateMissing || page.m_physicalTexture == nullptr) {
            continue;
        }
        // Texel steps of the node's level, not the page's.
        storePage(page, static_cast<float>(1u << (record.m_level - level)), record.m_heightmapPage);
        // Must follow storePage, which writes the page level read here. Records skipped above keep
        // their former mismatch mask.
        record.m_mismatchMask = terrainMismatchMask(record.m_level, pageLevelOf(record), view.m_maxStitchShift);
    }
    if (view.m_maskTexture != nullptr && view.m_compositeCache != nullptr) {
        for (std::uint32_t index = 0; index < view.m_renderNodeCount; ++index) {
            // Runs for records without a heightmap page too; surface pages do not depend on it.
            completeSurfacePages(view, view.m_renderNodes[index]);
        }
    }
}

std::uint32_t terrainStitchTableSlots(std::uint32_t records) {
    // The doubling is done in 64 bits so that it cannot wrap. 5 records need 10 slots and get 16,
    // which leaves at least half of them empty.
    const std::uint64_t slots = std::bit_ceil(std::max<std::uint64_t>(4, 2 * std::uint64_t{records}));
    return slots > 0x80000000u ? 0 : static_cast<std::uint32_t>(slots);
}

void stitchTerrainRenderNodes(PTerrainViewContext& view) {
    const std::uint32_t count = view.m_renderNodeCount;
    if (count < 2) {
        return;
    }
    // The records by (depth, path) in an open-addressed table: each record
    // finds the records its four same-size neighbours lie in, at its own
    // depth and every shallower one, instead of meeting every other record.
    const std::uint32_t slots = terrainStitchTableSlots(count);
    PArray<std::uint32_t>& table = view.m_stitchTable;
    // The table stays in the view and only grows, so later calls reuse its memory. On failure the
    // adjacency masks are left untouched.
    if (slots == 0 || (table.count() < slots && table.resize(slots) != ZE_RESULT_NO_ERROR)) {
        logPrintf(1, "No room for stitching %u terrain render nodes\n", count);
        return;
    }
    const std::uint32_t mask = slots - 1;
    const auto bits = static_cast<std::uint32_t>(std::countr_zero(slots));
    // Indices left by an earlier call would otherwise be taken for records of this one. Only the
    // first slots entries are used, even when the table is larger.
    std::fill(table.begin(), table.begin() + slots, kNoRecord);
    PTerrainRenderNode* records = view.m_renderNodes.begin();
    for (std::uint32_t index = 0; index < count; ++index) {
        const PQuadtreeNode* node = records[index].m_node;
        if (node == nullptr) {
            continue;
        }
        std::uint32_t slot = stitchSlot(node->m_depth, node->m_path, bits);
        // Linear probing ends because the table is at most half full.
        while (table[slot] != kNoRecord) {
            slot = (slot + 1) & mask;
        }
        table[slot] = index;
    }
    const auto find = [&](std::uint32_t depth, std::uint32_t path) {
        for (std::uint32_t slot = stitchSlot(depth, path, bits);; slot = (slot + 1) & mask) {
            const std::uint32_t index = table[slot];
            if (index == kNoRecord) {
                return kNoRecord;
            }
            const PQuadtreeNode* node = records[index].m_node;
            // The node needs no null check: records without one were never put in the table.
            if (node->m_depth == depth && node->m_path == path) {
                return index;
            }
        }
    };
    for (std::uint32_t index = 0; index < count; ++index) {
        PTerrainRenderNode& deeper = records[index];
        if (deeper.m_node == nullptr) {
            continue;
        }
        const std::uint32_t depth = deeper.m_node->m_depth;
        Neighbour neighbours[4];
        neighboursOf(deeper.m_node->m_path, neighbours);
        // A record met through one side is not met again through another.
        std::uint32_t met[4];
        std::uint32_t metCount = 0;
        for (const Neighbour& neighbour : neighbours) {
            // Records do not overlap: the first one met up the neighbour's
            // ancestors is the only one holding it.
            for (std::uint32_t up = 0; up <= depth && up < 16; ++up) {
                // Each step up drops one child index: code 52 at depth 3 is looked up as 13 at
                // depth 2, then 3 at depth 1. Keeping up below 16 holds the shift under 32 bits.
                const std::uint32_t other = find(depth - up, neighbour.m_code >> (2 * up));
                if (other == kNoRecord) {
                    continue;
                }
                // Of two records of one depth, the later one is the deeper.
                if ((up != 0 || other < index) && std::find(met, met + metCount, other) == met + metCount) {
                    met[metCount++] = other;
                    stitchPair(view, deeper, records[other], neighbour.m_edgeShift);
                }
                // Ends the climb even when the pair was left to the other record or already met.
                break;
            }
        }
    }
}

void terrainBlockClip(const PQuadtreeNode& node, std::uint32_t level, std::uint32_t renderNodeSize, std::uint32_t width,
                      std::uint32_t height, std::uint32_t clip[4]) {
    // For a power-of-two quotient the margin is one grid step of a node that covers the whole map:
    // 4096 texels over node size 64 gives 64. Coarser steps would shift the margin down to 0.
    const std::uint32_t margin =
        renderNodeSize != 0 ? 1u << lowestSetBit(std::max(width, height) / renderNodeSize) : 0;
    const std::uint32_t n = renderNodeSize;
    clip[0] = node.m_x < margin ? std::min((margin - node.m_x) >> level, n) : 0;
    clip[1] = node.m_z < margin ? std::min((margin - node.m_z) >> level, n) : 0;
    // Summed in 64 bits so that a node near the top of the 32-bit range does not wrap.
    const std::uint64_t right = std::uint64_t{node.m_x} + node.m_width + margin;
    const std::uint64_t bottom = std::uint64_t{node.m_z} + node.m_height + margin;
    // How far the node reaches into the right margin, in its own grid steps. With width 4096,
    // margin 64 and node size 64, a node at x = 3072, 1024 wide, at level 4 reaches 64 texels in,
    // so 4 steps go and the clip is 60.
    clip[2] = n - (right > width ? std::min(static_cast<std::uint32_t>((right - width) >> level), n) : 0);
    clip[3] = n - (bottom > height ? std::min(static_cast<std::uint32_t>((bottom - height) >> level), n) : 0);
}

}  // namespace PTerrain
}  // namespace Zizuz
