// Screen coverage of a box from its silhouette, and the frustum and ray tests.
#include "engine/lighting/occluder_selection/occluder_coverage.h"

#include <algorithm>
#include <cmath>

#include "engine/rendering/camera.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Estimates how much of the screen a box covers, and tests a box against the view volume and a ray
// against a box. The coverage path places the eight corners in clip space, picks the box's outline
// from a table by where the eye lies relative to the box, divides by w, clips the outline to the
// -1 to 1 square and takes its area. The coverage functions call one another, each preparing an
// input the next expects. The frustum test reads the same corner block, so a caller can place the
// corners once and use them for both.
constexpr float kLargest = 3.4028235e38f;
// Of the vertex buffers of a clip: room for every step a damaged
// silhouette could grow by.
constexpr std::uint32_t kClipCapacity = 16;

// The silhouette of a box seen from each outcode of the eye: a corner count
// and up to six corner codes (bit 0 max x, bit 1 max y, bit 2 max z).
struct PSilhouette {
    // 0 marks an outcode without an outline, which the coverage estimate answers with full
    // coverage.
    std::uint8_t m_count;
    std::uint8_t m_corners[7];
};

// The index holds two bits per axis: eye below the minimum, eye above the maximum. One axis set
// gives the four corners of the face in sight; two or three give a six-corner outline. With three,
// the corner nearest the eye and its opposite are left out: for index 21 (below on x, y and z)
// those are 0 and 7. Order matters as well, because the area sum is signed and a reversed list
// would come out as 0. Index 0 and codes with both bits of one axis, such as 3, get an empty
// entry.
constexpr PSilhouette makeTable(std::uint32_t index) {
    switch (index) {
        case 1: return {4, {0, 4, 6, 2}};
        case 2: return {4, {1, 3, 7, 5}};
        case 4: return {4, {0, 1, 5, 4}};
        case 5: return {6, {0, 1, 5, 4, 6, 2}};
        case 6: return {6, {0, 1, 3, 7, 5, 4}};
        case 8: return {4, {3, 2, 6, 7}};
        case 9: return {6, {4, 6, 7, 3, 2, 0}};
        case 10: return {6, {3, 2, 6, 7, 5, 1}};
        case 16: return {4, {0, 2, 3, 1}};
        case 17: return {6, {0, 4, 6, 2, 3, 1}};
        case 18: return {6, {0, 2, 3, 7, 5, 1}};
        case 20: return {6, {0, 2, 3, 1, 5, 4}};
        case 21: return {6, {3, 1, 5, 4, 6, 2}};
        case 22: return {6, {0, 2, 3, 7, 5, 4}};
        case 24: return {6, {0, 2, 6, 7, 3, 1}};
        case 25: return {6, {0, 4, 6, 7, 3, 1}};
        case 26: return {6, {0, 2, 6, 7, 5, 1}};
        case 32: return {4, {4, 5, 7, 6}};
        case 33: return {6, {4, 5, 7, 6, 2, 0}};
        case 34: return {6, {1, 3, 7, 6, 4, 5}};
        case 36: return {6, {0, 1, 5, 7, 6, 4}};
        case 37: return {6, {0, 1, 5, 7, 6, 2}};
        case 38: return {6, {0, 1, 3, 7, 6, 4}};
        case 40: return {6, {3, 2, 6, 4, 5, 7}};
        case 41: return {6, {0, 4, 5, 7, 3, 2}};
        case 42: return {6, {1, 3, 2, 6, 4, 5}};
        default: return {0, {}};
    }
}

// 64 entries take any six-bit outcode, so the lookup needs no range check.
struct PSilhouetteTable {
    PSilhouette m_entries[64];
    constexpr PSilhouetteTable() : m_entries() {
        for (std::uint32_t index = 0; index < 64; ++index) {
            m_entries[index] = makeTable(index);
        }
    }
};
constexpr PSilhouetteTable kSilhouettes;

// A silhouette corner on the screen. The clip and the area need x and y
// only, and a plain pair leaves the clip buffers unwritten until used.
struct PScreenPoint {
    float m_x;
    float m_y;
    float getX() const { return m_x; }
    float getY() const { return m_y; }
};
// These three operators are what clipPolygonByPlane needs to interpolate a crossing point.
PScreenPoint operator+(PScreenPoint a, PScreenPoint b) { return {a.m_x + b.m_x, a.m_y + b.m_y}; }
PScreenPoint operator-(PScreenPoint a, PScreenPoint b) { return {a.m_x - b.m_x, a.m_y - b.m_y}; }
PScreenPoint operator*(PScreenPoint a, float s) { return {a.m_x * s, a.m_y * s}; }

// Drops w without dividing by it, so the matrix has to be affine; a projection would give wrong
// points here.
Math::Vector3 transformPoint(const Math::Matrix4& m, const Math::Vector3& p) {
    return (m * Math::Point3(p)).getXYZ();
}

}  // namespace

Math::Vector3 getCameraWorldPosition(const PCamera& camera) {
    return camera.m_localToWorldMatrix != nullptr ? camera.m_localToWorldMatrix->getMatrix().getTranslation()
                                                  : Math::Vector3::zero();
}

void computeBoxClipCorners(const Math::Vector3& minimum, const Math::Vector3& maximum, const Math::Matrix4& localToClip,
                           PBoxClipCorners& out) {
    // Corner k is the minimum corner's image plus the images of the box's
    // edges along the axes of k's bits.
    const Math::Vector4 base = localToClip * Math::Point3(minimum);
    // An edge is the difference of two points, so the translation column cancels out and a scaled
    // column is enough. This holds before the divide by w, which is why the corners stay in
    // homogeneous form.
    const Math::Vector4 edges[3] = {localToClip.getCol(0) * (maximum.getX() - minimum.getX()),
                                    localToClip.getCol(1) * (maximum.getY() - minimum.getY()),
                                    localToClip.getCol(2) * (maximum.getZ() - minimum.getZ())};
    // Each corner adds one edge to a corner with one bit fewer, in the order
    // of the axes, so every corner is the same sum as base + edges taken in turn.
    Math::Vector4* corner = out.m_corners;
    corner[0] = base;
    corner[1] = corner[0] + edges[0];
    corner[2] = corner[0] + edges[1];
    corner[3] = corner[1] + edges[1];
    corner[4] = corner[0] + edges[2];
    corner[5] = corner[1] + edges[2];
    corner[6] = corner[2] + edges[2];
    corner[7] = corner[3] + edges[2];
}

// Each bit of the mask is a clip plane that all corners so far lie beyond. Corners beyond
// different planes clear it: 0x1 for one and 0x2 for the next leave 0, and the box passes. The
// test therefore may keep a box that is just off the screen, but does not reject one for corners
// scattered around it. Comparing with w instead of dividing keeps it usable for corners behind the
// eye.
bool areBoxCornersInFrustum(const PBoxClipCorners& corners) {
    std::uint32_t mask = 0x3F;
    for (int corner = 0; corner < 8 && mask != 0; ++corner) {
        const Math::Vector4& clip = corners.m_corners[corner];
        const float w = clip.getW();
        const std::uint32_t outside = (clip.getX() > w ? 0x1u : 0u) | (clip.getY() > w ? 0x2u : 0u) | (clip.getZ() > w ? 0x4u : 0u) |
                                      (clip.getX() < -w ? 0x8u : 0u) | (clip.getY() < -w ? 0x10u : 0u) |
                                      (clip.getZ() < -w ? 0x20u : 0u);
        mask &= outside;
    }
    return mask == 0;
}

bool isBoxInFrustum(const Math::Vector3& minimum, const Math::Vector3& maximum, const Math::Matrix4& localToClip) {
    PBoxClipCorners corners;
    computeBoxClipCorners(minimum, maximum, localToClip, corners);
    return areBoxCornersInFrustum(corners);
}

// Narrows one interval of t over the three pairs of box faces. The direction goes through the
// inverse without being normalised again, so t means the same in both spaces: with a unit world
// direction it is a world distance, whatever scale the box has.
bool intersectRayWithBox(const Math::Matrix4& inverse, const Math::Vector3& minimum, const Math::Vector3& maximum,
                         const Math::Vector3& origin, const Math::Vector3& direction, float* tNear, float* tFar) {
    const Math::Vector3 o = transformPoint(inverse, origin);
    const Math::Vector3 d = inverse.getUpper3x3() * direction;
    float nearest = -kLargest;
    float farthest = kLargest;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            continue;
        }
        // The nearer face depends on the direction's sign, hence the min and max below. With faces
        // at 0 and 1, an origin at -2 and a direction of 1, t runs from 2 to 3.
        const float t1 = (minimum[axis] - o[axis]) / d[axis];
        const float t2 = (maximum[axis] - o[axis]) / d[axis];
        nearest = std::max(nearest, std::min(t1, t2));
        farthest = std::min(farthest, std::max(t1, t2));
        // Either the intervals of the axes do not overlap or the box lies wholly behind the
        // origin. The outputs are left unwritten on this path.
        if (nearest > farthest || farthest < 0.0f) {
            return false;
        }
    }
    if (tNear != nullptr) {
        *tNear = nearest;
    }
    if (tFar != nullptr) {
        *tFar = farthest;
    }
    return true;
}

float computeBoxScreenCoverage(const Math::Vector3& minimum, const Math::Vector3& maximum, const PCamera& camera,
                               const Math::Matrix4& world, const Math::Matrix4& inverse) {
    return computeBoxScreenCoverageFrom(minimum, maximum, transformPoint(inverse, getCameraWorldPosition(camera)),
                                        camera.m_viewProjectionMatrix * world);
}

float computeBoxScreenCoverageFrom(const Math::Vector3& minimum, const Math::Vector3& maximum, const Math::Vector3& eye,
                                   const Math::Matrix4& toClip) {
    PBoxClipCorners corners;
    computeBoxClipCorners(minimum, maximum, toClip, corners);
    return computeBoxScreenCoverageFromCorners(minimum, maximum, eye, corners);
}

// The eye must be in the box's own space and the corners must come from the same minimum and
// maximum, since the outcode taken from the one indexes the other.
float computeBoxScreenCoverageFromCorners(const Math::Vector3& minimum, const Math::Vector3& maximum, const Math::Vector3& eye,
                                          const PBoxClipCorners& corners) {
    // The bit order has to match the table's. An eye below the minimum on x and above the maximum
    // on z gives 0x1 + 0x20 = 33. An eye exactly on a face sets no bit for that axis.
    const std::uint32_t outcode = (eye.getX() < minimum.getX() ? 0x1u : 0u) | (eye.getX() > maximum.getX() ? 0x2u : 0u) |
                                  (eye.getY() < minimum.getY() ? 0x4u : 0u) | (eye.getY() > maximum.getY() ? 0x8u : 0u) |
                                  (eye.getZ() < minimum.getZ() ? 0x10u : 0u) | (eye.getZ() > maximum.getZ() ? 0x20u : 0u);
    const PSilhouette& silhouette = kSilhouettes.m_entries[outcode];
    if (silhouette.m_count == 0) {
        return 1.0f;
    }
    PScreenPoint first[kClipCapacity];
    PScreenPoint second[kClipCapacity];
    float minX = kLargest;
    float minY = kLargest;
    float maxX = -kLargest;
    float maxY = -kLargest;
    for (std::uint32_t index = 0; index < silhouette.m_count; ++index) {
        const Math::Vector4& clip = corners.m_corners[silhouette.m_corners[index]];
        // One comparison on the reciprocal catches both cases: a negative w gives a negative r,
        // and a w of 200000 gives 0.000005, below the limit.
        const float r = 1.0f / clip.getW();
        // Behind the eye, or so far that the estimate means nothing.
        if (r < 0.00001f) {
            return 1.0f;
        }
        const float x = clip.getX() * r;
        const float y = clip.getY() * r;
        first[index] = {x, y};
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    PScreenPoint* polygon = first;
    PScreenPoint* spare = second;
    std::uint32_t count = silhouette.m_count;
    // The two buffers swap roles after each step, so a step does not write over the polygon it
    // reads. The count goes in by value and is written back only at the end, which lets the same
    // variable serve as input and output. A convex outline gains at most one vertex a step, so six
    // corners grow to ten at most.
    auto clip = [&](auto distance) {
        PScreenPoint* out = clipPolygonByPlane(polygon, count, spare, &count, kClipCapacity, distance);
        spare = polygon;
        polygon = out;
    };
    // Sides the outline does not cross are skipped, as clipping there would change nothing. The
    // bounds from before the clipping still serve, because clipping only shrinks the polygon.
    if (maxX > 1.0f) {
        clip([](const PScreenPoint& v) { return v.getX() - 1.0f; });
    }
    if (maxY > 1.0f) {
        clip([](const PScreenPoint& v) { return v.getY() - 1.0f; });
    }
    // The distance is negated for the lower sides because positive has to mean outside: x = -1.5
    // gives 0.5.
    if (minX < -1.0f) {
        clip([](const PScreenPoint& v) { return -(v.getX() + 1.0f); });
    }
    if (minY < -1.0f) {
        clip([](const PScreenPoint& v) { return -(v.getY() + 1.0f); });
    }
    if (count == 0) {
        return 0.0f;
    }
    // Shoelace sum, twice the signed area, positive for a counterclockwise outline. The first
    // vertex pairs with the last to close the loop.
    float sum = 0.0f;
    for (std::uint32_t index = 0; index < count; ++index) {
        const PScreenPoint& current = polygon[index];
        const PScreenPoint& previous = polygon[index == 0 ? count - 1 : index - 1];
        sum += (current.getY() + previous.getY()) * (previous.getX() - current.getX());
    }
    // Half the sum is the area, and the screen square of side 2 has area 4. An outline from 0 to 1
    // on both axes sums to 2 and gives 0.25.
    const float coverage = sum * 0.5f * 0.25f;
    // Written as a negated comparison so that NaN ends here too; the candidate sort relies on
    // that.
    if (!(coverage > 0.0f)) {
        return 0.0f;
    }
    return coverage > 1.0f ? 1.0f : coverage;
}

}  // namespace PRendering
}  // namespace Zizuz
