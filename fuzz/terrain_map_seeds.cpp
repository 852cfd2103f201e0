// Writes the seed corpus of the terrain map fuzz target with tools/terrain:
// heightmaps and splat maps of a few layouts with level 0's file and one
// coarser level, a cut file, and a head whose sizes overrun its files.
//   zizuz_fuzz_terrain_map_seeds DIR
#include <cstdio>
#include <string>
#include <vector>

#include "tools/terrain/level_file_writer.h"

namespace {

using ZizuzTools::TerrainMapLayout;

void save(const std::string& directory, const std::string& name, const TerrainMapLayout& layout, std::int8_t resident,
          std::uint8_t flags, std::uint32_t secondLevel, std::size_t cut = 0) {
    const auto source = [&](std::uint32_t x, std::uint32_t y) {
        return layout.m_texelSize == 2 ? (x * 31 + y * 7) & 0xFFFF : ZizuzTools::terrainSplatElement(x % 5, 2047 - y, (x + 3) % 32, y);
    };
    std::vector<std::uint8_t> level0 = ZizuzTools::buildTerrainLevel(layout, 0, source);
    const std::vector<std::uint8_t> second = ZizuzTools::buildTerrainLevel(layout, secondLevel, source);
    level0.resize(level0.size() - std::min(cut, level0.size()));
    const std::size_t blocks = (level0.size() + 15) / 16;
    level0.resize(blocks * 16);
    std::vector<std::uint8_t> bytes = {
        static_cast<std::uint8_t>(layout.m_width), static_cast<std::uint8_t>(layout.m_width >> 8),
        static_cast<std::uint8_t>(layout.m_height), static_cast<std::uint8_t>(layout.m_height >> 8),
        static_cast<std::uint8_t>(layout.m_pageSize), static_cast<std::uint8_t>(layout.m_pageSize >> 8),
        static_cast<std::uint8_t>(layout.m_pagePadding), static_cast<std::uint8_t>(resident), flags,
        static_cast<std::uint8_t>(secondLevel), static_cast<std::uint8_t>(blocks), static_cast<std::uint8_t>(blocks >> 8)};
    bytes.insert(bytes.end(), level0.begin(), level0.end());
    bytes.insert(bytes.end(), second.begin(), second.end());
    std::FILE* file = std::fopen((directory + "/" + name).c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    save(directory, "heights_resident0", {64, 64, 16, 2, 2}, 0, 2, 1);
    save(directory, "heights_point_resident1", {64, 32, 16, 1, 2}, 1, 0, 1);
    save(directory, "heights_files_only", {32, 32, 16, 2, 2}, -1, 2, 1);
    save(directory, "splat_resident0", {32, 32, 16, 2, 4}, 0, 3, 1);
    save(directory, "splat_point", {32, 32, 8, 1, 4}, 1, 1, 2);
    save(directory, "heights_cut", {64, 64, 16, 2, 2}, 0, 2, 1, 700);
    // Sizes that ask for more pages than the files hold.
    save(directory, "heights_overrun", {4000, 4000, 16, 2, 2}, 0, 2, 0, 0);
    return 0;
}
