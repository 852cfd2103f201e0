// A model of the demo drawn with the map's material: cuboid parts in flat
// colours of its picture, some of them on a hinge node whose clips turn
// it about one axis (the treasure box's lid, the door's panel). The first
// clip is the one the map starts its objects on.
#pragma once

#include <span>

#include "tools/demo/demo_images.h"

namespace DemoTool {

struct HingedPart {
    const char* node;
    float centre[3];
    float half[3];
    // The texture points its faces show: the top (+y) and every other.
    float top[2];
    float sides[2];
    bool onHinge;  // turned with the hinge, else fixed to the root
};

// A clip of the hinge turning from one angle to another (radians, about
// the axis) over its seconds, then holding the last.
struct HingeTurn {
    const char* clip;
    float from;
    float to;
    float seconds;
};

struct HingedModel {
    const char* hingeNode;
    float hinge[3];  // where the hinge stands, in the model's units
    float axis[3];   // unit length
    std::span<const HingedPart> parts;
    std::span<const HingeTurn> turns;
    // Each part off the hinge gets a node at its centre (its cuboid about
    // the node): the field's node collision boxes take a node's own origin
    // into their bounds, so a part drawn away from its node would stop the
    // player all the way back to the model's origin.
    bool partsAtCentres = false;
};

// The cluster file of the model over the picture; empty on failure.
Bytes hingedModelCluster(const HingedModel& model, const Picture& picture);

}  // namespace DemoTool
