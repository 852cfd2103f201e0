// The application's text entry points: the five ways into the tagged text,
// plain text with its drop shadow and outline, measuring, icons by id, the
// rewriting of pad-only button tags for the keyboard, and the two sounds
// the typing uses.
#include <cstdio>
#include <cstring>

#include "framework/sound/sound_base.h"
#include "framework/core/lerped_value.h"
#include "game/app/kx3_app.h"
#include "game/app/tagged_text_bytes.h"
#include "game/draw/sprite_renderer.h"
#include "game/tables/small_tables.h"
#include "game/tables/sound_tables.h"

namespace {

// Unpacks a word with alpha in the top byte, then red, green and blue, into floats ordered red,
// green, blue, alpha. 0x80FF0000 becomes 1, 0, 0 and about 0.502.
void wordToColour(float out[4], std::uint32_t word) {
    out[0] = static_cast<float>((word >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((word >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(word & 0xFF) / 255.0f;
    out[3] = static_cast<float>(word >> 24) / 255.0f;
}

// Values outside 0 to 1 are held at 0 or 255 before the cast, so a channel can't spill into its
// neighbour in the packed word. The fraction is dropped, not rounded: 0.5 scales to 127.5 and
// gives 127.
std::uint32_t channel(float value) {
    const float scaled = value * 255.0f;
    return scaled <= 0.0f ? 0u : scaled >= 255.0f ? 255u : static_cast<std::uint32_t>(scaled);
}

// Goes the other way from wordToColour: alpha sits last in the array but first in the word, so {1,
// 0, 0, 0.5} packs to 0x7FFF0000.
std::uint32_t colourToWord(const float colour[4]) {
    return channel(colour[3]) << 24 | channel(colour[0]) << 16 | channel(colour[1]) << 8 | channel(colour[2]);
}

// The sprite camera's placement of a screen position: the camera's rows for
// x, y and z, and the point (x, y) carried through it.
void cameraPlacement(float out[16], const float* camera, float x, float y) {
    // The first twelve floats are the three axis rows, taken over unchanged; only the position row
    // differs from the camera's.
    for (int n = 0; n < 12; ++n) {
        out[n] = camera[n];
    }
    // Row vector (x, y, 0, 1) times the camera matrix. With z at 0 the third row adds nothing. If
    // row 0 is (2, 0, 0, 0), row 1 is (0, 2, 0, 0) and row 3 is (5, 5, 0, 1), the point (10, 20)
    // lands at (25, 45, 0, 1).
    for (int j = 0; j < 4; ++j) {
        out[12 + j] = x * camera[j] + y * camera[4 + j] + camera[12 + j];
    }
}

// Keeps FontMgr::rawCoords set for the length of one camera-mode call.
class CameraSpace {
public:
    // A null camera makes the whole object a no-op, so callers can declare it without testing for
    // camera mode first.
    explicit CameraSpace(FontMgr& fonts, const float* camera) : m_fonts(fonts), m_on(camera != nullptr) {
        if (m_on) {
            m_fonts.rawCoords = true;
        }
    }
    // Runs on each way out of the caller's scope, after the return expression has been evaluated,
    // so the drawing call still sees the flag. It sets false and does not restore an earlier
    // value, so these scopes must not be nested.
    ~CameraSpace() {
        if (m_on) {
            m_fonts.rawCoords = false;
        }
    }
    // A copy would clear the flag when it died, while the first object's drawing call might still
    // need it.
    CameraSpace(const CameraSpace&) = delete;
    CameraSpace& operator=(const CameraSpace&) = delete;

private:
    FontMgr& m_fonts;
    // Remembers whether the constructor set the flag, so that the destructor leaves it alone when
    // there was no camera.
    bool m_on;
};

// Size in bytes of the scratch buffer in expandButtonTags. The closing zero counts towards it, so
// a replaced text may hold at most 1599 bytes.
constexpr std::size_t kTagBufferSize = 1600;

// dst := src with its first occurrence of the tag replaced; a copy when the
// tag is missing or the result does not fit (then dst is empty).
bool replaceFirstTag(char* dst, std::size_t dstSize, const char* src, std::size_t srcSize, const char* tag,
                     const char* replacement) {
    const char* found = findInTaggedText(src, tag, srcSize);
    if (found == nullptr) {
        (void)copyTaggedText(dst, dstSize, src, srcSize);
        // False means only that nothing was replaced; dst still received the text, so a chain of
        // replacements can carry on from it.
        return false;
    }
    // The text splits into the part before the tag, the tag and the part after. For "A#176IB" the
    // length is 7, before is 1, the tag takes 5 and after is 1.
    const std::size_t length = taggedTextLength(src, srcSize);
    const std::size_t before = static_cast<std::size_t>(found - src);
    const std::size_t tagLength = std::strlen(tag);
    const std::size_t insert = std::strlen(replacement);
    const std::size_t after = length - before - tagLength;
    // The extra 1 is room for the terminator. Testing before anything is written means dst gets
    // either the whole result or an empty string, never a text cut inside a tag.
    if (before + insert + after + 1 > dstSize) {
        dst[0] = '\0';
        // True reports that the tag was found, even though the result is empty here.
        return true;
    }
    std::memmove(dst, src, before);
    std::memcpy(dst + before, replacement, insert);
    // The tail is read from src after the replacement has gone into dst, so the two must be
    // separate buffers: a replacement longer than the tag would otherwise overwrite the tail
    // first. The calls in expandButtonTags keep to this.
    std::memmove(dst + before + insert, src + before + tagLength, after);
    dst[before + insert + after] = '\0';
    return true;
}

}  // namespace

// Whole-pixel form of drawText: it only widens the position to float, so it follows the sprite
// camera in the same way.
void KX3App::drawTextAt(std::int32_t x, std::int32_t y, const char* text, std::uint32_t colour, float reserved,
                        float alpha, float fontSize, float widthScale, std::uint32_t shadow, float lineSpacing,
                        std::int32_t compact, bool measureOnly, bool eventPass, float* typingTime,
                        std::int64_t* pageStart, std::int64_t* eventPosition, CharWork* speaker, TextWindow* window,
                        float* typingSpeed, float* outWidth, float* outHeight, void* reservedPointer,
                        float brightness, std::int32_t encoding) {
    drawText(static_cast<float>(x), static_cast<float>(y), text, colour, reserved, alpha, fontSize, widthScale, shadow,
             lineSpacing, compact, measureOnly, eventPass, typingTime, pageStart, eventPosition, speaker, window,
             typingSpeed, outWidth, outHeight, reservedPointer, brightness, encoding);
}

// Takes packed colours and unpacks them for drawTaggedText. With a sprite camera set, the position
// is also turned into a placement matrix; without one the matrix is null and x and y alone place
// the text.
void KX3App::drawText(float x, float y, const char* text, std::uint32_t colour, float reserved, float alpha,
                      float fontSize, float widthScale, std::uint32_t shadow, float lineSpacing, std::int32_t compact,
                      bool measureOnly, bool eventPass, float* typingTime, std::int64_t* pageStart,
                      std::int64_t* eventPosition, CharWork* speaker, TextWindow* window, float* typingSpeed,
                      float* outWidth, float* outHeight, void* reservedPointer, float brightness,
                      std::int32_t encoding) {
    float textColour[4];
    float shadowColour[4];
    wordToColour(textColour, colour);
    wordToColour(shadowColour, shadow);
    if (shadow == 0) {
        shadowColour[0] = shadowColour[1] = shadowColour[2] = shadowColour[3] = 0.0f;
    }
    const float* camera = getSpriteCamera();
    // Must stay in scope until drawTaggedText returns, as the font manager's flag has to hold for
    // the whole draw.
    CameraSpace space(m_fontMgr, camera);
    float placement[16];
    if (camera != nullptr) {
        cameraPlacement(placement, camera, x, y);
    }
    // The matrix pointer refers to a local array that is filled only in camera mode, hence the
    // same camera test here as above.
    drawTaggedText(camera != nullptr ? placement : nullptr, x, y, text, textColour, reserved, alpha, fontSize,
                   widthScale, shadowColour, lineSpacing, compact, measureOnly, eventPass, typingTime, pageStart,
                   eventPosition, speaker, window, typingSpeed, outWidth, outHeight, reservedPointer, brightness,
                   encoding);
}

// Does not ask for the sprite camera: the matrix is always null, so the text is placed by x and y.
// The parameters come in another order than drawTaggedText's (shadow before alpha, reserved after
// widthScale), and mixed-up floats would still compile.
void KX3App::drawTaggedTextAt(std::int32_t x, std::int32_t y, const char* text, const float colour[4],
                              const float shadow[4], float alpha, float fontSize, float widthScale, float reserved,
                              float brightness, float lineSpacing, std::int32_t compact, bool measureOnly,
                              bool eventPass, float* typingTime, std::int64_t* pageStart, std::int64_t* eventPosition,
                              CharWork* speaker, TextWindow* window, float* typingSpeed, float* outWidth,
                              float* outHeight, void* reservedPointer, std::int32_t encoding) {
    // The callee works on a local copy, so the caller's const colour can't change.
    float copy[4] = {colour[0], colour[1], colour[2], colour[3]};
    drawTaggedText(nullptr, static_cast<float>(x), static_cast<float>(y), text, copy, reserved, alpha, fontSize,
                   widthScale, shadow, lineSpacing, compact, measureOnly, eventPass, typingTime, pageStart,
                   eventPosition, speaker, window, typingSpeed, outWidth, outHeight, reservedPointer, brightness,
                   encoding);
}

// Float-colour counterpart of drawText with the same camera handling. Of the five tagged entry
// points it is the one that passes textSize on; the others leave that argument to its default.
void KX3App::drawTextInWindow(float x, float y, const char* text, const float colour[4], const float shadow[4],
                              float alpha, float fontSize, float widthScale, float reserved, float brightness,
                              float lineSpacing, std::int32_t compact, bool measureOnly, bool eventPass,
                              float* typingTime, std::int64_t* pageStart, std::int64_t* eventPosition,
                              CharWork* speaker, TextWindow* window, float* typingSpeed, float* outWidth,
                              float* outHeight, void* reservedPointer, std::int32_t encoding,
                              std::size_t textSize) {
    float copy[4] = {colour[0], colour[1], colour[2], colour[3]};
    const float* camera = getSpriteCamera();
    CameraSpace space(m_fontMgr, camera);
    float placement[16];
    if (camera != nullptr) {
        cameraPlacement(placement, camera, x, y);
    }
    drawTaggedText(camera != nullptr ? placement : nullptr, x, y, text, copy, reserved, alpha, fontSize, widthScale,
                   shadow, lineSpacing, compact, measureOnly, eventPass, typingTime, pageStart, eventPosition, speaker,
                   window, typingSpeed, outWidth, outHeight, reservedPointer, brightness, encoding, textSize);
}

// The caller's matrix carries the whole placement, so the position goes in as 0, 0. The sprite
// camera isn't consulted and the font manager's rawCoords flag is left as it is.
void KX3App::drawTextWithMatrix(const float* matrix, const char* text, const float colour[4], const float shadow[4],
                                float alpha, float fontSize, float widthScale, float reserved, float brightness,
                                float lineSpacing, std::int32_t compact, bool measureOnly, bool eventPass,
                                float* typingTime, std::int64_t* pageStart, std::int64_t* eventPosition,
                                CharWork* speaker, TextWindow* window, float* typingSpeed, float* outWidth,
                                float* outHeight, void* reservedPointer, std::int32_t encoding) {
    float copy[4] = {colour[0], colour[1], colour[2], colour[3]};
    drawTaggedText(matrix, 0.0f, 0.0f, text, copy, reserved, alpha, fontSize, widthScale, shadow, lineSpacing, compact,
                   measureOnly, eventPass, typingTime, pageStart, eventPosition, speaker, window, typingSpeed,
                   outWidth, outHeight, reservedPointer, brightness, encoding);
}

// Measures by running drawText with measureOnly set, so tags are handled by the same code that
// draws them. Null text gives 0 for both sizes, and either output pointer may be null.
float KX3App::getTextSize(const char* text, float fontSize, std::int32_t compact, std::int32_t* outWidth,
                          std::int32_t* outHeight) {
    float width = 0.0f;
    float height = 0.0f;
    if (text != nullptr) {
        // The true and false after compact are measureOnly and eventPass. Width scale and
        // brightness are neutral at 1, and the final 3 selects UTF-8.
        drawText(0.0f, 0.0f, text, 0xFFFFFFFFu, 0.0f, 0.0f, fontSize, 1.0f, 0, 0.0f, compact, true, false, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr, &width, &height, nullptr, 1.0f, 3);
    }
    // A text whose size tags blow it up past the integer range is held
    // at its ends.
    if (outWidth != nullptr) {
        *outWidth = FMath::toInt32Saturated(width);
    }
    if (outHeight != nullptr) {
        *outHeight = FMath::toInt32Saturated(height);
    }
    // The returned height is the unrounded float, so it can differ from the integer stored in
    // outHeight.
    return height;
}

// Makes the same measuring call as getTextSize but lets drawText write straight to the caller's
// floats, with no conversion to integers and no limit at the integer range.
void KX3App::measureText(const char* text, float fontSize, std::int32_t compact, float* outWidth, float* outHeight) {
    drawText(0.0f, 0.0f, text, 0xFFFFFFFFu, 0.0f, 0.0f, fontSize, 1.0f, 0, 0.0f, compact, true, false, nullptr, nullptr,
             nullptr, nullptr, nullptr, nullptr, outWidth, outHeight, nullptr, 1.0f, 3);
}

// Bypasses the tag code and asks the font manager directly, so a tag in the text isn't interpreted
// here. Null text measures 0 by 0, and either output pointer may be null.
std::int32_t KX3App::getPlainTextWidth(const char* text, float size, std::int32_t* outWidth, std::int32_t* outHeight,
                                       std::int32_t encoding) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (text != nullptr) {
        // Encoding 3 is UTF-8; every other value goes to the Shift-JIS measurer.
        if (encoding == 3) {
            (void)m_fontMgr.measureTextUtf8(text, size, &width, &height, nullptr, 1.0f);
        } else {
            (void)m_fontMgr.measureTextSjis(text, size, &width, &height, nullptr, 1.0f);
        }
    }
    if (outWidth != nullptr) {
        *outWidth = width;
    }
    if (outHeight != nullptr) {
        *outHeight = height;
    }
    return width;
}

// Draws one stretch of text at an offset (runX, runY) from the text's origin. Without a matrix the
// offset is simply added to the origin; with one it becomes a translation combined with the
// placement, and originX and originY are not used. The outline colour on both paths comes from the
// application's textOutlineColor.
void KX3App::drawTextRun(const float* placement, float originX, float originY, float runX, float runY,
                         const char* run, const float colour[4], float alpha, float fontSize, float widthScale,
                         const float shadow[4], std::int32_t encoding) {
    if (placement == nullptr) {
        (void)drawPlainTextColor(originX + runX, originY + runY, run, colour, 0.0f, alpha, fontSize, widthScale,
                                 shadow, textOutlineColor, encoding);
        return;
    }
    float ox = 0.0f;
    float oy = 0.0f;
    // The offset has to be converted by the font manager before it can be combined with the
    // matrix, which the path without a matrix doesn't need.
    m_fontMgr.toScreen(runX, runY, &ox, &oy);
    float translation[16];
    float moved[16];
    // The vertical offset enters the matrix with its sign turned, while the horizontal one keeps
    // its sign.
    SpriteMatrix::translation(translation, ox, -oy, 0.0f);
    SpriteMatrix::multiply(moved, translation, placement);
    (void)drawPlainTextWithMatrix(0.0f, 0.0f, moved, run, colourToWord(colour), 0.0f, alpha, fontSize, widthScale,
                                  colourToWord(shadow), textOutlineColor, encoding);
}

// Passes a null matrix, so unlike drawPlainTextAt it ignores the sprite camera.
std::int32_t KX3App::drawPlainText(std::int32_t x, std::int32_t y, const char* text, std::uint32_t colour,
                                   float depth, float alpha, float fontSize, float widthScale, std::uint32_t shadow,
                                   std::uint32_t outline, std::int32_t encoding) {
    return drawPlainTextWithMatrix(static_cast<float>(x), static_cast<float>(y), nullptr, text, colour, depth, alpha,
                                   fontSize, widthScale, shadow, outline, encoding);
}

// Follows the sprite camera when there is one, and otherwise draws at x and y just as
// drawPlainText does.
std::int32_t KX3App::drawPlainTextAt(float x, float y, const char* text, std::uint32_t colour, float depth,
                                     float alpha, float fontSize, float widthScale, std::uint32_t shadow,
                                     std::uint32_t outline, std::int32_t encoding) {
    const float* camera = getSpriteCamera();
    CameraSpace space(m_fontMgr, camera);
    if (camera == nullptr) {
        return drawPlainTextWithMatrix(x, y, nullptr, text, colour, depth, alpha, fontSize, widthScale, shadow,
                                       outline, encoding);
    }
    float placement[16];
    cameraPlacement(placement, camera, x, y);
    return drawPlainTextWithMatrix(x, y, placement, text, colour, depth, alpha, fontSize, widthScale, shadow, outline,
                                   encoding);
}

// Float colours are packed into words first. A null shadow becomes 0, the value that switches the
// shadow pass off, and so does a shadow whose four channels are all zero.
std::int32_t KX3App::drawPlainTextColor(float x, float y, const char* text, const float colour[4], float depth,
                                        float alpha, float fontSize, float widthScale, const float shadow[4],
                                        std::uint32_t outline, std::int32_t encoding) {
    const std::uint32_t shadowWord = shadow != nullptr ? colourToWord(shadow) : 0;
    return drawPlainTextWithMatrix(x, y, nullptr, text, colourToWord(colour), depth, alpha, fontSize, widthScale,
                                   shadowWord, outline, encoding);
}

// The other plain-text calls all end here. The text is drawn in layers, shadow first, then outline
// copies, then the text itself, so that the text lies on top. The return value is that of the last
// layer alone.
std::int32_t KX3App::drawPlainTextWithMatrix(float x, float y, const float* matrix, const char* text,
                                             std::uint32_t colour, float depth, float alpha, float fontSize,
                                             float widthScale, std::uint32_t shadow, std::uint32_t outline,
                                             std::int32_t encoding) {
    if (text == nullptr) {
        return 0;
    }
    const bool utf8 = encoding == 3;
    // The layers differ only in placement, position, colour and opacity; depth, font size and
    // width scale are shared, which keeps them in register with each other.
    const auto pass = [&](const float* placement, float px, float py, std::uint32_t word, float opacity) {
        return utf8 ? m_fontMgr.drawTextUtf8(placement, px, py, text, word, depth, opacity, fontSize, widthScale)
                    : m_fontMgr.drawText(placement, px, py, text, word, depth, opacity, fontSize, widthScale);
    };
    // The shadow fades with both its own alpha byte and the text's alpha: 0x80000000 at alpha 0.5
    // gives about 0.25. The outline passes use the text's alpha as it is.
    const float shadowOpacity = static_cast<float>(shadow >> 24) / 255.0f * alpha;
    // Text under a matrix in any encoding but UTF-8 skips this block and gets neither shadow nor
    // outline.
    if (matrix == nullptr || utf8) {
        if (shadow != 0) {
            (void)pass(matrix, x + 1.0f, y + 1.0f, shadow, shadowOpacity);
        }
        if (outline != 0 && matrix == nullptr) {
            // UTF-8 goes right, left, down, up; the detected encodings left, right, up, down.
            const float utf8Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            const float otherSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& step : utf8 ? utf8Steps : otherSteps) {
                (void)pass(nullptr, x + step[0], y + step[1], outline, alpha);
            }
        } else if (outline != 0) {
            // Only UTF-8 text under a matrix gets here. Its outline takes eight copies, diagonals
            // included, against four without a matrix.
            const float steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
            for (const auto& step : steps) {
                float moved[16];
                // Each step starts again from the given matrix, so the offsets don't add up from
                // one copy to the next.
                std::memcpy(moved, matrix, sizeof moved);
                for (int j = 0; j < 4; ++j) {
                    // Shifts the position row along the matrix's own x and y axes, so the outline
                    // turns and scales with the text. With a first row of (2, 0, 0, 0), the step
                    // (1, 0) moves the copy by 2.
                    moved[12 + j] = step[0] * matrix[j] + step[1] * matrix[4 + j] + matrix[12 + j];
                }
                (void)pass(moved, x, y, outline, alpha);
            }
        }
    }
    return pass(matrix, x, y, colour, alpha);
}

// The colour array is both input and output: an id in the item range sets its alpha to 0. Callers
// that need their colour afterwards should pass a copy, as drawButtonGuide does.
std::int32_t KX3App::drawIcon(std::int32_t icon, float x, float y, float width, float height, float colour[4],
                              float scale, const float* addColour) {
    static const float kNoAddColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (icon >= 10000 && icon <= 10999) {
        // Item pictures come from the item-icon store; one not loaded yet
        // draws nothing this frame.
        colour[3] *= 0.0f;
        return 0;
    }
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    // Turns the requested shape into a width in cell units: an icon 64 by 32 asks for twice
    // kIconCell. A height of 0 gives 0 and avoids the division.
    const float cellWidth = height != 0.0f ? width / height * kIconCell : 0.0f;
    Zizuz::PRendering::PTexture2D* sheet = getIconTexture(icon, &left, &top, &right, &bottom, cellWidth, 0.0f, false);
    if (sheet == nullptr) {
        return 0;
    }
    // Scale changes only the drawn size; the part of the sheet stays the one chosen by
    // getIconTexture. A null addColour is replaced by zeros, which add nothing.
    return drawTexture(sheet, x, y, 0.0f, 0.0f, width * scale, height * scale, left, top, right, bottom, 0.0f, colour,
                       addColour != nullptr ? addColour : kNoAddColour, 0);
}

// Draws icon 127 as a square with sides of kIconCell times scale, and draws nothing if its sheet
// is missing.
void KX3App::drawNewMark(float x, float y, const float colour[4], float scale) {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    Zizuz::PRendering::PTexture2D* sheet = getIconTexture(127, &left, &top, &right, &bottom, 0.0f, 0.0f, false);
    if (sheet == nullptr) {
        return;
    }
    // drawTextureRect is given two opposite corners, not a size, so the side is added to x and y.
    const float side = kIconCell * scale;
    (void)drawTextureRect(sheet, x, y, x + side, y + side, left, top, right, bottom, 0.0f, colour, nullptr, nullptr, 0);
}

// Draws the visible entries of the named group, each at its own offset from (x, y). An unknown
// name or a missing table draws nothing and returns 0.
std::int32_t KX3App::drawButtonGuide(const char* name, float x, float y, const float colour[4]) {
    const ButtonIconPosition* guides = m_tables.buttonIconPosition;
    const ButtonIconPosition::Group* guide = guides != nullptr ? guides->findGroup(name) : nullptr;
    if (guide == nullptr) {
        return 0;
    }
    for (std::int32_t n = 0; n < guide->count; ++n) {
        const std::uint32_t at = guide->first + static_cast<std::uint32_t>(n);
        // A group's range may run past the end of the table. The index only rises, so the first
        // one outside ends the loop.
        if (at >= guides->m_entries.count()) {
            break;
        }
        const ButtonIconPosition::Entry& entry = guides->m_entries[at];
        if (!ButtonIconPosition::isEntryVisible(entry)) {
            continue;
        }
        const std::int32_t icon = getButtonIconForAction(entry.action, false);
        float width = 0.0f;
        float height = 0.0f;
        getIconSize(icon, &width, &height);
        // A fresh copy for each icon, because drawIcon may clear the alpha and the following icons
        // would then vanish too.
        float copy[4] = {colour[0], colour[1], colour[2], colour[3]};
        (void)drawIcon(icon, x + static_cast<float>(static_cast<std::uint16_t>(entry.x)),
                       y + static_cast<float>(static_cast<std::uint16_t>(entry.y)), width, height, copy, 1.0f);
    }
    // This is the group's full size, with hidden entries counted as well, not the number of icons
    // drawn.
    return guide->count;
}

// Replaces the first occurrence of each handled tag, passing the text back and forth between work
// and out. Returns true if at least one tag was found.
bool KX3App::expandButtonTags(char* out, std::size_t outSize, const char* source, bool twoKeysOnly,
                              std::size_t sourceSize) {
    if (out == nullptr || outSize == 0) {
        return false;
    }
    // Tags 176, 177 and 190 are expanded only for the keyboard, device kind 3; tags 188 and 189
    // are expanded for every device.
    const bool keyboard = m_inputDeviceKind == 3;
    const auto icon = [&](std::int32_t action) { return getButtonIconForAction(action, false); };
    char work[kTagBufferSize] = {};
    char replacement[256];
    bool replaced = false;

    if (keyboard) {
        std::snprintf(replacement, sizeof replacement, "#%dI#%dI#%dI#%dI", icon(16), icon(19), icon(18), icon(17));
        // The |= doesn't short-circuit, so the call runs even when an earlier tag was found. That
        // matters because it also fills the buffer the next step reads.
        replaced |= replaceFirstTag(work, sizeof work, source, sourceSize, "#176I", replacement);
        // Chooses between two icons, for actions 20 and 22, and all four. If those two icons were
        // 40 and 42, "#177I" would become "#40I#42I".
        if (twoKeysOnly) {
            std::snprintf(replacement, sizeof replacement, "#%dI#%dI", icon(20), icon(22));
        } else {
            std::snprintf(replacement, sizeof replacement, "#%dI#%dI#%dI#%dI", icon(20), icon(23), icon(22), icon(21));
        }
        replaced |= replaceFirstTag(out, outSize, work, sizeof work, "#177I", replacement);
    } else {
        (void)copyTaggedText(work, sizeof work, source, sourceSize);
        (void)copyTaggedText(out, outSize, work, sizeof work);
    }
    (void)copyTaggedText(work, sizeof work, out, outSize);
    // From here on each step reads work and writes out, and the copy after it brings work up to
    // date for the next tag.
    std::snprintf(replacement, sizeof replacement, "#%dI#%dI", icon(12), icon(14));
    replaced |= replaceFirstTag(out, outSize, work, sizeof work, "#188I", replacement);
    (void)copyTaggedText(work, sizeof work, out, outSize);
    std::snprintf(replacement, sizeof replacement, "#%dI#%dI", icon(15), icon(13));
    replaced |= replaceFirstTag(out, outSize, work, sizeof work, "#189I", replacement);
    (void)copyTaggedText(work, sizeof work, out, outSize);
    // On other devices tag 190 stays in the text, and out already holds the finished result of the
    // step before.
    if (keyboard) {
        std::snprintf(replacement, sizeof replacement, "#%dI#%dI#%dI#%dI", icon(12), icon(15), icon(14), icon(13));
        replaced |= replaceFirstTag(out, outSize, work, sizeof work, "#190I", replacement);
    }
    return replaced;
}

// Short form for a sound with an optional position. Any result other than 0 from the full call is
// returned as 9.
std::int32_t KX3App::playSe(std::uint16_t id, float volume, const Zizuz::Math::Vector3* position) {
    const float point[4] = {position != nullptr ? position->getX() : 0.0f, position != nullptr ? position->getY() : 0.0f,
                            position != nullptr ? position->getZ() : 0.0f, 1.0f};
    // The point is passed only when a position was given; otherwise a null pointer goes in, not
    // the zero-filled point.
    return playSe(static_cast<std::int32_t>(id), volume, 0.0f, 0.0f, 0.0f, 0, position != nullptr ? point : nullptr,
                  0.0f, nullptr, -1, false) == 0
               ? 0
               : 9;
}

// Plays without a position and returns the full call's result unchanged, where the short playSe
// reduces it to 0 or 9.
std::int32_t KX3App::playVoice(std::uint16_t voice, std::int32_t owner, float volume) {
    return playVoice(static_cast<std::int32_t>(voice), owner, volume, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f, nullptr, -1,
                     false);
}

// Lays UTF-8 text in the plane of the given x and y axes, starting at origin. Null text returns
// before the axis arrays are read.
std::int32_t KX3App::drawText3D(const char* text, float fontSize, const float x[3], const float y[3],
                                const float z[3], const float origin[3], std::uint32_t colour, float alpha) {
    if (text == nullptr) {
        return 0;
    }
    // Rows: the frame's axes, then the origin (the sprite matrices' layout).
    const float placement[16] = {x[0], x[1], x[2], 0.0f, y[0],      y[1],      y[2],      0.0f,
                                 z[0], z[1], z[2], 0.0f, origin[0], origin[1], origin[2], 1.0f};
    // The origin row already holds the place, so x and y are 0. Shadow and outline are 0 too,
    // which leaves a single layer.
    return drawPlainTextWithMatrix(0.0f, 0.0f, placement, text, colour, 0.0f, alpha, fontSize, 1.0f, 0, 0, 3);
}
