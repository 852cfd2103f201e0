// The text widget's measuring, squeeze and draw, and the counter box.
#include "game/ui/ui_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/draw/font_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;

namespace {

constexpr std::int32_t kUtf8 = 3;
constexpr std::int32_t kFullPitch = 79;
constexpr std::int32_t kHalfPitch = 56;

// Sets the font manager's pitch for the widget and back to the game's
// proportional default when the scope ends.
class PitchScope {
public:
    PitchScope(KX3App* app, bool proportional) : m_fonts(app != nullptr ? &app->getFontMgr() : nullptr) {
        if (m_fonts != nullptr) {
            m_fonts->setFixedPitch(kFullPitch, proportional ? -1 : kHalfPitch);
        }
    }
    // The end sets the proportional default, not the pitch found at the start, so a scope nested
    // in another leaves the rest of the outer one proportional.
    ~PitchScope() {
        if (m_fonts != nullptr) {
            m_fonts->setFixedPitch(kFullPitch, -1);
        }
    }
    PitchScope(const PitchScope&) = delete;
    PitchScope& operator=(const PitchScope&) = delete;

private:
    FontMgr* m_fonts;
};

// Alpha is left out because Str passes it separately. Channels are clamped and cut, not rounded:
// (1, 0.5, 0) gives 0xFF7F00, as 127.5 becomes 127.
std::uint32_t packRgb(const Vector4& c) {
    const auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f) & 0xFFu;
    };
    return channel(c.getX()) << 16 | channel(c.getY()) << 8 | channel(c.getZ());
}

}  // namespace

// ---- UIItemParts_CounterCursor ----

std::int32_t UIItemParts_CounterCursor::digitsOf(std::int32_t maximum) {
    std::int32_t d = maximum;
    std::int32_t n = 0;
    // The body runs before the test, so 0 still counts as one digit; 250 goes 25, 2, 0 and gives
    // 3.
    do {
        d /= 10;
        ++n;
    } while (d > 0);
    return n;
}

void UIItemParts_CounterCursor::setCounterMaximum(std::int32_t maximum) {
    // The maximum is floored at 0 first, because std::clamp needs a lower bound no greater than
    // the upper. A value of 120 under a new maximum of 99 becomes 99.
    counterMaximum = std::max(0, maximum);
    counterValue = std::clamp(counterValue, 0, counterMaximum);
    digitPosition = 1;
    counterDigits = digitsOf(counterMaximum);
}

std::int32_t UIItemParts_CounterCursor::counterStep() const {
    std::int32_t step = 1;
    // Position 3 gives 100. The test on step ends the growth at 1000000000, the largest power of
    // ten an int32 holds.
    for (std::int32_t n = 1; n < digitPosition && step <= 100000000; ++n) {
        step *= 10;
    }
    return step;
}

void UIItemParts_CounterCursor::counterUp() {
    // Added in 64 bits: 2000000000 plus a step of 1000000000 would overflow an int32 before the
    // minimum could hold it to the maximum.
    const std::int64_t raised = static_cast<std::int64_t>(counterValue) + counterStep();
    counterValue = static_cast<std::int32_t>(std::min<std::int64_t>(counterMaximum, raised));
}

void UIItemParts_CounterCursor::counterDown() { counterValue = std::max(0, counterValue - counterStep()); }

void UIItemParts_CounterCursor::counterLeft() {
    if (digitPosition >= counterDigits) {
        counterValue = counterMaximum;
    } else {
        ++digitPosition;
    }
}

void UIItemParts_CounterCursor::counterRight() {
    if (digitPosition <= 1) {
        counterValue = 0;
    } else {
        --digitPosition;
    }
}

// ---- UIItem_Text ----

UIItem_Text::~UIItem_Text() { std::free(text); }

void UIItem_Text::assign(const char* newText) {
    // fitToWidth hands the stored pointer back through setText; there is nothing to copy then.
    if (newText == text) {
        return;
    }
    // The old text is freed only after the copy is complete, so newText may point inside it and a
    // failed allocation leaves the widget's text as it was. A null newText stores null.
    char* copy = nullptr;
    if (newText != nullptr) {
        const std::size_t length = std::strlen(newText);
        copy = static_cast<char*>(std::malloc(length + 1));
        if (copy == nullptr) {
            Zizuz::logPrintf(1, "UIItem_Text::setText: out of memory\n");
            return;
        }
        std::memcpy(copy, newText, length + 1);
    }
    std::free(text);
    text = copy;
}

UIItem_Text* UIItem_Text::create(UIItem* parentItem, const char* shown, float size, bool withShadow, bool isTagged,
                                 float x, float y, float alpha) {
    UIItem_Text* item = new UIItem_Text;
    if (item == nullptr) {
        return nullptr;
    }
    item->setParent(parentItem);
    item->assign(shown);
    item->fontSize = size;
    item->setCursorRect(0.0f, 0.0f, 0.0f, size);
    item->shadow = withShadow ? 1 : 0;
    item->tagged = isTagged ? 1 : 0;
    item->textApp = getApp();
    item->fadeTo(alpha, 0.0f, 0);
    item->moveTo(x, y, 0.0f, 0);
    return item;
}

UIItem_Text* UIItem_Text::createInScript(UIScript* script, std::int32_t index, const char* shown, float size,
                                         bool withShadow, bool isTagged, std::int16_t priority,
                                         std::int16_t parentIndex) {
    UIItem_Text* item = new UIItem_Text;
    if (item == nullptr) {
        return nullptr;
    }
    item->assign(shown);
    item->fontSize = size;
    item->setCursorRect(0.0f, 0.0f, 0.0f, size);
    item->shadow = withShadow ? 1 : 0;
    item->tagged = isTagged ? 1 : 0;
    item->textApp = getApp();
    // An item the script refuses is deleted here, so the caller gets null or an accepted item.
    // With a null script the item comes back unregistered and is the caller's to keep.
    if (script != nullptr && !script->setItem(index, item, priority, parentIndex)) {
        delete item;
        return nullptr;
    }
    return item;
}

// Neither branch reads scaleX, so fitting the same text twice does not shrink it twice. A null app
// or text gives 0, which setText takes as no squeeze.
float UIItem_Text::measureWidth(const char* shown) const {
    if (textApp == nullptr || shown == nullptr) {
        return 0.0f;
    }
    const PitchScope pitch(textApp, proportional != 0);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (tagged != 0) {
        // Tagged text is measured at the size Str draws it: scaled by the world y scale, or
        // unscaled when a world matrix is set.
        const float k = worldMatrix != nullptr ? 1.0f : getWorldScale().getY();
        (void)textApp->getTextSize(shown, fontSize * k, wrapWidth, &width, &height);
    } else {
        (void)textApp->getFontMgr().measureText(shown, fontSize, &width, &height, nullptr, 1.0f);
    }
    return static_cast<float>(width);
}

Vector2 UIItem_Text::getTextSize() const {
    if (textApp == nullptr || text == nullptr) {
        return Vector2(0.0f, 0.0f);
    }
    const PitchScope pitch(textApp, proportional != 0);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (tagged != 0) {
        const float k = worldMatrix != nullptr ? 1.0f : getWorldScale().getY();
        (void)textApp->getTextSize(text, fontSize * k, wrapWidth, &width, &height);
    } else {
        (void)textApp->getFontMgr().measureText(text, fontSize, &width, &height, nullptr, 1.0f);
    }
    return Vector2(static_cast<float>(width), static_cast<float>(height));
}

void UIItem_Text::setText(const char* newText, float maxWidth) {
    assign(newText);
    const float width = std::trunc(measureWidth(text));
    // 400 wide into 300 gives 0.75, and 200 into 300 stays at 1. The width test keeps an empty
    // measure from dividing by zero.
    scaleX = width > 0.0f ? std::min(1.0f, maxWidth / width) : 1.0f;
}

void UIItem_Text::render() { Str(text); }

void UIItem_Text::Str(const char* shown) {
    // Written as not greater than zero, so a NaN alpha is skipped too. Coming before the data
    // check, it also keeps a hidden widget without text from logging.
    if (isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    if (textApp == nullptr || shown == nullptr) {
        Zizuz::logPrintf(1, "UIItem_Text::Str NoData\n");
        return;
    }
    if ((getFlags() & kHideBehind) != 0 && inFront == 0) {
        return;
    }
    const Vector4 c = getWorldColor(true);
    const std::uint32_t colour = packRgb(c);
    const float alpha = c.getW();
    const std::uint32_t shadowColour = shadow != 0 ? 0xFF000000u : 0u;
    // Set before measuring so that the alignment offset and the drawn glyphs use the same pitch.
    const PitchScope pitch(textApp, proportional != 0);
    float x = 0.0f;
    float y = 0.0f;
    float k = 1.0f;
    // With a world matrix the text is laid out from the origin at scale 1, and the matrix handed
    // to the sprite camera below does the placing.
    if (worldMatrix == nullptr) {
        const Vector2 p = getWorldPosition(true, true);
        x = p.getX();
        y = p.getY();
        k = getWorldScale().getY();
    }
    const SpriteCameraGuard guard;
    setSpriteCamera(worldMatrix);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (tagged == 0) {
        (void)textApp->getFontMgr().measureTextUtf8(shown, fontSize, &width, &height, nullptr, scaleX);
        if (align == 1) {
            x -= width * scaleX;
        } else if (align == 2) {
            x -= width * 0.5f;
        }
        (void)textApp->drawPlainTextAt(x, y, shown, colour, 0.0f, alpha, fontSize * k, scaleX, shadowColour,
                                       static_cast<std::uint32_t>(textColor), kUtf8);
        return;
    }
    // The outline reaches drawText through an app field, where the plain path passes it as an
    // argument. The old value must be put back after the draw, or this widget's outline would stay
    // set for whatever reads the field next.
    const std::uint32_t savedOutline = textApp->textOutlineColor;
    textApp->textOutlineColor = static_cast<std::uint32_t>(textColor);
    (void)textApp->getTextSize(shown, fontSize * k, wrapWidth, &width, &height);
    if (align == 1) {
        x -= width * scaleX;
    } else if (align == 2) {
        x -= width * 0.5f;
    } else if (align == 3) {
        // Centres on the squeezed width and cuts the shift to a whole number: 301 wide at a scaleX
        // of 0.5 moves by -75, not -75.25.
        x += std::trunc(scaleX * -0.5f * static_cast<float>(width));
    }
    textApp->drawText(x, y, shown, colour, static_cast<float>(drawFlags), alpha, fontSize * k, scaleX, shadowColour,
                      lineScale, wrapWidth, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, 1.0f, kUtf8);
    textApp->textOutlineColor = savedOutline;
}

// ---- UIItem_Counter ----

namespace {

constexpr float kDigitScale = 34.0f / 56.0f;
constexpr float kDigitAdvance = 38.4f;

std::int32_t placeValue(std::int32_t digit) {
    std::int32_t place = 1;
    for (std::int32_t n = 1; n < digit; ++n) {
        place *= 10;
    }
    return place;
}

}  // namespace

// Within a destructor the virtual call runs this class's destroyFrame, so an override in a derived
// class isn't reached from here.
UIItem_Counter::~UIItem_Counter() { destroyFrame(); }

void UIItem_Counter::createFrame() {
    destroyFrame();
    frame = new UIItem_Frame;
    if (frame == nullptr) {
        return;
    }
    frame->setParent(this);
    frame->addFlags(kParentAddColour);
    frame->setMeshData(0, 0, 0, 0, 36, 36, 36, 36, 72, 72, UIServices::systemTexture(UIServices::kImageWindow1),
                       true);
    // Both the frame and the counter go back to 183 wide, so a title's extra width is lost unless
    // setTitle runs after this.
    frame->sizeTo(183.0f, 96.0f, 0.0f, 0);
    sizeTo(183.0f, 96.0f, 0.0f, 0);
}

void UIItem_Counter::destroyFrame() {
    delete frame;
    frame = nullptr;
}

// A value of 7 gives "007", " 07" or "  7" for formats 3, 2 and the rest. Leading spaces count as
// characters in drawDigits, so they push the "*" further left.
void UIItem_Counter::formatValue(char* buffer, std::uint32_t size) const {
    if (format == 3) {
        std::snprintf(buffer, size, "%03d", value);
    } else if (format == 2) {
        std::snprintf(buffer, size, " %02d", value);
    } else {
        std::snprintf(buffer, size, "  %d", value);
    }
}

// Works on value, maxValue and cursorDigit; the fields inherited from UIItemParts_CounterCursor,
// such as counterValue, play no part. With a maximum of 99 and the cursor on the tens, 95 becomes
// 99.
void UIItem_Counter::increase() { value = std::min(maxValue, value + placeValue(cursorDigit)); }
void UIItem_Counter::decrease() { value = std::max(minValue, value - placeValue(cursorDigit)); }

void UIItem_Counter::cursorLeft() {
    if (cursorDigit == digitCount) {
        value = maxValue;
    } else {
        ++cursorDigit;
    }
}

void UIItem_Counter::cursorRight() {
    if (cursorDigit == 1) {
        // The floor is minValue, 1 by default, where the inherited cursor falls to 0.
        value = minValue;
    } else {
        --cursorDigit;
    }
}

void UIItem_Counter::setRange(std::int32_t newValue, std::int32_t maximum) {
    value = newValue;
    maxValue = maximum;
    digitCount = countDecimalDigits(maximum);
    // Going from a maximum of 999 to 50 pulls a cursor on digit 3 back to 2; cursorLeft tests for
    // equality and would otherwise step past the top digit.
    cursorDigit = std::min(cursorDigit, digitCount);
}

void UIItem_Counter::setTitle(const char* title) {
    std::snprintf(label, sizeof(label), "%s", title != nullptr ? title : "");
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (KX3App* app = getApp()) {
        (void)app->getTextSize(label, 40.0f, 0, &width, &height);
    }
    if ((counterFlags & kFixedWidth) != 0) {
        return;
    }
    // A title 100 wide gives 287. Without an app the width stays 0 and the result is 187.
    const float newWidth = static_cast<float>(width) + 4.0f + 183.0f;
    if (frame != nullptr) {
        frame->sizeTo(newWidth, 96.0f, 0.0f, 0);
    }
    sizeTo(newWidth, 96.0f, 0.0f, 0);
}

bool UIItem_Counter::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    return true;
}

void UIItem_Counter::render() {
    if (getWorldAlpha(true) == 0.0f) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    drawContents();
}

void UIItem_Counter::drawContents() {
    const Vector2 p = getWorldPosition(true, true);
    const Vector2 s = size.current;
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    if (label[0] != '\0') {
        // 40 is also the size setTitle measures with; changing one alone would break the fit of
        // the box. In a box 96 high the text starts 28 down.
        UIDraw::text(p.getX() + 36.0f, p.getY() + (s.getY() - 40.0f) / 2.0f, label, 0xFFFFFFFFu, colour[3], 40.0f,
                     1.0f, 0xA0201000u);
    }
    drawDigits(p.getX(), p.getY(), colour, add);
}

void UIItem_Counter::drawDigits(float x, float y, const float* colour, const float* addColour) {
    const Vector2 s = size.current;
    char digits[17];
    formatValue(digits, sizeof(digits));
    const float advance = kDigitAdvance * kDigitScale;
    const float n = static_cast<float>(std::strlen(digits));
    // Right-aligned 27 inside the edge: at x 0 and width 183, three characters of about 23.3 each
    // start near 86.1, and longer strings grow to the left.
    const float left = x + s.getX() - 27.0f - n * advance;
    const float base = y + (s.getY() - 40.0f) / 2.0f;
    UIDraw::text(left - 46.628574f, base - 4.0f, "*", packColourWord(colour), colour[3], 48.0f, 1.0f);
    const float tint[4] = {digitColor[0] * colour[0], digitColor[1] * colour[1], digitColor[2] * colour[2],
                           digitColor[3] * colour[3]};
    drawBitmapText(left, base + 3.0f, digits, 0.0f, 960.0f, 40.0f, 56.0f, kDigitAdvance, 0,
                   UIServices::systemTexture(UIServices::kImageWindow4), tint, addColour, 1, 34.0f, nullptr);
    // The arrows stand over the digit being edited (cursorDigit 1: units).
    const float arrowX = x + s.getX() - 27.0f - advance * static_cast<float>(cursorDigit - 1) - 4.3428564f;
    drawPanelScrollArrows(arrowX, base - 4.0f, colour, addColour);
}
