/*
 * Turns panel-relative drawing requests into calls to the shared sprite, text and icon drawers. A
 * Canvas captures the panel's world position and colours once, and its methods add their offsets
 * to that origin; the shorter overloads fill in the captured colours and pass on to the full ones.
 * The free functions look up and measure texts, and their results feed the text methods.
 */
#include "game/ui/ui_note_page_draw.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/draw/font_mgr.h"
#include "game/draw/texture_entry.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_panel_draw.h"

using Zizuz::PRendering::PTexture2D;

namespace NotePage {

// The values are copied, so a Canvas doesn't follow a panel that later moves or fades; build a new
// one for each drawing pass. The sheet is only borrowed and must outlive the Canvas.
Canvas::Canvas(const UIItem& panel, PTexture2D* pageSheet) : sheet(pageSheet) {
    getWorldColours(panel, colour, add);
    alpha = colour[3];
    const UIItem::Vector2 at = panel.getWorldState().positionWithOffset();
    x = at.getX();
    y = at.getY();
}

void Canvas::region(float dx, float dy, float w, float h, float left, float top, float right, float bottom) const {
    region(dx, dy, w, h, left, top, right, bottom, colour, add);
}

void Canvas::region(float dx, float dy, float w, float h, float left, float top, float right, float bottom,
                    const float* tint, const float* addTint) const {
    // Callers give the source as corners, but drawTexelQuad takes a size, hence the subtractions.
    drawTexelQuad(sheet, x + dx, y + dy, w, h, left, top, right - left, bottom - top, tint, addTint);
}

void Canvas::headerStrip(float v, float dy) const { region(0.0f, dy, 976.0f, 80.0f, 1072.0f, v, 2048.0f, v + 80.0f); }

void Canvas::frame(float dx, float dy, float w, float h) const { frame(dx, dy, w, h, colour); }

void Canvas::frame(float dx, float dy, float w, float h, const float* tint) const {
    drawNineSlice(sheet, x + dx, y + dy, w, h, 0.0f, 1152.0f, 24.0f, 24.0f, 96.0f, 96.0f, tint, add);
}

void Canvas::titlePlate(float dx, float dy, float v, bool narrow) const {
    // The width serves as both the drawn and the source width, so a narrow plate is cut off at
    // texel 304 + 336 = 640 instead of being squeezed.
    const float w = narrow ? 336.0f : 416.0f;
    region(dx, dy, w, 48.0f, 304.0f, v, 304.0f + w, v + 48.0f);
}

void Canvas::ruled(float dx, float dy, float w) const { ruled(dx, dy, w, colour); }

void Canvas::ruled(float dx, float dy, float w, const float* tint) const {
    if (sheet == nullptr) {
        return;
    }
    UIDraw::threeSlice(sheet, x + dx, y + dy, w, 16.0f, 0.0f, 1136.0f, 48.0f, 96.0f, 48.0f, tint, add, 16.0f, 1.0f, 0);
}

void Canvas::text(float dx, float dy, const char* shown, std::uint32_t colourWord, float textAlpha, float size,
                  float widthScale, std::uint32_t shadow) const {
    if (shown == nullptr || shown[0] == '\0') {
        return;
    }
    UIDraw::text(x + dx, y + dy, shown, colourWord, textAlpha, size, widthScale, shadow);
}

void Canvas::textRight(float endX, float dy, const char* shown, std::uint32_t colourWord, float textAlpha,
                       float size) const {
    // The width is measured at the size used for drawing and with no width scale, so the end meets
    // endX: a width of 120 with endX 900 starts at 780. A null text measures 0 and is then skipped
    // by text().
    text(endX - measure(shown, size), dy, shown, colourWord, textAlpha, size);
}

void Canvas::label(float dx, float dy, const char* shown, float size) const {
    // Labels are drawn with a width scale of 1.2, which measure() doesn't include.
    text(dx, dy, shown, kLabelBlue, alpha, size, 1.2f);
}

void Canvas::value(float dx, float dy, const char* shown, float size) const { text(dx, dy, shown, kDarkText, alpha, size); }

void Canvas::picture(const TextureEntry* image, float dx, float dy, float w, float h, float l, float t, float r,
                     float b, const float* tint, const float* addTint) const {
    if (image == nullptr || image->texture == nullptr) {
        return;
    }
    // The tint is copied so that the load fade changes only this picture's alpha, not the caller's
    // array.
    const float faded[4] = {tint[0], tint[1], tint[2], tint[3] * image->fadeProgress()};
    drawTexelQuad(image->texture, x + dx, y + dy, w, h, l, t, r - l, b - t, faded, addTint);
}

void Canvas::icon(std::int32_t id, float dx, float dy, float w, float h, const float* tint) const {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    float shown[4] = {tint[0], tint[1], tint[2], tint[3]};
    (void)app->drawIcon(id, x + dx, y + dy, w, h, shown, 1.0f, nullptr);
}

void Canvas::digits(float dx, float dy, const char* shown) const {
    drawBitmapText(x + dx, y + dy, shown, 1953.0f, 64.0f, 96.0f, 54.0f, 96.0f, 3, sheet, colour, add, 1, 0.0f,
                   nullptr);
}

void setPitch(std::int32_t full, std::int32_t half) {
    if (KX3App* app = getApp(); app != nullptr) {
        app->getFontMgr().setFixedPitch(full, half);
    }
}

const char* tableText(std::int32_t id) {
    const char* found = getSystemText(id);
    return found != nullptr ? found : "";
}

// An empty text counts as missing here, matching tableText, which gives "" in both cases.
bool hasText(std::int32_t id) {
    const char* found = getSystemText(id);
    return found != nullptr && found[0] != '\0';
}

float measure(const char* shown, float size) { return shown != nullptr ? UIDraw::textWidth(shown, size) : 0.0f; }

float squeezeTo(const char* shown, float size, float room) {
    const float width = measure(shown, size);
    // A text 200 wide in a room of 150 gives 0.75, and one 100 wide gives 1, so texts are never
    // stretched. The first test also keeps an empty text from dividing by zero.
    return width < 1.0f ? 1.0f : std::min(1.0f, room / width);
}

}  // namespace NotePage
