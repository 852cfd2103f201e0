// The terrain command:
//   terrain write DIRECTORY NAME SIZE PAGE PADDING [--png FILE] [--damage cut|missing]
//     writes NAME.clu and the level files NAMEh0... (heights: the PNG's, or a
//     ramp rising along x) and NAMEs0... (splat: material 1 on the left half,
//     2 on the right) into DIRECTORY;
//   terrain check FILE [MEDIA]
//     reads the cluster through the engine, its maps' level files under MEDIA
//     (the file's folder by default), and prints what it found.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/engine_startup.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/file_stream.h"
#include "engine/terrain/terrain_map.h"
#include "startup/engine_modules.h"
#include "tools/terrain/terrain_cluster.h"

namespace {

using namespace ZizuzTools;

// Returns the exit status for a wrong command line, 2. The check command also gives 2 when the
// file cannot be opened or the engine does not start, while 1 stands for a failed write or a
// refused cluster.
int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s write DIRECTORY NAME SIZE PAGE PADDING [--png FILE] [--damage cut|missing]\n"
                 "       %s check FILE [MEDIA]\n",
                 program, program);
    return 2;
}

// Reads argv[2] to argv[6] without testing argc, so it relies on main calling it with at least
// seven arguments.
int writeTerrain(int argc, char** argv) {
    const std::string directory = argv[2];
    const std::string name = argv[3];
    const auto size = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
    const auto page = static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10));
    const auto padding = static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 10));
    std::string png;
    TerrainLevelDamage damage = TerrainLevelDamage::kNone;
    // Options are pairs of flag and value, hence the step of two; the bound on at + 1 keeps the
    // value's index inside argv.
    for (int at = 7; at + 1 < argc; at += 2) {
        if (std::strcmp(argv[at], "--png") == 0) {
            png = argv[at + 1];
        } else if (std::strcmp(argv[at], "--damage") == 0) {
            damage = std::strcmp(argv[at + 1], "cut") == 0 ? TerrainLevelDamage::kCutLastPage : TerrainLevelDamage::kMissingLevel0;
        } else {
            return usage(argv[0]);
        }
    }
    std::vector<std::uint16_t> heights;
    // SIZE is just the starting value: a PNG overwrites both dimensions, and they then apply to
    // the splat map as well.
    std::uint32_t width = size;
    std::uint32_t height = size;
    std::string problem;
    if (!png.empty() && !readHeightsFromPng(png, heights, width, height, &problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    TerrainClusterSpec spec;
    spec.m_heightmapFile = name + "h";
    spec.m_splatmapFile = name + "s";
    spec.m_heights = {width, height, page, padding, 2};
    spec.m_splats = {width, height, page, padding, 4};
    // In the ramp a width of 5 gives 0, 16383, 32767, 49151, 65535. The product is taken in 64
    // bits because x * 65535 outgrows 32 bits on very wide maps, and a width of 1 is handled apart
    // to avoid dividing by zero.
    const TerrainTexelSource heightSource = [&](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
        if (!heights.empty()) {
            return heights[std::size_t{y} * width + x];
        }
        return width > 1 ? static_cast<std::uint32_t>(std::uint64_t{x} * 65535 / (width - 1)) : 0;
    };
    // 2047 is the largest 11-bit weight, so each texel is wholly one material: bytes 0F FF 00 00
    // on the left, 17 FF 00 00 on the right. At an odd width such as 5, columns 0 and 1 are left
    // and 2 to 4 are right.
    const TerrainTexelSource splatSource = [&](std::uint32_t x, std::uint32_t) {
        return x < width / 2 ? terrainSplatElement(1, 2047, 0, 0) : terrainSplatElement(2, 2047, 0, 0);
    };
    // Requested damage goes to the heightmap alone; the splat map's files are written whole, and
    // only once the heights have succeeded.
    if (!writeTerrainLevels(directory + "/" + spec.m_heightmapFile, spec.m_heights, heightSource, damage, &problem) ||
        !writeTerrainLevels(directory + "/" + spec.m_splatmapFile, spec.m_splats, splatSource, TerrainLevelDamage::kNone,
                            &problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    std::vector<std::string> problems;
    const std::vector<std::uint8_t> bytes = writeTerrainCluster(spec, ByteOrder::kLittle, &problems);
    for (const std::string& line : problems) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    const std::string clusterName = directory + "/" + name + ".clu";
    std::FILE* file = std::fopen(clusterName.c_str(), "wb");
    // An empty byte vector counts as not written, since it is how writeTerrainCluster reports
    // failure.
    const bool written = file != nullptr && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close is checked because buffered bytes may reach the disk only then.
    if (file != nullptr && std::fclose(file) != 0) {
        return 1;
    }
    if (!written || !problems.empty()) {
        std::fprintf(stderr, "cannot write %s\n", clusterName.c_str());
        return 1;
    }
    // terrainLevelCount gives the index of the last level, hence the + 1: a 256 map with pages of
    // 64 has the ratio 4, lowest set bit 2, and so levels 0, 1 and 2.
    std::printf("wrote %s and %u levels of each map\n", clusterName.c_str(), terrainLevelCount(spec.m_heights) + 1);
    return 0;
}

// Walks the cluster's objects of one map class, chosen by Map's class descriptor.
template <class Map>
void printMaps(Zizuz::PCluster& cluster, const char* kind) {
    Zizuz::PClusterObjectIterator iterator;
    for (Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, Map::getStaticClassDescriptor()); !iterator.atEnd();
         iterator.advance()) {
        const auto* map = static_cast<const Map*>(static_cast<Zizuz::PBase*>(iterator.object()));
        std::printf("%s %ux%u page %u padding %u resident level %d%s\n", kind, map->m_width, map->m_height, map->m_pageSize,
                    map->m_pagePadding, map->m_residentMipLevel, map->hasResidentImage() ? "" : " (none in memory)");
        // Decided at compile time, so Map needs sampleHeight only when it is the heightmap class.
        if constexpr (std::is_same_v<Map, Zizuz::PTerrain::PHeightmapChunked>) {
            if (map->m_width != 0 && map->m_height != 0) {
                std::printf("  height at the centre %u\n", map->sampleHeight(map->m_width / 2, map->m_height / 2));
            }
        }
    }
}

// The file is opened before the engine starts, so a bad path ends early with nothing to tear down.
// From the device on, failures are kept in status instead of returning, so that the shutdown steps
// at the end still run.
int checkTerrain(int argc, char** argv) {
    const std::string path = argv[2];
    // The default is the part before the last slash: "out/a.clu" gives "out", while "a.clu" gives
    // an empty string that becomes "." below.
    std::string media = argc > 3 ? argv[3] : path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    if (media.empty()) {
        media = ".";
    }
    Zizuz::PSerialization::PStreamReaderFile file(path.c_str());
    if (!file.isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 2;
    }
    Korvane::linkEngineModules();
    Korvane::installEngineStartupSteps();
    // The media directory has to be set before the fixups run, as they look up the level files
    // there.
    if (Zizuz::initializeEngineUtilities() != Zizuz::ZE_RESULT_NO_ERROR || Zizuz::setMediaDirectory(media.c_str()) != Zizuz::ZE_RESULT_NO_ERROR) {
        std::fprintf(stderr, "engine start-up failed\n");
        return 2;
    }
    {
        // A windowless device: a terrain instance's streaming textures are made on it.
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::getRenderInterfaceLocked().createDeviceAndSwapChain(64, 64, 1, true, false, nullptr);
    }
    int status = 0;
    {
        // The cluster has its own block so that it is destroyed while the engine utilities and the
        // device still exist.
        Zizuz::PCluster cluster;
        Zizuz::PResult read = Zizuz::PSerialization::readCluster(file, cluster);
        file.close();
        // The maps' own pass reads their resident levels from the level files.
        if (read == Zizuz::ZE_RESULT_NO_ERROR) {
            read = cluster.runFixups();
        }
        if (read != Zizuz::ZE_RESULT_NO_ERROR) {
            std::printf("the cluster is refused with %d\n", static_cast<int>(read));
            status = 1;
        } else {
            printMaps<Zizuz::PTerrain::PHeightmapChunked>(cluster, "heightmap");
            printMaps<Zizuz::PTerrain::PSplatmapChunked>(cluster, "splatmap");
        }
    }
    // Shutdown order matters: the device is released under the device context lock, so the lock
    // itself is ended last.
    Zizuz::terminateEngineUtilities();
    {
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::getRenderInterfaceLocked().releaseDevice();
    }
    Zizuz::terminateDeviceContextLock();
    return status;
}

}  // namespace

// The count is tested before argv[1] is read. write accepts extra arguments for its options, check
// exactly one or two.
int main(int argc, char** argv) {
    const char* program = argc > 0 ? argv[0] : "terrain";
    if (argc >= 7 && std::strcmp(argv[1], "write") == 0) {
        return writeTerrain(argc, argv);
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "check") == 0) {
        return checkTerrain(argc, argv);
    }
    return usage(program);
}
