/*
 * Draws a panel of four entries around a button diamond, each with a plate, a label and a button
 * icon. The view keeps only the label widgets; what is shown, held or enabled, and how far the
 * panel has slid, is read from m_menu each time. build makes the labels, update gives them text,
 * place and colour, and render draws them with the rest, so labels follow the last update while
 * the plates follow the menu directly.
 */
#include "game/menu/hud/ui_item_act_menu_view.h"

#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/menu/hud/hud_images.h"
#include "game/missions/mission_mgr.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_text.h"

namespace {

constexpr float kGrey = 0.5f;
// Equal to the texel width cut from the sheet, 664 - 436, so a fully extended plate is drawn
// unscaled.
constexpr float kPlateLength = 228.0f;
constexpr std::uint32_t kLimitedSlots = 10;
constexpr std::uint32_t kMasterIds = 400;
// Compared with both the limited and the master mission states.
constexpr std::uint8_t kCompletedState = 2;

// Each entry's plate: its place from the panel's origin, whether it grows
// leftwards, and its texel row in "I_WINDOW1".
struct PlateSpot {
    // The edge the plate grows from: the left one normally, the right one when leftwards is set.
    float x;
    float y;
    bool leftwards;
    float texelTop;
};
constexpr PlateSpot kPlates[UIItem_ActMenuView::kEntries] = {
    {331.0f, 52.0f, false, 832.0f}, {288.0f, -16.0f, false, 768.0f},
    {271.0f, 52.0f, true, 896.0f},  {318.0f, 86.0f, true, 960.0f}};
// Each label's place at full slide, and which way it moves in while the
// panel slides (+1 from the left, -1 from the right).
constexpr float kLabelSpot[UIItem_ActMenuView::kEntries][3] = {
    {374.0f, 65.0f, -1.0f}, {356.0f, -2.0f, -1.0f}, {225.0f, 65.0f, 1.0f}, {246.0f, 117.0f, 1.0f}};
// The button icons' places from the diamond's corner, by entry.
constexpr float kButtonSpot[UIItem_ActMenuView::kEntries][2] = {{74.0f, 47.0f}, {48.0f, 22.0f}, {22.0f, 47.0f},
                                                                 {48.0f, 72.0f}};
constexpr float kDiamondX = 236.0f;
constexpr float kDiamondY = 16.0f;

// Id 0 means no label and is not looked up; a missing text also gives an empty string, never null.
const char* labelText(const KX3App& app, std::uint16_t id) {
    const TextTable* texts = app.getTables().text;
    const char* text = texts != nullptr && id != 0 ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

// Takes the source rectangle in texels and converts it by the image's own size. A negative width
// is allowed and extends the piece to the left of x.
void drawPiece(const KX3App::SystemImage& image, float x, float y, float width, float height, float left, float top,
               float right, float bottom, const float* colour, const float* addColour) {
    float uv[4];
    HudImages::texels(image, left, top, right, bottom, uv);
    (void)drawTextureRect(image.texture, x, y, x + width, y + height, uv[0], uv[1], uv[2], uv[3], 0.0f, colour,
                          addColour, nullptr, 0);
}

}  // namespace

UIItem_ActMenuView::~UIItem_ActMenuView() {
    for (UIItem_Text*& label : m_labels) {
        delete label;
        label = nullptr;
    }
}

// Old labels are deleted first, so building again leaks none. Until this has run the labels are
// null, and update and render skip them.
void UIItem_ActMenuView::build() {
    for (std::uint32_t e = 0; e < kEntries; ++e) {
        delete m_labels[e];
        m_labels[e] = UIItem_Text::create(this, "", kLabelSize, false, true, 0.0f, 0.0f, 1.0f);
        if (m_labels[e] != nullptr && kPlates[e].leftwards) {
            m_labels[e]->align = 1;
        }
    }
}

// Stops at the first completed mission, limited slots before master ids. With none completed it
// makes 410 lookups, and render asks on each draw while entry 1 is present.
bool UIItem_ActMenuView::hasCompletedMission(const MissionMgr& missions) {
    for (std::uint32_t slot = 0; slot < kLimitedSlots; ++slot) {
        if (missions.getLimitedState(slot) == kCompletedState) {
            return true;
        }
    }
    for (std::uint32_t id = 0; id < kMasterIds; ++id) {
        if (missions.getMasterState(id) == kCompletedState) {
            return true;
        }
    }
    return false;
}

bool UIItem_ActMenuView::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    KX3App* app = getApp();
    // A hidden panel still returns true, so only the base class can end the item; the labels keep
    // their last state meanwhile.
    if (app == nullptr || !shown()) {
        return true;
    }
    const float slide = m_menu->getSlide();
    const float x = m_menu->getPanelX();
    const float y = m_menu->getPanelY();
    for (std::uint32_t e = 0; e < kEntries; ++e) {
        UIItem_Text* label = m_labels[e];
        if (label == nullptr) {
            continue;
        }
        label->setText(labelText(*app, m_menu->getLabel(e)), slide * kLabelWidth);
        const float* spot = kLabelSpot[e];
        // Entry 0 at a slide of 0.25 is shifted by -1 * 0.75 * 64 = -48, to x + 326, and reaches x
        // + 374 at full slide.
        label->moveTo(x + spot[0] + spot[2] * (1.0f - slide) * 64.0f, y + spot[1], 0.0f, 0);
        // Disabled entries get half brightness, while the alpha follows the slide for all of them.
        const float shade = m_menu->isEnabled(e) ? 1.0f : kGrey;
        label->colorTo(shade, shade, shade, slide, 0.0f, 0);
        (void)label->update(dt);
    }
    return true;
}

void UIItem_ActMenuView::render() {
    KX3App* app = getApp();
    if (app == nullptr || !shown()) {
        return;
    }
    const KX3App::SystemImage image = HudImages::get(*app, HudImages::kWindow1);
    const float slide = m_menu->getSlide();
    const float x = m_menu->getPanelX();
    const float y = m_menu->getPanelY();
    const float normal[4] = {1.0f, 1.0f, 1.0f, slide};
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Passed as the added colour, so a held plate is brightened on top of its normal tint.
    const float held[4] = {1.0f, 1.0f, 0.5f, 1.0f};
    drawPiece(image, x, y, 600.0f, 160.0f, 292.0f, 0.0f, 892.0f, 160.0f, normal, none);
    for (std::uint32_t e = 0; e < kEntries; ++e) {
        if (!m_menu->isPresent(e)) {
            continue;
        }
        const PlateSpot& spot = kPlates[e];
        // At a slide of 0.5 the length is 114: entry 0 runs from x + 331 to x + 445, entry 2 from
        // x + 271 back to x + 157. The source texels stay the same, so the plate is squeezed, not
        // cropped.
        const float length = (spot.leftwards ? -slide : slide) * kPlateLength;
        drawPiece(image, x + spot.x, y + spot.y, length, 64.0f, 436.0f, spot.texelTop, 664.0f, spot.texelTop + 64.0f,
                  normal, m_menu->isHeld(e) ? held : none);
    }
    // Comes after the plates so that it covers their inner ends.
    drawPiece(image, x + kDiamondX, y + kDiamondY, 128.0f, 128.0f, 292.0f, 160.0f, 420.0f, 288.0f, normal, none);
    for (std::uint32_t e = 0; e < kEntries; ++e) {
        if (m_labels[e] != nullptr && m_menu->isPresent(e)) {
            m_labels[e]->render();
        }
    }
    // Only entry 1 carries the completed mark.
    UIItem_Text* trial = m_labels[1];
    if (trial != nullptr && m_menu->isPresent(1) && hasCompletedMission(app->getMissionTracker())) {
        const Vector2 at = trial->getWorldPosition(true, true);
        // The scaled text width puts the mark right behind the label: 100 wide at a scale of 0.8
        // moves it 80 to the right.
        const float width = trial->getTextSize().getX() * trial->scaleX;
        float colour[4] = {1.0f, 1.0f, 1.0f, slide};
        if (!m_menu->isEnabled(1)) {
            colour[0] = colour[1] = colour[2] = kGrey;
        }
        (void)app->drawIcon(kCompletedMark, at.getX() + width, at.getY() - 8.0f, 26.0f, 26.0f, colour, 1.0f);
    }
    // All four icons are drawn, so the diamond stays whole; an absent entry's icon is greyed, not
    // left out.
    for (std::uint32_t e = 0; e < kEntries; ++e) {
        const std::int32_t icon =
            app->getButtonIcon(static_cast<std::int32_t>(UIItem_ActiveActMenu::kEntryPadAction[e]), 0);
        float colour[4] = {1.0f, 1.0f, 1.0f, slide};
        if (!m_menu->isPresent(e)) {
            colour[0] = colour[1] = colour[2] = kGrey;
        }
        (void)app->drawIcon(icon, x + kDiamondX + kButtonSpot[e][0], y + kDiamondY + kButtonSpot[e][1], 32.0f, 32.0f,
                            colour, 1.0f);
    }
}
