/*
 * Builds the application over the package fixture's loader and takes it apart again. startApp must
 * follow the base SetUp, because it borrows m_loader. Teardown runs the other way: screens go
 * first, then fonts and tables, then the application, and the base fixture last.
 */
#include "tests/game/draw/app_vulkan_fixture.h"

#include <filesystem>

#include "game/draw/texture_mgr.h"
#include "tests/game/draw/window_font.h"
#include "tools/demo/demo_pictures.h"

namespace DrawTest {

AppVulkanFixture::SystemImages AppVulkanFixture::standardImages() {
    SystemImages images;
    images.emplace_back(0, DemoTool::systemImagePicture("I_WHITE"));
    images.emplace_back(1, DemoTool::systemImagePicture("I_FAILCHECK"));
    images.emplace_back(3, DemoTool::windowImagePicture("I_WINDOW1"));
    images.emplace_back(25, DemoTool::systemImagePicture("I_BLACK"));
    return images;
}

void AppVulkanFixture::startApp(const SystemImages& images) {
    m_app = std::make_unique<KX3App>();
    m_app->m_assetLoader = m_loader;
    m_app->getTextureMgr().setAssetLoader(m_loader);
    loadWindowFont(m_app->getFontMgr(), m_files, {}, 64);
    // An ASSERT inside loadWindowFont only returns from that function, so its failure is tested
    // here before the image slots are filled.
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [slot, picture] : images) {
        *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
            makeTexture(picture.width, picture.height, argbTexels(picture.rgba)), static_cast<float>(picture.width),
            static_cast<float>(picture.height)};
    }
}

void AppVulkanFixture::writeTable(const std::string& name, const TblTool::Table& table) {
    const std::filesystem::path path = m_root.path() / "data/text/dat" / (name + ".tbl");
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
}

void AppVulkanFixture::releaseLoaded() {
    releaseScreens();
    if (m_app != nullptr) {
        // Textures are released while the manager still has its loader; the loader is detached
        // only afterwards. The application itself stays alive until TearDown.
        m_app->getTextureMgr().releaseAll();
        m_app->getTextureMgr().setAssetLoader(nullptr);
    }
}

void AppVulkanFixture::TearDown() {
    run();
    releaseScreens();
    if (m_app != nullptr) {
        m_app->m_assetLoader = nullptr;
        m_app->getFontMgr().terminate(true);
        m_app->getTables().destroy();
        m_app.reset();
    }
    PackageVulkanFixture::TearDown();
}

}  // namespace DrawTest
