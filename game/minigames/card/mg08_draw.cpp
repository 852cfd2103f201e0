// The card game's quads and panel texts (see mg08_draw.h).
#include "game/minigames/card/mg08_draw.h"

#include <string>
#include <utility>

#include "game/app/kx3_app.h"
#include "game/ui/ui_draw.h"

namespace Mg08Draw {

namespace {

// Draws one texel rectangle as a quad. The edges left to bottom are offsets from (x, y), so the
// callers choose the pivot by choosing them. The texel edges are divided by the texture's size to
// give 0 to 1 coordinates: texel 128 on a 512-wide texture becomes 0.25. A null texture leaves
// before its size is read.
void quad(Texture* texture, const Rect& r, float x, float y, float left, float top, float right, float bottom,
          float angle, const float* colour, const float* add) {
    if (texture == nullptr) {
        return;
    }
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    (void)UIDraw::texture(texture, x, y, left, top, right, bottom, r.left / w, r.top / h, r.right / w, r.bottom / h,
                          angle, colour, add, 0);
}

// Texts are recorded with their size in left and their colour and alpha.
void record(float x, float y, const char* text, float size, const float* colour, float alpha, std::uint32_t shadow) {
    // Recording is optional and comes before the application check in the callers, so a text is
    // recorded even when no application exists to draw it.
    UIDraw::Recorder* recorder = UIDraw::getRecorder();
    if (recorder == nullptr) {
        return;
    }
    UIDraw::Call call;
    call.kind = UIDraw::Call::kText;
    call.x = x;
    call.y = y;
    call.left = size;
    call.right = 1.0f;
    for (int n = 0; n < 3; ++n) {
        call.colour[n] = colour[n];
    }
    // The alpha is taken from its own parameter, so a caller's colour needs only three readable
    // floats here.
    call.colour[3] = alpha;
    call.flags = shadow;
    call.text = text;
    recorder->calls.push_back(std::move(call));
}

// Splits a colour word into red, green and blue from 0 to 1. Bits 24 to 31 are ignored, since
// alpha travels separately: 0xFF8000 gives 1.0, about 0.502 and 0.0.
void wordColour(float* out, std::uint32_t word) {
    out[0] = static_cast<float>((word >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((word >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(word & 0xFF) / 255.0f;
}

}  // namespace

// The sizes are half extents, so a 100 x 60 quad is asked for with 50 and 30. The offsets are
// symmetric, which keeps (x, y) in the middle.
void centred(Texture* texture, const Rect& r, float x, float y, float halfWidth, float halfHeight,
             const float* colour, const float* add, float angle) {
    quad(texture, r, x, y, -halfWidth, -halfHeight, halfWidth, halfHeight, angle, colour, add);
}

// Offsets start at 0, so (x, y) is the top-left corner. The width and height are full sizes here,
// unlike in centred.
void at(Texture* texture, const Rect& r, float x, float y, float width, float height, const float* colour,
        const float* add) {
    quad(texture, r, x, y, 0.0f, 0.0f, width, height, 0.0f, colour, add);
}

void textInWindow(float x, float y, const char* text, const float* colour, const float* shadow, float alpha,
                  float size) {
    if (text == nullptr) {
        return;
    }
    // The recorder takes the shadow as a word, while this call has it as a vector, so 0 is
    // recorded and only the application receives the real shadow.
    record(x, y, text, size, colour, alpha, 0);
    if (KX3App* app = getApp(); app != nullptr) {
        app->drawTextInWindow(x, y, text, colour, shadow, alpha, size, 1.0f, 0.0f, 1.0f, 0.0f, 0, false, false, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3);
    }
}

void text(float x, float y, const char* text, std::uint32_t colour, float option, float alpha, float size,
          std::uint32_t shadow) {
    if (text == nullptr) {
        return;
    }
    float rgb[3];
    // The split colour serves the recorder alone; the application is handed the word unchanged.
    wordColour(rgb, colour);
    record(x, y, text, size, rgb, alpha, shadow);
    if (KX3App* app = getApp(); app != nullptr) {
        app->drawText(x, y, text, colour, option, alpha, size, 1.0f, shadow, 1.0f, 0, false, false, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, 3);
    }
}

void textAt(std::int32_t x, std::int32_t y, const char* text, std::uint32_t colour, float alpha, float size,
            std::uint32_t shadow) {
    if (text == nullptr) {
        return;
    }
    float rgb[3];
    wordColour(rgb, colour);
    // The recorder stores float positions, so the whole numbers are converted for it while the
    // application keeps the integers.
    record(static_cast<float>(x), static_cast<float>(y), text, size, rgb, alpha, shadow);
    if (KX3App* app = getApp(); app != nullptr) {
        app->drawTextAt(x, y, text, colour, 0.0f, alpha, size, 1.0f, shadow, 1.0f, 0, false, false, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, 3);
    }
}

void plainText(std::int32_t x, std::int32_t y, const char* text, std::uint32_t colour, float alpha, float size,
               std::uint32_t shadow) {
    if (text == nullptr) {
        return;
    }
    float rgb[3];
    wordColour(rgb, colour);
    // Recorded in the same form as textAt, so a recorded call does not tell which of the two text
    // routes drew it.
    record(static_cast<float>(x), static_cast<float>(y), text, size, rgb, alpha, shadow);
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->drawPlainText(x, y, text, colour, 0.0f, alpha, size, 1.0f, shadow, 0, 3);
    }
}

// The colour must have four readable floats: the fourth is used as the alpha, both for the
// recorder and for the draw.
void taggedTextAt(std::int32_t x, std::int32_t y, const char* text, const float* colour, float size) {
    if (text == nullptr) {
        return;
    }
    record(static_cast<float>(x), static_cast<float>(y), text, size, colour, colour[3], 0);
    if (KX3App* app = getApp(); app != nullptr) {
        static constexpr float kShadow[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        app->drawTaggedTextAt(x, y, text, colour, kShadow, colour[3], size, 1.0f, 0.0f, 1.0f, 0.0f, 0, false, false,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3);
    }
}

// Only measures: nothing is drawn or recorded. The height is required by the call but dropped.
float plainTextWidth(const char* text, float size) {
    KX3App* app = getApp();
    if (app == nullptr || text == nullptr) {
        return 0.0f;
    }
    // Starting from 0 keeps the result defined even if the measuring call writes nothing.
    std::int32_t width = 0;
    std::int32_t height = 0;
    (void)app->getPlainTextWidth(text, size, &width, &height, 3);
    return static_cast<float>(width);
}

}  // namespace Mg08Draw
