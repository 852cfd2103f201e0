// Two geometry tests of the battle: whether a point lies within a radius of
// a segment on the ground plane, and whether a sphere touches the outline
// of a polygon.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

// Heights do not count. A segment without length on the ground plane (its
// ends equal, or differing only in height) is near nothing.
bool isNearSegmentXZ(const Zizuz::Math::Vector3& point, float radius, const Zizuz::Math::Vector3& a,
                     const Zizuz::Math::Vector3& b);
// The first of the n edges (the last closing on the first point) that the
// sphere touches: between its ends within the radius of its line, or
// within the radius of either end.
bool sphereTouchesPolygon(float radius, const Zizuz::Math::Vector3& point, const Zizuz::Math::Vector3* points,
                          std::uint32_t n);
