// The ground-plane overlap tests of the battle: fighters as circles, attack
// areas and map areas as rotated rectangles or quads. Every test first
// writes 0 into the heights of the points it is given.
#pragma once

#include "engine/core/vector_math.h"

// True when the circles overlap (the gap |b - a| - (ra + rb) below 0); then
// gap receives that negative depth and vector b - a. Either output may be null.
bool circleOverlapXZ(Zizuz::Math::Vector3& a, float ra, Zizuz::Math::Vector3& b, float rb, float* gap,
                     Zizuz::Math::Vector3* vector);
// A rectangle of width w (its rotated x) and depth d (its rotated z) about
// centre c, turned by angle about the vertical axis, against the circle of
// radius r about p: true when p lies inside or the circle touches an edge;
// then distance receives |p - c| and vector p - c.
bool rectCircleOverlapXZ(Zizuz::Math::Vector3& c, float angle, Zizuz::Math::Vector3& p, float r, float w, float d,
                         float* distance, Zizuz::Math::Vector3* vector);
// Whether p lies inside the quad q0..q3 (corners in order); then distance
// receives its distance to the nearer edge of the triangle it lies in, and
// push the sum of p minus that edge's two ends.
bool pointInQuadXZ(Zizuz::Math::Vector3& q0, Zizuz::Math::Vector3& q1, Zizuz::Math::Vector3& q2,
                   Zizuz::Math::Vector3& q3, Zizuz::Math::Vector3& p, float* distance, Zizuz::Math::Vector3* push);
