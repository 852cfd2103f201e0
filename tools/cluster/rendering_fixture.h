// The rendering fixture: a live cluster of the rendering objects every draw
// binds (textures of every kind with named formats and their images,
// samplers, a constant buffer, programs with stored code, a pass with its
// location tables, definitions, capture records, lights with shadow casters
// and a light probe), and its cluster file with the texture images behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/cluster/cluster_writer.h"

namespace Zizuz {
class PCluster;
}

namespace ZizuzTools {

// Starts the rendering and geometry modules and their classes once.
void startRenderingForClusters();

// Starts the rendering classes, builds the objects into a fresh cluster and
// writes it; a build that fails adds "the <what> objects could not be built"
// to problems and gives no bytes, and the graph writer's problems follow.
std::vector<std::uint8_t> writeBuiltCluster(ByteOrder order, const std::function<bool(Zizuz::PCluster&)>& build,
                                            const char* what, std::vector<std::string>* problems);

// Builds the objects into the cluster; the images go to images in the order
// the loader reads them (2D textures first, then 3D, cube maps, 2D arrays and
// cube-map arrays, each kind in list order). False when an object cannot be
// made.
bool buildRenderingCluster(Zizuz::PCluster& cluster, std::vector<std::vector<std::uint8_t>>& images);

// The fixture as a cluster file; problems of the graph writer go to problems.
std::vector<std::uint8_t> writeRenderingCluster(ByteOrder order, std::vector<std::string>* problems = nullptr);

// The fixture's 2D texture sizes and formats, in list order.
struct RenderingFixtureTexture {
    const char* m_format;
    std::uint32_t m_width;
    std::uint32_t m_height;
};
constexpr RenderingFixtureTexture kRenderingFixtureTextures[] = {
    {"RGBA8", 4, 4},
    {"DXT1", 8, 8},
    {"DEPTH24", 16, 16},
};

}  // namespace ZizuzTools
