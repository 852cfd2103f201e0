// The log window's frame: the dimmed field behind it, the bands, the header
// with the help texts, the tab switcher with its button icons, and the
// pieces both tabs share (highlight, scroll bar, pointer).
#include <algorithm>
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/renderer/renderer.h"
#include "game/app/kx3_app.h"
#include "game/draw/panel_strips.h"
#include "game/draw/sprite_renderer.h"
#include "game/missions/log/msg_log_art.h"
#include "game/missions/log/msg_log_screen.h"
#include "game/missions/msg_log.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
constexpr std::int32_t kHelpConfirmText = 1103;
constexpr std::int32_t kHelpTabText = 1104;
constexpr float kHelpSize = 36.0f;
constexpr float kHelpRight = 1808.0f;
constexpr float kHelpGap = 18.0f;
constexpr std::uint32_t kWhiteWord = 0xFFFFFFFFu;
// Blend factors: source alpha, its inverse, one.
constexpr std::int32_t kSourceAlpha = 6;
// As the destination factor this gives ordinary transparency, while one gives additive light.
constexpr std::int32_t kInverseSourceAlpha = 7;
constexpr std::int32_t kOne = 1;

// Lets callers pass a sheet rectangle whole; addColour is added to the picture's colour, and null
// adds nothing.
void quad(PTexture2D* texture, float x, float y, float w, float h, const MsgLogArt::Rect& r, const float* colour,
          const float* addColour = nullptr) {
    drawTexelQuad(texture, x, y, w, h, static_cast<float>(r.left), static_cast<float>(r.top),
                  static_cast<float>(r.width), static_cast<float>(r.height), colour, addColour);
}

void setBlend(std::int32_t destination) {
    if (Zizuz::PRendering::PRenderer* renderer = getRenderer(); renderer != nullptr) {
        (void)renderer->setBlendMode(true, kSourceAlpha, destination);
    }
}

// Null for a missing table or, through find, a missing text; the header leaves such a help out.
const char* tableText(const KX3App& app, std::int32_t id) {
    const TextTable* texts = app.getTables().text;
    return texts != nullptr ? texts->find(id) : nullptr;
}

// The captured field view, or nothing when no capture exists yet.
PTexture2D* capturedField(KX3App& app) {
    const PostProcessTargets::Target* capture = app.getPostProcessTargets().capture[0];
    return capture != nullptr ? static_cast<PTexture2D*>(capture->m_texture) : nullptr;
}

}  // namespace

// The share of the list that fits the 724-pixel track sets the length: a total of 1448 gives 362.
// Short lists fill the track, and long ones stop shrinking at 96 so the two 24-pixel caps keep a
// middle between them.
float MsgLogScreen::thumbLength(float total) {
    return std::max(724.0f * std::min(724.0f / total, 1.0f), 96.0f);
}

// Maps the scrolled share onto the free part of the track, which starts at 180. A total of 1448
// scrolled by 378 is half of its range of 756, so the top is 0.5 * (724 - 362) + 180 = 361. Lists
// that fit the view stay at 180.
float MsgLogScreen::thumbTop(float offset, float total) {
    const float range = total - kViewHeight;
    const float share = range > 0.0f ? std::clamp(offset / range, 0.0f, 1.0f) : 0.0f;
    return share * (724.0f - thumbLength(total)) + 180.0f;
}

// Paints back to front: field, fade, dimming, lists, bands, header, tab switcher. The bands must
// follow the lists, as rows scroll on beneath them.
void MsgLogScreen::render() {
    KX3App* app = getApp();
    // Nothing is drawn while the log is closed, a fade is busy or one of the two lowest capture
    // request bits is set.
    if (app == nullptr || !m_log.isOpen() || app->getFadeBusy() != 0 || (app->getSceneCaptureRequest() & 3) != 0) {
        return;
    }
    const MsgLog::WindowState& state = m_log.getWindowState();
    const float s = state.slide.current;
    // The slide doubles as the opacity: -128 gives 0, -64 gives 0.5 and 0 gives 1.
    const float alpha = (s + 128.0f) / 128.0f;
    setBlend(kInverseSourceAlpha);
    if (PTexture2D* field = capturedField(*app); field != nullptr) {
        const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
        (void)UIDraw::textureRect(field, 0.0f, 0.0f, kScreenWidth, kScreenHeight, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f,
                                  white, nullptr, nullptr, 0);
    }
    app->drawFade(0);
    // Set again so the dimming doesn't depend on the blend state drawFade leaves behind.
    setBlend(kInverseSourceAlpha);
    const float dim[4] = {0.0f, 0.0f, 0.0f, 0.65f * alpha};
    (void)UIDraw::textureRect(app->getSystemTexture(UIServices::kImageWhite), 0.0f, 0.0f, kScreenWidth, kScreenHeight,
                              0.0f, 0.0f, 1.0f, 1.0f, 0.0f, dim, nullptr, nullptr, 0);
    // Each list has its own fade, so both can be drawn in one frame while the tabs change over.
    if (state.tabFade[0].current > 0.0f) {
        drawLogTab(state.tabFade[0].current);
    }
    if (state.tabFade[1].current > 0.0f) {
        drawActiveVoiceTab(state.tabFade[1].current);
    }
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    PTexture2D* sheet = getLogImage();
    // The bands come in from opposite edges: as the slide goes from -128 to 0, the top one moves
    // from -128 to 0 and the bottom one from 1008 to 880, where it ends at the screen's lower
    // edge.
    quad(sheet, 0.0f, s, kScreenWidth, 200.0f, MsgLogArt::kTopBand, white);
    quad(sheet, 0.0f, 880.0f - s, kScreenWidth, 200.0f, MsgLogArt::kBottomBand, white);
    drawHeader(s, alpha);
    drawTabSwitcher(alpha);
}

// Everything here is offset by the slide s, so the header travels with the top band.
void MsgLogScreen::drawHeader(float s, float alpha) {
    KX3App* app = getApp();
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    PTexture2D* window4 = app->getSystemTexture(UIServices::kImageWindow4);
    drawSegmentRow(window4, 0.0f, s, 160.0f, MsgLogArt::kHeaderSrcY, MsgLogArt::kHeaderSrcHeight,
                   MsgLogArt::kHeaderSegments, MsgLogArt::kHeaderSrcX, MsgLogArt::kHeaderSrcWidth,
                   MsgLogArt::kHeaderWidth, white, nullptr);
    quad(window4, 102.0f, s - 13.0f, 184.0f, 152.0f, MsgLogArt::kTitleEmblem, white);
    quad(window4, 266.0f, s + 61.0f, 480.0f, 64.0f, MsgLogArt::kTitleCaption, white);
    // The confirm help dims on a message without a voice.
    const MsgLog::WindowState& state = m_log.getWindowState();
    const MsgLogEntry* cursorEntry = m_log.getEntry(state.cursor);
    const bool voiceless = state.tab == 0 && (cursorEntry == nullptr || cursorEntry->voice == 0);
    // The helps are set from right to left, starting at 1808 - 18 = 1790. A confirm text 200 wide
    // starts at 1590, and the tab help then ends at 1572. A missing text takes up no room.
    float right = kHelpRight - kHelpGap;
    for (const std::int32_t id : {kHelpConfirmText, kHelpTabText}) {
        const char* text = tableText(*app, id);
        if (text == nullptr || text[0] == '\0') {
            continue;
        }
        const float width = UIDraw::textWidth(text, kHelpSize);
        right -= width;
        const float shade = id == kHelpConfirmText && voiceless ? 0.5f : 1.0f;
        UIDraw::text(right, s + 88.0f, text, kWhiteWord, alpha * shade, kHelpSize, 1.0f);
        right -= kHelpGap;
    }
}

void MsgLogScreen::drawTabSwitcher(float alpha) {
    KX3App* app = getApp();
    const MsgLog::WindowState& state = m_log.getWindowState();
    const float p = getPulse();
    // The whole switcher slides 64 pixels to the right as it appears: x0 is 600 at alpha 0, 632 at
    // 0.5 and 664 at 1.
    const float x0 = 664.0f - (1.0f - alpha) * 64.0f;
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    PTexture2D* sheet = getLogImage();
    UIDraw::threeSlice(sheet, x0, 132.0f, 500.0f, static_cast<float>(MsgLogArt::kTabBar.height),
                   static_cast<float>(MsgLogArt::kTabBar.left), static_cast<float>(MsgLogArt::kTabBar.top),
                   MsgLogArt::kTabBarCap, MsgLogArt::kTabBarMiddle, MsgLogArt::kTabBarCap, white, nullptr, 48.0f,
                   1.0f, 0);
    // The pulse of -2 to 2 makes the selected label's added light swing between 0.2 and 0.6.
    const float glow = 0.4f + 0.1f * p;
    const float add[4] = {glow, glow, glow, 0.0f};
    for (std::int32_t tab = 0; tab < 2; ++tab) {
        const bool selected = tab == state.tab;
        const float x = x0 + (tab == 0 ? 124.0f : 278.0f);
        // The selected label sits 14 pixels higher, at 89, which is also the marker's height
        // below.
        quad(sheet, x, 103.0f - (selected ? 14.0f : 0.0f), 192.0f, 72.0f, MsgLogArt::kTabLabels[tab], white,
             selected ? add : nullptr);
    }
    // Drawn after both labels so it lies on top. The step of 154 matches the label offsets, 124
    // and 278; change them together.
    quad(sheet, x0 + 124.0f + 154.0f * static_cast<float>(state.tab), 89.0f, 192.0f, 72.0f, MsgLogArt::kTabMarker,
         white);
    // The pulse is added on the left and subtracted on the right below, so the two button icons
    // move towards each other and apart again.
    float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    (void)app->drawIcon(app->getButtonIcon(4, 0), x0 + 88.0f + p, 116.0f, 48.0f, 48.0f, colour, 1.0f);
    (void)app->drawIcon(app->getButtonIcon(5, 0), x0 + 452.0f - p, 116.0f, 48.0f, 48.0f, colour, 1.0f);
}

void MsgLogScreen::drawHighlight(float x, float y, float width, float height, const float colour[4]) {
    const KX3App* app = getApp();
    const float beat = app != nullptr ? app->appTimeSin(1.0f) + 0.5f : 1.0f;
    // The beat can bring the product below zero; the clamp makes the glow vanish then instead of
    // passing a negative alpha.
    const float glow[4] = {colour[0], colour[1], colour[2], std::max(colour[3] * beat, 0.0f)};
    setBlend(kOne);
    drawNineSlice(getLogImage(), x, y, width, height, static_cast<float>(MsgLogArt::kHighlight.left),
                  static_cast<float>(MsgLogArt::kHighlight.top), MsgLogArt::kBoxCorner, MsgLogArt::kBoxCorner,
                  MsgLogArt::kBoxMiddle, MsgLogArt::kBoxMiddle, glow, nullptr);
    // The drawing that follows expects ordinary transparency; left additive, it would brighten
    // what lies beneath it.
    setBlend(kInverseSourceAlpha);
}

void MsgLogScreen::drawScrollBar(float offset, float total) {
    // Written as a negation so that a total that isn't a number is turned away too, not just zero
    // and below.
    if (!(total > 0.0f)) {
        return;
    }
    KX3App* app = getApp();
    PTexture2D* window1 = app->getSystemTexture(UIServices::kImageWindow1);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float top = static_cast<float>(MsgLogArt::kScrollTop);
    // Draws one column from three pieces: a 24-pixel cap, a middle stretched from 32 texels to the
    // wanted length, and the lower cap. With the sheet's top at 392 they come from rows 392, 416
    // and 448.
    const auto column = [&](float srcX, float y, float middle) {
        drawTexelQuad(window1, 1576.0f, y, 24.0f, 24.0f, srcX, top, 24.0f, 24.0f, white, nullptr);
        drawTexelQuad(window1, 1576.0f, y + 24.0f, 24.0f, middle, srcX, top + 24.0f, 24.0f, 32.0f, white, nullptr);
        drawTexelQuad(window1, 1576.0f, y + 24.0f + middle, 24.0f, 24.0f, srcX, top + 56.0f, 24.0f, 24.0f, white,
                      nullptr);
    };
    // The two caps and this middle make 24 + 676 + 24 = 724, the track length used by thumbLength
    // and thumbTop.
    column(static_cast<float>(MsgLogArt::kScrollTrackX), 180.0f, 676.0f);
    column(static_cast<float>(MsgLogArt::kScrollThumbX), thumbTop(offset, total),
           std::max(thumbLength(total) - 48.0f, 0.0f));
}

void MsgLogScreen::drawPointer(float aimedX, float aimedY, float alpha) {
    KX3App* app = getApp();
    // Only the height passes through the log's followPointer; the x position is used as given, so
    // the pulse shows at once.
    const float y = m_log.followPointer(aimedY);
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    quad(app->getSystemTexture(UIServices::kImageWindow1), aimedX, y, 96.0f, 64.0f, MsgLogArt::kPointer, white);
}
