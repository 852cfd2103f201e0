// The event-skip menu as the field's 2D pass draws it over everything: the
// screen dimmed, the system message (a refused skip's text) when it is
// open, else the pulsing prompt in the middle, and the panel of the two
// choices sliding in at the bottom right.
#include <algorithm>
#include <cmath>

#include "engine/core/angles.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/screen_overlay_layout.h"
#include "game/draw/draw_math.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/system_dialogs.h"

using Zizuz::Math::kTwoPi;

namespace {

using ScreenOverlay::kWhiteImage;
// The menu is drawn in layers, each over the one before: the dimmed screen, then the dialogs or
// the prompt, then the panel with its two lines of text. One alpha, m_eventSkipMenuAlpha, fades
// the prompt and the panel and also drives the panel's slide, while the dimming has an alpha of
// its own. The prompt and the panel share one image and one pulsing brightness. Nothing here
// advances those values; each draw reads them as they stand.
constexpr std::uint32_t kMenuImage = 6;
using ScreenOverlay::kScreenHeight;
using ScreenOverlay::kScreenWidth;
// The prompt: its place on the screen and its area of the menu image.
constexpr float kPromptX = 832.0f;
// The area is 256 by 64 and is drawn at that size, so with this corner its centre falls on (960,
// 540).
constexpr float kPromptY = 508.0f;
constexpr float kPromptArea[4] = {624.0f, 656.0f, 880.0f, 720.0f};
// The panel of the choices, its frame cut from the image's first three
// cells like every window frame.
constexpr float kPanelY = 926.0f;
// Twice the cell size, so the top and bottom rows of the frame meet and drawPanel has no middle
// row left to draw.
constexpr float kPanelHeight = 96.0f;
constexpr float kPanelCell = 48.0f;
constexpr float kChoiceSize = 32.0f;
constexpr std::int32_t kResumeText = 29;
constexpr std::int32_t kSkipText = 30;
constexpr std::uint32_t kWhiteText = 0xFFFFFFFFu;
constexpr std::uint32_t kDeniedColour = 0xFF7F7F7Fu;
constexpr std::uint32_t kBlackEdge = 0xFF000000u;
constexpr std::int32_t kUtf8 = 3;

// A nine-slice frame: corners kept, edges and middle stretched.
void drawPanel(const KX3App::SystemImage& image, float x, float y, float width, float height, const float* colour) {
    // The size divides the texture coordinates below, so an image that isn't there or has no size
    // draws nothing.
    if (image.texture == nullptr || image.width <= 0.0f || image.height <= 0.0f) {
        return;
    }
    const float xs[4] = {x, x + kPanelCell, x + width - kPanelCell, x + width};
    const float ys[4] = {y, y + kPanelCell, y + height - kPanelCell, y + height};
    // The cell borders in image pixels, 0, 48, 96 and 144; dividing by the image size turns them
    // into texture coordinates.
    const float cells[4] = {0.0f, kPanelCell, 2.0f * kPanelCell, 3.0f * kPanelCell};
    for (std::uint32_t row = 0; row < 3; ++row) {
        for (std::uint32_t column = 0; column < 3; ++column) {
            // A frame no larger than two cells leaves no middle. With y = 926 and a height of 96
            // the row borders are 926, 974, 974 and 1022, so row 1 is empty and is left out.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            (void)drawTextureRect(image.texture, xs[column], ys[row], xs[column + 1], ys[row + 1],
                                  cells[column] / image.width, cells[row] / image.height,
                                  cells[column + 1] / image.width, cells[row + 1] / image.height, 0.0f, colour,
                                  nullptr, nullptr, 0);
        }
    }
}

}  // namespace

// Runs in state 1 and in states above 4; states 0, 2, 3 and 4 draw nothing. In VR mode it stops
// before the panel of choices.
void KX3App::drawEventSkipMenu() {
    if (m_eventSkipState != 1 && m_eventSkipState <= 4) {
        return;
    }
    const FieldScene* field = getFieldMap();
    const bool vr = field != nullptr && field->isVrMode();
    const float menuAlpha = m_eventSkipMenuAlpha.current;
    const float dim[4] = {0.0f, 0.0f, 0.0f, m_eventSkipDim.current};
    (void)drawTextureRect(getSystemTexture(kWhiteImage), 0.0f, 0.0f, kScreenWidth, kScreenHeight, 0.0f, 0.0f, 1.0f,
                          1.0f, 0.0f, dim, nullptr, nullptr, 0);
    // An open message takes the place of the prompt, but the panel further down is still drawn
    // with it.
    const bool message = isSystemMessageOpen(false);
    if (message) {
        drawSystemDialogs(*this);
    }
    // The sine is scaled to 0 to 0.33, so the brightness swings between 1.0 and 0.67 and is 0.835
    // at a blink of 0. The fmod keeps the sine's argument within one turn however long the blink
    // value has been growing.
    const float brightness = 1.0f - (std::sin(std::fmod(m_eventSkipBlink, kTwoPi)) * 0.165f + 0.165f);
    const float pulse[4] = {brightness, brightness, brightness, menuAlpha};
    const SystemImage& image = getSystemImage(kMenuImage);
    if (!message && image.texture != nullptr && image.width > 0.0f && image.height > 0.0f) {
        (void)drawTextureRect(image.texture, kPromptX, kPromptY, kPromptX + 256.0f, kPromptY + 64.0f,
                              kPromptArea[0] / image.width, kPromptArea[1] / image.height,
                              kPromptArea[2] / image.width, kPromptArea[3] / image.height, 0.0f, pulse, nullptr,
                              nullptr, 0);
    }
    if (vr) {
        return;
    }
    const char* resume = getSystemText(kResumeText);
    const char* skip = getSystemText(kSkipText);
    float widest = 0.0f;
    // Both texts are measured so that the panel fits the wider one, whatever the language.
    for (const char* text : {resume, skip}) {
        float width = 0.0f;
        float height = 0.0f;
        measureText(text, kChoiceSize, 0, &width, &height);
        widest = std::max(widest, width);
    }
    // A widest text of 200 gives 200 + 8 + 160 = 368.
    const float width = std::max(4.0f, widest + 8.0f) + 160.0f;
    const float slide = DrawMath::lerpCosine(menuAlpha, 0.0f, 1.0f);
    // The right edge rests at 1952 and starts 64 further right. A panel 368 wide slides from x =
    // 1648 to x = 1584 as the alpha goes from 0 to 1.
    const float x = (1.0f - slide) * 64.0f + 1952.0f - width;
    const float panel[4] = {brightness, brightness, brightness, 0.75f * menuAlpha};
    drawPanel(image, x, kPanelY, width, kPanelHeight, panel);
    // A denied skip greys both lines, the resume choice included.
    const std::uint32_t colour = isEventSkipDenied() ? kDeniedColour : kWhiteText;
    (void)drawPlainTextAt(x + 32.0f, kPanelY + 9.0f, resume, colour, 0.0f, menuAlpha, kChoiceSize, 1.0f, 0,
                          kBlackEdge, kUtf8);
    (void)drawPlainTextAt(x + 32.0f, kPanelY + 51.0f, skip, colour, 0.0f, menuAlpha, kChoiceSize, 1.0f, 0,
                          kBlackEdge, kUtf8);
}
