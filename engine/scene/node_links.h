// The check of a loaded scene node's links, which the passes over nodes walk.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PScene {

class PNode;

// Loaded hierarchies deeper than this are taken for damaged ones.
constexpr std::uint32_t kMaxNodeDepth = 1024;

// False when the node's parent chain runs in a circle or is deeper than
// kMaxNodeDepth, or a child does not name the node as its parent or the child
// list meets itself again.
bool hasSoundLinks(const PNode& node);

}  // namespace PScene
}  // namespace Zizuz
