// The pause menu's picture: the dimmed field, the panel with its pattern,
// the wheel cut-outs and the rising strips, the title plate, the five
// entries with the highlight of the current one, the cursor and the options
// sub-screen.
#include "game/app/kx3_app.h"
#include "game/draw/three_slice.h"
#include "game/menu/pause/pause_menu.h"
#include "game/menu/pause/pause_menu_options.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr std::uint32_t kWhiteImage = 0;
constexpr std::uint32_t kWindow2Image = 4;
// Scales the panel's alpha for the cut-outs: a half faded panel draws them at 0.5 * 0.3 = 0.15.
constexpr float kTrimAlpha = 0.3f;
constexpr float kDisabledShade = 0.45f;

// Where the cut-outs stand: the first five from the root's x, the last five
// beside the panel's bottom.
constexpr float kTrimPlaces[PauseMenuScreen::kTrimCount][2] = {
    {0, 44}, {0, 0}, {0, -48}, {0, -111.5f}, {0, 244}, {536, 900}, {492, 856}, {444, 808}, {380.5f, 744.5f}, {543, 714}};

// A rectangle of the texture given in texels.
void drawTexels(PTexture2D* texture, float x, float y, float width, float height, float u0, float v0, float u1,
                float v1, const float* colour, const float* add) {
    // The draw call takes texture coordinates as fractions, so texels are divided by the texture's
    // size.
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    (void)UIDraw::textureRect(texture, x, y, x + width, y + height, u0 / w, v0 / h, u1 / w, v1 / h, 0.0f, colour, add,
                              nullptr, 0);
}

}  // namespace

// The cut-outs follow the root's x but have fixed heights, so they stay put while the panel rises.
// Cut-out 5 stands at 650.5 + 536 = 1186.5, 900. Place and alpha are set anew on each draw, in no
// time.
void PauseMenuScreen::drawTrims(float alpha) {
    const float rootX = root->getPosition().getX();
    for (std::uint32_t n = 0; n < kTrimCount; ++n) {
        if (trims[n] == nullptr) {
            continue;
        }
        trims[n]->fadeTo(alpha * kTrimAlpha, 0.0f, 0);
        trims[n]->moveTo(rootX + kTrimPlaces[n][0], kTrimPlaces[n][1], 0.0f, 0);
        trims[n]->draw();
    }
}

// Relies on render having checked the app and the root.
void PauseMenuScreen::drawPanel(float alpha) {
    KX3App* app = getApp();
    PTexture2D* window2 = app->getSystemTexture(kWindow2Image);
    const UIItem::Vector4 c = root->getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    const float rootX = root->getPosition().getX();
    const float rootY = root->getPosition().getY();
    // The strips keep their foot at 1080 and grow upwards with alpha: the top is at 540 for alpha
    // 0, 270 for 0.5 and 0 for 1.
    const float top = 1080.0f - (alpha * 0.5f + 0.5f) * 1080.0f;
    // The strips reach 20 past the panel on either side: 650.5 - 20 = 630.5 here, and 1209.5 + 80
    // = 1289.5 against 1269.5 on the right.
    drawTexels(window2, 630.5f, top, 80.0f, 1080.0f - top, 1265, 0, 1345, 1024, colour, nullptr);
    drawTexels(window2, 1209.5f, top, 80.0f, 1080.0f - top, 1185, 0, 1265, 1024, colour, nullptr);
    drawTexels(window2, rootX + 59.0f, rootY + 72.0f, 501.0f, 246.0f, 1345, 776, 1846, 1022, colour, nullptr);
    // Ties the highlight to the cursor's sway: an offset of -12 gives 0, 0 gives 0.4 and 12 gives
    // 0.8, each times the panel's alpha.
    const float pulse = (cursor->waveOffsetX * 0.4f / 12.0f + 0.4f) * alpha;
    const float highlight[4] = {1.0f, 1.0f, 1.0f, pulse};
    const float dimmed[4] = {kDisabledShade, kDisabledShade, kDisabledShade, alpha};
    for (std::int32_t n = 0; n < kEntryCount; ++n) {
        // Entry pictures lie 80 texels apart but are drawn 106 apart: entry 2 takes rows 640 to
        // 720 and stands 562 below the root. A disabled entry under the cursor is dimmed and still
        // highlighted.
        const float v = 480.0f + 80.0f * static_cast<float>(n);
        drawTexels(window2, rootX + 141.5f, rootY + 350.0f + 106.0f * static_cast<float>(n), 336.0f, 80.0f, 160, v,
                   496, v + 80.0f, disabled[n] != 0 ? dimmed : colour, n == cursorIndex ? highlight : nullptr);
    }
}

// Draws from back to front, so the order of the calls is the layering. It also runs while closing,
// which shows the fade-out.
void PauseMenuScreen::render() {
    KX3App* app = getApp();
    if (state == kClosed || app == nullptr || root == nullptr) {
        return;
    }
    const float alpha = root->getWorldAlpha(true);
    // The field darkens along with the panel, to half black at full alpha.
    const float dim[4] = {0.0f, 0.0f, 0.0f, alpha * 0.5f};
    (void)UIDraw::textureRect(app->getSystemTexture(kWhiteImage), 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                              0.0f, dim, nullptr, nullptr, 0);
    const UIItem::Vector4 c = root->getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    // The body is drawn from height 0, not the root's y, so it only fades while the plate and
    // entries rise over it.
    drawThreeSliceVertical(app->getSystemTexture(kWindow2Image), kRootX, 0.0f, 1080.0f, 1.0f, 1345.0f, 0.0f, 5.0f,
                           5.0f, 5.0f, colour, nullptr, 619.0f, &UIDraw::texture);
    pattern->render();
    drawTrims(alpha);
    drawPanel(alpha);
    // Hands the panel's alpha to the cursor so that both fade together.
    cursor->fadeTo(alpha, 0.0f, 0);
    cursor->render();
    options->render();
}
