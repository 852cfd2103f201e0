// The links of octree nodes and records as the passes over a tree walk them:
// the check of a loaded tree, and records left behind by a node that goes.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PHierarchy {

class POctree;

// The deepest level a tree may have: the boxes' halves are floats, so more
// levels would add nothing but the risk of recursing without end.
constexpr std::uint32_t kOctreeLevelLimit = 64;

// True when every node below names its parent, lies one level below it with
// the same depth limit, and no level passes that limit or kOctreeLevelLimit:
// a loaded tree that is not sound is refused, since the passes over it recurse
// along these links.
bool hasSoundSubtree(const POctree& node);

// Leaves the records of the node's own list in no tree, as the node drops
// its list (releaseChildren, and so its destruction).
void detachRecords(POctree& node);

}  // namespace PHierarchy
}  // namespace Zizuz
