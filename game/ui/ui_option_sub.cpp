// The option row: its value by kind, the label highlight and the slider.
#include "game/ui/ui_option_sub.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/app/system_save_data.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_text.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;

namespace {

constexpr float kCaptionColour[3] = {0.784f, 0.902f, 1.0f};
constexpr float kLabelGrey = 0.5f;
// Compared with a row's action in step(); the matching row shakes the controller.
constexpr std::int32_t kVibrationAction = 5;

// How many values a kind steps through; 0: the value is not stepped.
std::int32_t valueCount(const UIItem_OptionSub& row) {
    switch (row.kind) {
        case UIItem_OptionSub::kTwoChoices:
            return 2;
        case UIItem_OptionSub::kThreeChoices:
            return 3;
        case UIItem_OptionSub::kSlider:
        case UIItem_OptionSub::kSliderAlt:
            // For sliders this is the highest value, not a count: step() clamps to 0..maximum
            // inclusive, so 100 allows 101 positions.
            return row.maximum;
        default:
            return 0;
    }
}

}  // namespace

// Draws the bar in three pieces: two ends of fixed width 48 and a middle stretched between them,
// so the ends keep their shape at any width from 96 up. A bar 638.4 wide gets a middle of 542.4;
// below 96 the middle is empty and the ends still take 96.
void drawOptionCursorBar(Zizuz::PRendering::PTexture2D* sheet, float x, float y, float width, float height,
                         const float colour[4]) {
    if (sheet == nullptr) {
        return;
    }
    const float tw = UIDraw::textureWidth(sheet);
    const float th = UIDraw::textureHeight(sheet);
    const float v0 = 288.0f / th;
    const float v1 = 336.0f / th;
    const float middle = std::max(0.0f, width - 96.0f);
    (void)UIDraw::texture(sheet, x, y, 0.0f, 0.0f, 48.0f, height, 0.0f, v0, 48.0f / tw, v1, 0.0f, colour, nullptr, 0);
    (void)UIDraw::texture(sheet, x + 48.0f, y, 0.0f, 0.0f, middle, height, 48.0f / tw, v0, 96.0f / tw, v1, 0.0f,
                          colour, nullptr, 0);
    (void)UIDraw::texture(sheet, x + 48.0f + middle, y, 0.0f, 0.0f, 48.0f, height, 96.0f / tw, v0, 144.0f / tw, v1,
                          0.0f, colour, nullptr, 0);
}

// Adding 0.5 and clamping makes the pulse rest at both ends: it stays fully visible while the sine
// is above 0.5 and hidden while it is below -0.5.
float optionCursorPulse() { return std::clamp(UIServices::appTimeSin(1.0f) + 0.5f, 0.0f, 1.0f); }

// ---- OptionValue ----

OptionValue OptionValue::setting(std::uint32_t word) {
    OptionValue value;
    // A word past the settings becomes -1, after which get() returns 0 and set() does nothing.
    value.word = word < SystemSaveData::kSettingCount ? static_cast<std::int32_t>(word) : -1;
    return value;
}

OptionValue OptionValue::field(std::int16_t* at) {
    OptionValue value;
    // The pointer is kept, not the number, so the field must outlive this value.
    value.fieldValue = at;
    return value;
}

// A bound field takes precedence over the settings word. The 0 returned when neither is usable is
// also an ordinary value, so callers test present() to tell them apart.
std::int32_t OptionValue::get() const {
    if (fieldValue != nullptr) {
        return *fieldValue;
    }
    const KX3App* app = getApp();
    return word >= 0 && app != nullptr ? app->getSystemSetting(static_cast<std::uint32_t>(word)) : 0;
}

// Both targets hold 16 bits, signed for a field and unsigned for a setting, so larger numbers are
// cut. A setting is just stored here; applying it is left to the caller.
void OptionValue::set(std::int32_t value) const {
    if (fieldValue != nullptr) {
        *fieldValue = static_cast<std::int16_t>(value);
    } else if (KX3App* app = getApp(); word >= 0 && app != nullptr) {
        app->getSystemSaveData().setSetting(static_cast<std::uint32_t>(word), static_cast<std::uint16_t>(value));
    }
}

// ---- UIItem_OptionSub ----

UIItem_OptionSub::~UIItem_OptionSub() {
    delete caption;
    for (UIItem_Text*& label : labels) {
        delete label;
        label = nullptr;
    }
}

// Can be called again on the same row, since the old caption and labels are deleted before new
// ones are made. The kind and compact flag must be stored before the labels are placed, as the
// placement reads them.
void UIItem_OptionSub::setup(const char* captionText, std::int16_t rowKind, const char* const labelTexts[kLabels],
                             float size, bool compactLabels, std::int16_t spareValue) {
    fontSize = size;
    delete caption;
    caption = UIItem_Text::create(this, captionText != nullptr ? captionText : "", size, true, false, 0.0f, 0.0f,
                                  1.0f);
    if (caption != nullptr) {
        caption->colorTo(kCaptionColour[0], kCaptionColour[1], kCaptionColour[2], 1.0f, 0.0f, 0);
    }
    for (std::uint32_t n = 0; n < kLabels; ++n) {
        delete labels[n];
        // Labels without text are still created, so that setLabel() has an item to fill later;
        // render() skips them while they are empty.
        const char* text = labelTexts != nullptr && labelTexts[n] != nullptr ? labelTexts[n] : "";
        labels[n] = UIItem_Text::create(this, text, size, true, false, 0.0f, 0.0f, 1.0f);
        if (labels[n] != nullptr) {
            labels[n]->colorTo(kLabelGrey, kLabelGrey, kLabelGrey, 1.0f, 0.0f, 0);
        }
    }
    kind = rowKind;
    compact = compactLabels ? 1 : 0;
    spare = spareValue;
    const auto place = [this](std::uint32_t n, float x) {
        if (labels[n] != nullptr) {
            labels[n]->moveTo(x, 0.0f, 0.0f, 0);
        }
    };
    const auto width = [this](std::uint32_t n) { return labels[n] != nullptr ? labels[n]->getTextSize().getX() : 0.0f; };
    switch (kind) {
        case kPlain:
            place(0, 500.0f);
            break;
        case kTwoChoices:
            place(0, compact != 0 ? 230.0f : 500.0f);
            place(1, compact != 0 ? 400.0f : 800.0f);
            break;
        case kThreeChoices: {
            place(0, 500.0f);
            place(2, 800.0f);
            const float w0 = width(0);
            // Centres label 1 in the gap between the end of label 0 and the start of label 2 at
            // 800. With widths 60 and 40 the free space is 800 - 560 - 40 = 200, so it starts at
            // 660 and has 100 on either side.
            place(1, (800.0f - (w0 + 500.0f) - width(1)) / 2.0f + w0 + 500.0f);
            break;
        }
        default:
            place(0, 380.0f);
            break;
    }
}

void UIItem_OptionSub::setLabel(std::uint32_t n, const char* text) {
    if (n < kLabels && labels[n] != nullptr) {
        labels[n]->setText(text != nullptr ? text : "", 0.0f);
        // Returns the text to its natural width, so a scale left from an earlier text does not
        // squeeze the new one.
        labels[n]->scaleX = 1.0f;
    }
}

void UIItem_OptionSub::setCaptionColour(float r, float g, float b, float a) {
    if (caption != nullptr) {
        caption->colorTo(r, g, b, a, 0.0f, 0);
    }
}

bool UIItem_OptionSub::step(std::int32_t amount) {
    if (!value.present() || editable == 0) {
        return false;
    }
    const std::int32_t count = valueCount(*this);
    const std::int32_t old = value.get();
    // Remembered before the change so that update() can tint the former choice on kPreviousLabels
    // rows.
    previousValue = static_cast<std::int16_t>(old);
    std::int32_t v = old;
    // Rows without a count (a choice opened by decide, a page, the labels
    // of other screens) keep their value.
    if (count > 0) {
        v = old + amount;
        // Choices wrap around while sliders stop at their ends. With three choices, stepping -1
        // from 0 gives -1 % 3 = -1, which becomes 2; a slider at 95 of 100 stepped by 10 stops at
        // 100.
        if (kind == kTwoChoices || kind == kThreeChoices) {
            v %= count;
            if (v < 0) {
                v += count;
            }
        } else {
            v = std::clamp(v, 0, count);
        }
    }
    value.set(v);
    const bool changed = v != old;
    if (changed) {
        // The shown level glides to the new value, whereas setValue() and reload() make it jump.
        level.set(static_cast<float>(v), 0.075f, 2);
    }
    KX3App* app = getApp();
    // Sliders take effect while being moved, so the settings are applied after each step, once
    // value.set() has stored the number.
    if ((kind == kSlider || kind == kSliderAlt) && app != nullptr) {
        (void)app->applySystemSettings();
    }
    if (action == kVibrationAction && app != nullptr) {
        app->vibrate(0.25f, 1.0f, 0.25f);
    }
    return changed;
}

// Stores the number as given: it neither clamps it, checks editable, nor applies the settings, so
// the caller must pass a valid value.
void UIItem_OptionSub::setValue(std::int32_t newValue) {
    if (!value.present()) {
        return;
    }
    value.set(newValue);
    level.set(static_cast<float>(newValue), 0.0f, 0);
}

// Brings the slider's shown level in line with the stored value after that was changed from
// elsewhere.
void UIItem_OptionSub::reload() {
    if (value.present()) {
        level.set(static_cast<float>(value.get()), 0.0f, 0);
    }
}

Vector2 UIItem_OptionSub::getCursorPosition() const {
    // Uses target positions, so the cursor goes to where the row will come to rest and does not
    // trail a running slide. With a caption at 0 and font size 36 the result lies 38 below the
    // row.
    const Vector2 at = getTargetWorldPosition(true, true);
    const float left = caption != nullptr ? caption->getPositionValue().target.getX() : 0.0f;
    const float centre = caption != nullptr ? caption->getPositionValue().target.getY() + fontSize * 0.5f : 0.0f;
    return Vector2(at.getX() + left, at.getY() + centre + fontSize * 0.5f + 2.0f);
}

bool UIItem_OptionSub::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const float a = getWorldAlpha(true);
    if ((kind == kTwoChoices || kind == kThreeChoices || kind == kPreviousLabels) && value.present()) {
        const std::int32_t current = value.get();
        // The colours are set anew on each update: grey first, then the former choice, then the
        // current one in white. The order lets the later colours win over the grey.
        for (UIItem_Text* label : labels) {
            if (label != nullptr) {
                label->colorTo(kLabelGrey, kLabelGrey, kLabelGrey, a, 0.0f, 0);
            }
        }
        if (kind == kPreviousLabels && previousValue >= 0 && previousValue < 6 && previousValue != current &&
            labels[previousValue] != nullptr) {
            labels[previousValue]->colorTo(0.6f, 0.4f, 0.4f, a, 0.0f, 0);
        }
        // A stored value outside 0..5 highlights nothing and does not index the labels.
        if (current >= 0 && current < 6 && labels[current] != nullptr) {
            labels[current]->colorTo(1.0f, 1.0f, 1.0f, a, 0.0f, 0);
        }
    } else if (kind == kPlain && labels[0] != nullptr) {
        labels[0]->colorTo(1.0f, 1.0f, 1.0f, a, 0.0f, 0);
    }
    // Runs after the recolouring, so the texts are updated with this frame's colours.
    if (caption != nullptr) {
        (void)caption->update(dt);
    }
    for (UIItem_Text* label : labels) {
        if (label != nullptr) {
            (void)label->update(dt);
        }
    }
    (void)level.update(dt);
    return true;
}

void UIItem_OptionSub::render() {
    if (isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    if (caption != nullptr) {
        caption->render();
    }
    // Slider kinds draw the bar in place of their labels.
    switch (kind) {
        case kSlider:
        case kSliderAlt:
            renderSlider();
            break;
        case kPlain:
        case kTwoChoices:
        case kThreeChoices:
        case kAction:
        case kOtherLabels:
        case kPreviousLabels:
            for (UIItem_Text* label : labels) {
                if (label != nullptr && label->getText() != nullptr && label->getText()[0] != '\0') {
                    label->render();
                }
            }
            break;
        default:
            break;
    }
}

void UIItem_OptionSub::renderSlider() {
    Zizuz::PRendering::PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow5);
    if (sheet == nullptr) {
        return;
    }
    const WorldState& world = getWorldState();
    const Vector2 at = world.positionWithOffset();
    const float colour[4] = {world.color.getX(), world.color.getY(), world.color.getZ(), world.color.getW()};
    const float add[4] = {world.addColor.getX(), world.addColor.getY(), world.addColor.getZ(),
                          world.addColor.getW()};
    // The bar starts where setup() puts the first label of a two-choice row: 230 when compact,
    // otherwise 500.
    const float bx = at.getX() + (compact != 0 ? 230.0f : 500.0f);
    const float by = at.getY() + 7.0f;
    const float tw = UIDraw::textureWidth(sheet);
    const float th = UIDraw::textureHeight(sheet);
    // A region of the sheet drawn at its own size.
    const auto region = [&](float x, float y, float u, float v, float w, float h) {
        (void)UIDraw::texture(sheet, x, y, 0.0f, 0.0f, w, h, u / tw, v / th, (u + w) / tw, (v + h) / th, 0.0f, colour,
                              add, 0);
    };
    // A value out of range (from a damaged system save) draws held inside
    // the bar.
    const float range = maximum > 0 ? static_cast<float>(maximum) : 1.0f;
    // Uses the gliding level, not the stored value, so the fill moves smoothly. A level of 50 with
    // maximum 100 fills half of kSliderFill.
    const float g = std::clamp(level.current / range, 0.0f, 1.0f) * kSliderFill;
    region(bx, by, 832.0f, 928.0f, 384.0f, 24.0f);
    if (g > 0.0f) {
        // The fill is cut to length g, not stretched, and both its screen place and its source
        // (839 = 832 + 7) start 7 inside the bar.
        region(bx + 7.0f, by, 839.0f, 976.0f, g, 24.0f);
    }
    // Drawn after the fill so that this layer lies over it.
    region(bx, by, 832.0f, 952.0f, 384.0f, 24.0f);
    // Marks a fixed place on the bar, the end of a fill 37 * marker long: marker 5 matches a fill
    // of 185.
    region(bx - 1.0f + 37.0f * static_cast<float>(marker), by - 1.0f, 1200.0f, 808.0f, 16.0f, 20.0f);
    // The knob is 16 wide and starts at g - 1, so its centre falls at g + 7, exactly where the
    // fill ends.
    region(bx - 1.0f + g, by, 1184.0f, 808.0f, 16.0f, 20.0f);
}
