// Icons by id: action buttons, the icon of a binding on each input device,
// the action placeholders, drawn sizes and cells on the icon sheets.
#include <gtest/gtest.h>

#include "engine/d3d11/texture_d3d11.h"
#include "framework/app/action_table.h"
#include "game/app/kx3_app.h"

namespace {

using Zizuz::PRendering::PTexture2D;

class KX3AppIcons : public ::testing::Test {
protected:
    // The action table is shared by the whole process, so a binding left behind would reach the
    // next test.
    void TearDown() override { resetActionTable(); }
    // Fills the pad code and the first of three key places; the other two stay 0.
    static void bind(std::int32_t action, std::int32_t padCode, std::int32_t keyCode) {
        actionTable()[action] = FActionBinding{padCode, {keyCode, 0, 0}};
    }
    // Puts a texture into the app's own images, which the slot function numbers from 50: sheet 18
    // is slot 68. The size given here is what the cell fractions are divided by, not the texture's
    // own.
    void putSheet(std::int32_t systemImage, PTexture2D* texture, float width, float height) {
        KX3App::SystemImage* slot = m_app.getSystemTextureSlot(nullptr, 50 + systemImage);
        ASSERT_NE(slot, nullptr);
        *slot = KX3App::SystemImage{texture, width, height};
    }

    KX3App m_app;
};

// Actions without a button of their own answer 26: the gaps at 1 and 10, the first number past the
// run, a negative one and 999.
TEST_F(KX3AppIcons, GameActionsMapToFixedEngineButtons) {
    const std::int32_t cases[][2] = {{0, 12}, {2, 5},  {3, 1},  {4, 10},  {5, 24},  {6, 8},    {7, 8},    {8, 9},
                                     {9, 10}, {11, 4}, {12, 5}, {13, 11}, {14, 6}, {1000, 2}, {1001, 1}, {1, 26},
                                     {10, 26}, {15, 26}, {-1, 26}, {999, 26}};
    for (const auto& c : cases) {
        EXPECT_EQ(KX3App::getActionButton(c[0]), c[1]) << "action " << c[0];
    }
}

// The icon depends on device, action and binding together. Key 30 gives 600 and key 31 gives 601
// on device 3, while pad code 11 gives 752 on device 1 and 712 on device 2. What has no icon ends
// at 689.
TEST_F(KX3AppIcons, ButtonIconsFollowTheBindingAndTheInputDevice) {
    const struct {
        std::int32_t device;
        std::int32_t action;
        std::int32_t padCode, keyCode;
        bool last;
        std::int32_t icon;
    } cases[] = {
        {1, 26, 0, 0, false, 766}, {2, 26, 0, 0, false, 726}, {3, 26, 0, 0, false, 0},  // composite pad icons
        {1, 28, 0, 0, false, 768}, {2, 27, 0, 0, true, 727},  {4, 26, 0, 0, false, 0},
        {3, 4, 13, 79, false, 730}, {3, 4, 13, 79, true, 690},  // a key with two forms
        {3, 4, 13, 124, true, 708}, {3, 4, 0, 117, false, 686}, {3, 4, 0, 117, true, 696},
        {3, 4, 13, 30, false, 600}, {3, 4, 0, 78, false, 648},  {3, 4, 0, 80, false, 649}, {3, 4, 0, 83, false, 650},
        {3, 4, 0, 84, false, 651}, {3, 4, 0, 85, false, 652},   {3, 4, 0, 116, false, 683}, {3, 4, 0, 118, false, 684},
        {3, 4, 0, 125, false, 687}, {3, 4, 0, 240, false, 740}, {3, 4, 0, 247, true, 747},
        {3, 4, 11, 0, false, 689}, {3, 4, 0, 126, false, 689},  // unbound, or a key without an icon
        {1, 4, 11, 30, false, 752}, {1, 4, 26, 30, false, 764}, {1, 4, 0, 30, false, 600},  // no pad button: the key
        {1, 4, 0, 0, false, 689},   {1, 4, 27, 30, false, 689},
        {2, 4, 11, 30, false, 712}, {2, 4, 13, 30, false, 710}, {2, 4, 0, 79, true, 690},
        {0, 4, 13, 30, false, 751}, {0, 4, 0, 30, false, 689},   // another device: pad codes only
        {3, 25, 0, 31, false, 601}, {3, 26 + 10, 0, 0, false, 689},
    };
    for (const auto& c : cases) {
        // Clears the binding of the row before, which may have used the same action.
        resetActionTable();
        // Actions from kActionCount up have no entry in the table, so binding one would write past
        // its end. Those rows test composite icons and the icon for nothing bound.
        if (c.action < static_cast<std::int32_t>(kActionCount)) {
            bind(c.action, c.padCode, c.keyCode);
        }
        m_app.setInputDeviceKind(c.device);
        EXPECT_EQ(m_app.getButtonIconForAction(c.action, c.last), c.icon)
            << "device " << c.device << " action " << c.action << " pad " << c.padCode << " key " << c.keyCode
            << (c.last ? " last" : " first");
        // The second way to ask, with a number in place of the bool, has to agree.
        EXPECT_EQ(m_app.getButtonIcon(c.action, c.last ? 1 : 0), c.icon);
    }
}

// A placeholder goes through four steps: 910 stands for game action 1000, that reads input action
// 2, which is bound to key 44, whose icon is 614. In the same way 903 leads through game action 9
// and input action 10 to key 79 and icon 730.
TEST_F(KX3AppIcons, PlaceholdersBecomeTheIconOfTheirGameActionsButton) {
    m_app.setInputDeviceKind(3);
    bind(2, 0, 44);  // game action 1000 reads input action 2
    bind(1, 0, 45);  // 1001 reads 1
    bind(8, 0, 46);  // 7 reads 8
    bind(9, 0, 47);  // 8 reads 9
    bind(10, 0, 79);  // 9 reads 10
    const std::int32_t cases[][2] = {{910, 614}, {911, 615}, {900, 616}, {901, 617}, {903, 730}, {902, 0},
                                     {905, 0},   {919, 0},   {899, 899}, {920, 920}, {0, 0},     {10500, 10500}};
    // Within 900 to 919 an id without an action resolves to 0. The neighbours 899 and 920 come
    // back unchanged, as do 0 and 10500.
    for (const auto& c : cases) {
        EXPECT_EQ(m_app.resolveIconId(c[0]), c[1]) << "icon " << c[0];
    }
}

// The width is that of the resolved icon: 903 becomes 730 here and is 48 wide. The row of 96
// starts at 10000 and ends at 10999, and the height is 48 throughout.
TEST_F(KX3AppIcons, IconSizesByIdAfterResolving) {
    m_app.setInputDeviceKind(3);
    bind(10, 0, 79);
    const std::int32_t cases[][2] = {{366, 144}, {371, 144}, {164, 72},   {244, 72},  {690, 72},   {708, 72},
                                     {709, 48},  {689, 48},  {168, 96},   {172, 96},  {10000, 96}, {10500, 96},
                                     {10999, 96}, {11000, 48}, {65530, 96}, {0, 48},   {171, 48},   {903, 48}};
    for (const auto& c : cases) {
        float width = 0.0f;
        float height = 0.0f;
        m_app.getIconSize(c[0], &width, &height);
        EXPECT_EQ(width, static_cast<float>(c[1])) << "icon " << c[0];
        EXPECT_EQ(height, 48.0f) << "icon " << c[0];
    }
}

// Cells are 48 pixels apart, counted from the first id of a range. Icon 405 is the fifth after
// 400, so x is 240; 599 is 199 after it, with 20 a row column 19 of row 9, at 912 and 432. Sheet
// 18 has 16 a row: 17 is column 1 of row 1.
TEST_F(KX3AppIcons, IconCellsLieOnTheirSheetsByIdRange) {
    PTexture2D sheet18;
    PTexture2D sheet19;
    PTexture2D sheet39;
    putSheet(18, &sheet18, 1024.0f, 512.0f);
    putSheet(19, &sheet19, 960.0f, 960.0f);
    putSheet(39, &sheet39, 480.0f, 480.0f);
    const struct {
        std::int32_t icon;
        float width, height;
        PTexture2D* sheet;
        float x0, y0, x1, y1;
    } cases[] = {
        {700, 0, 0, &sheet39, 0, 480, 72, 528},      // 690-708 span 72 pixels
        {710, 0, 0, &sheet39, 0, 528, 48, 576},     // (110 mod 10, 110 div 10)
        {612, 30, 20, &sheet39, 96, 48, 126, 68},   // overrides
        {405, 0, 0, &sheet19, 240, 0, 288, 48},
        {599, 0, 0, &sheet19, 912, 432, 960, 480},
        {340, 0, 0, &sheet18, 960, 0, 1008, 48},    // 336-399: 5 a row from x 768
        {17, 0, 0, &sheet18, 48, 48, 96, 96},
        {335, 0, 0, &sheet18, 720, 960, 768, 1008},
    };
    // The last argument asks for pixels; with false, further down, the same cell comes as
    // fractions of the sheet's size.
    for (const auto& c : cases) {
        float l = -1, t = -1, r = -1, b = -1;
        EXPECT_EQ(m_app.getIconTexture(c.icon, &l, &t, &r, &b, c.width, c.height, true), c.sheet) << c.icon;
        EXPECT_FLOAT_EQ(l, c.x0) << c.icon;
        EXPECT_FLOAT_EQ(t, c.y0) << c.icon;
        EXPECT_FLOAT_EQ(r, c.x1) << c.icon;
        EXPECT_FLOAT_EQ(b, c.y1) << c.icon;
    }
    float l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(m_app.getIconTexture(17, &l, &t, &r, &b, 0, 0, false), &sheet18);
    EXPECT_FLOAT_EQ(l, 48.0f / 1024.0f);
    EXPECT_FLOAT_EQ(t, 48.0f / 512.0f);
    EXPECT_FLOAT_EQ(r, 96.0f / 1024.0f);
    EXPECT_FLOAT_EQ(b, 96.0f / 512.0f);
    EXPECT_EQ(m_app.getIconTexture(10500, &l, &t, &r, &b, 0, 0, false), nullptr) << "item pictures have no cell";
    EXPECT_EQ(m_app.getIconTexture(65530, &l, &t, &r, &b, 0, 0, false), nullptr);
}

// Without sheet and fail image the answer is null, and the rectangle pointers may be null as well.
TEST_F(KX3AppIcons, AMissingSheetFallsBackToTheFailImage) {
    PTexture2D fallback;
    EXPECT_EQ(m_app.getIconTexture(700, nullptr, nullptr, nullptr, nullptr, 0, 0, true), nullptr);
    putSheet(static_cast<std::int32_t>(KX3App::kFallbackImage), &fallback, 64.0f, 64.0f);
    float r = 0;
    EXPECT_EQ(m_app.getIconTexture(700, nullptr, nullptr, &r, nullptr, 0, 0, false), &fallback);
    // The cell is still worked out for icon 700 but divided by the fail image's width, so the
    // right edge lies beyond 1.
    EXPECT_FLOAT_EQ(r, 72.0f / 64.0f);
    EXPECT_EQ(m_app.getSystemTextureSlot(nullptr, 49), nullptr);
    // With a table passed in, slots 0 to 25 are its own; 26 belongs to neither table, and 49 has
    // none without it.
    KX3App::SystemImage own[26];
    EXPECT_EQ(m_app.getSystemTextureSlot(own, 25), &own[25]);
    EXPECT_EQ(m_app.getSystemTextureSlot(own, 26), nullptr);
}

}  // namespace
