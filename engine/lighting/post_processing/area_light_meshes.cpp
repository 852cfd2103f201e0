// The area lights' unit shapes.
#include "engine/lighting/post_processing/area_light_meshes.h"

#include <cmath>
#include <vector>

#include "engine/lighting/post_processing/light_volume_meshes.h"

namespace Zizuz {
namespace PPostProcessing {

namespace {

// Builds vertex positions and 16-bit triangle indices for the unit shapes and hands both lists to
// createPositionMesh, which makes the mesh instance in the cluster. The round shapes all step
// around a circle through azimuth, so they share the same twenty directions. The sphere and the
// caps take their triangles from ringIndices and must push vertices in the order it expects, while
// the disc and the tube side write their own index lists.
constexpr std::uint32_t kRingVertices = 20;
constexpr double kPi = 3.14159265358979323846;

// Angle of step j in radians. The product is formed in double before the division, so nothing is
// truncated: j = 5 gives 10 * pi / 20, a quarter turn.
double azimuth(std::uint32_t j) {
    return static_cast<double>(j) * 2.0 * kPi / kRingVertices;
}

void push(std::vector<float>& positions, double x, double y, double z) {
    positions.insert(positions.end(), {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
}

// A pole at vertex 0, rings of twenty from vertex 1 on and, when the last
// pole is given, the vertex after the rings: a fan at each pole and two
// triangles for each quad between neighbouring rings.
std::vector<std::uint16_t> ringIndices(std::uint32_t rings, bool lastPole) {
    std::vector<std::uint16_t> indices;
    // The modulo closes each ring: ring(0, 20) is vertex 1 again, and ring(1, 0) is vertex 21.
    auto ring = [](std::uint32_t r, std::uint32_t j) { return static_cast<std::uint16_t>(1 + r * kRingVertices + j % kRingVertices); };
    for (std::uint32_t j = 0; j < kRingVertices; ++j) {
        // The fan runs from j + 1 to j, against the quads' first edge, so that neighbouring
        // triangles turn the same way; the last pole's fan runs from j to j + 1 for the same
        // reason.
        indices.insert(indices.end(), {0, ring(0, j + 1), ring(0, j)});
    }
    // Ten rings give nine bands of 120 indices, 1080 in all; the two fans add 60 each.
    for (std::uint32_t r = 0; r + 1 < rings; ++r) {
        for (std::uint32_t j = 0; j < kRingVertices; ++j) {
            indices.insert(indices.end(), {ring(r, j), ring(r, j + 1), ring(r + 1, j + 1), ring(r, j), ring(r + 1, j + 1), ring(r + 1, j)});
        }
    }
    if (lastPole) {
        const auto pole = static_cast<std::uint16_t>(1 + rings * kRingVertices);
        for (std::uint32_t j = 0; j < kRingVertices; ++j) {
            indices.insert(indices.end(), {pole, ring(rings - 1, j), ring(rings - 1, j + 1)});
        }
    }
    return indices;
}

}  // namespace

PRendering::PMeshInstance* createAreaRectangleMesh(PCluster* cluster) {
    const std::vector<float> positions = {1, -1, 0, -1, -1, 0, -1, 1, 0, 1, 1, 0};
    return createPositionMesh(cluster, positions, {0, 1, 2, 0, 2, 3});
}

PRendering::PMeshInstance* createAreaSphereMesh(PCluster* cluster) {
    constexpr std::uint32_t kRings = 10;
    std::vector<float> positions;
    push(positions, 0, 1, 0);
    for (std::uint32_t i = 1; i <= kRings; ++i) {
        // Dividing by kRings + 1 keeps the rings off the poles: theta runs from pi / 11 to 10 * pi
        // / 11.
        const double theta = i * kPi / (kRings + 1);
        for (std::uint32_t j = 0; j < kRingVertices; ++j) {
            push(positions, std::sin(theta) * std::cos(azimuth(j)), std::cos(theta), std::sin(theta) * std::sin(azimuth(j)));
        }
    }
    push(positions, 0, -1, 0);
    return createPositionMesh(cluster, positions, ringIndices(kRings, true));
}

PRendering::PMeshInstance* createAreaDiscMesh(PCluster* cluster) {
    std::vector<float> positions;
    for (std::uint32_t j = 0; j < kRingVertices; ++j) {
        push(positions, std::cos(azimuth(j)), std::sin(azimuth(j)), 0);
    }
    // The centre comes after the rim, which makes it vertex 20, the literal in the fan below.
    push(positions, 0, 0, 0);
    std::vector<std::uint16_t> indices;
    for (std::uint32_t j = 0; j < kRingVertices; ++j) {
        indices.insert(indices.end(), {20, static_cast<std::uint16_t>((j + 1) % kRingVertices), static_cast<std::uint16_t>(j)});
    }
    return createPositionMesh(cluster, positions, indices);
}

PRendering::PMeshInstance* createAreaTubeSideMesh(PCluster* cluster) {
    std::vector<float> positions;
    // The ring at x = -1 takes vertices 0 to 19 and the one at x = 1 takes 20 to 39, hence the
    // offset of 20 in the indices.
    for (double x : {-1.0, 1.0}) {
        for (std::uint32_t j = 0; j < kRingVertices; ++j) {
            push(positions, x, std::cos(azimuth(j)), std::sin(azimuth(j)));
        }
    }
    std::vector<std::uint16_t> indices;
    for (std::uint32_t j = 0; j < kRingVertices; ++j) {
        const auto a = static_cast<std::uint16_t>(j);
        const auto b = static_cast<std::uint16_t>((j + 1) % kRingVertices);
        indices.insert(indices.end(), {a, b, static_cast<std::uint16_t>(20 + b), a, static_cast<std::uint16_t>(20 + b),
                                       static_cast<std::uint16_t>(20 + a)});
    }
    return createPositionMesh(cluster, positions, indices);
}

PRendering::PMeshInstance* createAreaTubeCapMesh(PCluster* cluster, float side) {
    constexpr std::uint32_t kRings = 4;
    std::vector<float> positions;
    push(positions, side, 0, 0);
    for (std::uint32_t i = 1; i <= kRings; ++i) {
        // Steps of 22.5 degrees from the pole. The fourth ring lies at 90 degrees, where the
        // radius is 1 and x is practically 0, so the shape ends at its open rim.
        const double alpha = i * kPi / 8.0;
        for (std::uint32_t j = 0; j < kRingVertices; ++j) {
            push(positions, side * std::cos(alpha), std::cos(azimuth(j)) * std::sin(alpha), std::sin(azimuth(j)) * std::sin(alpha));
        }
    }
    return createPositionMesh(cluster, positions, ringIndices(kRings, false));
}

}  // namespace PPostProcessing
}  // namespace Zizuz
