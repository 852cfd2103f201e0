/*
 * Draws a place banner and a text standing in the scene, and hands both to the field through one
 * pair object. The field calls the pair, which sets texts, visibility and fades on its two items
 * and enters them in the UI script. The banner's world alpha drives its opacity and, while popping
 * is set, also its width, so one fade runs the whole pop. The banner has to be shown before it is
 * popped or faded out, since both calls do nothing on a hidden item. Render measures the texts and
 * passes the widths to the static layout, which does the placing.
 */
#include "game/menu/hud/ui_item_place_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/font_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/three_slice.h"
#include "game/field/field_map.h"
#include "game/field/map_records.h"
#include "game/menu/hud/hud_images.h"
#include "game/ui/ui_script.h"

namespace {

constexpr std::int32_t kPopCurve = 2;
constexpr std::int32_t kFadeOutCurve = 3;
constexpr float kIconCell = 96.0f;
constexpr std::uint32_t kIconsPerRow = 6;
constexpr std::uint32_t kNameColour = 0xFFFFFFFFu;
constexpr std::uint32_t kOutline = 0xFF000000u;
constexpr std::uint32_t kSubtitle1Colour = 0xFFCDCDCDu;
constexpr std::uint32_t kSubtitle2Colour = 0xFF9BA689u;
// Slots of the UI script. The pair's constructor fills them and its destructor checks the same
// two.
constexpr std::int32_t kBannerItem = 0;
constexpr std::int32_t kNextItem = 1;

// A null text becomes an empty one, and a long text is cut to size - 1 bytes so that the ending
// zero still fits.
void copyText(char* out, std::size_t size, const char* text) { std::snprintf(out, size, "%s", text != nullptr ? text : ""); }

float measured(KX3App& app, const char* text, float size) {
    float width = 0.0f;
    float height = 0.0f;
    app.measureText(text, size, 0, &width, &height);
    return width;
}

// Kind 0 has no icon and kAlternativePlate picks another plate row instead; other kinds number the
// icon cells from 1.
bool hasIcon(std::int32_t kind) { return kind != 0 && kind != UIItem_PlaceWindow::kAlternativePlate; }

}  // namespace

// ---- The banner ----

UIItem_PlaceWindow::UIItem_PlaceWindow() = default;

// Restarts the show time even when the banner is already up. The timer runs from here and not from
// the pop, so the pop's time comes out of it if popBanner follows at once. Visibility and alpha
// stay as they were.
void UIItem_PlaceWindow::setTexts(const char* newName, const char* newSubtitle1, const char* newSubtitle2,
                                  std::int32_t newIconKind, std::int32_t newObjectIndex) {
    objectIndex = newObjectIndex;
    iconKind = newIconKind;
    copyText(name, sizeof name, newName);
    copyText(subtitle1, sizeof subtitle1, newSubtitle1);
    copyText(subtitle2, sizeof subtitle2, newSubtitle2);
    showTimer = kShowTime;
}

// Clears popping so that the plate keeps its full width while it fades; otherwise the falling
// alpha would narrow it again. showTimer is left running.
void UIItem_PlaceWindow::fadeOut(float duration) {
    if (isHiddenInTree()) {
        return;
    }
    popping = 0;
    fadeTo(0.0f, duration, kFadeOutCurve);
}

bool UIItem_PlaceWindow::update(float dt) {
    // Zero means the time has run out. Setting it to exactly 0 makes the fade start once per
    // setTexts. Time also passes while the banner is hidden, but then no fade is started.
    if (showTimer != 0.0f) {
        showTimer -= dt;
        if (showTimer <= 0.0f) {
            showTimer = 0.0f;
            if (!isHiddenInTree()) {
                popping = 0;
                fadeTo(0.0f, kFadeTime, kFadeOutCurve);
            }
        }
    }
    return UIItem::update(dt);
}

// Content wider than 214 widens the plate by the excess. With an icon, a first subtitle of 60 and
// a name of 200, content is 94 + 60 + 200 = 354 and the plate 354 - 214 + 432 = 572; without
// popping it starts at 960 - 286 = 674 and the texts at 960 - 177 - 12 = 771. An icon asks for the
// taller plate even without a second subtitle.
UIItem_PlaceWindow::Layout UIItem_PlaceWindow::layout(std::int32_t iconKind, bool hasSubtitle2, float subtitle1Width,
                                                      float nameWidth, bool popping, float alpha) {
    Layout out;
    out.icon = hasIcon(iconKind);
    out.secondLine = out.icon || hasSubtitle2;
    out.iconWidth = out.icon ? 94.0f : 0.0f;
    out.content = out.iconWidth + subtitle1Width + nameWidth;
    out.plateWidth = out.content > 214.0f ? out.content - 214.0f + 432.0f : 432.0f;
    if (popping) {
        // k is the share of the width the pop starts from, larger for long names. For a name of
        // 200 on a plate of 572 it is 0.17, raised to 0.25, so the scale is 0.25 at alpha 0, 0.625
        // at alpha 0.5 and 1 at alpha 1. Ending at 1 lets popping be cleared later without a jump.
        const float k = std::clamp(nameWidth * 0.5f / out.plateWidth, 0.25f, 0.6f);
        out.scale = (1.0f - k) * alpha + k;
    }
    out.plateX = kCentreX - out.plateWidth * 0.5f * out.scale;
    out.plateHeight = out.secondLine ? 80.0f : 56.0f;
    out.plateTexelY = iconKind == kAlternativePlate ? 872.0f : 768.0f;
    out.textX = kCentreX - out.content * 0.5f - (out.icon ? 12.0f : 0.0f);
    return out;
}

void UIItem_PlaceWindow::render() {
    KX3App* app = getApp();
    const float alpha = getWorldAlpha(true);
    if (app == nullptr || isHiddenInTree() || alpha == 0.0f) {
        return;
    }
    const KX3App::SystemImage image = HudImages::get(*app, HudImages::kWindow1);
    // The 8 is the gap between the first subtitle and the name, left out along with an empty
    // subtitle.
    const float sub1 = subtitle1[0] != '\0' ? measured(*app, subtitle1, 22.0f) + 8.0f : 0.0f;
    const float nameWidth = measured(*app, name, 48.0f);
    const Layout at = layout(iconKind, subtitle2[0] != '\0', sub1, nameWidth, popping != 0, alpha);
    const Vector4 world = getWorldColor(true);
    const Vector4 add = getWorldAddColor();
    const float colour[4] = {world.getX(), world.getY(), world.getZ(), alpha};
    const float addColour[4] = {add.getX(), add.getY(), add.getZ(), add.getW()};
    drawThreeSliceSymmetric(image.texture, at.plateX, kTop, at.plateWidth, at.plateHeight, 0.0f, at.plateTexelY,
                            192.0f, 48.0f, colour, addColour, at.plateHeight, at.scale, 0);
    // The strip behind the second line lies inside the taller plate (58 to 138) and comes from 80
    // texels below the plate's own row, so it follows the alternative plate too.
    if (at.secondLine) {
        drawThreeSliceSymmetric(image.texture, at.plateX, 102.0f, at.plateWidth, 24.0f, 0.0f, at.plateTexelY + 80.0f,
                                192.0f, 48.0f, colour, addColour, 24.0f, at.scale, 0);
    }
    // While the banner pops its texts are already opaque.
    const float textAlpha = popping != 0 ? std::min(1.0f, std::max(1.0f, 1.25f * alpha)) : alpha;
    (void)app->drawPlainTextAt(at.textX + at.iconWidth + sub1, 67.0f, name, kNameColour, 0.0f, textAlpha, 48.0f,
                               1.0f, 0, kOutline, HudImages::kUtf8);
    if (subtitle1[0] != '\0') {
        (void)app->drawPlainTextAt(at.textX + at.iconWidth, 89.0f, subtitle1, kSubtitle1Colour, 0.0f, textAlpha,
                                   22.0f, 1.0f, 0, 0, HudImages::kUtf8);
    }
    if (at.secondLine && subtitle2[0] != '\0') {
        // A second subtitle that is too wide is squeezed sideways, leaving 8 at each end. With
        // content 354 and an icon the room is 354 - 94 - 16 = 244, so a width of 305 is drawn at
        // 0.8. The lower bound of 1 keeps the factor positive for very short names.
        const float room = std::max(1.0f, at.content - at.iconWidth - 16.0f);
        const float width = measured(*app, subtitle2, 18.0f);
        const float squeeze = width > room ? room / width : 1.0f;
        const float left = at.textX + at.iconWidth + (at.content - at.iconWidth - width * squeeze) * 0.5f;
        (void)app->drawPlainTextAt(left, 117.0f, subtitle2, kSubtitle2Colour, 0.0f, textAlpha, 18.0f, squeeze, 0, 0,
                                   HudImages::kUtf8);
    }
    if (at.icon) {
        // Kind 8 is cell 7, that is column 1 of row 1, so its texels start at u 96 and v 672 + 96
        // = 768.
        const auto cell = static_cast<std::uint32_t>(iconKind - 1);
        const float u = static_cast<float>(cell % kIconsPerRow) * kIconCell;
        const float v = 672.0f + static_cast<float>(cell / kIconsPerRow) * kIconCell;
        float uv[4];
        HudImages::texels(image, u, v, u + kIconCell, v + kIconCell, uv);
        (void)drawTextureRect(image.texture, at.textX, 52.0f, at.textX + kIconCell, 52.0f + kIconCell, uv[0], uv[1],
                              uv[2], uv[3], 0.0f, colour, addColour, nullptr, 0);
    }
}

// ---- The next-place text ----

void UIItem_PlaceWindowNext::setText(const char* newText, std::int32_t newObjectIndex) {
    objectIndex = newObjectIndex;
    copyText(text, sizeof text, newText);
    KX3App* app = getApp();
    // An empty text, or no app to measure with, gives the smallest plate, 32 wide. This measures
    // at kMeasureSize, while render measures again at kSceneSize for the text in the scene.
    const float width = text[0] != '\0' && app != nullptr ? measured(*app, text, kMeasureSize) + 74.0f : 32.0f;
    Zizuz::PRendering::PTexture2D* texture = app != nullptr ? HudImages::get(*app, HudImages::kWindow1).texture : nullptr;
    setData(width, 32.0f, 416.0f, 160.0f, 32, 32, 32, texture);
}

bool UIItem_PlaceWindowNext::update(float dt) {
    timer = std::max(0.0f, timer - dt);
    return UIItem::update(dt);
}

void UIItem_PlaceWindowNext::render() {
    KX3App* app = getApp();
    const EntryBox* link = m_field != nullptr ? m_field->getMapLink(objectIndex) : nullptr;
    const float alpha = getWorldAlpha(true);
    if (app == nullptr || link == nullptr || isHiddenInTree() || alpha == 0.0f || text[0] == '\0') {
        return;
    }
    // The link's world matrix is the inverse of the box matrix it keeps:
    // (0, 0, 0.5) of the box in the world.
    const float* m = link->worldToBox.m;
    // Taking the translation off first leaves only the 3x3 part to invert. For a matrix that only
    // moves by (-10, 0, -20) this gives (10, 0, 20.5), which is already the world point.
    const float local[3] = {0.0f - m[12], 0.0f - m[13], 0.5f - m[14]};
    // The box matrix's rotation-and-scale part inverted by its cofactors.
    float centre[3] = {};
    {
        const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        // A flattened box matrix has no inverse; the text is left out rather than divided by zero.
        if (det == 0.0f) {
            return;
        }
        const float inv[9] = {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
                              (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
                              (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
        for (std::uint32_t r = 0; r < 3; ++r) {
            centre[r] = inv[r * 3] * local[0] + inv[r * 3 + 1] * local[1] + inv[r * 3 + 2] * local[2];
        }
    }
    std::int32_t w = 0;
    std::int32_t h = 0;
    (void)app->getFontMgr().measureTextUtf8(text, kSceneSize, &w, &h, nullptr, 1.0f);
    float worldWidth = 0.0f;
    float unused = 0.0f;
    app->getFontMgr().toScreen(static_cast<float>(w), 0.0f, &worldWidth, &unused);
    const float ax = link->rotation[0];
    const float ay = link->rotation[1];
    const float az = link->rotation[2];
    // The columns of the rotation about x, then y, then z, from the link's angles in radians. With
    // all angles 0 they are the world axes. The text runs along x, stands up along y and is
    // layered along z.
    const float x[3] = {std::cos(az) * std::cos(ay), std::sin(az) * std::cos(ay), -std::sin(ay)};
    const float y[3] = {std::cos(az) * std::sin(ay) * std::sin(ax) - std::sin(az) * std::cos(ax),
                        std::sin(az) * std::sin(ay) * std::sin(ax) + std::cos(az) * std::cos(ax),
                        std::cos(ay) * std::sin(ax)};
    const float z[3] = {std::sin(az) * std::sin(ax) + std::cos(az) * std::sin(ay) * std::cos(ax),
                        std::sin(az) * std::sin(ay) * std::cos(ax) - std::cos(az) * std::sin(ax),
                        std::cos(ay) * std::cos(ax)};
    // The black copy goes first and the white one 0.05 further along z, which keeps them off the
    // same plane. Stepping back half the width along x centres the text on the link.
    for (const auto& [depth, colour] : {std::pair{0.25f, 0xFF000000u}, std::pair{0.3f, 0xFFFFFFFFu}}) {
        float origin[3];
        for (std::uint32_t k = 0; k < 3; ++k) {
            origin[k] = centre[k] - worldWidth * 0.5f * x[k] + 0.8f * y[k] + depth * z[k];
        }
        (void)app->drawText3D(text, kSceneSize, x, y, z, origin, colour, alpha);
    }
}

// ---- The pair behind the field's seam ----

FieldPlaceWindowPair::FieldPlaceWindowPair(FieldMap* field, UIScript* script) : m_script(script) {
    // -1 stands for no object. Both items start hidden, and the script is given pointers to
    // members of this pair, so the pair must take them out again before it goes.
    banner.objectIndex = -1;
    banner.hide();
    banner.moveTo(UIItem_PlaceWindow::kCentreX, UIItem_PlaceWindow::kTop, 0.0f, 0);
    next.setField(field);
    next.setText("", -1);
    next.hide();
    if (m_script != nullptr) {
        (void)m_script->setItem(kBannerItem, &banner, -1, -1);
        (void)m_script->setItem(kNextItem, &next, -1, -1);
    }
}

// A slot is released only if it still holds this pair's item, so an item put there since is left
// alone. The script, if there is one, must still exist here.
FieldPlaceWindowPair::~FieldPlaceWindowPair() {
    if (m_script != nullptr) {
        if (m_script->getItem(kBannerItem) == &banner) {
            (void)m_script->releaseItem(kBannerItem);
        }
        if (m_script->getItem(kNextItem) == &next) {
            (void)m_script->releaseItem(kNextItem);
        }
    }
}

// Leaves the banner shown but fully transparent, which is the state popBanner needs to start from.
void FieldPlaceWindowPair::showBanner() {
    banner.show();
    banner.fadeTo(0.0f, 0.0f, 0);
}

void FieldPlaceWindowPair::popBanner() {
    if (banner.isHiddenInTree()) {
        return;
    }
    // Set before the fade so that render scales the plate from the first popped frame on.
    banner.popping = 1;
    banner.fadeTo(1.0f, UIItem_PlaceWindow::kPopTime, kPopCurve);
}

void FieldPlaceWindowPair::showNext(const char* text, std::int32_t objectIndex) {
    next.show();
    next.fadeTo(1.0f, 0.0f, 0);
    next.timer = 0.0f;
    next.setText(text, objectIndex);
}

namespace {

// Made with new and deleted by the function below; the two are installed together so that they
// stay matched.
FieldPlaceWindows* makePlaceWindows(FieldMap* field, UIScript* script) { return new FieldPlaceWindowPair(field, script); }

void releasePlaceWindows(UIScript*, FieldPlaceWindows* windows) { delete windows; }

}  // namespace

void installPlaceWindows() { setFieldPlaceWindowsMaker(&makePlaceWindows, &releasePlaceWindows); }
