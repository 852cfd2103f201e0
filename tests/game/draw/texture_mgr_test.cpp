// The texture manager against real packages: texture clusters written into a
// scratch game root, loaded through the asset loader and read in the
// background by the file layer's reader thread.
#include "game/draw/texture_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/game/app/system_data.h"
#include "tests/test_folder.h"
#include "tools/demo/demo_assets.h"

namespace {

using DrawTest::Image;

// The presented frame stays at 0 for as long as a test runs. Both fixtures hand this to the loader
// with a null context, so the argument goes unused.
std::uint16_t noFrame(void*) { return 0; }

class TextureMgrTest : public ::testing::Test {
protected:
    // The file system has to be up before a test asks for a package, and the manager gets its
    // loader last, once the loader has its frame source.
    void SetUp() override {
        GameAppTest::startSystemDataReading();
        ASSERT_EQ(initFileSystem(), 0);
        m_loader = new FAssetLoader();
        m_loader->setPresentedFrameSource(noFrame, nullptr);
        m_mgr.setAssetLoader(m_loader);
    }
    // The order matters: releaseAll needs the loader alive, the loader then works through the
    // unloads this leaves, and only after that are the loader and the file system taken down. The
    // manager itself is destroyed later, with both lists already empty.
    void TearDown() override {
        m_mgr.releaseAll();
        m_loader->processUnloadRequests(true);
        delete m_loader;
        termFileSystem();
    }

    // A package under folder/NAME.pkg holding one texture per asset name,
    // each as wide as its position in the list plus one.
    void writePackage(const std::string& folder, const std::string& package, const std::vector<std::string>& assets) {
        DemoTool::DemoPackage contents;
        for (std::size_t n = 0; n < assets.size(); ++n) {
            // The width tells the textures of one package apart: {"I_FIRST", "I_SECOND"} gives
            // widths 1 and 2, so a test that reads width 2 knows it got I_SECOND.
            DemoTool::Picture picture(static_cast<std::uint32_t>(n + 1), 2);
            picture.fill(0xFF204060u);
            contents.add(assets[n], assets[n] + ".tex.clu", "p_texture", DemoTool::textureCluster(picture),
                         PkgTool::Method::Lz4);
        }
        const std::filesystem::path path = m_root.path() / folder / (package + ".pkg");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(PkgTool::writeFileBytes(path.string(), contents.write()));
    }

    // Waits for the background read of the entry, then runs the update that
    // finishes it.
    void finishRead(const TextureEntry* entry, float dt) {
        ASSERT_NE(entry, nullptr);
        // State 1 means the read is still under way. The wait is bounded at 5000 sleeps of at
        // least a millisecond, so a stuck reader fails the assertion below instead of hanging the
        // run.
        for (int n = 0; n < 5000 && getAsyncFileState(entry->asyncRequest) == 1; ++n) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(getAsyncFileState(entry->asyncRequest), 1) << "the read never ended";
        // The reader thread only brings in the bytes; the entry gets its texture, or is marked
        // failed, in this call. dt is also counted towards the fade, so pass 0 where the fade
        // should not move.
        m_mgr.updateAsync(dt);
    }

    // Works for the loaded and the pending list alike, as both are chained through next; a null
    // head counts as 0.
    static std::size_t length(const TextureEntry* list) {
        std::size_t n = 0;
        for (; list != nullptr; list = list->next) {
            ++n;
        }
        return n;
    }

    // Declared before the manager and so destroyed after it; the folder outlives all that TearDown
    // does.
    TestSupport::ScratchRoot m_root{"texmgr"};
    FAssetLoader* m_loader = nullptr;
    TextureMgr m_mgr;
};

TEST_F(TextureMgrTest, LoadsNamedTexturesAtOnce) {
    writePackage("data/asset/D3D11", "I_ALONE", {"I_ALONE"});
    writePackage("data/asset/D3D11", "I_SHEET", {"I_FIRST", "I_SECOND"});
    writePackage("data/dlc/asset/D3D11", "I_EXTRA", {"I_EXTRA"});
    struct Case {
        const char* texture;
        const char* package;
        std::int16_t dlcIndex;
        std::uint32_t width;  // 0: refused
    };
    // The rows run in order on one manager with nothing released in between. Three succeed, which
    // leaves the list as I_EXTRA, I_SECOND, I_ALONE. The row that asks for I_SECOND from "I" must
    // fail although I_SECOND is already loaded by the row before it: an entry in the list does not
    // satisfy loadTexture.
    const Case cases[] = {
        {"I_ALONE", nullptr, -1, 1},   // the package named after the texture
        {"I_SECOND", "I_SHEET", -1, 2},
        {"I_SECOND", "I", -1, 0},      // a one-letter package name stands for the texture's
        {"I_EXTRA", nullptr, -1, 0},   // only among the additional content
        {"I_EXTRA", nullptr, 0, 1},
        {"I_NONE", nullptr, -1, 0},
        {"I_THIRD", "I_SHEET", -1, 0},  // the package lacks it
    };
    ZizuzTest::RecordingSink log;
    for (const Case& c : cases) {
        // Cleared for each row, so that a message left by an earlier refusal cannot pass for this
        // one's.
        log.clear();
        TextureEntry* entry = m_mgr.loadTexture(c.texture, c.package, 7, c.dlcIndex);
        const std::string what = std::string(c.texture) + " from " + (c.package != nullptr ? c.package : "(null)");
        if (c.width == 0) {
            EXPECT_EQ(entry, nullptr) << what;
            // The message shows the package argument as it was given, not the name it is replaced
            // by: the row with "I" logs "TextureMgr::loadTexture( I, I_SECOND ) is failed", and a
            // null package is printed as "(null)".
            EXPECT_TRUE(log.contains(1, std::string("TextureMgr::loadTexture( ") + (c.package ? c.package : "(null)") +
                                            ", " + c.texture + " ) is failed\n"))
                << what;
            continue;
        }
        ASSERT_NE(entry, nullptr) << what;
        ASSERT_NE(entry->texture, nullptr);
        EXPECT_EQ(entry->texture->m_width, c.width) << what;
        EXPECT_EQ(entry->userValue, 7u);
        EXPECT_EQ(entry->fadeProgress(), 1.0f) << "no fade for a texture loaded at once";
        EXPECT_EQ(m_mgr.getLoaded(), entry) << "new entries go first";
        EXPECT_FALSE(log.contains(1, "") || log.contains(2, "")) << what;
    }
    // Two steps from the head is the oldest of the three entries, I_ALONE, since new ones are put
    // in front.
    EXPECT_EQ(m_mgr.findTexture("i_alone"), m_mgr.getLoaded()->next->next) << "names are found whatever their case";
    EXPECT_EQ(m_mgr.findTexture("I_NONE"), nullptr);

    // A loaded package goes when its entry is released.
    m_mgr.detachNamedEntry("I_ALONE");
    EXPECT_EQ(m_mgr.findTexture("I_ALONE"), nullptr);
    EXPECT_EQ(length(m_mgr.getLoaded()), 2u);
    // The loader is asked about its assets only after it has processed the unload requests;
    // dropping the entry comes first and the asset goes here.
    m_loader->processUnloadRequests(true);
    EXPECT_EQ(m_loader->findAsset("I_ALONE"), nullptr);
    EXPECT_NE(m_loader->findAsset("I_SECOND"), nullptr);
    // Every asset the package brought goes with the last entry taken from it.
    m_mgr.releaseAll();
    m_loader->processUnloadRequests(true);
    // I_FIRST never had an entry of its own; it was loaded only because it shares I_SHEET with
    // I_SECOND.
    EXPECT_EQ(m_loader->findAsset("I_FIRST"), nullptr);
    EXPECT_EQ(m_loader->findAsset("I_SECOND"), nullptr);
}

TEST_F(TextureMgrTest, BackgroundLoadsAreSharedAndFadeIn) {
    writePackage("data/asset/D3D11", "I_SYSTEM", {"I_SYSTEM"});
    TextureEntry* entry = m_mgr.loadTextureAsync("I_SYSTEM", nullptr, 3, -1, 0.125f);
    ASSERT_NE(entry, nullptr);
    // The second request's 0.5 s does not replace the first one's duration: the fade checked below
    // still ends at 0.125.
    EXPECT_EQ(m_mgr.loadTextureAsync("i_system", nullptr, 4, -1, 0.5f), entry) << "one load for two requests";
    EXPECT_EQ(m_mgr.getPending(), entry);
    // The reader may already be done by now, but the entry leaves the pending list only in
    // updateAsync, so these checks do not depend on its speed.
    EXPECT_EQ(entry->texture, nullptr);
    EXPECT_EQ(m_mgr.findTexture("I_SYSTEM"), nullptr) << "not found while pending";
    m_mgr.detachNamedEntry("I_SYSTEM");
    EXPECT_EQ(m_mgr.getPending(), entry) << "a pending entry is not detached by name";

    // The update that finishes the load counts as the first fade step.
    const float step = 1.0f / 60.0f;
    finishRead(entry, step);
    EXPECT_EQ(m_mgr.getPending(), nullptr);
    ASSERT_EQ(m_mgr.getLoaded(), entry);
    ASSERT_NE(entry->texture, nullptr);
    // A request number of 0 means that the entry holds no read any more; a failed load ends with 0
    // as well.
    EXPECT_EQ(entry->asyncRequest, 0u);
    EXPECT_FALSE(entry->failed);
    EXPECT_EQ(entry->texture->m_width, 1u);
    // finishRead was update 1. Seven steps of 1/60 make about 0.117, still under 0.125; the eighth
    // would make 0.133 and is cut to 0.125, and the ninth shows that the value stays there.
    for (int update = 2; update <= 9; ++update) {
        if (update == 8) {
            EXPECT_LT(entry->fadeTime, 0.125f) << "still fading before the eighth update";
        }
        m_mgr.updateAsync(step);
    }
    EXPECT_EQ(entry->fadeTime, 0.125f) << "full on the eighth update and held there";
    EXPECT_EQ(entry->fadeProgress(), 1.0f);
    EXPECT_EQ(m_mgr.loadTextureAsync("I_SYSTEM", nullptr, 0, -1, 0.125f), entry) << "the loaded entry is handed out";
    EXPECT_EQ(m_mgr.findTexture("I_SYSTEM"), entry);
}

TEST_F(TextureMgrTest, AMissingPackageEndsFailedOutOfBothLists) {
    writePackage("data/asset/D3D11", "I_KEEP", {"I_KEEP"});
    // A bystander: it shows that neither the failure nor the later release touches another loaded
    // entry.
    ASSERT_NE(m_mgr.loadTexture("I_KEEP", nullptr, 0, -1), nullptr);
    ZizuzTest::RecordingSink log;
    // The call still returns an entry, since a missing package only comes to light when the read
    // has ended. Callers must look at failed, not just at the returned pointer.
    TextureEntry* entry = m_mgr.loadTextureAsync("I_GONE", nullptr, 0, -1, 0.25f);
    ASSERT_NE(entry, nullptr);
    finishRead(entry, 0.1f);
    EXPECT_TRUE(entry->failed);
    EXPECT_EQ(entry->texture, nullptr);
    EXPECT_EQ(entry->asyncRequest, 0u);
    EXPECT_STREQ(entry->name, "I_GONE") << "the owner still sees which one failed";
    EXPECT_EQ(m_mgr.getPending(), nullptr);
    EXPECT_EQ(length(m_mgr.getLoaded()), 1u);
    std::size_t messages = 0;
    // Whole lines are compared, so the text here has to match updateAsync's message letter for
    // letter, and the count shows it is logged just once.
    for (const std::string& line : log.lines()) {
        messages += line == "TextureMgr::updateAsync(): \"I_GONE\" load is faild.\n" ? 1 : 0;
    }
    EXPECT_EQ(messages, 1u);
    m_mgr.updateAsync(0.1f);
    EXPECT_EQ(entry->fadeTime, 0.0f) << "a failed entry never fades";

    // Released by its owner: freed although neither list holds it, with
    // nothing unloaded for the texture it never had.
    m_mgr.releaseTexture(entry);
    m_loader->processUnloadRequests(true);
    ASSERT_NE(m_mgr.getLoaded(), nullptr);
    EXPECT_STREQ(m_mgr.getLoaded()->name, "I_KEEP");
    EXPECT_NE(m_loader->findAsset("I_KEEP"), nullptr);
    m_mgr.releaseTexture(nullptr);
}

TEST_F(TextureMgrTest, RefusedReadsLogAndGiveNull) {
    writePackage("data/asset/D3D11", "I_TWICE", {"I_TWICE"});
    ZizuzTest::RecordingSink log;
    // A null texture name is turned down without a message at level 2, unlike the refusals further
    // down.
    EXPECT_EQ(m_mgr.loadTextureAsync(nullptr, nullptr, 0, -1, 0.0f), nullptr);
    EXPECT_FALSE(log.contains(2, ""));

    // A second manager asking for a path the reader already has queued.
    TextureMgr other(m_loader);
    TextureEntry* first = m_mgr.loadTextureAsync("I_TWICE", nullptr, 0, -1, 0.0f);
    ASSERT_NE(first, nullptr);
    // The reader runs on its own thread and may have finished the first request already. The
    // refusal is expected only while that path is still being read, so the checks are left out
    // otherwise.
    if (getAsyncFileState(first->asyncRequest) == 1) {
        EXPECT_EQ(other.loadTextureAsync("I_TWICE", nullptr, 0, -1, 0.0f), nullptr);
        EXPECT_TRUE(log.contains(2, "loadTextureAsync I_TWICE isFaild.\n"));
        EXPECT_EQ(other.getPending(), nullptr);
    }

    // A manager that was never given a loader refuses both kinds of load, and its update has
    // nothing to do.
    TextureMgr without;
    // The refusal above may have logged the very same text, so the log has to be emptied before
    // this one is looked for.
    log.clear();
    EXPECT_EQ(without.loadTextureAsync("I_TWICE", nullptr, 0, -1, 0.0f), nullptr);
    EXPECT_TRUE(log.contains(2, "loadTextureAsync I_TWICE isFaild.\n"));
    EXPECT_EQ(without.loadTexture("I_TWICE", nullptr, 0, -1), nullptr);
    without.updateAsync(1.0f);
}

TEST_F(TextureMgrTest, ReleaseAllEmptiesBothListsAndUnloads) {
    writePackage("data/asset/D3D11", "I_ONE", {"I_ONE"});
    writePackage("data/asset/D3D11", "I_TWO", {"I_TWO"});
    writePackage("data/asset/D3D11", "I_LATE", {"I_LATE"});
    // One entry for each way into the lists: loaded at once, finished in the background, and still
    // pending when releaseAll comes.
    ASSERT_NE(m_mgr.loadTexture("I_ONE", nullptr, 0, -1), nullptr);
    TextureEntry* two = m_mgr.loadTextureAsync("I_TWO", nullptr, 0, -1, 0.0f);
    finishRead(two, 0.0f);
    ASSERT_NE(m_mgr.loadTextureAsync("I_LATE", nullptr, 0, -1, 0.0f), nullptr);
    EXPECT_EQ(length(m_mgr.getLoaded()), 2u);
    EXPECT_EQ(length(m_mgr.getPending()), 1u);
    // Copied out now because releaseAll frees the entry, while the request number is still needed
    // to ask for its state.
    const std::uint32_t late = m_mgr.getPending()->asyncRequest;
    m_mgr.releaseAll();
    EXPECT_EQ(m_mgr.getLoaded(), nullptr);
    EXPECT_EQ(m_mgr.getPending(), nullptr);
    EXPECT_EQ(getAsyncFileState(late), -2) << "the pending read is given back";
    m_loader->processUnloadRequests(true);
    EXPECT_EQ(m_loader->findAsset("I_ONE"), nullptr);
    EXPECT_EQ(m_loader->findAsset("I_TWO"), nullptr);
}

TEST_F(TextureMgrTest, BackgroundReadsTakeTheLanguageFolderFirst) {
    writePackage("data/asset/D3D11", "I_LOCAL", {"I_LOCAL"});
    // I_SPARE is there only to push I_LOCAL to second place, giving it width 2 against width 1 in
    // the plain folder, so the width shows which package was read.
    writePackage("data/asset_ko/D3D11", "I_LOCAL", {"I_SPARE", "I_LOCAL"});
    // Language 2 selects the asset_ko folder. It has to be set before the request, which is when
    // the load is started.
    m_loader->setLanguage(2);
    TextureEntry* entry = m_mgr.loadTextureAsync("I_LOCAL", nullptr, 0, -1, 0.0f);
    finishRead(entry, 0.0f);
    ASSERT_NE(entry->texture, nullptr);
    EXPECT_EQ(entry->texture->m_width, 2u) << "the localised package's texture";
}

// A sprite that refers to a background load on the Vulkan device: nothing
// while the texture is missing, then faded in over the entry's duration.
class TextureMgrVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        DrawTest::SpriteVulkanFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked
        // here. Stopping leaves m_loader null, which TearDown tests for.
        if (HasFatalFailure()) {
            return;
        }
        GameAppTest::startSystemDataReading();
        ASSERT_EQ(initFileSystem(), 0);
        m_loader = new FAssetLoader();
        m_loader->setPresentedFrameSource(noFrame, nullptr);
        m_mgr.setAssetLoader(m_loader);
    }
    void TearDown() override {
        // The textures and the loader go first, while the base fixture has not yet been torn down.
        m_mgr.releaseAll();
        if (m_loader != nullptr) {
            m_loader->processUnloadRequests(true);
            delete m_loader;
            termFileSystem();
        }
        DrawTest::SpriteVulkanFixture::TearDown();
    }

    TestSupport::ScratchRoot m_root{"texmgr"};
    FAssetLoader* m_loader = nullptr;
    TextureMgr m_mgr;
};

TEST_F(TextureMgrVulkan, ASpriteFadesInItsBackgroundTexture) {
    DemoTool::DemoPackage contents;
    // A single colour throughout, so texture filtering cannot change the pixel that is compared.
    DemoTool::Picture picture(2, 2);
    picture.fill(0xFFFF0000u);
    contents.add("I_FADE", "I_FADE.tex.clu", "p_texture", DemoTool::textureCluster(picture), PkgTool::Method::Lz4);
    std::filesystem::create_directories(m_root.path() / "data/asset/D3D11");
    ASSERT_TRUE(PkgTool::writeFileBytes((m_root.path() / "data/asset/D3D11/I_FADE.pkg").string(), contents.write()));

    TextureEntry* entry = m_mgr.loadTextureAsync("I_FADE", nullptr, 0, -1, 0.5f);
    ASSERT_NE(entry, nullptr);
    CustomSprite sprite(kSpriteVertexFormat);
    // The quad gets no texture of its own; the entry assigned below supplies it. It is centred on
    // its position, so (960, 540) samples its middle.
    ASSERT_EQ(sprite.setQuad(-200, -100, 200, 100, 0, 0, 1, 1, nullptr), 0);
    sprite.setPosition(960, 540, 0);
    sprite.m_textureEntry = entry;
    // Drawn before any updateAsync call, so the entry has no texture yet and the pixel keeps the
    // background's 40, 40, 40.
    const Image waiting = drawFrame([&] { sprite.render(); });
    ASSERT_FALSE(waiting.empty());
    EXPECT_TRUE(DrawTest::near(pixelAt(waiting, 960, 540), 40, 40, 40)) << "nothing before the texture is there";

    for (int n = 0; n < 5000 && getAsyncFileState(entry->asyncRequest) == 1; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // 0.25 of the 0.5 s duration puts the fade at one half. Red over the background of 40 then
    // gives (255 + 40) / 2, about 148, and the other two channels 40 / 2 = 20.
    m_mgr.updateAsync(0.25f);
    ASSERT_NE(entry->texture, nullptr);
    const Image half = drawFrame([&] { sprite.render(); });
    EXPECT_TRUE(DrawTest::near(pixelAt(half, 960, 540), 148, 20, 20, 3)) << "half way in";
    // The steps add up to 0.75, past the 0.5 s duration; the fade is held at full, so the
    // background no longer shows through.
    m_mgr.updateAsync(0.5f);
    const Image full = drawFrame([&] { sprite.render(); });
    EXPECT_TRUE(DrawTest::near(pixelAt(full, 960, 540), 255, 0, 0, 2));
    // The sprite is released before the purge, so that whatever it defers is purged too, ahead of
    // TearDown.
    sprite.releaseSprite();
    purgeDeferredReleases(true);
}

}  // namespace
