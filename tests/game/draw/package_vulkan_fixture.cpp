/*
 * Extends the sprite fixture with a file layer and an asset loader, so that tests can load
 * textures from packages written into a scratch root. Setup starts the file layer before the
 * loader, and teardown releases the test's assets, runs the unload requests and deletes the loader
 * before ending the file layer. Tests that step frames quickly can wait for pending texture reads
 * first.
 */
#include "tests/game/draw/package_vulkan_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "game/draw/texture_mgr.h"
#include "tests/game/app/system_data.h"
#include "tools/demo/demo_assets.h"

namespace DrawTest {

namespace {

std::uint16_t noFrame(void*) { return 0; }

constexpr std::int32_t kReadPending = 1;

}  // namespace

void PackageVulkanFixture::SetUp() {
    SpriteVulkanFixture::SetUp();
    // A fatal assertion leaves only the function it is in, so a failed base setup has to be
    // checked for here.
    if (HasFatalFailure()) {
        return;
    }
    GameAppTest::startSystemDataReading();
    ASSERT_EQ(initFileSystem(), 0);
    m_loader = new FAssetLoader();
    m_loader->setPresentedFrameSource(noFrame, nullptr);
}

void PackageVulkanFixture::TearDown() {
    // The loader is null when setup stopped early, and then only the base has anything to take
    // down.
    if (m_loader != nullptr) {
        releaseLoaded();
        m_loader->processUnloadRequests(true);
        delete m_loader;
        m_loader = nullptr;
        termFileSystem();
    }
    SpriteVulkanFixture::TearDown();
}

void PackageVulkanFixture::writeTexturePackage(const std::string& name, const DemoTool::Picture& picture) {
    DemoTool::DemoPackage contents;
    contents.add(name, name + ".tex.clu", "p_texture", DemoTool::textureCluster(picture), PkgTool::Method::Lz4);
    const std::filesystem::path path = m_root.path() / "data/asset/D3D11" / (name + ".pkg");
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(PkgTool::writeFileBytes(path.string(), contents.write()));
}

void PackageVulkanFixture::finishTextureReads(const TextureMgr& textures) {
    // One deadline covers the whole list, so several stuck reads together still wait about 30
    // seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (const TextureEntry* entry = textures.getPending(); entry != nullptr; entry = entry->next) {
        while (entry->asyncRequest != 0 && getAsyncFileState(entry->asyncRequest) == kReadPending &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(entry->asyncRequest == 0 || getAsyncFileState(entry->asyncRequest) != kReadPending)
            << "the read of " << entry->name << " never ended";
    }
}

}  // namespace DrawTest
