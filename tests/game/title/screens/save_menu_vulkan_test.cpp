// What a player sees of the save menu on the Vulkan device: the slot list
// over a hand-written slot file with two saves whose thumbnails (24-bit BMP
// files) go through the texture upload, the cursor's pulse at a fixed
// phase and the cursor's slot described beside the cells; and a refused
// load's message over the dimmed backdrop. Judged by golden images and by
// the colours where each part must be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/save_data_manager.h"
#include "framework/app/save_slot_files.h"
#include "game/app/kx3_app.h"
#include "game/draw/draw_object.h"
#include "game/draw/windows/text_window.h"
#include "game/draw/windows/window_images.h"
#include "game/tables/text_tables.h"
#include "game/title/screens/save_slot_list.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tools/demo/demo_pictures.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

// A 160 x 90 24-bit BMP of one colour.
std::vector<std::uint8_t> solidBmp(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    constexpr std::uint32_t kWidth = 160;
    constexpr std::uint32_t kHeight = 90;
    // BMP rows are padded to a multiple of four bytes. 160 * 3 is 480, which needs no padding;
    // another width might.
    constexpr std::uint32_t kRow = kWidth * 3;
    // 54 + 480 * 90 makes 43254 bytes. Starting from zero also fills the header fields not set
    // below, among them the compression field, where 0 means uncompressed.
    std::vector<std::uint8_t> bytes(54 + kRow * kHeight, 0);
    // Writes the lowest byte first, as BMP requires: 43254 (0xA8F6) is stored as F6 A8 00 00.
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int n = 0; n < 4; ++n) {
            bytes[at + n] = static_cast<std::uint8_t>(value >> (8 * n));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    // The pixels start after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, kWidth);
    put32(22, kHeight);
    bytes[26] = 1;
    bytes[28] = 24;
    // Pixels are stored blue first, so the arguments go in reversed.
    for (std::size_t at = 54; at < bytes.size(); at += 3) {
        bytes[at] = b;
        bytes[at + 1] = g;
        bytes[at + 2] = r;
    }
    return bytes;
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes with the statement, so the file can be read as soon as this
    // returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Drives a SaveSlotList with its own save manager, without the SaveMenu around it, so each test
// sets up slot range, time and phase by hand.
class SaveMenuVulkan : public DrawTest::PackageVulkanFixture {
protected:
    // The picture is 960 x 540, but the tests give positions on a 1920 x 1080 screen, such as x
    // 1700.
    SaveMenuVulkan() : PackageVulkanFixture("save_menu_vulkan", 960, 540) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so it has to be asked about
        // here before the device is used.
        ASSERT_FALSE(HasFatalFailure());
        m_app = std::make_unique<KX3App>();
        // The loader is the fixture's. TearDown takes it out of the app again before the app is
        // destroyed.
        m_app->m_assetLoader = m_loader;
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {});
        ASSERT_FALSE(HasFatalFailure());
        install(WindowImages::kFailCheck, DemoTool::systemImagePicture("I_FAILCHECK"));
        install(WindowImages::kWindow1, DemoTool::windowImagePicture("I_WINDOW1"));
        install(WindowImages::kWindow3, DemoTool::windowImagePicture("I_WINDOW3"));
        TblTool::Table texts;
        // Just the three texts that these tests show: 785 for an empty slot, 863 for the header
        // and 855 for the refused load.
        for (const auto& [id, text] : std::vector<std::pair<std::int64_t, std::string>>{
                 {785, "Empty"}, {863, "Save"}, {855, "This save is damaged."}}) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", text}}));
        }
        const std::filesystem::path path = m_root.path() / "data/text/dat/t_text.tbl";
        std::filesystem::create_directories(path.parent_path());
        // The file has to be in place before the TextTable below is made, since that is given
        // neither a path nor data.
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(texts)));
        m_app->getTables().text = new TextTable();
        m_folder = m_root.path() / "saves";
        std::filesystem::create_directories(m_folder);
        m_manager.setSaveFolder(m_folder.string().c_str());
    }
    void TearDown() override {
        run();
        // The list goes while the app and the device still exist; the base TearDown comes last.
        m_list.release();
        // SetUp can stop before the app is made, and TearDown runs even then.
        if (m_app != nullptr) {
            m_app->m_assetLoader = nullptr;
            m_app->getFontMgr().terminate(true);
            m_app->getTables().destroy();
            m_app.reset();
        }
        PackageVulkanFixture::TearDown();
    }
    // The window images start at system texture slot 50, so a WindowImages number is shifted by
    // that much. The picture's size is stored beside its texture.
    void install(std::uint32_t slot, const DemoTool::Picture& picture) {
        *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
            makeTexture(picture.width, picture.height, DrawTest::argbTexels(picture.rgba)),
            static_cast<float>(picture.width), static_cast<float>(picture.height)};
    }
    void expectColour(const Image& image, float x, float y, int r, int g, int b, const char* what) {
        // Allows each channel to be off by up to 12. The message prints the channels as int,
        // because a bare byte would come out as a character.
        EXPECT_TRUE(near(pixelAt(image, x, y), static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                         static_cast<std::uint8_t>(b), 12))
            << what << " at (" << x << ", " << y << "): " << int(pixelAt(image, x, y)[0]) << ","
            << int(pixelAt(image, x, y)[1]) << "," << int(pixelAt(image, x, y)[2]);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    FSaveDataManager m_manager;
    SaveSlotList m_list;
    std::filesystem::path m_folder;
};

TEST_F(SaveMenuVulkan, TheSlotListShowsThumbnailsThePulseAndTheSlotsDetails) {
    std::vector<std::uint8_t> table(kSaveSlotFileSize, 0);
    const Platform::LocalTime older = {2026, 5, 0, 1, 9, 30, 0, 0};
    const Platform::LocalTime newer = {2026, 5, 0, 2, 18, 45, 10, 0};
    // Slot 0 gets the older save and slot 1 the newer, so the cursor has to move off its first
    // cell to open on the newest.
    buildSaveSlotRecord(&table[0], "Chapter 1", "Harbour", "Play time 1:00", older);
    buildSaveSlotRecord(&table[kSaveSlotRecordSize], "Chapter 2", "Old Town", "Play time 2:30", newer);
    writeFile(m_folder / "sdslot.dat", table);
    writeFile(m_folder / "thumb000.bmp", solidBmp(200, 40, 40));
    writeFile(m_folder / "thumb001.bmp", solidBmp(40, 40, 200));
    // The manager takes in the file only on this call, so it comes after the writing and before
    // the list is opened.
    ASSERT_EQ(m_manager.reloadSlotFile(), 0);
    m_manager.setSlotBase(0);
    m_manager.setSlotCount(250);
    // Plain white, so that an empty cell shows the list's own tint and alpha without any colour
    // from the picture.
    const std::vector<std::uint8_t> empty = solidBmp(255, 255, 255);
    ASSERT_TRUE(m_list.init(&m_manager, m_app.get(), empty.data(), static_cast<std::uint32_t>(empty.size())));

    m_list.open();
    ASSERT_EQ(m_list.getThumbnailCount(), 2);
    EXPECT_EQ(m_list.getSlotNumber(), 1) << "the newer save";
    // A third of a second at 60 frames per second, to let the list's opening movement run before
    // the phase is pinned.
    for (int n = 0; n < 20; ++n) {
        m_list.updateScript(1.0f / 60.0f);
        m_list.refresh(1.0f / 60.0f);
    }
    // The pulse at its peak: the cursor's cell gets the whole added colour.
    m_list.setPulsePhase(0.25f);
    // Both calls get a zero step: they carry the new phase into the pulse and on to the items
    // without moving it on.
    m_list.refresh(0.0f);
    m_list.updateScript(0.0f);
    ASSERT_FLOAT_EQ(m_list.getPulse(), 1.0f);
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        m_list.render();
        m_app->getFontMgr().endFrame();
    });
    expectMatchesGolden("save_slot_list", image);

    expectColour(image, 502.0f, 227.0f, 200, 40, 40, "slot 0's thumbnail");
    // The added colour is 127 per channel: 40 + 127 gives 167 for red and green, and 200 + 127
    // stops at 255 for blue.
    expectColour(image, 667.0f, 227.0f, 167, 167, 255, "slot 1's thumbnail under the cursor's added colour");
    // An empty cell: the empty picture at (0.4, 0.4, 0.5) and alpha 0.3
    // over the dark grey clear.
    const std::uint8_t* emptyCell = pixelAt(image, 832.0f, 227.0f);
    // White at 0.4 red and alpha 0.3 adds about 31, and at 0.5 blue about 38. The grey behind adds
    // the same to both, so blue stays a little ahead.
    EXPECT_LT(emptyCell[0], 80);
    EXPECT_GT(emptyCell[2], emptyCell[0]) << "bluish";
    EXPECT_GT(textPixels(image, 1275.0f, 211.0f, 1700.0f, 243.0f), 40u) << "the title of the cursor's slot";
    EXPECT_GT(textPixels(image, 422.0f, 122.0f, 600.0f, 162.0f), 20u) << "the header";
    // Compares two stretches of the same narrow strip: with the list unscrolled the knob brightens
    // the upper one.
    EXPECT_GT(brightness(image, 1247.0f, 182.0f, 1255.0f, 260.0f), brightness(image, 1247.0f, 500.0f, 1255.0f, 900.0f))
        << "the knob at the top of the track";
}

TEST_F(SaveMenuVulkan, ARefusedLoadShowsItsMessageOverTheDimmedBackdrop) {
    // A full-screen sprite with no texture; the colour set next makes it the black backdrop.
    UIItem_Sprite* backdrop = UIItem_Sprite::create(nullptr, 0, 0, 1920, 1080, 0, 0, 1, 1, 0, 0, nullptr, 0.0f);
    ASSERT_NE(backdrop, nullptr);
    backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.8f, 0.0f, 0);
    // The colour change has a duration of 0, so one update with no time passed must already
    // complete it.
    EXPECT_TRUE(backdrop->update(0.0f));
    m_app->showSystemMessage(getSystemText(855));
    // A quarter of a second in one step, so that the window is open when it is drawn.
    updateDrawList(m_app->windowLists[0], 0.25f);
    const Image image = drawFrame([&] {
        // Drawn before the windows, so that it dims what lies behind them and not the message.
        backdrop->render();
        m_app->getFontMgr().beginFrame();
        m_app->renderWindowLists();
        m_app->getFontMgr().endFrame();
    });
    expectMatchesGolden("save_refused", image);
    const TextWindow& message = m_app->messageWindow;
    // The text's area is worked out from the window's own position, width and margins, so the
    // check follows the window if its layout changes.
    const float top = message.m_position[1] + message.marginTop;
    EXPECT_GT(textPixels(image, message.m_position[0] + message.marginLeft, top,
                         message.m_position[0] + message.m_width - message.marginRight, top + 48.0f),
              100u)
        << "text 855 in the window";
    // This corner lies away from the message, so its brightness is that of the dimmed screen
    // alone.
    EXPECT_LT(brightness(image, 20.0f, 20.0f, 300.0f, 200.0f), 15.0f) << "the backdrop dims the screen";
    delete backdrop;
}

}  // namespace
