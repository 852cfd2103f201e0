// What a selected quadtree node carries to its draw: the pages of the
// streamed textures it reads, the texture level it samples, and the masks
// that stitch it to neighbours of other resolutions.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PTerrain {

struct PQuadtreeNode;
struct PTerrainRenderNode;
struct PTerrainViewContext;
class PHeightmapBase;

// The byte of an adjacency mask that faces each neighbour.
constexpr std::uint32_t kEdgeSmallerZShift = 24;
constexpr std::uint32_t kEdgeLargerXShift = 16;
constexpr std::uint32_t kEdgeSmallerXShift = 8;
constexpr std::uint32_t kEdgeLargerZShift = 0;

// The composite level a node at that distance samples: the truncated log2
// of max(distance - bias, 0) x inverse factor + 1, at most the texture's
// mip count and at least the node's level.
std::uint32_t terrainTextureLevel(float distance, std::uint32_t level, float mipLevelBias, float inverseMipLevelFactor,
                                  std::uint32_t mipCount);
// The mismatch mask of a node whose heightmap page is of pageLevel: all ones
// shifted left by the levels the page is coarser, at most maxShift.
std::uint32_t terrainMismatchMask(std::uint32_t level, std::uint32_t pageLevel, std::uint32_t maxShift);
// The heightmap page of every record of the view: the nearest resident page
// at the node's level (or coarser), its placement scaled to the node's texels;
// records without one keep a null texture. Then the mismatch masks; with a
// mask texture and a composite cache, each record's texture level, its
// composite pages from that level up (placements in composite texels per
// node texel) and the mask page that level reads.
void completeTerrainRenderNodes(PTerrainViewContext& view, std::uint32_t heightmapPageSize);
// Clears, in the adjacency masks of the finer of every two neighbouring
// records, the low bits that face the coarser one. The view's stitch table
// holds the records while it runs (grown to the slots its count needs when
// smaller; without the room, a level-1 line and no stitching).
void stitchTerrainRenderNodes(PTerrainViewContext& view);
// Slots of the stitch table for that many records: a power of two at least
// twice as many; 0 past 2^31.
std::uint32_t terrainStitchTableSlots(std::uint32_t records);
// The node's drawn part of its render node: left, top, right, bottom, so that
// the outermost M texels of a width x height map (M from the node size) are
// never drawn.
void terrainBlockClip(const PQuadtreeNode& node, std::uint32_t level, std::uint32_t renderNodeSize, std::uint32_t width,
                      std::uint32_t height, std::uint32_t clip[4]);

}  // namespace PTerrain
}  // namespace Zizuz
