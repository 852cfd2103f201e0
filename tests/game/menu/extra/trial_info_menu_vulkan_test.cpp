// What a player sees of the trial screen on the Vulkan device, drawn from
// the demo's sheets (their cells in flat colours): the header with its
// emblem and title, the list of held trials with a grey one, the cleared
// mark beside a won trial and the pointer on the cursor row. Judged by the
// sheets' colours where the pieces must land and by a golden image.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/draw_object.h"
#include "game/menu/extra/trial_info_menu.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/draw/app_vulkan_fixture.h"
#include "tools/demo/demo_gacha.h"
#include "tools/demo/demo_jump_pictures.h"
#include "tools/demo/demo_pictures.h"

namespace {

using DrawTest::Image;
using DrawTest::near;
using N = std::int64_t;

constexpr float kFrame = 1.0f / 60.0f;
constexpr N kNone = 0xFFFF;
constexpr std::uint16_t kClearedFlag = 930;

TblTool::Row trial(const char* name, N key, N level, N clearedFlag, std::vector<N> members) {
    members.resize(4, kNone);
    TblTool::NamedValues values = {{"name", std::string(name)}, {"itemId", key}, {"boxKind", level},
                                   {"order", clearedFlag}};
    for (std::size_t n = 0; n < 4; ++n) {
        values.push_back({"chr" + std::to_string(n), members[n]});
        values.push_back({"from" + std::to_string(n), kNone});
        values.push_back({"to" + std::to_string(n), kNone});
    }
    return TblTool::schemaRow("SCraftLvBox", values);
}

void expectColour(const std::uint8_t* at, std::uint32_t colour, const char* what) {
    EXPECT_TRUE(near(at, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, 24))
        << what << ": " << int(at[0]) << "," << int(at[1]) << "," << int(at[2]);
}

class TrialInfoMenuVulkan : public DrawTest::AppVulkanFixture {
protected:
    TrialInfoMenuVulkan() : AppVulkanFixture("trial_info_vulkan", 480, 270) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SystemImages images = standardImages();
        images.emplace_back(14, DemoTool::windowImagePicture("I_WINDOW1"));
        startApp(images);
        ASSERT_FALSE(HasFatalFailure());
        writeTexturePackage("I_MENU_GACHA", DemoTool::gachaMenuPicture());
        writeTexturePackage("I_JMP000", DemoTool::jumpSheetPicture());
        TblTool::Table texts;
        texts.rows = {TblTool::schemaRow("TextTableData", {{"id", N{1347}}, {"text", std::string("Trials")}})};
        writeTable("t_text", texts);
        TblTool::Table items;
        for (const N id : {600, 601, 602}) {
            items.rows.push_back(TblTool::schemaRow("item", {{"id", id}, {"stackMax", N{99}}, {"name", std::string("Key")}}));
        }
        writeTable("t_item", items);
        TblTool::Table trials;
        trials.rows = {trial("Ember Trial", 600, 1, 931, {}), trial("Tide Trial", 601, 1, kClearedFlag, {}),
                       trial("Far Trial", 602, 1, 932, {70})};
        writeTable("t_scraftlevel", trials);
        m_app->getTables().text = new TextTable();
        m_app->getTables().item = new ItemTable();
        m_app->getTables().sCraftLv = new SCraftLvTable();
        for (const std::uint16_t key : {600, 601, 602}) {
            ASSERT_EQ(m_app->getItemManager()->addPartyItem(key, 1), 1u);
        }
        m_app->setFlag(kClearedFlag);
    }
    void releaseScreens() override { m_menu.reset(); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            for (DrawObject* list : m_app->windowLists) {
                updateDrawList(list, kFrame);
            }
            m_app->updateScreenFades(kFrame, kFrame);
            m_menu->update(kFrame);
        }
    }
    Image draw() {
        return drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            m_menu->render();
            m_app->renderWindowLists();
            m_app->getFontMgr().endFrame();
        });
    }

    std::unique_ptr<TrialInfoMenu> m_menu;
};

TEST_F(TrialInfoMenuVulkan, TheHeaderTheHeldTrialsTheClearedMarkAndThePointer) {
    m_menu = std::make_unique<TrialInfoMenu>();
    m_menu->open();
    frames(40);
    ASSERT_EQ(m_menu->state, TrialInfoMenu::kActive);
    ASSERT_EQ(m_menu->list.getCount(), 3);
    // The pointer halves its way to the cursor row each drawn frame.
    for (int n = 0; n < 8; ++n) {
        (void)draw();
    }
    const Image image = draw();
    EXPECT_NEAR(m_menu->list.cursorY, m_menu->list.cursorTarget(), 1.0f);
    expectMatchesGolden("trial_list", image);
    // The emblem, 184 x 152 at (102, -13) below the slid-in header.
    expectColour(pixelAt(image, 102.0f + 92.0f, 100.0f), DemoTool::kGachaTrialEmblemCell.colour, "the emblem");
    // The second trial's row (won): its cleared mark 40 left of the text
    // and 8 above it; none beside the third. The first row's mark would lie
    // under the pointer.
    const float textX = m_menu->list.listX.current + m_menu->list.marginLeft;
    const float pitch = m_menu->list.rowPitch > 0 ? static_cast<float>(m_menu->list.rowPitch) : 32.0f;
    const float markY = 160.0f + m_menu->list.marginTop - 8.0f + 24.0f;
    const std::uint32_t mark = DemoTool::jumpSheetColour(352, 272);
    expectColour(pixelAt(image, textX - 40.0f + 24.0f, markY + pitch), mark, "the cleared mark");
    EXPECT_FALSE(near(pixelAt(image, textX - 40.0f + 24.0f, markY + 2.0f * pitch), (mark >> 16) & 0xFF,
                      (mark >> 8) & 0xFF, mark & 0xFF, 24))
        << "no mark beside a trial not yet won";
}

}  // namespace
