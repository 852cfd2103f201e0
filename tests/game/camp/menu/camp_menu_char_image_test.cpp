// The stand-image cache's slots, idle clocks and eviction over a loader that
// hands out one distinct entry a load and counts what comes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/camp/menu/camp_menu_char_image.h"
#include "game/draw/texture_entry.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using Zizuz::PRendering::PTexture2D;

// Stands in for the texture loader behind the cache. The cache reaches it through the user pointer
// that load() and release() cast back. It owns every entry it hands out for the whole test and
// notes what is asked for and what comes back.
struct Loader {
    std::vector<std::unique_ptr<TextureEntry>> entries;
    std::vector<std::string> names;
    // Entries the cache gave back, in order. They are only noted, not freed, so their pointers
    // stay valid to compare and no later load can reuse an address.
    std::vector<TextureEntry*> released;
    // A name the loader cannot find.
    std::string missing = "I_ST_C099";
    // Stands for a texture: an address only compared, never read.
    char textures[64] = {};
};

TextureEntry* load(const char* name, bool, void* user) {
    auto* loader = static_cast<Loader*>(user);
    // Noted before the check for the missing name, so failed loads are listed too.
    loader->names.emplace_back(name);
    if (loader->missing == name) {
        return nullptr;
    }
    auto entry = std::make_unique<TextureEntry>();
    // The index is the number of entries so far, so the first 64 loads each get an address of
    // their own. The largest test makes 21, which lets the cache tell images apart by texture.
    entry->texture = reinterpret_cast<PTexture2D*>(&loader->textures[loader->entries.size() % 64]);
    loader->entries.push_back(std::move(entry));
    return loader->entries.back().get();
}

void release(TextureEntry* entry, void* user) { static_cast<Loader*>(user)->released.push_back(entry); }

// Character 4 becomes C004, which the cache asks for as I_ST_C004. Character 99 gives the name the
// loader cannot find.
void code(std::int16_t id, char* out, std::uint32_t size) { std::snprintf(out, size, "C%03d", id); }

class CharImageCache : public ::testing::Test {
protected:
    CharImageCache() {
        CampMenuCharImage::Source source;
        source.imageCode = &code;
        source.load = &load;
        source.release = &release;
        source.user = &m_loader;
        m_cache = std::make_unique<CampMenuCharImage>(source);
    }
    // Every slot filled with characters 0-19, each idle for the seconds.
    void fill(float idle) {
        // Free slots are taken from the lowest up, so character n sits in slot n, which the
        // eviction test relies on. Twenty characters leave no slot free.
        for (std::int16_t id = 0; id < 20; ++id) {
            ASSERT_NE(m_cache->loadImage(id, false), nullptr);
        }
        m_cache->age(idle);
    }
    // Declared before the cache and so destroyed after it: the cache holds a pointer to it and may
    // still call release() while it is being destroyed.
    Loader m_loader;
    std::unique_ptr<CampMenuCharImage> m_cache;
};

TEST_F(CharImageCache, TheSameCharacterTwiceIsOneLoadWithItsClockReset) {
    TextureEntry* first = m_cache->loadImage(4, false);
    ASSERT_NE(first, nullptr);
    m_cache->age(0.4f);
    // A hit returns the same entry without a second load, even with the other value of the flag,
    // and sets the clock from 0.4 back to 0.
    EXPECT_EQ(m_cache->loadImage(4, true), first);
    EXPECT_EQ(m_loader.names, std::vector<std::string>{"I_ST_C004"});
    EXPECT_EQ(m_cache->slot(0).idle, 0.0f);
    EXPECT_EQ(m_cache->loadImage(-1, false), nullptr);
    EXPECT_EQ(m_cache->findSlot(nullptr), -1);
}

TEST_F(CharImageCache, AFullCacheUsedWithinHalfASecondRefusesThenGivesUpTheLongestIdle) {
    ZizuzTest::RecordingSink sink;
    fill(0.3f);
    // All slots have been idle for 0.3 s, under the half second a slot must be idle before it may
    // be given up. The load returns null and releases nothing.
    EXPECT_EQ(m_cache->loadImage(30, false), nullptr);
    EXPECT_TRUE(sink.contains(1, "CampMenuCharImage::loadImage() no empty\n"));
    EXPECT_TRUE(m_loader.released.empty());
    // Slot 3 is used again; 0.6 s later every other slot is idle longer than
    // it, and among the equal ones the lowest goes.
    m_cache->touch(m_cache->slot(3).texture->texture);
    m_cache->age(0.6f);
    m_cache->touch(m_cache->slot(0).texture->texture);
    // By now slot 0 is at 0, slot 3 at 0.6 and the others at 0.3 + 0.6 = 0.9. Slot 1 is the lowest
    // of those at 0.9, so its entry is the one to go.
    TextureEntry* given = m_cache->slot(1).texture;
    ASSERT_NE(m_cache->loadImage(30, false), nullptr);
    EXPECT_EQ(m_loader.released, std::vector<TextureEntry*>{given});
    EXPECT_EQ(m_cache->slot(1).character, 30);
    EXPECT_EQ(m_cache->slot(3).character, 3);
}

TEST_F(CharImageCache, AnUntouchedSlotGoesTheFrameAfterItsIdleLimit) {
    TextureEntry* kept = m_cache->loadImage(1, false);
    TextureEntry* left = m_cache->loadImage(2, false);
    // Ten rounds of 100 s bring the untouched slot to 1000 s, exactly the limit. The other is
    // touched before each round and never gets past 100 s.
    for (int n = 0; n < 10; ++n) {
        m_cache->touch(kept->texture);
        m_cache->age(100.0f);
    }
    EXPECT_TRUE(m_loader.released.empty()) << "the idle limit is reached, not yet passed";
    EXPECT_EQ(m_cache->slot(1).idle, CampMenuCharImage::kIdleForGood);
    m_cache->touch(kept->texture);
    // One more frame takes the clock over the limit, and age() itself releases the image and frees
    // the slot.
    m_cache->age(1.0f / 60.0f);
    EXPECT_EQ(m_loader.released, std::vector<TextureEntry*>{left});
    EXPECT_EQ(m_cache->slot(1).character, -1);
    EXPECT_EQ(m_cache->findImage(1), kept->texture) << "the touched one stays";
}

TEST_F(CharImageCache, AFailedLoadLeavesTheSlotFreeAndAReleasedImageGoesOnTheNextAge) {
    // A failed load must not use up a slot, so slot 0 still has no character.
    EXPECT_EQ(m_cache->loadImage(99, false), nullptr);
    EXPECT_EQ(m_cache->slot(0).character, -1);
    TextureEntry* entry = m_cache->loadImage(5, false);
    m_cache->releaseImage(5);
    // No time needs to pass: an age() of zero seconds is enough to give the image back.
    m_cache->age(0.0f);
    EXPECT_EQ(m_loader.released, std::vector<TextureEntry*>{entry});
    EXPECT_EQ(m_cache->findImage(5), nullptr);
    (void)m_cache->loadImage(6, false);
    m_cache->releaseAll();
    // The entry released before and the one of character 6, which releaseAll() gives back without
    // waiting for an age().
    EXPECT_EQ(m_loader.released.size(), 2u);
}

}  // namespace
