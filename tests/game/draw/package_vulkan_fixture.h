// 2D drawing on the Vulkan device from packages: the sprite fixture with a
// scratch game root, the file layer and an asset loader, into which a test
// writes texture packages that the code under test loads by name.
#pragma once

#include <cstdint>
#include <string>

#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/test_folder.h"
#include "tools/demo/demo_images.h"

class FAssetLoader;
class TextureMgr;

namespace DrawTest {

class PackageVulkanFixture : public SpriteVulkanFixture {
protected:
    explicit PackageVulkanFixture(const std::string& rootName) : m_root(rootName) {}
    PackageVulkanFixture(const std::string& rootName, std::uint32_t frameWidth, std::uint32_t frameHeight)
        : SpriteVulkanFixture(frameWidth, frameHeight), m_root(rootName) {}
    void SetUp() override;
    void TearDown() override;
    // Runs before the loader goes: what the test's objects must give back.
    virtual void releaseLoaded() {}

    // "data/asset/D3D11/<name>.pkg" holding the picture as the texture <name>.
    void writeTexturePackage(const std::string& name, const DemoTool::Picture& picture);
    // Waits for the file reads behind the manager's pending textures: a test
    // that steps frames faster than a busy machine reads would otherwise draw
    // some pictures and not others.
    static void finishTextureReads(const TextureMgr& textures);

    TestSupport::ScratchRoot m_root;
    FAssetLoader* m_loader = nullptr;
};

}  // namespace DrawTest
