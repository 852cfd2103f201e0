// The script portraits and the name visual on the Vulkan device: pictures
// loaded from packages written into a scratch game root, drawn through the
// real sprite renderer and judged by their pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/asset_loader.h"
#include "game/app/kx3_app.h"
#include "game/draw/windows/name_visual.h"
#include "game/draw/windows/portrait_set.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/support/png_writer.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

// White at full opacity leaves a picture's own colours unchanged, so the pixel checks can expect
// pure red or blue.
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Writes small pictures and tables into a scratch game root, loads them through the application
// and checks rendered frames by pixel. The tests open portraits or a name card directly or through
// an assembled script, advance them with update(), and draw into an image. Each source picture has
// flat colours, so one pixel is enough to tell which picture, or which piece of it, lies on top.
class PicturesVulkan : public DrawTest::PackageVulkanFixture {
protected:
    PicturesVulkan() : PackageVulkanFixture("pictures") {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        // A fatal failure in the base SetUp() returns only from that function, so it has to be
        // checked here before anything else uses the fixture.
        if (HasFatalFailure()) {
            return;
        }
        // Colours are written as alpha, red, green, blue: 0xFFFF0000 is opaque red. The "_X"
        // variant is green so that it can't be confused with the blue picture it replaces.
        writePicture("I_RED", 0xFFFF0000u);
        writePicture("I_BLUE", 0xFF0000FFu);
        writePicture("I_BLUE_X", 0xFF00FF00u);
        writeCard("I_CARD");
        using N = std::int64_t;
        // The first row spells its name in lower case while the package is "I_CARD", which checks
        // that case is ignored. The second names a package that is never written, for the failed
        // load.
        writeRows("t_namevis", {TblTool::schemaRow("NameVis", {{"name", std::string("i_card")},
                                                                {"value1", N{400}},
                                                                {"value2", N{1}},
                                                                {"value3", N{0}}}),
                                TblTool::schemaRow("NameVis", {{"name", std::string("I_GONE")},
                                                                {"value1", N{400}},
                                                                {"value2", N{1}},
                                                                {"value3", N{0}}})});
        // Listing the picture here is what makes the alternate button layout look for its "_X"
        // package.
        writeRows("t_visual", {TblTool::schemaRow("EnterButtonImage", {{"name", std::string("i_blue")}})});
        // The tables are created only after their files have been written, so the rows are there
        // to be read.
        m_app.getTables().nameVis = new NameVisTable();
        m_app.getTables().visualImage = new VisualImageTable();
        m_app.portraits.init();
        m_app.nameVisual.init();
    }
    // Key -1 closes every portrait, so neither the set nor the card keeps a picture after this.
    void releaseLoaded() override {
        m_app.portraits.close(-1);
        m_app.nameVisual.release();
        m_app.getTables().destroy();
    }
    void writePicture(const std::string& name, std::uint32_t colour) {
        DemoTool::Picture picture(64, 64);
        picture.fill(colour);
        writeTexturePackage(name, picture);
    }
    // A card image whose pieces have colours of their own: the name rows
    // white, the sub-line yellow, the wings green, the band blue.
    void writeCard(const std::string& name) {
        DemoTool::Picture picture(512, 512);
        // Everything outside the bands stays fully transparent, so the gaps between the pieces let
        // the background through.
        picture.fill(0x00000000u);
        const struct {
            std::uint32_t top, bottom, colour;
        } bands[] = {{0, 136, 0xFFFFFFFFu}, {144, 192, 0xFFFFFF00u}, {216, 260, 0xFF00FF00u}, {390, 480, 0xFF0000FFu}};
        for (const auto& band : bands) {
            // The bottom is exclusive: the first band fills rows 0 to 135.
            for (std::uint32_t y = band.top; y < band.bottom; ++y) {
                for (std::uint32_t x = 0; x < 512; ++x) {
                    picture.set(x, y, band.colour);
                }
            }
        }
        writeTexturePackage(name, picture);
    }
    void writeRows(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        const std::filesystem::path path = m_root.path() / "data/text/dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        // A failed write returns from this helper only; the caller goes on, though the test is
        // marked as failed.
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    bool openPortrait(std::int32_t key, const char* image, float x, float y, std::uint32_t flags = 0,
                      std::int32_t group = 0, const float* colour = kWhite) {
        // The rectangle reaches 100 pixels to each side of the point and shows the whole 64 x 64
        // picture. A portrait at x 900 therefore covers 800 to 1000.
        return m_app.portraits.open(key, -100, -100, 100, 100, x, y, 0, 0, 64, 64, colour, flags, "", group, image);
    }
    // Updates until the card has read its package (at most five seconds).
    void waitForCard() {
        NameVisual& card = m_app.nameVisual;
        // Loading needs processAsyncLoads() from this thread, so the loop calls it before each
        // update. Steps of 0 keep the card's own time at 0 while it waits. Idle ends the loop too,
        // because a card whose package can't be loaded goes there and never shows.
        for (int n = 0; n < 5000 && card.state != NameVisual::kShowing && card.state != NameVisual::kIdle; ++n) {
            m_loader->processAsyncLoads();
            card.update(0.0f);
            if (card.state == NameVisual::kLoading) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    Image drawPortraits(std::int32_t group) {
        // Group -1 draws the portraits of every group; another number draws only that group.
        return drawFrame([&] { m_app.portraits.render(group); });
    }
    // The lines as function Main of a scene script in the scratch root,
    // started at once; the skip flag is set after the load.
    void runScript(const std::string& lines, std::uint32_t skip = 0) {
        ScriptTool::Bytes bytes;
        std::string error;
        // The added last command sets variable 63, so a script that is still waiting can be told
        // from one that ran through.
        ASSERT_TRUE(ScriptTool::assemble(".script portraits\n.function Main\nMain:\n" + lines +
                                             "\n  set_int_var 63 [ 1 ]\n  end\n",
                                         bytes, &error))
            << error;
        const std::string path = "data/scripts/scena/dat/portraits.dat";
        std::filesystem::create_directories((m_root.path() / path).parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes((m_root.path() / path).string(), bytes));
        // The same script object is loaded anew for each run. A later check expects variable 63 to
        // be 0 again even though an earlier run set it to 1.
        ASSERT_NE(Script::Load(&m_script, path.c_str(), 2, true), nullptr);
        m_script.m_skip = skip;
        m_thread.init();
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
    }
    // Both conditions count: the variable shows that the last command was reached, the thread that
    // nothing is left to run.
    bool scriptDone() const { return m_script.getVar(63) == 1 && !m_thread.isRunning(); }

    ScriptScn m_script;
    ScriptScnThread m_thread;

    // Declared last, the application is destroyed before the script and its thread.
    KX3App m_app;
};

TEST_F(PicturesVulkan, PortraitsAreOpenedByKeyAndTheNewestIsDrawnOnTop) {
    PortraitSet& set = m_app.portraits;
    // The set has 48 places, keys 0 to 47, so 48 is the first key to be refused.
    EXPECT_FALSE(openPortrait(48, "I_RED", 500, 500)) << "keys stop at 47";
    EXPECT_FALSE(openPortrait(5, "I_NONE", 500, 500)) << "an image that is not there";
    // A refused open must leave no trace in the drawing order. Place 0 of that order is the
    // topmost portrait.
    EXPECT_EQ(set.getOrder(0), nullptr);

    ASSERT_TRUE(openPortrait(3, "I_RED", 900, 500));
    ASSERT_TRUE(openPortrait(0, "I_BLUE", 1000, 500));
    // Key 3 again replaces the first and comes on top of the blue one.
    ASSERT_TRUE(openPortrait(3, "I_RED", 1050, 520));
    EXPECT_EQ(set.getOrder(0), &set.portraits[3]);
    EXPECT_EQ(set.getOrder(1), &set.portraits[0]);
    EXPECT_EQ(set.getOrder(2), nullptr) << "one place for key 3";
    EXPECT_STREQ(set.portraits[3].packageName, "I_RED");

    const Image image = drawPortraits(-1);
    ASSERT_FALSE(image.empty());
    // Blue covers x 900 to 1100 and the new red one 950 to 1150, so 1040 lies in both and 920 in
    // blue alone. At 830 there was only the first red one, from 800 to 1000, so the grey
    // background of 40 shows.
    EXPECT_TRUE(near(pixelAt(image, 1040, 500), 255, 0, 0)) << "red over blue where they overlap";
    EXPECT_TRUE(near(pixelAt(image, 920, 500), 0, 0, 255)) << "blue where only blue lies";
    EXPECT_TRUE(near(pixelAt(image, 830, 500), 40, 40, 40, 2)) << "the first key 3 is gone";
    expectMatchesGolden("portraits_on_top", image);

    // Bringing the blue one forward puts it over the red one.
    set.command(0, PortraitSet::kToFront, 0, 0, 0, 0, 0, 0);
    // The same pixel changes from red to blue though neither portrait moved, so only the order has
    // changed.
    EXPECT_TRUE(near(pixelAt(drawPortraits(-1), 1040, 500), 0, 0, 255));
    set.close(0);
    EXPECT_EQ(set.getOrder(0), &set.portraits[3]);
    EXPECT_EQ(set.getOrder(1), nullptr);
    EXPECT_EQ(set.find(0), nullptr);
}

TEST_F(PicturesVulkan, CommandsEaseThePortraitsAndKeyAllStopsAtTheFirstGap) {
    PortraitSet& set = m_app.portraits;
    // Keys 2 and 3 are left out on purpose, to make a gap before key 4.
    for (std::int32_t key : {0, 1, 4}) {
        ASSERT_TRUE(openPortrait(key, "I_RED", 300.0f + 200.0f * static_cast<float>(key), 300));
    }
    set.command(PortraitSet::kAllKeys, PortraitSet::kMove, 960, 800, 500, 0, 0, 0);
    EXPECT_TRUE(set.isAnimating(0, 0));
    // isAnimating() takes a key and a kind: 0 is the move, 3 the colour, 255 any kind. Key -1 asks
    // about all portraits.
    EXPECT_TRUE(set.isAnimating(1, 0));
    EXPECT_FALSE(set.isAnimating(4, 0)) << "the command stops at key 2, which has none";
    EXPECT_FALSE(set.isAnimating(0, 3));
    EXPECT_TRUE(set.isAnimating(-1, 255));
    set.update(0.25f);
    // Key 0 started at x 300 and heads for 960, so halfway is (300 + 960) / 2 = 630.
    EXPECT_NEAR(set.portraits[0].m_position[0], 630.0f, 1.0f) << "halfway along the line after 250 of 500 ms";
    set.update(0.25f);
    EXPECT_FLOAT_EQ(set.portraits[1].m_position[1], 800.0f);
    EXPECT_FALSE(set.isAnimating(-1, 255));

    // Rotation in degrees, colour over its own time.
    set.command(4, PortraitSet::kRotate, 90, 0, 0, 0, 0, 0);
    // A duration of 0 applies the value at once, without an update; 90 degrees is pi / 2 in
    // radians.
    EXPECT_NEAR(set.portraits[4].m_angle, 1.5707963f, 1e-5f);
    set.command(4, PortraitSet::kColour, 1, 1, 1, 0, 100, 0);
    EXPECT_TRUE(set.isAnimating(4, 3));
    // The colour command was given 100 ms, so this one step of 0.1 s finishes it.
    set.update(0.1f);
    EXPECT_EQ(set.portraits[4].m_colour[3], 0.0f);
    EXPECT_FALSE(set.isAnimating(4, 255));
}

TEST_F(PicturesVulkan, PortraitFlagsHideAddAndTheAlternateLayoutPicksItsVariant) {
    PortraitSet& set = m_app.portraits;
    const float half[4] = {1.0f, 1.0f, 1.0f, 0.5f};
    // Without an image name the portrait uses a plain white texture, so its colour alone decides
    // the pixels.
    ASSERT_TRUE(m_app.portraits.open(1, -100, -100, 100, 100, 500, 500, 0, 0, 64, 64, half, Portrait::kAdditive, "",
                                     0, nullptr));
    ASSERT_TRUE(m_app.portraits.open(2, -100, -100, 100, 100, 900, 500, 0, 0, 64, 64, half, 0, "", 0, nullptr));
    ASSERT_TRUE(openPortrait(5, "I_RED", 1300, 500, Portrait::kHidden));
    // The alternate button layout reads the listed picture's "_X" package.
    m_app.setButtonLayout(1);
    ASSERT_TRUE(openPortrait(6, "I_BLUE", 1600, 800, 0, 1));
    EXPECT_STREQ(set.portraits[6].packageName, "I_BLUE_X");
    m_app.setButtonLayout(0);

    const Image all = drawPortraits(-1);
    ASSERT_FALSE(all.empty());
    // Half-white added to the dark grey, against half-white blended over it.
    const std::uint8_t* added = pixelAt(all, 500, 500);
    const std::uint8_t* blended = pixelAt(all, 900, 500);
    // The background is 40 and half of 255 is about 128. Adding keeps the whole background, 40 +
    // 128 = 168, while blending halves it first, 20 + 128 = 148.
    EXPECT_NEAR(added[0], 40 + 128, 3);
    EXPECT_NEAR(blended[0], 20 + 128, 3);
    EXPECT_TRUE(near(pixelAt(all, 1300, 500), 40, 40, 40, 2)) << "hidden";
    EXPECT_TRUE(near(pixelAt(all, 1600, 800), 0, 255, 0)) << "the variant's picture";
    expectMatchesGolden("portraits_flags", all);
    // Only group 1.
    const Image group1 = drawPortraits(1);
    // Portrait 2 belongs to group 0, so in a drawing of group 1 its place shows only the
    // background.
    EXPECT_TRUE(near(pixelAt(group1, 900, 500), 40, 40, 40, 2));
    EXPECT_TRUE(near(pixelAt(group1, 1600, 800), 0, 255, 0));

    set.close(-1);
    for (std::uint32_t n = 0; n < PortraitSet::kCount; ++n) {
        EXPECT_EQ(set.getOrder(n), nullptr);
    }
    // Closing also clears the package name, so an unused place doesn't still name a picture.
    EXPECT_EQ(set.portraits[6].packageName[0], '\0');
}

TEST_F(PicturesVulkan, ANameCardShowsForItsTimeThenGoes) {
    NameVisual& card = m_app.nameVisual;
    // The sink has to exist before the call whose message it should catch.
    ZizuzTest::RecordingSink log;
    EXPECT_FALSE(card.open(960, 540, "I_NOBODY", 2.0f));
    EXPECT_TRUE(log.contains(1, "NameVisual::open( I_NOBODY ): data not found in 't_namevis.tbl'.\n"));

    ASSERT_TRUE(card.open(960, 540, "I_CARD", 2.0f)) << "names compare without case";
    EXPECT_FALSE(card.open(960, 540, "I_CARD", 2.0f)) << "one card at a time";
    // The end time covers more than the 2 s asked for: the name starts to appear at 1 s and has
    // faded out at 5 s.
    EXPECT_EQ(card.endTime, 5.0f);
    waitForCard();
    ASSERT_EQ(card.state, NameVisual::kShowing);
    ASSERT_NE(card.texture, nullptr);

    struct Step {
        float to;        // the card's time
        float opacity;   // of the name, drawn white above the band
    };
    // Layout 1: the name rises 1 to 1.75 s, holds until 4 s, fades by 5 s.
    const Step steps[] = {{0.5f, 0.0f}, {1.375f, 0.5f}, {1.75f, 1.0f}, {4.0f, 1.0f}, {4.5f, 0.5f}};
    Image shown;
    for (const Step& step : steps) {
        // Stepping by the difference puts the card exactly at the wanted time, which works only
        // because the steps are in rising order.
        card.update(step.to - card.time);
        ASSERT_FLOAT_EQ(card.time, step.to);
        const Image image = drawFrame([&] { card.render(); });
        ASSERT_FALSE(image.empty());
        const std::uint8_t* name = pixelAt(image, 960, 420);
        // The name is white over a background of 40, so an opacity of 0.5 gives 40 + 215 / 2,
        // about 148.
        EXPECT_NEAR(name[0], 40 + (255 - 40) * step.opacity, 4) << "at " << step.to << " s";
        EXPECT_NEAR(name[2], 40 + (255 - 40) * step.opacity, 4) << "at " << step.to << " s";
        if (step.to == 1.75f) {
            shown = image;
        }
    }
    // The band under the name and the wings; the sub-line below the anchor.
    EXPECT_TRUE(near(pixelAt(shown, 960, 598), 0, 0, 255)) << "the band turned over below the anchor";
    EXPECT_TRUE(near(pixelAt(shown, 960, 570), 255, 255, 0)) << "the sub-line";
    expectMatchesGolden("name_visual_layout1", shown);

    // The card stood at 4.5 s, and 1 s more would make 5.5, but its time is held at the end value
    // of 5.
    card.update(1.0f);
    EXPECT_EQ(card.time, 5.0f);
    EXPECT_EQ(card.state, NameVisual::kShowing);
    // Steps of 0 are enough from here on: one update notices the end, and the next releases the
    // texture and makes the card idle.
    card.update(0.0f);
    EXPECT_EQ(card.state, NameVisual::kReleasing);
    card.update(0.0f);
    EXPECT_EQ(card.state, NameVisual::kIdle);
    EXPECT_EQ(card.texture, nullptr);
    EXPECT_TRUE(card.open(960, 540, "I_CARD", 1.0f)) << "free again";
    // The card was opened a moment ago and has had no update since; release() must bring it back
    // to idle from there too.
    card.release();
    EXPECT_EQ(card.state, NameVisual::kIdle);

    // A row whose package is missing ends the card without a picture.
    ASSERT_TRUE(card.open(960, 540, "I_GONE", 1.0f));
    waitForCard();
    EXPECT_EQ(card.state, NameVisual::kIdle);
}

// The portrait commands of a scene script on the same set.
TEST_F(PicturesVulkan, ScriptPortraitsAreCreatedTintedAtTheirRectangle) {
    // No texture name: the plain white texture, tinted red, over a 100 x 60 rectangle.
    runScript("  portrait_create 2 -50 -30 50 30 600 400 0 0 1 1 1.0 0.0 0.0 1.0 0 0 \"\" \"\"\n"
              "  portrait_create 48 -50 -30 50 30 600 400 0 0 1 1 1.0 1.0 1.0 1.0 0 0 \"\" \"\"");
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(m_app.portraits.getOrder(0), &m_app.portraits.portraits[2]);
    EXPECT_EQ(m_app.portraits.getOrder(1), nullptr) << "key 48 is refused";
    const Image image = drawPortraits(-1);
    // The picture is also written to the folder named by this variable, or to the current
    // directory when it isn't set, so that it can be looked at.
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const std::string drawn = std::string(folder != nullptr ? folder : ".") + "/script_portrait_red.png";
    EXPECT_TRUE(ZizuzTest::writeRgbPng(drawn, image.data(), DrawTest::kFrameWidth, DrawTest::kFrameHeight)) << drawn;
    // The rectangle covers x 550 to 650 and y 370 to 430. The point (560, 380) is just inside a
    // corner, while (600, 450) and (670, 400) each lie 20 pixels outside an edge.
    EXPECT_TRUE(near(pixelAt(image, 600, 400), 255, 0, 0));
    EXPECT_TRUE(near(pixelAt(image, 560, 380), 255, 0, 0));
    EXPECT_FALSE(near(pixelAt(image, 600, 450), 255, 0, 0)) << "below the rectangle";
    EXPECT_FALSE(near(pixelAt(image, 670, 400), 255, 0, 0)) << "right of the rectangle";
}

TEST_F(PicturesVulkan, ScriptPortraitCommandsReachEveryPortraitWaitAndRelease) {
    PortraitSet& set = m_app.portraits;
    for (std::int32_t key : {0, 1, 4}) {
        ASSERT_TRUE(openPortrait(key, "I_RED", 300.0f + 200.0f * static_cast<float>(key), 300));
    }
    // Key 255 fades every portrait, past the keys that are not open.
    runScript("  portrait_anime 255 3 0 1.0 1.0 1.0 0.0 0.0");
    ASSERT_TRUE(scriptDone());
    // Key 4 is reached although keys 2 and 3 are not open, unlike kAllKeys in
    // PortraitSet::command(), which stops at the first gap.
    for (std::int32_t key : {0, 1, 4}) {
        EXPECT_EQ(set.portraits[key].m_colour[3], 0.0f) << key;
    }
    // Under the skip flag a 1500 ms move lands at once.
    runScript("  portrait_anime 4 0 0 100.0 200.0 1500.0 0.0 0.0", 1);
    // No update has run since the script started, so the skip flag alone brought the portrait to
    // its target.
    EXPECT_FLOAT_EQ(set.portraits[4].m_position[0], 100.0f);
    EXPECT_FALSE(set.isAnimating(4, 0));

    // The wait yields while the move runs; a rotation wait on a mover passes.
    runScript("  portrait_anime 1 0 0 10.0 20.0 500.9 0.0 0.0\n  portrait_wait 1 2\n  portrait_wait 1 0");
    // The wait for kind 2, the rotation, passes because only a move is running; the wait for kind
    // 0 then holds the script.
    EXPECT_TRUE(m_thread.isRunning());
    EXPECT_EQ(m_script.getVar(63), 0);
    // The portraits are stepped before the script, whose wait then sees their new state in the
    // same frame. The script doesn't move them by itself.
    set.update(0.25f);
    m_thread.update(0.25f);
    EXPECT_TRUE(m_thread.isRunning());
    set.update(0.25f);
    m_thread.update(0.25f);
    // Two steps of 250 ms make exactly 500 ms. Had the 0.9 been kept, the move would still be
    // running and the script still waiting.
    EXPECT_TRUE(scriptDone()) << "500 ms: the fraction of a millisecond is dropped";

    // Raising, then releasing one and all.
    runScript("  portrait_anime 4 4 0 0.0 0.0 0.0 0.0 0.0\n  portrait_release 0");
    // Kind 4 raises portrait 4 to the top. Releasing key 0 leaves 4 and 1, and no gap stays in the
    // order.
    EXPECT_EQ(set.getOrder(0), &set.portraits[4]);
    EXPECT_EQ(set.getOrder(1), &set.portraits[1]);
    EXPECT_EQ(set.getOrder(2), nullptr);
    runScript("  portrait_release 255\n  portrait_wait 255 255");
    // With nothing left open, a wait for every key and every kind passes at once, so the script
    // finishes in its first run.
    EXPECT_TRUE(scriptDone());
    EXPECT_EQ(set.getOrder(0), nullptr);
}

}  // namespace
