/*
 * Keeps world points and the sprites that follow them, and decides which are seen. The constructor
 * makes the marks from layout rows and gives each main and further mark the address of a point
 * stored in this object, so the setters only write a point and adjust tint, scale and visibility.
 * The further targets fill the front of fixed arrays, and subCount bounds what update and render
 * touch. Choosing a main target resets that count, so it must come before the further ones are
 * added.
 */
#include "game/battle/hud/ui_btl_marker.h"

#include "engine/rendering/renderer/renderer_base.h"
#include "framework/app/primitive_renderer.h"
#include "game/battle/battle_ui_rows.h"
#include "game/draw/custom_sprite.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

namespace {

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;

constexpr float kBob = 5.0f;
constexpr float kBobPeriod = 0.5f;
constexpr std::int32_t kBobCurve = 3;
constexpr float kSubMarkScale = 1.25f;
constexpr float kSmallScale = 0.75f;
constexpr float kGreyCursor = 0.3f;
constexpr float kGreyTarget = 0.5f;
constexpr std::uint32_t kDepthLessEqual = 2;

// Only x is tested, and exactly 10000 already counts as no point.
bool pointShown(const Vector3& p) { return p.getX() < UIBtlMarker::kNoPoint; }

// Absent marks are allowed here and in tint, since a missing row or a failed init leaves a null
// pointer.
void showIf(UIItem* item, bool shown) {
    if (item == nullptr) {
        return;
    }
    if (shown) {
        item->show();
    } else {
        item->hide();
    }
}

void tint(UIItem* item, float grey) {
    if (item != nullptr) {
        item->colorTo(grey, grey, grey, 1.0f, 0.0f, 0);
    }
}

bool shownMark(const UIItem* item) { return item != nullptr && !isUIItemHidden(item); }

}  // namespace

// The wave sprite comes first and the label over it. A label needs the sprite's texture, a mark
// that is not hidden and some alpha left.
void UIBtlMarker::UIItem_Marker::render() {
    UIItem_WaveSprite::render();
    if (label == nullptr || sprite == nullptr || isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    Zizuz::PRendering::PTexture2D* texture = sprite->m_texture;
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    const Vector2 at = getWorldPosition(true, true);
    const Zizuz::Math::Vector4 c = getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), getWorldAlpha(true)};
    using namespace BattleUiRows;
    // The label row supplies rectangles only; the image is the mark's own texture, so its source
    // rectangle must lie on that one. Dividing by the texture size turns texels into 0 to 1
    // coordinates, and the wave offset makes the label bob with its mark.
    const auto& r = label->layout;
    (void)UIDraw::texture(texture, at.getX() + waveOffsetX, at.getY() + waveOffsetY - kLabelLift, r[kLeft], r[kTop],
                          r[kRight], r[kBottom], r[kSourceLeft] / w, r[kSourceTop] / h, r[kSourceRight] / w,
                          r[kSourceBottom] / h, 0.0f, colour, nullptr, 0);
}

UIBtlMarker::UIBtlMarker(const BattleTable* table, UIScript* ui) : m_table(table), m_ui(ui) {
    (void)setName("UIBtlMarker");
    const BattleUIData* cursorRow = BattleUiRows::find(table, kCursorRow);
    const BattleUIData* targetRow = BattleUiRows::find(table, kTargetRow);
    const BattleUIData* subRow = BattleUiRows::find(table, kSubMarkRow);
    // The cursor and target marks must exist before the sub-marks, which take them as parents.
    cursorMark = makeMark(cursorRow, this, 1.0f);
    targetMark = makeMark(targetRow, this, 1.0f);
    targetSubMark = makeMark(subRow, targetMark, 1.0f);
    cursorSubMark = makeMark(subRow, cursorMark, 1.0f);
    for (UIItem_Marker*& mark : subMarks) {
        // The further marks use the target's row at half size.
        mark = makeMark(targetRow, this, 0.5f);
    }
    if (cursorMark != nullptr) {
        // The address is kept, not a position: a later write to cursorPoint moves the mark without
        // another call. The points must therefore stay where they are for as long as the marks
        // live.
        cursorMark->setTrackTarget(&cursorPoint);
    }
    if (targetMark != nullptr) {
        targetMark->setTrackTarget(&targetPoint);
        targetMark->addFlags(kTrackClampTop);
    }
    for (std::uint32_t n = 0; n < kSubTargets; ++n) {
        // Every further point begins as no point, until addSubTarget fills its slot.
        subPoints[n] = Vector3(kNoPoint, 0.0f, 0.0f);
        if (subMarks[n] != nullptr) {
            subMarks[n]->setTrackTarget(&subPoints[n]);
            subMarks[n]->addFlags(kTrackClampTop);
        }
    }
    const Vector2 at = BattleUiRows::position(subRow);
    for (UIItem_Marker* sub : {targetSubMark, cursorSubMark}) {
        if (sub != nullptr) {
            sub->addFlags(UIItem_WaveSprite::kAddParentWave);
            sub->scaleTo(kSubMarkScale, kSubMarkScale, 0.0f, 0);
            sub->moveTo(at.getX(), at.getY(), 0.0f, 0);
        }
    }
}

// The two sub-marks go before the marks they hang on.
UIBtlMarker::~UIBtlMarker() {
    delete targetSubMark;
    delete cursorSubMark;
    for (UIItem_Marker*& mark : subMarks) {
        delete mark;
        mark = nullptr;
    }
    delete targetMark;
    delete cursorMark;
}

// Returns null without a row or when init fails. The size factor scales the drawn rectangle but
// not the source one, so 0.5 shows the whole picture at half size: edges -32 and 32 become -16 and
// 16. The mark comes back hidden, already bobbing.
UIBtlMarker::UIItem_Marker* UIBtlMarker::makeMark(const BattleUIData* row, UIItem* parent, float sizeFactor) {
    if (row == nullptr) {
        return nullptr;
    }
    using namespace BattleUiRows;
    const auto& r = row->layout;
    auto* mark = new UIItem_Marker;
    if (!mark->init(parent, sizeFactor * r[kLeft], sizeFactor * r[kTop], sizeFactor * r[kRight],
                    sizeFactor * r[kBottom], r[kSourceLeft], r[kSourceTop], r[kSourceRight], r[kSourceBottom],
                    image(row, m_ui))) {
        delete mark;
        return nullptr;
    }
    mark->moveTo(r[kPosX], r[kPosY], 0.0f, 0);
    mark->fadeTo(1.0f, 0.0f, 0);
    mark->setWave(0.0f, kBob, kBobPeriod, true, kBobCurve);
    mark->hide();
    return mark;
}

void UIBtlMarker::setCursor(const Vector3& point, bool active, bool withSubMark) {
    cursorPoint = point;
    tint(cursorMark, active ? 1.0f : kGreyCursor);
    // Without the sub-mark option the sub-mark's visibility is left as it was, and the cursor's
    // scale is set back to 1.
    if (withSubMark) {
        showIf(cursorSubMark, !active);
    }
    showIf(cursorMark, pointShown(point));
    if (!withSubMark && cursorMark != nullptr) {
        cursorMark->scaleTo(1.0f, 1.0f, 0.0f, 0);
    }
}

void UIBtlMarker::setMainTarget(const Vector3& point, bool active, bool small, bool showArgument) {
    (void)showArgument;
    // Forgets the further targets, so add them after this call, not before.
    subCount = 0;
    targetPoint = point;
    const std::int32_t picture = small ? kSmallTargetRow : kTargetRow;
    // The picture is swapped only when it differs from the one showing. The new row is remembered
    // only if it was found, so a missing row is looked up again next time.
    if (targetMark != nullptr && picture != m_targetPicture) {
        if (const BattleUIData* row = BattleUiRows::find(m_table, picture)) {
            BattleUiRows::showImage(targetMark, row, m_ui, nullptr);
            m_targetPicture = picture;
        }
    }
    if (active) {
        tint(targetMark, 1.0f);
        showIf(targetSubMark, false);
    } else {
        tint(targetMark, kGreyTarget);
        showIf(targetSubMark, !small);
    }
    if (targetMark != nullptr) {
        const float s = small ? kSmallScale : 1.0f;
        targetMark->scaleTo(s, s, 0.0f, 0);
    }
    showIf(targetMark, pointShown(point));
}

void UIBtlMarker::setAltPoint(const Vector3& point) {
    altPoint = point;
    // Stays on until hide(); a new main target does not switch it off.
    useAltPoint = true;
}

void UIBtlMarker::addSubTarget(const Vector3& point) {
    if (subCount >= kSubTargets) {
        return;
    }
    subPoints[subCount] = point;
    showIf(subMarks[subCount], true);
    ++subCount;
}

// The marks are not hidden here; a count of zero is enough to keep update and render away from
// them. Their labels are dropped, so a reused slot starts without one.
void UIBtlMarker::clearSubTargets() {
    subCount = 0;
    for (UIItem_Marker* mark : subMarks) {
        if (mark != nullptr) {
            mark->label = nullptr;
        }
    }
}

// Projects the world point afresh instead of asking the mark, so it also works when the marks are
// absent.
Vector2 UIBtlMarker::getTargetScreenPos() const {
    const Vector3& p = useAltPoint ? altPoint : targetPoint;
    const float point[3] = {p.getX(), p.getY(), p.getZ()};
    float screen[2] = {};
    float depthValue = 0.0f;
    (void)UIServices::projectToScreen(point, screen, &depthValue);
    return Vector2(screen[0], screen[1]);
}

// Gives the mark's own position, or (0, 0) when there is no mark or it has no sprite.
Vector2 UIBtlMarker::getMarkerSpritePos() const {
    const UIItem_Marker* mark = useAltPoint ? subMarks[0] : targetMark;
    if (mark == nullptr || mark->sprite == nullptr) {
        return Vector2(0.0f, 0.0f);
    }
    return mark->getWorldPosition(true, true);
}

// With the alternative point in use the answer is false whatever the target's mark does.
bool UIBtlMarker::isTargetMarkHidden() const { return !useAltPoint && !shownMark(targetMark); }

void UIBtlMarker::hide() {
    UIItem::hide();
    showIf(cursorMark, false);
    showIf(targetMark, false);
    // All twelve are hidden, not just the counted ones. The target's point, unlike the cursor's,
    // keeps its last value.
    for (UIItem_Marker* mark : subMarks) {
        showIf(mark, false);
    }
    subCount = 0;
    useAltPoint = false;
    cursorPoint = Vector3(kNoPoint, 0.0f, 0.0f);
}

bool UIBtlMarker::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem_Marker* mark : {cursorMark, targetMark, targetSubMark, cursorSubMark}) {
        if (mark != nullptr) {
            (void)mark->update(dt);
        }
    }
    // Only the slots in use advance; the rest stand still until they are filled again.
    for (std::uint32_t n = 0; n < subCount; ++n) {
        if (subMarks[n] != nullptr) {
            (void)subMarks[n]->update(dt);
        }
    }
    // Brings the target mark's alpha into line with its hidden state, to 0 or 1 over one step. It
    // waits for a running colour change to end, so that change is not cut short.
    if (targetMark != nullptr && !targetMark->getColorValue().isRunning()) {
        const float alpha = targetMark->getWorldAlpha(true);
        if (isUIItemHidden(targetMark) && alpha > 0.0f) {
            targetMark->fadeTo(0.0f, dt, 0);
        } else if (!isUIItemHidden(targetMark) && alpha < 1.0f) {
            targetMark->fadeTo(1.0f, dt, 0);
        }
    }
    return true;
}

void UIBtlMarker::render() {
    Zizuz::PRendering::PRendererBase* renderer = FPrimitiveRenderer::getRenderer();
    // The depth test is off only while the marks draw and is switched on afterwards, whatever it
    // was before. Without a renderer the marks are still asked to draw.
    if (renderer != nullptr) {
        (void)renderer->setDepthTest(false, kDepthLessEqual);
    }
    for (UIItem_Marker* mark : {cursorMark, targetMark, targetSubMark, cursorSubMark}) {
        if (shownMark(mark)) {
            mark->render();
        }
    }
    for (std::uint32_t n = 0; n < subCount; ++n) {
        if (shownMark(subMarks[n])) {
            subMarks[n]->render();
        }
    }
    if (renderer != nullptr) {
        (void)renderer->setDepthTest(true, kDepthLessEqual);
    }
}
