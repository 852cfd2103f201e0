// What a player sees of the message log's window on the Vulkan device:
// three logged messages (one with a speaker's name, one with a voice) over
// the dimmed field, the bands, header and tab switcher; and, from the draw
// calls of the same frames, the row geometry, the squeeze of long lines, the
// scroll bar's threshold and the slide-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/log/msg_log_art.h"
#include "game/missions/log/msg_log_screen.h"
#include "game/missions/msg_log.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_voice_image.h"
#include "tests/game/draw/app_on_loader.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_panel_sheets.h"
#include "tools/demo/demo_pictures.h"
#include "tools/pkg/pkg_writer.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

constexpr float kFrame = 1.0f / 60.0f;

// A page as the talk command hands it over: the voice's code and id first
// when there is one, the page end last.
std::string page(const std::string& text, std::uint32_t voice = 0) {
    std::string out;
    if (voice != 0) {
        out.push_back('\x11');
        for (int n = 0; n < 4; ++n) {
            out.push_back(static_cast<char>((voice >> (8 * n)) & 0xFF));
        }
    }
    return out + text + '\x02';
}

class MsgLogScreenVulkan : public DrawTest::PackageVulkanFixture {
protected:
    MsgLogScreenVulkan() : PackageVulkanFixture("msg_log_screen_vulkan", 480, 270) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        DrawTest::makeAppOnLoader(m_app, m_loader, m_files);
        ASSERT_FALSE(HasFatalFailure());
        const std::pair<std::uint32_t, DemoTool::Picture> images[] = {
            {0, DemoTool::systemImagePicture("I_WHITE")},
            {1, DemoTool::systemImagePicture("I_FAILCHECK")},
            {3, DemoTool::windowImagePicture("I_WINDOW1")},
            {6, DemoTool::windowImagePicture("I_WINDOW4")},
            {18, DemoTool::systemImagePicture("I_ICONS")},
            {39, DemoTool::systemImagePicture("I_STEAMKEY")}};
        for (const auto& [slot, picture] : images) {
            *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
                makeTexture(picture.width, picture.height, DrawTest::argbTexels(picture.rgba)),
                static_cast<float>(picture.width), static_cast<float>(picture.height)};
        }
        // The log image, from the system package as the game loads it.
        DemoTool::DemoPackage system;
        system.add(MsgLogArt::kLogImage, std::string(MsgLogArt::kLogImage) + ".tex.clu", "p_texture",
                   DemoTool::textureCluster(DemoTool::logSheetPicture()), PkgTool::Method::Lz4);
        const std::filesystem::path pkg = m_root.path() / "data/asset/D3D11/I_SYSTEM.pkg";
        std::filesystem::create_directories(pkg.parent_path());
        ASSERT_TRUE(PkgTool::writeFileBytes(pkg.string(), system.write()));
        TblTool::Table texts;
        for (const auto& [id, text] :
             std::vector<std::pair<std::int64_t, std::string>>{{1103, "Replay"}, {1104, "Switch"}, {1105, "~"}}) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", text}}));
        }
        const std::filesystem::path path = m_root.path() / "data/text/dat/t_text.tbl";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(texts)));
        m_app->getTables().text = new TextTable();
        installMsgLogScreen();
        m_log = std::make_unique<MsgLog>();
        m_screen = dynamic_cast<MsgLogScreen*>(m_log->getView());
        ASSERT_NE(m_screen, nullptr);
        ASSERT_NE(m_screen->getLogImage(), nullptr) << "I_LOG loaded from I_SYSTEM";
    }
    void releaseLoaded() override {
        m_log.reset();
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
            m_app->getTextureMgr().setAssetLoader(nullptr);
        }
    }
    void TearDown() override {
        UIDraw::setRecorder(nullptr);
        setMsgLogViewMaker(nullptr);
        run();
        m_log.reset();
        if (m_app != nullptr) {
            DrawTest::releaseAppFonts(*m_app);
            m_app.reset();
        }
        PackageVulkanFixture::TearDown();
    }
    void add(const std::string& name, const std::string& text, std::uint32_t voice = 0) {
        const std::string bytes = page(text, voice);
        m_log->addMessage(name.c_str(), bytes.data(), 0, bytes.size());
    }
    // Opened on the field view's capture, then the frames of its slide-in.
    void open(int frames = 30) {
        m_log->open();
        ASSERT_TRUE(m_log->isOpen());
        m_app->clearSceneCaptureRequest(3);
        for (int n = 0; n < frames; ++n) {
            m_log->update(kFrame);
        }
    }
    Image draw() {
        m_recorder.calls.clear();
        UIDraw::setRecorder(&m_recorder);
        Image image = drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            m_log->render();
            m_app->getFontMgr().endFrame();
        });
        UIDraw::setRecorder(nullptr);
        return image;
    }
    // The recorded quads cut from a piece of the log image, in drawing
    // order: those whose texture corner is the piece's top left, or with
    // `inside` every quad cut from within it (a nine-slice box's nine).
    std::vector<UIDraw::Call> quadsOf(const MsgLogArt::Rect& r, bool inside = false) const {
        std::vector<UIDraw::Call> out;
        const float size = static_cast<float>(MsgLogArt::kLogImageSize);
        const auto within = [&](float texel, std::uint32_t from, std::uint32_t extent) {
            return inside ? texel > static_cast<float>(from) - 0.01f && texel < static_cast<float>(from + extent)
                          : std::fabs(texel - static_cast<float>(from)) < 0.01f;
        };
        for (const UIDraw::Call& call : m_recorder.calls) {
            if (call.kind == UIDraw::Call::kTextureRect && call.texture == m_screen->getLogImage() &&
                within(call.u0 * size, r.left, r.width) && within(call.v0 * size, r.top, r.height)) {
                out.push_back(call);
            }
        }
        return out;
    }
    // A nine-slice box's drawn extent: its n-th box of the piece.
    struct Extent {
        float left, top, right, bottom;
    };
    Extent boxOf(const MsgLogArt::Rect& r, std::size_t n) const {
        const std::vector<UIDraw::Call> quads = quadsOf(r, true);
        Extent e{1e9f, 1e9f, -1e9f, -1e9f};
        for (std::size_t k = 9 * n; k < 9 * n + 9 && k < quads.size(); ++k) {
            e = {std::min(e.left, quads[k].left), std::min(e.top, quads[k].top), std::max(e.right, quads[k].right),
                 std::max(e.bottom, quads[k].bottom)};
        }
        return e;
    }
    void expectPiece(const Image& image, float x, float y, const MsgLogArt::Rect& r, const char* what) {
        const std::uint32_t c = DemoTool::logPieceColour(r.left, r.top);
        const std::uint8_t* at = pixelAt(image, x, y);
        EXPECT_TRUE(near(at, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 40))
            << what << " at (" << x << ", " << y << "): " << int(at[0]) << "," << int(at[1]) << "," << int(at[2]);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<MsgLog> m_log;
    MsgLogScreen* m_screen = nullptr;
    UIDraw::Recorder m_recorder;
};

TEST_F(MsgLogScreenVulkan, ThreeMessagesWithANameAndAVoice) {
    add("", "The wind is cold tonight.");
    add("Rena", "Stay close to the fire.", 5);
    add("", "A second line\nfollows the first.");
    open();
    const Image image = draw();
    expectMatchesGolden("message_log", image);
    // Three boxes, the newest last; only the two older ones get a separator.
    ASSERT_EQ(quadsOf(MsgLogArt::kListBox).size(), 3u) << "three boxes";
    ASSERT_EQ(quadsOf(MsgLogArt::kListBox, true).size(), 3u * 9u) << "of nine quads each";
    EXPECT_EQ(quadsOf(MsgLogArt::kSeparator).size(), 2u);
    // One voice icon, on the named entry's row, left of its name.
    const std::vector<UIDraw::Call> icons = quadsOf(MsgLogArt::kVoiceIcon);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_FLOAT_EQ(icons[0].left, 436.0f);
    EXPECT_GT(icons[0].top, boxOf(MsgLogArt::kListBox, 1).top) << "below the second box's top";
    EXPECT_LT(icons[0].top, boxOf(MsgLogArt::kListBox, 2).top) << "above the third box's top";
    expectPiece(image, 436.0f + 30.0f, icons[0].top + 22.0f, MsgLogArt::kVoiceIcon, "the voice icon");
    EXPECT_GT(brightness(image, 496.0f, icons[0].top - 8.0f, 600.0f, icons[0].top + 30.0f),
              brightness(image, 900.0f, icons[0].top - 8.0f, 1004.0f, icons[0].top + 30.0f) + 10.0f)
        << "the name";
    // The bands in place once the slide-in is over.
    const std::vector<UIDraw::Call> top = quadsOf(MsgLogArt::kTopBand);
    const std::vector<UIDraw::Call> bottom = quadsOf(MsgLogArt::kBottomBand);
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_FLOAT_EQ(top[0].top, 0.0f);
    EXPECT_FLOAT_EQ(bottom[0].top, 880.0f);
    EXPECT_FLOAT_EQ(top[0].colour[3], 1.0f);
    // The selected tab raised and glowing, the other not.
    const std::vector<UIDraw::Call> tab0 = quadsOf(MsgLogArt::kTabLabels[0]);
    const std::vector<UIDraw::Call> tab1 = quadsOf(MsgLogArt::kTabLabels[1]);
    ASSERT_EQ(tab0.size(), 1u);
    ASSERT_EQ(tab1.size(), 1u);
    EXPECT_FLOAT_EQ(tab0[0].top, 89.0f);
    EXPECT_FLOAT_EQ(tab1[0].top, 103.0f);
    EXPECT_GE(tab0[0].specular[0], 0.2f - 1e-4f);
    EXPECT_FLOAT_EQ(tab1[0].specular[0], 0.0f);
}

TEST_F(MsgLogScreenVulkan, RowGeometryFollowsTheMeasuredLayout) {
    add("", "One line.");
    add("Rena", "Named.");
    open();
    (void)draw();
    ASSERT_EQ(quadsOf(MsgLogArt::kListBox).size(), 2u);
    const Extent first = boxOf(MsgLogArt::kListBox, 0);
    const Extent second = boxOf(MsgLogArt::kListBox, 1);
    const MsgLogLayout& plain = m_log->getLayout(m_log->slotOf(0));
    const MsgLogLayout& named = m_log->getLayout(m_log->slotOf(1));
    ASSERT_GT(plain.textHeight, 0);
    ASSERT_GT(named.nameHeight, 0);
    const float plainContent = static_cast<float>(plain.textHeight);
    const float namedContent = static_cast<float>(named.textHeight + named.nameHeight + 8);
    // A one-line message without a name gets the short box.
    EXPECT_FLOAT_EQ(first.bottom - first.top, std::max(plainContent + 60.0f, 124.0f));
    EXPECT_FLOAT_EQ(second.bottom - second.top, std::max(namedContent + 60.0f, 124.0f));
    // The list starts at 188 (box 14 above) and the next row follows the
    // drawn one, which is what the cursor and pages scroll by as well.
    EXPECT_FLOAT_EQ(first.top, 188.0f - 14.0f + m_log->getWindowState().scroll[0].current);
    EXPECT_FLOAT_EQ(second.top - first.top, m_log->entryHeight(0));
    // The pointer aims at the cursor's (newest) box.
    EXPECT_EQ(m_log->getWindowState().cursor, 1u);
    EXPECT_FLOAT_EQ(m_log->getWindowState().pointerY, second.top + 14.0f - 45.0f + (second.bottom - second.top) / 2.0f);
}

TEST_F(MsgLogScreenVulkan, TheScrollBarShowsOnlyPastTheView) {
    // Rows of one line, each in a short box: as many as fit the 692
    // pixels, then one more.
    add("", "Row.");
    open();
    const float row = m_log->entryHeight(0);
    ASSERT_GT(row, 0.0f);
    ASSERT_FLOAT_EQ(row, 124.0f - 24.0f) << "the short box less its 24 pixels of overlap";
    const int fit = static_cast<int>(692.0f / row);
    m_log->close();
    for (int n = 1; n < fit; ++n) {
        add("", "Row.");
    }
    open();
    const auto scrollPieces = [&] {
        std::size_t n = 0;
        for (const UIDraw::Call& call : m_recorder.calls) {
            n += call.kind == UIDraw::Call::kTextureRect && call.left == 1576.0f ? 1 : 0;
        }
        return n;
    };
    (void)draw();
    EXPECT_EQ(scrollPieces(), 0u) << "the rows fit";
    add("", "Row.");
    m_log->close();
    open();
    (void)draw();
    EXPECT_EQ(scrollPieces(), 6u) << "track and thumb, three pieces each";
    // The thumb: 724 x min(724 / total, 1) long, at the bottom of the track
    // with the newest entry in view (the list scrolled by total - 692).
    const float total = row * static_cast<float>(fit + 1);
    const float length = MsgLogScreen::thumbLength(total);
    EXPECT_NEAR(length, 724.0f * std::min(724.0f / total, 1.0f), 1e-3f);
    EXPECT_FLOAT_EQ(MsgLogScreen::thumbLength(1448.0f), 362.0f);
    // Half way down a list of 1,070: half the track's free length.
    EXPECT_NEAR(MsgLogScreen::thumbTop(189.0f, 1070.0f), 180.0f + 0.5f * (724.0f - 724.0f * 724.0f / 1070.0f), 1e-3f);
    EXPECT_NEAR(m_log->getWindowState().scroll[0].current, 692.0f - total, 1e-3f);
    EXPECT_NEAR(MsgLogScreen::thumbTop(total - 692.0f, total), 180.0f + 724.0f - length, 1e-3f);
    EXPECT_FLOAT_EQ(MsgLogScreen::thumbTop(0.0f, total), 180.0f);
    EXPECT_FLOAT_EQ(MsgLogScreen::thumbLength(100000.0f), 96.0f) << "never shorter than 96";
}

TEST_F(MsgLogScreenVulkan, ALongLineIsSqueezedIntoTheBox) {
    add("", std::string(80, 'W'));
    open();
    (void)draw();
    const MsgLogLayout& layout = m_log->getLayout(m_log->slotOf(0));
    ASSERT_GT(layout.textWidth, 976);
    // Drawn on the full-size frame its glyphs end at the box's text width.
    const Image image = draw();
    ASSERT_FALSE(quadsOf(MsgLogArt::kListBox).empty());
    const float top = quadsOf(MsgLogArt::kListBox)[0].top;
    EXPECT_GT(textPixels(image, 1400.0f, top + 14.0f, 1472.0f, top + 80.0f), 0u) << "reaches near 496 + 976";
    EXPECT_EQ(textPixels(image, 1480.0f, top + 14.0f, 1560.0f, top + 80.0f), 0u) << "nothing past it";
}

TEST_F(MsgLogScreenVulkan, TheSlideInMovesAndFadesTheFrameTogether) {
    add("", "Hello.");
    open(0);
    m_log->update(kFrame);
    const MsgLog::WindowState& state = m_log->getWindowState();
    const float s = state.slide.current;
    ASSERT_LT(s, -64.0f) << "early in the slide";
    (void)draw();
    const float alpha = (s + 128.0f) / 128.0f;
    const std::vector<UIDraw::Call> top = quadsOf(MsgLogArt::kTopBand);
    const std::vector<UIDraw::Call> bottom = quadsOf(MsgLogArt::kBottomBand);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_FLOAT_EQ(top[0].top, s);
    EXPECT_FLOAT_EQ(bottom[0].top, 880.0f - s);
    EXPECT_NEAR(top[0].colour[3], alpha, 1e-5f);
    const std::vector<UIDraw::Call> bar = m_recorder.ofKind(UIDraw::Call::kThreeSlice);
    ASSERT_EQ(bar.size(), 1u) << "the tab bar";
    EXPECT_NEAR(bar[0].x, 664.0f - (1.0f - alpha) * 64.0f, 1e-3f);
    EXPECT_FLOAT_EQ(bar[0].y, 132.0f);
}

TEST_F(MsgLogScreenVulkan, AnEmptyActiveVoiceTabShowsNoRowsPointerOrBar) {
    add("", "Hello.");
    open();
    // The right tab action switches; the lists cross-fade over 0.1 s.
    m_app->setActionHoldFrames(5, 1);
    m_log->update(kFrame);
    m_app->setActionHoldFrames(5, 0);
    ASSERT_EQ(m_log->getWindowState().tab, 1);
    for (int n = 0; n < 10; ++n) {
        m_log->update(kFrame);
    }
    ASSERT_FLOAT_EQ(m_log->getWindowState().tabFade[0].current, 0.0f);
    (void)draw();
    EXPECT_TRUE(quadsOf(MsgLogArt::kListBox).empty());
    EXPECT_TRUE(quadsOf(MsgLogArt::kPlate).empty());
    for (const UIDraw::Call& call : m_recorder.calls) {
        EXPECT_NE(call.left, 1576.0f) << "no scroll bar";
        EXPECT_FALSE(call.kind == UIDraw::Call::kTextureRect && call.right - call.left == 96.0f &&
                     call.bottom - call.top == 64.0f)
            << "no pointer";
    }
}

}  // namespace
