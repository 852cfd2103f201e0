/*
 * Remembers one target point, an arrival flag that latches, and a short list of distinct names.
 */
#include "game/battle/route_points.h"

#include <cstdio>
#include <cstring>

void RoutePoints::reset(const Zizuz::Math::Vector3& target) {
    point = target;
    reached = false;
    nameCount = 0;
}

bool RoutePoints::isReached(const Zizuz::Math::Vector3& position, float reach) {
    const float dx = position.getX() - point.getX();
    const float dz = position.getZ() - point.getZ();
    // Compares squares, height left out: offsets of 3 and 4 give 25, which a reach of 5 still
    // accepts.
    if (dx * dx + dz * dz <= reach * reach) {
        reached = true;
    }
    return reached;
}

bool RoutePoints::hasName(const char* name) const {
    for (std::uint32_t n = 0; n < nameCount; ++n) {
        if (std::strcmp(names[n], name) == 0) {
            return true;
        }
    }
    return false;
}

void RoutePoints::addName(const char* name) {
    if (name == nullptr || name[0] == '\0' || nameCount == kNames || hasName(name)) {
        return;
    }
    // snprintf cuts a name to 31 characters and a terminator.
    std::snprintf(names[nameCount++], kNameSize, "%s", name);
}
