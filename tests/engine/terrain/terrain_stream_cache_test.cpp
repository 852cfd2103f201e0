// The shared cache of open level files: reuse by name, eviction in rotation
// past held slots, and readers on several threads sharing the eight slots.
#include "engine/terrain/terrain_stream_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/terrain/terrain_map.h"
#include "tests/engine/terrain/terrain_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;

class TerrainStreamCache : public TerrainTest::TerrainFolder {
protected:
    std::string writeFile(const std::string& name, const std::string& contents) {
        const std::string file = path(name);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        EXPECT_NE(out, nullptr);
        if (out != nullptr) {
            std::fwrite(contents.data(), 1, contents.size(), out);
            std::fclose(out);
        }
        return file;
    }
    static std::string readAll(PTerrainStreamCache::Handle& handle) {
        char buffer[64] = {};
        const std::uint64_t got = handle.reader()->read(buffer, sizeof(buffer) - 1);
        return std::string(buffer, got);
    }
};

TEST_F(TerrainStreamCache, AnOpenNameIsReusedFromItsStartAndANinthEvictsTheNextFreeSlot) {
    PTerrainStreamCache cache;
    std::vector<std::string> files;
    for (int index = 0; index < 10; ++index) {
        files.push_back(writeFile("f" + std::to_string(index), "file " + std::to_string(index)));
    }
    std::vector<PTerrainStreamCache::Slot*> slots;
    for (int index = 0; index < 8; ++index) {
        PTerrainStreamCache::Handle handle = cache.open(files[index].c_str());
        ASSERT_NE(handle.slot(), nullptr);
        EXPECT_EQ(readAll(handle), "file " + std::to_string(index));
        slots.push_back(handle.slot());
    }
    // The rotation starts past slot 0, so file 0 sits in slot 1.
    EXPECT_EQ(slots[0], &cache.slotAt(1));
    EXPECT_EQ(slots[7], &cache.slotAt(0));
    {
        // Read again: the same slot, from the file's start.
        PTerrainStreamCache::Handle again = cache.open(files[3].c_str());
        EXPECT_EQ(again.slot(), slots[3]);
        EXPECT_EQ(readAll(again), "file 3");
    }
    // The ninth name takes the next slot in rotation, file 0's.
    {
        PTerrainStreamCache::Handle ninth = cache.open(files[8].c_str());
        EXPECT_EQ(ninth.slot(), slots[0]);
        EXPECT_EQ(readAll(ninth), "file 8");
        EXPECT_STREQ(ninth.slot()->m_name, files[8].c_str());
        // With that slot held, the tenth passes over the held one to the next.
        PTerrainStreamCache::Handle held = cache.open(files[1].c_str());
        EXPECT_EQ(held.slot(), slots[1]);
        PTerrainStreamCache::Handle tenth = cache.open(files[9].c_str());
        EXPECT_EQ(tenth.slot(), slots[2]);
        EXPECT_EQ(readAll(tenth), "file 9");
    }
    // A file that is not there still gets a slot, whose reader tells why.
    PTerrainStreamCache::Handle missing = cache.open(path("absent").c_str());
    ASSERT_NE(missing.reader(), nullptr);
    EXPECT_FALSE(missing.reader()->isOpen());
    EXPECT_EQ(missing.reader()->m_result, ZE_RESULT_FILE_NOT_FOUND);
}

TEST_F(TerrainStreamCache, MapsReadOnSeveralThreadsAlwaysGetTheirOwnPages) {
    // Twelve maps share the eight slots; every read checks the texels it got.
    constexpr int kMaps = 12;
    const ZizuzTools::TerrainMapLayout layout{128, 128, 32, 1, 2};
    std::vector<PHeightmapChunked*> maps;
    for (int index = 0; index < kMaps; ++index) {
        maps.push_back(writeHeightmap("m" + std::to_string(index), layout,
                                      [index](std::uint32_t x, std::uint32_t y) { return (index * 1000 + x + y * 3) & 0xFFFF; }));
        ASSERT_NE(maps.back(), nullptr);
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&, thread] {
            // Each thread has maps of its own: a map's page buffer is not shared.
            for (int step = 0; step < 150; ++step) {
                const int index = thread * 3 + step % 3;
                const std::uint32_t px = static_cast<std::uint32_t>(step % 4);
                std::uint16_t texels[32 * 32];
                const PResult result = maps[static_cast<std::size_t>(index)]->readRegion(
                    {texels, 32 * 2}, px * 32, 32, 32, 32, 0);
                const std::uint32_t expected = (index * 1000 + px * 32 + 5 + 35 * 3) & 0xFFFF;
                if (result != ZE_RESULT_NO_ERROR || texels[3 * 32 + 5] != expected) {
                    wrong.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
