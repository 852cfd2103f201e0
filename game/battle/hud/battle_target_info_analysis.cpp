// The target window's analysis screen: opening it over a capture of the
// field, the view of the enemy's model turned by the right stick, its eight
// panels and the closing by the player, a script or a battle command.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_efficacy.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/target_info_gauge.h"
#include "game/battle/hud/target_info_point.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/draw_math.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace TargetInfoAnalysis {

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Radians in one degree. The view angles are kept in degrees and multiplied by this only when a
// picture is rendered.
constexpr float kDegrees = 0.017453292f;
constexpr float kViewAngle = 30.0f;
// Floor for the camera's distance in renderModelView, so a small model does not pull the camera
// right up to it.
constexpr float kMinDistance = 8.0f;
constexpr float kModelPicture = 500.0f;
// The model picture stands left of the panels.
constexpr std::int32_t kPictureX = 80;
constexpr std::int32_t kPictureY = 180;
constexpr float kPanelIndent = 31.5f;
constexpr float kLabelTop = 21.0f;
constexpr float kCap = 48.0f;
constexpr std::int32_t kNeutralTimeType = 102;
constexpr std::int32_t kFixedValueText = 1100;
// Tested against the flags of the enemy's notebook row. When set, a system text stands in place of
// the value number.
constexpr std::uint32_t kFixedValueFlag = 0x2;
constexpr std::uint32_t kManyElementsFlag = 0x80;
constexpr std::uint32_t kTextWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kTextShadow = 0xFF000000u;
// What only a revealing quartz uncovers.
constexpr std::uint32_t kRevealedByQuartz = 0xFFFF8000u;
// Entry q is the icon of data.conditionRates[q], of ailmentTexts[q] and of ailmentNumbers[q]. The
// icon numbers are not in ascending order, so the table cannot be replaced by a base plus an
// index.
constexpr std::int32_t kAilmentIcons[BattleTargetInfo::kAilments] = {256, 257, 258, 259, 260, 261, 262, 263,
                                                                     264, 265, 303, 268, 266, 269, 267, 270};
// The shardel's index is added to this, so index 3 draws icon 90. The icons must stay consecutive
// and in the order of target->shardel.
constexpr std::int32_t kFirstShardelIcon = 87;
constexpr std::uint16_t kNoItem = 9999;

// A missing widget counts as standing at the origin with no size, so the layout can do its sums
// without testing each label first.
Vector2 at(const UIItem* item) { return item != nullptr ? item->getWorldPosition(true, true) : Vector2(0.0f, 0.0f); }
Vector2 sizeOf(const UIItem* item) { return item != nullptr ? item->getSize() : Vector2(0.0f, 0.0f); }

void place(UIItem* item, float x, float y) {
    if (item != nullptr) {
        item->moveTo(x, y, 0.0f, 0);
    }
}

void drawWidget(UIItem* item) {
    if (item != nullptr && !isUIItemHidden(item)) {
        item->render();
    }
}

// The number's digit width (its advance).
float digitWidth(const UIBtlNum* number) { return number != nullptr ? number->advance : 0.0f; }

}  // namespace TargetInfoAnalysis

using namespace TargetInfoAnalysis;

// A target with bit 0x4000 in its stateFlags is shown through its owner's model instead of its
// own. The result is null when there is no target, no owner or no model, and callers have to allow
// for that.
CharWork* BattleTargetInfo::viewModel() const {
    BattleCharWork* owner = target;
    if (target != nullptr && (target->stateFlags & 0x4000) != 0) {
        owner = ownerOf(target);
    }
    return owner != nullptr ? owner->chara : nullptr;
}

// Does nothing while the screen is already open in either state. The target must be set
// beforehand, because both the model and the panels are read from it.
void BattleTargetInfo::openAnalysis(bool byCommand) {
    if (state == kDetail || state == kBusy) {
        return;
    }
    KX3App* app = getApp();
    // 1. The model's picture waits for the field's capture.
    modelView.release();
    // Taken after the old picture is released and used twice: for the new picture and for the
    // starting yaw below.
    CharWork* model = viewModel();
    (void)modelView.prepare(model, kPictureX, kPictureY, static_cast<std::int32_t>(kModelPicture),
                            static_cast<std::int32_t>(kModelPicture));
    if (app != nullptr) {
        app->requestSceneCapture(KX3App::kCaptureWithDepthOfField);
    }
    // While ready is 0, neither renderModelView nor drawAnalysis does anything, so the screen
    // shows no model or panels yet. The negative delay means that drawAnalysis, which waits only
    // on a positive one, is not held back by a delay left from an earlier opening.
    ready = 0;
    readyDelay = -1.0f;
    // Raised here and lowered again in closeAnalysis; the two have to stay paired.
    if (FieldMap* field = m_owner != nullptr ? m_owner->fieldMap : nullptr) {
        field->m_targetInfoShown = 1;
    }
    // 2. The view and the window.
    viewPitch = 0.0f;
    // The model's heading in degrees plus 20, brought into 0 to 360. The extra 360 is there
    // because fmod keeps the sign of its argument: a heading of -90 gives -90 + 20 + 360 = 290,
    // where without it the yaw would be -70. Without a model the view starts at 20.
    viewYaw = std::fmod((model != nullptr ? model->getRotation().getY() / kDegrees : 0.0f) + 20.0f + 360.0f, 360.0f);
    viewRoll = 10.0f;
    // Clears what is left of an earlier spin, which turnView would otherwise go on applying to the
    // new view.
    viewInertia[0] = viewInertia[1] = viewInertia[2] = 0.0f;
    (void)create(app != nullptr ? &app->windowLists[0] : nullptr);
    m_width = 0.0f;
    m_height = 0.0f;
    setPosition(0.0f, 0.0f, 0.0f);
    (void)Window::open(0.0f);
    // 3. The panels' contents.
    fillNumbers();
    // Runs after create, since it measures the panels and labels, and after fillNumbers, so the
    // values and colours set in the layout are the ones that stay.
    layoutAnalysis();
    // 4. The sound and the dim picture.
    if (app != nullptr) {
        (void)app->playSe(kOpenSe, 1.0f);
        // The old texture goes back to the manager before the pointer is overwritten, or the
        // handle to it would be lost. The new one loads in the background and drawBackdrop leaves
        // it out until it is there.
        releaseBackdrop();
        backdropTexture = app->getTextureMgr().loadTextureAsync(kBackdropImage, nullptr, 0, -1, 0.0f);
    }
    // kBusy marks a screen opened by a battle command, the only state in which toggleAnalysis
    // closes the screen; kDetail is used for the other openings. Drawing treats both alike.
    state = byCommand ? kBusy : kDetail;
}

// Places every widget relative to its panel's current position and fills in what depends on the
// target. Labels are placed first and then read back through at() to find the line below them, so
// a label's place() has to stay ahead of the sums that use it.
void BattleTargetInfo::layoutAnalysis() {
    if (target == nullptr) {
        return;
    }
    const StatusData& data = target->getCharData();
    // Handed to each element gauge along with its value, so the gauge can take the target's
    // COND2_ELEMENT_WEAK condition into account.
    const bool boosted =
        target->magicWork != nullptr && (target->magicWork->getCond2Flags() & COND2_ELEMENT_WEAK) != 0;
    // The two caps cancel out and the name is centred vertically: in a panel 100 high, (96 + 100 -
    // 36) / 2 - 48 = 32, which is (100 - 36) / 2. The width passed to setText is the panel's
    // without the indent on either side.
    if (nameText != nullptr && panels[0] != nullptr) {
        const Vector2 p = at(panels[0]);
        nameText->fontSize = 36.0f;
        nameText->setText(target->getDisplayName(), sizeOf(panels[0]).getX() - 2.0f * kPanelIndent);
        place(nameText, p.getX() + kPanelIndent, p.getY() + (2.0f * kCap + sizeOf(panels[0]).getY() - 36.0f) * 0.5f -
                                                      kCap);
    }
    if (panels[1] != nullptr) {
        const Vector2 p = at(panels[1]);
        const float labelX = p.getX() + kPanelIndent;
        const float labelY = p.getY() + kLabelTop;
        const float labelH = sizeOf(levelLabel).getY();
        const float right = p.getX() + sizeOf(panels[1]).getX() - kCap - 42.0f;
        place(levelLabel, labelX, labelY);
        const float numberH = sizeOf(levelNumber).getY();
        place(levelNumber, right, labelY + (labelH - numberH) * 0.5f);
        // The three rows of this panel are 0.8 of a label's height apart: level at 0, HP at 0.8,
        // value at 1.6. For a label 40 high, the HP row starts 32 and the value row 64 below the
        // level.
        const float hpY = labelY + 0.8f * labelH;
        place(rowLabels[0], labelX, hpY);
        const float digit = digitWidth(rowMaxNumbers[0]);
        place(rowMaxNumbers[0], right, hpY + (labelH - numberH) * 0.5f);
        // The HP row is measured leftwards from the maximum in digit widths. With digits 20 wide,
        // the slash stands 35 and the current HP 180 to the left of the maximum's position.
        place(rowSlashes[0], right - 1.75f * digit, hpY + (labelH - numberH) * 0.5f);
        place(rowNumbers[0], right - 9.0f * digit, hpY + (labelH - numberH) * 0.5f);
        // Only row 0, the HP, belongs to this screen; the widgets of rows 1 and 2 are hidden.
        for (std::uint32_t k = 0; k < 3; ++k) {
            for (UIItem* item : {static_cast<UIItem*>(rowLabels[k]), static_cast<UIItem*>(rowNumbers[k]),
                                 static_cast<UIItem*>(rowMaxNumbers[k]), static_cast<UIItem*>(rowSlashes[k])}) {
                if (item != nullptr) {
                    k == 0 ? item->show() : item->hide();
                }
            }
        }
        const float valueY = labelY + 1.6f * labelH;
        place(valueLabel, labelX, valueY);
        place(valueNumber, right, valueY + (labelH - numberH) * 0.5f);
    }
    if (panels[3] != nullptr) {
        const Vector2 p = at(panels[3]);
        place(shardelLabel, p.getX() + kPanelIndent, p.getY() + kLabelTop);
        const float top = at(shardelLabel).getY() + sizeOf(shardelLabel).getY();
        for (std::uint32_t n = 0; n < kShardels; ++n) {
            UIBtlNum* number = shardelNumbers[n];
            if (number == nullptr) {
                continue;
            }
            // Columns are as wide as the number's digits plus 32, four to a line. With three
            // digits of 16 the step is 80, so n = 5 lands in column 1 of the second line, 80 to
            // the right and 32 down from the first number.
            const float step = digitWidth(number) * static_cast<float>(number->digitCount()) + 32.0f;
            place(number, p.getX() + 63.5f + step * static_cast<float>(n % 4), top + 32.0f * static_cast<float>(n / 4));
            number->setValue(target->shardel[n], true, false);
            // White for what revealed() grants, otherwise orange. The components 1, 0.5, 0 are the
            // same orange as kRevealedByQuartz, which the texts use, so numbers and texts match.
            const bool white = revealed(kRevealShardel);
            number->colorTo(1.0f, white ? 1.0f : 0.5f, white ? 1.0f : 0.0f, 1.0f, 0.0f, 0);
        }
    }
    if (panels[4] != nullptr) {
        const Vector2 p = at(panels[4]);
        place(dropLabel, p.getX() + kPanelIndent, p.getY() + kLabelTop);
    }
    if (panels[5] != nullptr) {
        const Vector2 p = at(panels[5]);
        place(attributeLabel, p.getX() + kPanelIndent, p.getY() + kLabelTop);
        float x = p.getX() + 47.25f;
        const float y = at(attributeLabel).getY() + 1.1f * sizeOf(attributeLabel).getY();
        // x moves on only past points that exist, so a missing one leaves no gap in the row.
        for (TargetInfoPoint* point : attributePoints) {
            if (point != nullptr) {
                point->scaleTo(1.0f, 1.0f, 0.0f, 0);
                place(point, x, y);
                x += 1.1f * sizeOf(point).getX();
            }
        }
    }
    if (panels[6] != nullptr) {
        const Vector2 p = at(panels[6]);
        place(elementLabel, p.getX() + kPanelIndent, p.getY() + kLabelTop);
        const float top = at(elementLabel).getY() + sizeOf(elementLabel).getY();
        for (std::uint32_t n = 0; n < kElements; ++n) {
            TargetInfoGauge* gauge = elementGauges[n];
            if (gauge == nullptr) {
                continue;
            }
            const float gaugeW = sizeOf(gauge).getX();
            // Keeps the lines at least 32 apart even if a gauge reports less height or none, which
            // would stack them on top of each other.
            const float gaugeH = std::max(sizeOf(gauge).getY(), 32.0f);
            // The first four gauges fill the left column and the rest the right one: n = 5 goes to
            // the second line on the right. All are placed and given values here, though
            // drawAnalysis may draw only four.
            const std::uint32_t line = n < 4 ? n : n - 4;
            place(gauge, p.getX() + 47.25f + (n < 4 ? 0.0f : gaugeW), top + gaugeH * static_cast<float>(line));
            gauge->setValue(data.bytesB[n], boosted);
        }
    }
    if (panels[7] != nullptr) {
        const Vector2 p = at(panels[7]);
        place(ailmentLabel, p.getX() + kPanelIndent, p.getY() + kLabelTop);
        const float top = at(ailmentLabel).getY() + sizeOf(ailmentLabel).getY();
        const float leftX = p.getX() + 95.0f;
        // The first number's width stands for the whole left column, so the ailment numbers are
        // expected to share one digit count and width.
        const float firstNumberW = ailmentNumbers[0] != nullptr
                                       ? digitWidth(ailmentNumbers[0]) * static_cast<float>(ailmentNumbers[0]->digitCount())
                                       : 0.0f;
        // Leaves 90 for text and icon, then the number, then another 90 before the right column.
        // With three digits of 16 the columns are 228 apart.
        const float rightX = leftX + firstNumberW + 180.0f;
        for (std::uint32_t q = 0; q < kAilments; ++q) {
            // Eight ailments to a column: q = 10 is the third line on the right, 70.4 below the
            // top.
            const float x = q < 8 ? leftX : rightX;
            const float y = top + 35.2f * static_cast<float>(q % 8);
            place(ailmentTexts[q], x, y);
            if (UIBtlNum* number = ailmentNumbers[q]) {
                place(number, x + 90.0f, y);
                const std::int32_t efficacy = data.conditionRates[q];
                number->setValue(efficacy, false, false);
                const Vector4 colour = BattleEfficacy::colourOf(efficacy);
                number->colorTo(colour.getX(), colour.getY(), colour.getZ(), 1.0f, 0.0f, 0);
            }
        }
    }
    // The attack-attribute points as the compact panel counted them, at
    // full size.
    for (std::uint32_t n = 0; n < kAttributes; ++n) {
        if (attributePoints[n] == nullptr) {
            continue;
        }
        // Stays 255 for attributes that may not be shown, which keeps them apart from a known
        // count of 0.
        std::int32_t count = 255;
        if (shows(kRevealAttributes)) {
            // Each attribute is a 16-bit value stored low byte first: the bytes 0x90 and 0x01 give
            // 144 + 256 = 400. Only 50, 100, 200 and 400 earn 1 to 4 pips; any other value counts
            // as 0.
            const auto value = static_cast<std::int16_t>(data.bytesC[2 * n] | (data.bytesC[2 * n + 1] << 8));
            count = value == 50 ? 1 : value == 100 ? 2 : value == 200 ? 3 : value == 400 ? 4 : 0;
        }
        attributePoints[n]->setPips(count, false, !revealed(kRevealAttributes) && fullReveal != 0, false);
    }
    if (valueNumber != nullptr) {
        const bool white = revealed(kRevealValue);
        valueNumber->colorTo(1.0f, white ? 1.0f : 0.5f, white ? 1.0f : 0.0f, 1.0f, 0.0f, 0);
    }
}

// Can be called repeatedly, since the pointer is cleared each time and a null one is skipped. Both
// opening and closing rely on that.
void BattleTargetInfo::releaseBackdrop() {
    KX3App* app = getApp();
    if (backdropTexture != nullptr && app != nullptr) {
        app->getTextureMgr().releaseTexture(backdropTexture);
    }
    backdropTexture = nullptr;
}

// Only an open screen is closed, so a second call neither plays the sound again nor touches the
// field's flag.
void BattleTargetInfo::closeAnalysis() {
    if (state != kDetail && state != kBusy) {
        return;
    }
    TextWindow::release();
    modelView.release();
    if (KX3App* app = getApp()) {
        (void)app->playSe(kCloseSe, 1.0f);
    }
    state = kClosed;
    if (FieldMap* field = m_owner != nullptr ? m_owner->fieldMap : nullptr) {
        field->m_targetInfoShown = 0;
    }
    releaseBackdrop();
    detailChar = nullptr;
    ready = 0;
}

// Opens the screen for a battle command and, on later calls, watches for its end. While the state
// is kBusy it returns true until one of the pad actions 0 to 3 closes the screen, then false. An
// owner in phase 2 forces a command's screen shut and no new one opens. A null character or one
// that is not an enemy is refused.
bool BattleTargetInfo::toggleAnalysis(BattleCharWork* character) {
    if (m_owner != nullptr && m_owner->phase == 2) {
        if (state == kBusy) {
            closeAnalysis();
        }
        return false;
    }
    if (state != kBusy) {
        if (character == nullptr || !character->isEnemy()) {
            return false;
        }
        element = 0;
        // The target has to be in place before openAnalysis, which picks the model and fills the
        // panels from it.
        target = nullptr;
        (void)setTarget(character, 0);
        openAnalysis(true);
        return true;
    }
    KX3App* app = getApp();
    // Returns at the first matching action, so several buttons pressed together still close the
    // screen once.
    for (std::int32_t action = 0; action <= 3; ++action) {
        if (app != nullptr && app->isPadAction(action, 1, false)) {
            closeAnalysis();
            return false;
        }
    }
    return true;
}

// Above a dead zone of 0.1 the stick sets the turning speed; inside it the last speed fades by
// kInertiaDecay per call, so the model coasts to rest. Speed grows with the square of the
// deflection: full right gives 1 * 1 * 5 = 5 degrees per call, half right 0.5 * 0.5 * 5 = 1.25.
void BattleTargetInfo::turnView(float stickX, float stickY) {
    const float length = std::sqrt(stickX * stickX + stickY * stickY);
    if (length <= 0.1f) {
        for (float& value : viewInertia) {
            if (value != 0.0f) {
                value *= kInertiaDecay;
            }
        }
    } else {
        viewInertia[0] = stickY * length * 5.0f;
        viewInertia[1] = stickX * length * 5.0f;
    }
    // Pitch stops at its limits while yaw may go round without end, so only yaw is wrapped.
    viewPitch = std::clamp(viewPitch + viewInertia[0], kMinPitch, kMaxPitch);
    viewYaw = DrawMath::wrapDegrees360(viewYaw - viewInertia[1]);
}

// Renders the model into modelView's picture, which drawAnalysis later puts on the screen. All the
// early returns come before the light is changed, so no path leaves the field in the neutral
// light.
void BattleTargetInfo::renderModelView() {
    if ((state != kDetail && state != kBusy) || ready == 0 || modelView.getModel() == nullptr) {
        return;
    }
    FieldMap* field = m_owner != nullptr ? m_owner->fieldMap : nullptr;
    KX3App* app = getApp();
    // The owner's field comes first; the application's is the fallback when there is no owner or
    // it has no field.
    if (field == nullptr && app != nullptr) {
        field = static_cast<FieldMap*>(app->getFieldMap());
    }
    CharWork* model = modelView.getModel();
    if (field == nullptr || app == nullptr) {
        return;
    }
    // A height of zero or less falls back on the longest side of the model's bounds. The negated
    // test also catches a NaN, which size <= 0 would let through.
    float size = model->getHeight();
    if (!(size > 0.0f)) {
        const Vector3 extent = model->getBounds().m_size;
        size = std::max({extent.getX(), extent.getY(), extent.getZ()});
    }
    const float fov = kViewAngle * kDegrees;
    const KX3CameraMngr* camera = app->getCameraMngr();
    // Without a camera manager the distance comes from the view angle: a model of size 2 at 30
    // degrees gives 2 / sin(15) = 7.7, which the next line raises to 8.
    float distance = camera != nullptr ? camera->distanceForHeight(size, fov) : size / std::sin(fov * 0.5f);
    distance = std::max(distance, kMinDistance);
    // The neutral light for the picture; the map's own afterwards.
    FieldEnvironment& environment = field->getEnvironment();
    // A copy, not a reference, taken before the time type changes, so that the colours in use
    // until now can be put back after rendering.
    const MapColorSet colours = environment.activeColorSet;
    const std::int32_t timeType = field->getTimeType();
    field->changeTimeType(kNeutralTimeType, 0, 0, 1);
    const Vector3 base = model->getPosition();
    // Aims at the middle of the model: with its base at y = 10 and a size of 2, the view centres
    // on 11.
    const float lookAt[3] = {base.getX(), base.getY() + size * 0.5f, base.getZ()};
    const float angles[3] = {viewPitch * kDegrees, viewYaw * kDegrees, viewRoll * kDegrees};
    (void)modelView.render(field, lookAt, angles, distance, fov, distance * 0.5f, distance * 0.5f + 300.0f);
    environment.activeColorSet = colours;
    field->changeTimeType(timeType, 0, 0, 1);
    // Comes after colours and time type are back, so whatever the scene script's hook sets is not
    // overwritten by them.
    BattleProc::runHook(field->getSceneScript(), "BattleMapColor");
}

// Paints from back to front: the captured field over the whole 1920 by 1080 area, the backdrop
// sprites, then the dim picture. A different order would cover the later layers.
void BattleTargetInfo::drawBackdrop() {
    if (state != kDetail && state != kBusy) {
        return;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (Zizuz::PRendering::PRenderTarget* capture = app->getPostProcessTargets().capture[0]) {
        if (auto* texture = static_cast<Zizuz::PRendering::PTexture2D*>(capture->m_texture)) {
            (void)UIDraw::textureRect(texture, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, white,
                                      nullptr, nullptr, 0);
        }
    }
    for (UIItem_Sprite2* image : backdrops) {
        drawWidget(image);
    }
    // The entry exists before its texture has loaded, so both are tested.
    if (backdropTexture != nullptr && backdropTexture->texture != nullptr) {
        // Fades in with the loading and follows the window's own alpha, but ends at half strength
        // so the capture stays visible through it.
        const float colour[4] = {1.0f, 1.0f, 1.0f, backdropTexture->fadeProgress() * m_colour[3] * 0.5f};
        (void)UIDraw::textureRect(backdropTexture->texture, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f,
                                  colour, nullptr, nullptr, 0);
    }
}

// Draws at the positions layoutAnalysis left behind, each panel before its contents. shows()
// decides whether a fact appears or a question mark does; revealed() decides only between white
// and orange.
void BattleTargetInfo::drawAnalysis() {
    if (ready == 0 || readyDelay > 0.0f || target == nullptr) {
        return;
    }
    KX3App* app = getApp();
    const float alpha = m_colour[3];
    const StatusData& data = target->getCharData();
    modelView.draw(alpha);
    drawWidget(panels[0]);
    drawWidget(nameText);
    // Level and HP.
    drawWidget(panels[1]);
    drawWidget(levelLabel);
    drawWidget(levelNumber);
    drawWidget(panelRule);
    drawWidget(rowLabels[0]);
    if (shows(kRevealHp)) {
        const bool white = revealed(kRevealHp);
        for (UIBtlNum* number : {rowNumbers[0], rowMaxNumbers[0]}) {
            if (number != nullptr) {
                number->colorTo(1.0f, white ? 1.0f : 0.5f, white ? 1.0f : 0.0f, 1.0f, 0.0f, 0);
            }
        }
        drawWidget(rowNumbers[0]);
        drawWidget(rowSlashes[0]);
        drawWidget(rowMaxNumbers[0]);
    } else if (panels[1] != nullptr) {
        drawUnknown(at(panels[1]).getX() + sizeOf(panels[1]).getX() * 0.5f, at(rowLabels[0]).getY(), 36.0f, true, "?");
    }
    // For such a target the value, shardel, drops and attack attributes are left out; level, HP,
    // description, elements and ailments are still drawn.
    const bool vardan = isVardan();
    if (!vardan) {
        drawWidget(valueLabel);
        // The right edge for whatever replaces the number, seven digit widths from its position:
        // 140 for digits 20 wide. The question mark and the fixed text both subtract their own
        // width from it.
        const float valueRight = at(valueNumber).getX() + digitWidth(valueNumber) * 7.0f;
        const NoteMonsTable* notes = app != nullptr ? app->getTables().noteMons : nullptr;
        // Looked up by the enemy's name. An enemy without a notebook row simply gets its number.
        const NoteMonsTable::MonsData* note = notes != nullptr ? notes->findByName(data.name.c_str()) : nullptr;
        if (!shows(kRevealValue)) {
            drawUnknown(valueRight - UIDraw::textWidth("?", 36.0f), at(valueLabel).getY(), 36.0f, false, "?");
        } else if (note != nullptr && (note->flags & kFixedValueFlag) != 0) {
            const char* text = getSystemText(kFixedValueText);
            const char* shown = text != nullptr ? text : "";
            // The text is drawn at a horizontal scale of 0.92, so its measured width is reduced
            // alike: 200 becomes 184. Otherwise it would end short of the right edge.
            const float w = UIDraw::textWidth(shown, 36.0f) * 92.0f / 100.0f;
            UIDraw::text(valueRight - w, at(valueLabel).getY(), shown, revealed(kRevealValue) ? kTextWhite : kRevealedByQuartz,
                         alpha, 36.0f, 0.92f, kTextShadow);
        } else {
            drawWidget(valueNumber);
        }
    }
    // The description.
    drawWidget(panels[2]);
    if (panels[2] != nullptr) {
        const Vector2 p = at(panels[2]);
        const float x = p.getX() + 0.75f * kCap;
        const float y = p.getY() + 0.75f * kCap;
        if (shows(kRevealDescription)) {
            UIDraw::text(x, y, data.text5.c_str(), revealed(kRevealDescription) ? kTextWhite : kRevealedByQuartz, alpha,
                         36.0f, 1.0f, kTextShadow);
        } else {
            drawUnknown(x, y, 36.0f, false, "???");
        }
    }
    if (!vardan) {
        // Shardel.
        drawWidget(panels[3]);
        drawWidget(shardelLabel);
        for (std::uint32_t n = 0; n < kShardels; ++n) {
            UIBtlNum* number = shardelNumbers[n];
            if (number == nullptr) {
                continue;
            }
            const Vector2 p = at(number);
            if (app != nullptr) {
                float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
                (void)app->drawIcon(kFirstShardelIcon + static_cast<std::int32_t>(n), p.getX() - 32.0f, p.getY(), 48.0f,
                                    48.0f, colour, 2.0f / 3.0f);
            }
            if (shows(kRevealShardel)) {
                drawWidget(number);
            } else {
                drawUnknown(p.getX(), p.getY(), 32.0f, false, "?");
            }
        }
        // The item drops.
        drawWidget(panels[4]);
        drawWidget(dropLabel);
        const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
        const ItemTable* itemTable = app != nullptr ? app->getTables().item : nullptr;
        const Vector2 label = at(dropLabel);
        float y = label.getY() + sizeOf(dropLabel).getY();
        const std::uint8_t flags[2] = {data.rateA, data.rateB};
        const std::uint8_t bits[2] = {kRevealDropA, kRevealDropB};
        for (std::uint32_t k = 0; k < 2; ++k) {
            const std::uint16_t item = data.dropPairs[0][k];
            // An empty slot is skipped before y moves on, so the second drop takes the first line
            // when the first is missing.
            if (flags[k] == 0 || item == kNoItem) {
                continue;
            }
            if (shows(bits[k])) {
                const ItemData* drop = itemTable != nullptr ? itemTable->find(item) : nullptr;
                char text[160];
                // Icon number and name travel in one string, as in "#12I name". Without the item's
                // row or the item manager the icon is 0, and a name too long for the buffer is cut
                // by snprintf.
                const std::int32_t icon =
                    drop != nullptr && items != nullptr ? items->getItemIconId(ItemRow::category(*drop), drop) : 0;
                std::snprintf(text, sizeof text, "#%dI %s", static_cast<int>(icon),
                              drop != nullptr ? drop->action.name.c_str() : "");
                UIDraw::text(label.getX() + 24.0f, y, text, revealed(bits[k]) ? kTextWhite : kRevealedByQuartz, alpha, 32.0f,
                             1.0f, kTextShadow);
            } else {
                drawUnknown(label.getX() + 32.0f, y, 32.0f, false, "?");
            }
            y += 32.0f;
        }
        // The attack attributes.
        drawWidget(panels[5]);
        drawWidget(attributeLabel);
        for (TargetInfoPoint* point : attributePoints) {
            drawWidget(point);
        }
    }
    // The elements: the last three only for an enemy that has them.
    drawWidget(panels[6]);
    drawWidget(elementLabel);
    // The choice is made here at drawing time, since the layout has placed and filled all the
    // gauges either way.
    const std::uint32_t elements = (target->stateFlags & kManyElementsFlag) != 0 ? kElements : 4;
    for (std::uint32_t n = 0; n < elements; ++n) {
        drawWidget(elementGauges[n]);
    }
    // The ailments.
    drawWidget(panels[7]);
    drawWidget(ailmentLabel);
    for (std::uint32_t q = 0; q < kAilments; ++q) {
        // The icon hangs 32 to the left of its text's position, so an ailment without a text
        // widget gets no icon either.
        if (app != nullptr && ailmentTexts[q] != nullptr) {
            const Vector2 p = at(ailmentTexts[q]);
            float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
            (void)app->drawIcon(kAilmentIcons[q], p.getX() - 32.0f, p.getY(), 48.0f, 48.0f, colour, 2.0f / 3.0f);
        }
        drawWidget(ailmentTexts[q]);
        drawWidget(ailmentNumbers[q]);
    }
    drawWidget(guideRule);
    drawWidget(guideText);
    drawWidget(closeGuideText);
}
