// The character viewer as a player sees it in the program on the demo data:
// from the orchard's sign into the viewer, Cass in her own clothes, then in
// the festival coat, then with the feather cap. The camera the viewer
// orbits frames her beside the menu and the world around her is drawn
// through the viewer's depth of field. The frames are judged by the coat's
// and the cap's colours where she stands, the last also by a golden image;
// each is kept as a PNG in the build folder. Last a photo is taken and read
// back from the PNG the viewer wrote (also kept in the build folder).
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/title/program_run_fixture.h"
#include "tests/support/golden_image.h"
#include "tests/support/png_reader.h"
#include "tools/demo/demo_chara_viewer.h"

namespace {

using ZizuzTest::Bitmap;

// Start-up and the title into New Game, the fast-travel screen to the
// orchard, the run to the sign (as the play session's script), Enter at the
// sign: the viewer with its first tutorial message, which Enter closes.
// Down and Enter, Down and Enter: the coat; Down and Enter, Down and Enter:
// the cap on her head; Tab: a photo of her.
std::string coatAndCapScript() {
    std::string script = "Timestep(0.0333333)\nFrames(135)\n";
    const auto key = [&script](const char* name, int held, int after) {
        script += std::string("KeyDown(") + name + ")\nFrames(" + std::to_string(held) + ")\nKeyUp(" + name +
                  ")\nFrames(" + std::to_string(after) + ")\n";
    };
    key("Enter", 3, 50);
    key("Enter", 3, 25);
    key("Enter", 3, 70);
    key("Tab", 3, 30);
    key("Down", 3, 15);
    key("Enter", 3, 20);
    key("Enter", 3, 150);
    key("S", 20, 5);
    key("D", 30, 15);
    key("Enter", 3, 60);
    key("Enter", 3, 40);
    script += "RenderFrame(chara_viewer_first.bmp)\n";
    key("Down", 3, 15);
    key("Enter", 3, 20);
    key("Down", 3, 15);
    key("Enter", 3, 60);
    script += "RenderFrame(chara_viewer_coat.bmp)\n";
    key("Down", 3, 15);
    key("Enter", 3, 20);
    key("Down", 3, 15);
    key("Enter", 3, 60);
    script += "RenderFrame(chara_viewer_coat_cap.bmp)\n";
    // Tab: the photo, into the per-user folder's "screenshot".
    key("Tab", 3, 90);
    script += "Quit()\n";
    return script;
}

// The pixels of a part of the screen (1920 x 1080 coordinates) that a
// test of their red, green and blue picks.
template <typename Picture, typename Picks>
std::uint32_t pixelsWhere(const Picture& picture, float left, float top, float right, float bottom, Picks picks) {
    std::uint32_t count = 0;
    const float sx = static_cast<float>(picture.width) / 1920.0f;
    const float sy = static_cast<float>(picture.height) / 1080.0f;
    for (auto y = static_cast<std::uint32_t>(top * sy); y < static_cast<std::uint32_t>(bottom * sy); ++y) {
        for (auto x = static_cast<std::uint32_t>(left * sx); x < static_cast<std::uint32_t>(right * sx); ++x) {
            const std::array<std::uint8_t, 3> p = picture.at(x, y);
            count += picks(int{p[0]}, int{p[1]}, int{p[2]}) ? 1 : 0;
        }
    }
    return count;
}

// The coat's and the cap's cloth as the light leaves them: the coat's gold
// (red and green well over blue, also in its shade; the path's sand has more
// blue), its pale trousers and red boots below her waist (her own clothes
// are plum and dark), the cap's green, darker than the grass behind it.
bool coatGold(int r, int g, int b) { return r > 110 && g > 80 && b < 70 && r - b > 80 && r - g > 10 && r - g < 70; }
bool paleCloth(int r, int g, int b) { return r > 140 && g > 130 && b > 120 && std::abs(r - g) < 30 && std::abs(g - b) < 30; }
bool redBoot(int r, int g, int b) { return r > 100 && g < 60 && b < 60; }
bool capGreen(int r, int g, int b) { return r < 60 && g >= 60 && g <= 130 && b < 75 && g - r > 25; }
// The minimap's navy disc (the paving's slate and the sky are neither).
bool minimapNavy(int r, int g, int b) { return b > 90 && b - r > 40 && b - g > 20; }

// Where she stands: the menu holds the left of the screen, so she stands an
// eighth of the view's width right of its middle (x 1200).
struct Area {
    float left, top, right, bottom;
};
constexpr Area kTorso = {1110.0f, 465.0f, 1290.0f, 615.0f};
constexpr Area kLegs = {1140.0f, 645.0f, 1260.0f, 750.0f};
constexpr Area kFeet = {1140.0f, 675.0f, 1260.0f, 757.0f};
constexpr Area kHead = {1110.0f, 390.0f, 1290.0f, 510.0f};
// For the photo the menu closes and she eases to the middle of the view.
constexpr Area kCentredTorso = {870.0f, 465.0f, 1050.0f, 615.0f};
constexpr Area kCentredHead = {870.0f, 390.0f, 1050.0f, 510.0f};
// The corner the minimap stands in on the field.
constexpr Area kMinimapCorner = {1560.0f, 45.0f, 1838.0f, 322.0f};

template <typename Picture, typename Picks>
std::uint32_t count(const Picture& picture, const Area& area, Picks picks) {
    return pixelsWhere(picture, area.left, area.top, area.right, area.bottom, picks);
}

// A PNG read back: rows of red, green and blue, top row first.
struct RgbPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
    std::array<std::uint8_t, 3> at(std::uint32_t x, std::uint32_t y) const {
        const std::size_t i = (std::size_t{y} * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

class CharaViewerProgram : public ProgramTest::ProgramRun {};

TEST_F(CharaViewerProgram, CassInTheCoatAndTheCapStandsFramedBesideTheMenu) {
    ASSERT_EQ(run(coatAndCapScript()), 0);
    EXPECT_FALSE(m_sink.contains(1, "has no technique")) << "every pass of the composition drawn";
    const Bitmap first = picture("chara_viewer_first");
    const Bitmap coat = picture("chara_viewer_coat");
    const Bitmap frame = picture("chara_viewer_coat_cap");
    ASSERT_EQ(frame.width, 1280u);
    ASSERT_EQ(frame.height, 720u);
    // Her own clothes, then the coat, then the cap with it, where she stands.
    EXPECT_LT(count(first, kTorso, coatGold), 500u) << "her own plum tunic";
    EXPECT_LT(count(first, kLegs, paleCloth), 200u) << "her own dark trousers";
    EXPECT_LT(count(first, kFeet, redBoot), 100u) << "her own brown boots";
    EXPECT_GT(count(coat, kTorso, coatGold), 1000u) << "the coat's gold";
    EXPECT_GT(count(coat, kLegs, paleCloth), 600u) << "the coat's pale trousers";
    EXPECT_GT(count(coat, kFeet, redBoot), 300u) << "the coat's red boots";
    EXPECT_LT(count(coat, kHead, capGreen), 50u) << "no cap yet";
    EXPECT_GT(count(frame, kHead, capGreen), 300u) << "the cap's green on her head";
    EXPECT_GT(count(frame, kTorso, coatGold), 1000u) << "the coat kept under the cap";
    // The field's HUD is hidden while the viewer runs, the minimap with it.
    EXPECT_LT(count(first, kMinimapCorner, minimapNavy), 100u) << "the minimap faded out at the start";
    EXPECT_LT(count(frame, kMinimapCorner, minimapNavy), 100u) << "and not drawn since";
    // The ground around her is drawn, blurred beyond the focus, not black.
    for (const auto& [x, y] : {std::pair{1000.0f, 1000.0f}, std::pair{1500.0f, 900.0f}, std::pair{1700.0f, 540.0f},
                               std::pair{1860.0f, 980.0f}}) {
        const std::array<std::uint8_t, 3> p = ZizuzTest::pixelAt(frame, x, y);
        EXPECT_GT(p[0] + p[1] + p[2], 120) << "the ground at " << x << ", " << y;
    }
    const std::vector<std::uint8_t> rgb = frame.rgbRows();
    ZizuzTest::expectMatchesGolden(ZIZUZ_TEST_DATA_DIR "/golden", "chara_viewer_coat_cap", rgb, frame.width, frame.height,
                                   8);

    // The photo: one PNG in a "screenshot" folder of the per-user folder,
    // read back as the screen it was taken of, Cass in her coat and cap.
    // The program draws only the script's pictures, so the screen holds the
    // last one (the menu beside her); a fully drawn run has her centred.
    std::vector<std::filesystem::path> photos;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_scratch.path() / "user")) {
        if (entry.is_regular_file() && entry.path().extension() == ".png" &&
            entry.path().parent_path().filename() == "screenshot") {
            photos.push_back(entry.path());
        }
    }
    ASSERT_EQ(photos.size(), 1u) << "one photo";
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    std::filesystem::copy_file(photos[0], std::string(folder != nullptr ? folder : ".") + "/chara_viewer_photo.png",
                               std::filesystem::copy_options::overwrite_existing);
    RgbPicture photo;
    ASSERT_TRUE(ZizuzTest::readRgbPng(photos[0].string(), photo.rgb, photo.width, photo.height));
    ASSERT_EQ(photo.width, 1280u);
    ASSERT_EQ(photo.height, 720u);
    EXPECT_GT(count(photo, kTorso, coatGold) + count(photo, kCentredTorso, coatGold), 1000u) << "the coat in the photo";
    EXPECT_GT(count(photo, kHead, capGreen) + count(photo, kCentredHead, capGreen), 300u) << "the cap in the photo";
}

}  // namespace
