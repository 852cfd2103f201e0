// Menu screens on the Vulkan device: the package fixture with an
// application over its loader, the window font, the system images the
// screens draw from in their slots, tables written under the scratch root
// and the teardown that gives all of it back in order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/kx3_app.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace DrawTest {

class AppVulkanFixture : public PackageVulkanFixture {
protected:
    using SystemImages = std::vector<std::pair<std::uint32_t, DemoTool::Picture>>;
    using PackageVulkanFixture::PackageVulkanFixture;

    // The white, fail-check, first window and black images in slots 0, 1, 3
    // and 25.
    static SystemImages standardImages();
    // The application, its loader, its font and the images; call from the
    // test's SetUp after PackageVulkanFixture::SetUp.
    void startApp(const SystemImages& images = standardImages());
    // "data/text/dat/<name>.tbl" under the scratch root.
    void writeTable(const std::string& name, const TblTool::Table& table);
    // What the test made from the application goes first (releaseScreens),
    // then the textures and the loader's hold on them.
    virtual void releaseScreens() {}
    void releaseLoaded() override;
    void TearDown() override;

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
};

}  // namespace DrawTest
