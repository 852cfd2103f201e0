// The party menu as the player sees it on the Vulkan device (Mesa's
// software driver): three teams of four with their size frames, team plates
// and two extra slots each, the pool below them, the header with its title
// plates, over the captured field (a grey wall). The demo's sheets hold
// flat rectangles where the menu cuts its pieces, so each piece shows as
// its own colour. Against the golden picture party_menu.png; the frame in
// the build folder.
#include <cstdint>
#include <string>
#include <vector>

#include "game/field/field_map.h"
#include "game/menu/party/party_select_menu.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_party.h"
#include "tools/demo/demo_pictures.h"

namespace {

using namespace FieldPixelTest;

constexpr float kDt = 1.0f / 60.0f;

class PartyPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        const DemoTool::Picture sheet = DemoTool::windowImagePicture("I_WINDOW4");
        installImage(6, sheet.width, sheet.height, sheet.rgba);
        ASSERT_NE(addBox("wall", Vector3(0.0f, 0.0f, -20.0f), 15.0f, Vector4(0.5f, 0.5f, 0.5f, 1.0f)), nullptr);
        ASSERT_EQ(m_menu.createUi(), 0);
        m_fieldMenu = m_field->getHeapMembers().partySelectMenu;
        m_field->getHeapMembers().partySelectMenu = &m_menu;
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        (void)m_menu.close();
        m_menu.releaseUi();
        m_field->getHeapMembers().partySelectMenu = m_fieldMenu;
        FieldLayerPixels::TearDown();
    }
    void team(std::uint32_t t, std::uint16_t first, std::uint16_t count) {
        CharacterList list;
        for (std::uint16_t n = 0; n < count; ++n) {
            list.m_ids[list.m_count++] = static_cast<std::uint16_t>(first + n);
        }
        m_app.setTeamList(t, list);
        m_app.setWork(41 + t, count);
    }

    PartySelectMenuScreen m_menu;
    PartySelectMenu* m_fieldMenu = nullptr;
};

TEST_F(PartyPixels, ThreeTeamsAndThePoolOverTheCapturedField) {
    // Three teams of four and a pool of six (flag 905: rows from 3 on), two
    // extra slots a team.
    team(0, 0, 4);
    team(1, 4, 4);
    team(2, 8, 4);
    team(3, 12, 6);
    m_app.setFlag(905);
    m_app.setWork(123, 2);
    (void)renderField("party_before");
    ASSERT_TRUE(m_menu.open(1, 2));
    const DemoTool::Picture cards = DemoTool::partyMenuPicture("I_PTMENU0");
    const DemoTool::Picture counted = DemoTool::partyMenuPicture("I_PTMENU1");
    m_menu.m_menuImage0 = makeTexture(cards.width, cards.height, cards.rgba);
    m_menu.m_menuImage1 = makeTexture(counted.width, counted.height, counted.rgba);
    (void)renderField("party_capture");
    for (int n = 0; n < 30; ++n) {
        m_menu.update(kDt);
    }
    ASSERT_EQ(m_menu.m_rowCount, 4);
    EXPECT_EQ(m_menu.m_scrollGroupFirst, 3);
    EXPECT_EQ(m_menu.m_hasExtraSlots, 1);

    const ZizuzTest::DrawnImage frame = renderField("party_menu");
    ASSERT_EQ(frame.size(), std::size_t{kWidth} * kHeight * 3);
    std::vector<std::uint8_t> rows(frame.data(), frame.data() + frame.size());
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "party_menu", rows, kWidth,
                                   kHeight, 3);
}

}  // namespace
