// The camp's list, link and formation panels as a player sees them: drawn
// through the real sprite renderer on the Vulkan device from flat-colour
// sheets, judged by a golden image and by each piece's colour where it
// must land.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/chr_face.h"
#include "game/draw/custom_sprite.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_char_list.h"
#include "game/ui/ui_link_status.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_tactics.h"
#include "tests/game/ui/panel_vulkan_fixture.h"
#include "tools/demo/demo_widget_pictures.h"

namespace {

using DrawTest::Image;
using Zizuz::PRendering::PTexture2D;

void paintBlock(DemoTool::Picture& picture, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                std::uint32_t colour) {
    for (std::uint32_t y = y0; y < y1 && y < picture.height; ++y) {
        for (std::uint32_t x = x0; x < x1 && x < picture.width; ++x) {
            picture.set(x, y, colour);
        }
    }
}

// Header bars of the character list on "I_WINDOW4".
constexpr std::uint32_t kSpecialBar = 0xFFC08040u;
constexpr std::uint32_t kFrontBar = 0xFF4080C0u;
constexpr std::uint32_t kSupportBar = 0xFF40A060u;
// The link sheet: bands by level, plate, bar frame and fill, digits, ring.
constexpr std::uint32_t kBandColours[7] = {0xFF203060u, 0xFF204070u, 0xFF205080u, 0xFF206090u,
                                           0xFF2070A0u, 0xFF2080B0u, 0xFF2090C0u};
constexpr std::uint32_t kPlate = 0xFF806040u;
constexpr std::uint32_t kBarFrame = 0xFF303030u;
constexpr std::uint32_t kBarFill = 0xFF40E080u;
constexpr std::uint32_t kRing = 0xFF302050u;
// The formation board and its marks on "I_WINDOW5"; the scroll bar on the
// notebook sheet.
constexpr std::uint32_t kBoard = 0xFF385848u;
constexpr std::uint32_t kEndMark = 0xFFB0B060u;
constexpr std::uint32_t kTrack = 0xFF505060u;
constexpr std::uint32_t kThumb = 0xFFD0D0E0u;
// The tactics link lines of the two link colours on "I_WINDOW5".
constexpr std::uint32_t kLinkLine = 0xFF402010u;
constexpr std::uint32_t kLinkLine2 = 0xFF102040u;

class CampPanelsVulkan : public PanelVulkan::PanelsVulkan {
protected:
    void SetUp() override {
        PanelsVulkan::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        DemoTool::Picture window4 = DemoTool::windowImagePicture("I_WINDOW4");
        paintBlock(window4, 740, 576, 740 + 75, 624, kSpecialBar);
        paintBlock(window4, 623, 480, 623 + 161, 528, kFrontBar);
        paintBlock(window4, 623, 528, 623 + 117, 576, kSupportBar);
        install(6, upload(window4));
        DemoTool::Picture window5 = DemoTool::windowImagePicture("I_WINDOW5");
        paintBlock(window5, 560, 0, 752, 192, kBoard);
        paintBlock(window5, 752, 64, 816, 192, kEndMark);
        paintBlock(window5, 772, 0, 810, 24, kLinkLine);
        paintBlock(window5, 772, 24, 810, 48, kLinkLine2);
        install(7, upload(window5));
    }
    PTexture2D* linkSheet() {
        DemoTool::Picture sheet(1024, 1024);
        sheet.fill(0x00000000u);
        for (std::uint32_t level = 0; level < 7; ++level) {
            paintBlock(sheet, 0, 96 * level, 674, 96 * level + 96, kBandColours[level]);
            paintBlock(sheet, 752, 16 * level, 800, 16 * level + 16, DemoTool::digitColour(level + 1));
        }
        paintBlock(sheet, 800, 0, 1024, 48, kPlate);
        paintBlock(sheet, 880, 48, 1024, 64, kBarFrame);
        paintBlock(sheet, 884, 64, 1024, 80, kBarFill);
        paintBlock(sheet, 0, 752, 416, 1024, kRing);
        return upload(sheet);
    }
    PTexture2D* scrollSheet() {
        DemoTool::Picture sheet(512, 2048);
        sheet.fill(0x00000000u);
        paintBlock(sheet, 192, 1152, 240, 1296, kTrack);
        paintBlock(sheet, 240, 1150, 288, 1296, kThumb);
        return upload(sheet);
    }
};

TEST_F(CampPanelsVulkan, TheCharacterListAndTheLinkStatus) {
    // Two front members and fifteen on the support list, after the special
    // entry: scrolled one place on, the special group's header stays
    // pinned at the window's left edge.
    CharacterList reserve;
    for (std::uint16_t id = 0; id < 17; ++id) {
        ASSERT_TRUE(m_app->addPartyMember(id));
        if (id >= 2) {
            ASSERT_TRUE(reserve.add(id));
        }
        ASSERT_TRUE(ChrFaces::preload(static_cast<std::int16_t>(id),
                                      upload(DemoTool::facePicture(static_cast<std::uint32_t>(id)))));
    }
    m_app->setReserveList(reserve);
    std::unique_ptr<UIItem> root(UIItem::createNode(nullptr, 0, 0, 1.0f));
    std::unique_ptr<UIItem_CharList> list(new UIItem_CharList);
    list->setParent(root.get());
    list->build(UIItem_CharList::kSpecialEntry);
    ASSERT_EQ(list->entries.count(), 18u);
    ASSERT_EQ(list->groupCounts[2], 15);
    list->cursor = 14;
    ASSERT_TRUE(list->next());
    ASSERT_EQ(list->top, 1);

    LinkDataMgr* links = m_app->getLinkDataMgr();
    links->reset();
    links->setMaxLinkLevel(7);
    TblTool::Table thresholds;
    for (const auto& [level, exp] : {std::pair{2, 100}, std::pair{3, 300}}) {
        thresholds.rows.push_back(TblTool::schemaRow(
            "LinkLevelExp", {{"key", std::int64_t{level}}, {"value", std::int64_t{exp}}}));
    }
    const std::filesystem::path path = m_root.path() / "data/text/dat/t_linkab.tbl";
    ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(thresholds)));
    m_app->getTables().linkAbility = new LinkAbilityTable();
    links->setLinkLevel(0, 5, 2, false);
    links->setLinkExp(0, 5, 150, false);
    links->setLinkLevel(0, 6, 4, false);
    links->setLinkLevel(0, 7, 7, false);
    std::unique_ptr<UIItem_LinkStatus> link(UIItem_LinkStatus::create(nullptr, m_white, linkSheet()));
    link->colorTo(1, 1, 1, 1, 0.0f, 0);
    link->centreId = 0;
    // The owner gives the centre its picture; here the ring alone.
    link->picture->hide();
    const std::uint16_t members[] = {5, 6, 7};
    link->setPageMembers(0, members, 3);
    ASSERT_TRUE(link->setPage(0));

    // Long enough for the faces' fly-in.
    const Image image = frame({root.get(), list.get(), link.get()}, 20);
    ASSERT_FALSE(image.empty());
    const float listX = list->getWorldPosition(true, true).getX();
    const float left = listX - 62.0f;
    // The pinned special header at the window's edge, the front header
    // beside it and the support header after the gap.
    // Sampled below the faces and the arrows.
    expectColour(image, left + 22, 28 + 90 + 44, kSpecialBar, "pinned special header");
    const float front = list->entries[1]->getWorldPosition(true, true).getX();
    expectColour(image, front + 40, 28 + 90 + 44, kFrontBar, "front header");
    const float support = list->entries[3]->getWorldPosition(true, true).getX();
    expectColour(image, support + 60, 28 + 90 + 44, kSupportBar, "support header");
    // A face of the front group, shifted nothing (two entries).
    expectColour(image, front + 48, 28 + 30 + 48, DemoTool::faceColour(0), "first front face");

    // The link faces, lifted by the panel's glow: plates, bars full at
    // level 7, a quarter at level 2 with 150 of 100-300.
    const float glow = link->getWorldState().addColor[0];
    const auto lifted = [glow](std::uint32_t c) {
        std::uint32_t out = 0xFF000000u;
        for (const int shift : {16, 8, 0}) {
            const float channel = static_cast<float>((c >> shift) & 0xFF) + glow * 255.0f;
            out |= static_cast<std::uint32_t>(std::min(255.0f, channel) + 0.5f) << shift;
        }
        return out;
    };
    float at[2];
    float start[2];
    UIItem_LinkStatus::faceLayout(3, 2, at, start);
    float x = at[0];
    float y = at[1];
    expectColour(image, x - 100, y + 60, lifted(kPlate), "plate of the third face");
    expectColour(image, x + 60, y + 75.6f + 8, lifted(kBarFill), "level 7 bar full");
    expectColour(image, x, y - 57 + 60, lifted(DemoTool::faceColour(7)), "third face");
    UIItem_LinkStatus::faceLayout(3, 0, at, start);
    x = at[0];
    y = at[1];
    expectColour(image, x - 68 + 20, y + 75.6f + 8, lifted(kBarFill), "level 2 bar's share");
    expectColour(image, x + 60, y + 75.6f + 8, lifted(kBarFrame), "level 2 bar empty past its share");
    // The band of level 2 three quarters of the way from its start beside
    // the middle picture to the first face.
    const float midX = start[0] + (x - start[0]) * 0.75f;
    const float midY = start[1] + (y + 36.0f - start[1]) * 0.75f;
    EXPECT_GT(brightness(image, midX - 4, midY - 4, midX + 4, midY + 4), 60.0f) << "the band runs towards the face";
    expectMatchesGolden("camp_panels_list_link", image);
}

TEST_F(CampPanelsVulkan, TheFormationBoardWithItsMarkersAndAScrollBar) {
    m_app->setWork(28, 6);
    const float places[6][2] = {{-1.2f, 0.6f}, {0.0f, 0.6f}, {1.2f, 0.6f}, {0.0f, 1.8f}, {-1.2f, 2.6f}, {1.2f, 2.6f}};
    for (std::uint16_t id = 0; id < 6; ++id) {
        ASSERT_TRUE(m_app->addPartyMember(id));
        m_app->setFormation(id, places[id][0], places[id][1]);
    }
    std::unique_ptr<UIItem_Tactics> board(UIItem_Tactics::create(nullptr, m_white, m_white));
    board->colorTo(1, 1, 1, 1, 0.0f, 0);
    board->moveTo(632, 285, 0.0f, 0);
    board->refreshSlots();
    ASSERT_EQ(board->usedSubSlots(), 2u);
    board->cursorX = 300;
    board->cursorY = 120;
    PTexture2D* sheet = scrollSheet();
    const Image image = drawFrame([&] {
        EXPECT_TRUE(board->update(1.0f / 60.0f));
        m_app->getFontMgr().beginFrame();
        board->render();
        drawPanelScrollBar(sheet, 1300, 300, 400, 3, 4, 10, nullptr, nullptr);
        m_app->getFontMgr().endFrame();
    });
    ASSERT_FALSE(image.empty());
    // The board inside the frame, clear of the markers; the two end marks.
    expectColour(image, 632 + 38 + 20, 285 + 25 + 380, kBoard, "board");
    expectColour(image, 632 + 8 + 16, 285 + 296 + 64, kEndMark, "left end mark");
    expectColour(image, 632 + 542 + 16, 285 + 24 + 64, kEndMark, "right end mark");
    // Main faces bright, sub faces grey (0.55).
    const auto faceAt = [&](std::uint16_t id, float dx, float dy) {
        return std::pair{632 + UIItem_Tactics::boardX(places[id][0]) - 17 + dx,
                         285 + UIItem_Tactics::boardY(places[id][1]) - 29 + dy};
    };
    const auto [mx, my] = faceAt(1, 60, 60);
    expectColour(image, mx, my, DemoTool::faceColour(1), "main face");
    const auto [sx, sy] = faceAt(4, 60, 60);
    const std::uint32_t sub = DemoTool::faceColour(4);
    const auto grey = [](std::uint32_t c, int shift) {
        return static_cast<std::uint32_t>(static_cast<float>((c >> shift) & 0xFF) * 0.55f + 0.5f) << shift;
    };
    expectColour(image, sx, sy, 0xFF000000u | grey(sub, 16) | grey(sub, 8) | grey(sub, 0), "sub face, greyed", 14);
    // The scroll bar: the track above the thumb, the thumb at 3 of 10.
    expectColour(image, 1324, 310, kTrack, "track");
    const float thumb = panelScrollThumbTop(300, 400, 3, 4, 10);
    expectColour(image, 1324, thumb + 60, kThumb, "thumb");
    expectMatchesGolden("camp_panels_tactics", image);
}

TEST_F(CampPanelsVulkan, TheTacticsBoardAddsTheLinkLinesOfTwoPairs) {
    const float places[4][2] = {{-1.0f, 0.6f}, {1.0f, 0.6f}, {-1.0f, 2.2f}, {1.2f, 2.2f}};
    for (std::uint16_t id = 0; id < 4; ++id) {
        ASSERT_TRUE(m_app->addPartyMember(id));
        m_app->setFormation(id, places[id][0], places[id][1]);
    }
    LinkDataMgr* links = m_app->getLinkDataMgr();
    links->reset();
    ASSERT_EQ(links->link(0, 1, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links->link(2, 3, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links->getLineColour(2), 1);
    std::unique_ptr<UIItem_Tactics> board(UIItem_Tactics::create(nullptr, m_white, m_white));
    board->colorTo(1, 1, 1, 1, 0.0f, 0);
    board->moveTo(632, 285, 0.0f, 0);
    board->refreshSlots();
    const Image image = frame({board.get()});
    ASSERT_FALSE(image.empty());
    const auto added = [](std::uint32_t line) {
        std::uint32_t out = 0xFF000000u;
        for (const int shift : {16, 8, 0}) {
            out |= std::min(255u, ((kBoard >> shift) & 0xFF) + ((line >> shift) & 0xFF)) << shift;
        }
        return out;
    };
    // The centres: (821, 419) and (1021, 419); (821, 579) and (1041, 579).
    // Each line is 20 high about its centre, added to the board under it.
    expectColour(image, 921, 419, added(kLinkLine), "first pair's line");
    expectColour(image, 921, 427, added(kLinkLine), "first line, just inside its lower edge");
    expectColour(image, 921, 432, kBoard, "board just below the first line");
    expectColour(image, 921, 406, kBoard, "board just above the first line");
    expectColour(image, 931, 579, added(kLinkLine2), "second pair's line, of the second colour");
    expectColour(image, 931, 592, kBoard, "board below the second line");
    expectColour(image, 921, 500, kBoard, "no line between the pairs");
    expectMatchesGolden("camp_panels_tactics_links", image);
}

}  // namespace
