// The reward menu's widgets: the list view with its detail panel and level
// gauge, the result view that slides in when an upgrade is bought, and the
// drawing of both with the value texts of each kind.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/font_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_entry.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/screens/inf_rf_menu.h"
#include "game/modes/infinity/screens/ui_inf_rf_list.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

using Zizuz::PRendering::PTexture2D;
using Row = InfRFTable::InfRFData;

// How long the list view's widgets take to appear when the menu opens.
constexpr float kFade = 0.2f;
constexpr float kPipY = 720.0f;
constexpr float kResultPipY = 610.0f;
constexpr std::uint32_t kScreenEffectFlag = 0x1000000;
// The captured field is drawn as it is.
constexpr std::uint32_t kCaptureRenderFlag = 0x20;
constexpr std::uint32_t kPlainImage = 25;
// Bit of a row's flags: its result shows no pips and goes straight to the message once the band
// has slid in.
constexpr std::uint16_t kAtOnceFlag = 0x1;
// Indexed by the app's menu variant, and the file numbers are not in order: variant 1 takes
// ui_camp03. Sorting the names would change the backdrops.
constexpr const char* kBackdrops[] = {"system/ui_camp00.eff", "system/ui_camp03.eff", "system/ui_camp01.eff",
                                      "system/ui_camp02.eff"};

// Null for a missing entry and also for one whose texture is not there yet, which is how a picture
// still loading is left undrawn.
PTexture2D* entryTexture(const TextureEntry* entry) { return entry != nullptr ? entry->texture : nullptr; }

// A widget that could not be created stays null in its member, so the layout code goes through
// this and place instead of testing each one.
void setAlpha(UIItem* item, float alpha, float time) {
    if (item != nullptr) {
        item->fadeTo(alpha, time, 0);
    }
}

void place(UIItem* item, float x, float y, float time) {
    if (item != nullptr) {
        item->moveTo(x, y, time, 0);
    }
}

// A menu value text in its style: white, its shadow, right as laid out.
void valueText(float x, float y, const char* text) { UIDraw::text(x, y, text, 0xFFFFFFFFu, 1.0f, 32.0f, 1.0f, 0xA0201000u); }

// The format must take exactly one int; the colour codes some callers put in front are part of it.
void valueTextf(float x, float y, const char* format, std::int32_t value) {
    char text[64];
    (void)std::snprintf(text, sizeof text, format, value);
    valueText(x, y, text);
}

void valueTexts(float x, float y, const char* format, const char* word) {
    char text[160];
    (void)std::snprintf(text, sizeof text, format, word);
    valueText(x, y, text);
}

// The pitch is a setting of the shared font manager and outlasts the call. The cases of
// drawValueTexts that change it set 79 and -1 again before they end.
void fixedPitch(std::int32_t full, std::int32_t half) {
    if (KX3App* app = getApp()) {
        app->getFontMgr().setFixedPitch(full, half);
    }
}

// The pips of a gauge of m levels stand centred on x centre, 33 apart.
float pipPosition(std::uint16_t m, std::uint32_t j, float centre) {
    // An even count has no middle pip, so the row shifts by half a step.
    const float h = (m % 2 == 0) ? 16.5f : 0.0f;
    // Three levels around 1421 stand at 1388, 1421 and 1454; four stand at 1371.5, 1404.5, 1437.5
    // and 1470.5. The halving of m is a whole-number division, which the shift above relies on.
    return 33.0f * static_cast<float>(m / 2) + centre - h - 33.0f * (static_cast<float>(m) - static_cast<float>(j) - 1.0f);
}

}  // namespace

// Creates every widget of both views once. The drawing walks the two arrays in order, so the order
// of creation here is also the order of drawing, back to front. Most places and alphas are
// starting values that updateDetailPanel and updateLevelGauge replace.
void InfRFMenu::buildWidgets() {
    KX3App* app = getApp();
    PTexture2D* sheet = entryTexture(menuTexture);
    PTexture2D* common = UIServices::systemTexture(UIServices::kImageWindow1);
    PTexture2D* numbers = UIServices::systemTexture(UIServices::kImageWindow4);
    PTexture2D* plain = UIServices::systemTexture(kPlainImage);
    PTexture2D* capture = UIServices::sceneCaptureTexture();
    // Without a capture the background is cut from the default texture, so the widget still
    // exists.
    if (capture == nullptr) {
        capture = UIServices::defaultTexture();
    }
    // Hands the widget to the array that will delete it and returns it with its own type for the
    // member. A failed creation is not stored, so the loops over the arrays need no null test.
    auto keep = [](Zizuz::PArray<UIItem*>& items, auto* item) {
        if (item != nullptr) {
            (void)items.pushBack(item);
        }
        return item;
    };
    // The arguments are size, the rectangle on the sheet as two corners, place, texture and alpha.
    // The sprite is shown and kept in one go.
    auto sprite = [&](Zizuz::PArray<UIItem*>& items, float w, float h, float u1, float v1, float u2, float v2, float x,
                      float y, PTexture2D* texture, float alpha) {
        UIItem_Sprite* s = UIItem_Sprite::create(nullptr, 0, 0, w, h, u1, v1, u2, v2, x, y, texture, alpha);
        if (s != nullptr) {
            s->show();
        }
        return keep(items, s);
    };
    // The first call sets the alpha to 0 at once, the second eases it to its goal. Without the
    // first there would be nothing to fade from.
    auto fadeIn = [](UIItem* item, float alpha) {
        if (item != nullptr) {
            item->fadeTo(0.0f, 0.0f, 0);
            item->fadeTo(alpha, kFade, 2);
        }
    };

    // ---- The list view ----
    background = sprite(browseItems, 1920, 1080, 0, 0, UIDraw::textureWidth(capture), UIDraw::textureHeight(capture), 0,
                        0, capture, 1.0f);
    if (background != nullptr && background->getSprite() != nullptr) {
        background->getSprite()->m_renderFlags |= kCaptureRenderFlag;
    }
    campEffect = keep(browseItems, UIItem_Effect::create(nullptr));
    if (campEffect != nullptr) {
        const std::int32_t variant = app != nullptr ? app->getMenuVariant(false) : 0;
        campEffect->show();
        campEffect->moveTo(960.0f, 540.0f, 0.0f, 0);
        // A variant outside 0 to 3 takes the first backdrop. If the effect cannot be loaded it is
        // not played, and the menu works without it.
        if (campEffect->loadEffect(kBackdrops[variant >= 0 && variant < 4 ? variant : 0])) {
            campEffect->playScreen(-1, nullptr, kScreenEffectFlag);
        }
    }
    frameLine = keep(browseItems, UIItem_LineMulti::createHeaderLine(nullptr, numbers));
    if (frameLine != nullptr) {
        // The line starts 128 above its place and slides down while it fades in.
        frameLine->moveTo(0.0f, -128.0f, 0.0f, 0);
        frameLine->moveTo(0.0f, 0.0f, kFade, 2);
        fadeIn(frameLine, 1.0f);
    }
    // Made as the frame line's child and not handed to keep, so no array owns it: release deletes
    // it by itself, before the line.
    title = UIItem_Text::create(frameLine, infRFText(1357), 64.0f, false, true, 218.0f, 58.0f, 1.0f);
    if (title != nullptr) {
        title->show();
        title->fitToWidth(484.0f);
    }
    list = keep(browseItems, UIItem_InfRFList::create(nullptr, sheet));
    fadeIn(list, 1.0f);
    currencyPanel = sprite(browseItems, 304, 96, 912, 160, 1216, 256, 626, 132, sheet, 0.0f);
    fadeIn(currencyPanel, 1.0f);
    currencyNumber = keep(browseItems, UIItem_Num::create(nullptr, 0, 884, 16, 20, 14, 2, 886, 170, numbers, 1.0f));
    if (currencyNumber != nullptr) {
        currencyNumber->numScale = 1.2f;
        currencyNumber->show();
    }
    separator = keep(browseItems, UIItem_LineV::setData(nullptr, 896, 747, 0, 120, 12, 24, sheet));
    if (separator != nullptr) {
        separator->show();
        separator->moveTo(1008.0f, 228.0f, 0.0f, 0);
        // The separator rests at 0.6 where its neighbours rest at 1. setResultView repeats that
        // number when it brings the list back, so the two must agree.
        fadeIn(separator, 0.6f);
    }
    upperRule = sprite(browseItems, 896, 32, 0, 40, 896, 72, 1008, 212, sheet, 0.0f);
    fadeIn(upperRule, 1.0f);
    // No fade-in here: whether this rule shows depends on the entry's kind, and updateDetailPanel
    // decides it.
    middleRule = sprite(browseItems, 896, 32, 0, 72, 896, 104, 1008, 687, sheet, 0.0f);
    secondRule = sprite(browseItems, 896, 32, 0, 72, 896, 104, 1008, 687, sheet, 0.0f);
    fadeIn(secondRule, 1.0f);
    lowerRule = sprite(browseItems, 896, 32, 0, 40, 896, 72, 1008, 961, sheet, 0.0f);
    fadeIn(lowerRule, 1.0f);
    // The dashes stand until update writes the texts of the row under the cursor.
    nameText = keep(browseItems, UIItem_Text::create(nullptr, "---", 36.0f, false, true, 1456.0f, 554.0f, 1.0f));
    descriptionText = keep(browseItems, UIItem_Text::create(nullptr, "---", 36.0f, false, true, 1456.0f, 592.0f, 1.0f));
    for (UIItem_Text* text : {nameText, descriptionText}) {
        if (text != nullptr) {
            text->show();
        }
    }
    headerBand = sprite(browseItems, 678, 40, 1100, 274, 1778, 314, 1101, 758, sheet, 0.0f);
    static constexpr float kBandPlaces[4][2] = {{1101, 860}, {1101, 825}, {1101, 895}, {1146, 910}};
    for (std::uint32_t n = 0; n < 4; ++n) {
        valueBands[n] = sprite(browseItems, 678, 40, 1100, 314, 1778, 354, kBandPlaces[n][0], kBandPlaces[n][1], sheet,
                               1.0f);
    }
    headerLabel = sprite(browseItems, 160, 30, 912, 274, 1072, 304, 1176, 761, sheet, 0.0f);
    static constexpr float kLabelPlaces[4][2] = {{1174, 828}, {1174, 898}, {1126, 863}, {1146, 808.5f}};
    for (std::uint32_t n = 0; n < 4; ++n) {
        // The labels lie under each other on the sheet, 30 high: label 2 is cut from 364 to 394.
        const float v = 304.0f + 30.0f * static_cast<float>(n);
        valueLabels[n] = sprite(browseItems, 160, 30, 912, v, 1072, v + 30.0f, kLabelPlaces[n][0], kLabelPlaces[n][1],
                                sheet, 0.0f);
    }
    ownedLabel = sprite(browseItems, 160, 30, 912, 424, 1072, 454, 1150, 556.25f, sheet, 0.0f);
    valueNameLabel = keep(browseItems, UIItem_Sprite2::create(nullptr, 0, 0, 160, 30, 912, 454, 1072, 484, 1174, 863,
                                                              sheet, 0.0f));
    if (valueNameLabel != nullptr) {
        valueNameLabel->show();
    }
    static constexpr float kHighlightPlaces[3] = {828.0f, 863.0f, 898.0f};
    for (std::uint32_t n = 0; n < 3; ++n) {
        const float v = 394.0f + 30.0f * static_cast<float>(n);
        stepHighlights[n] = sprite(browseItems, 360, 30, 1323, v, 1683, v + 30.0f, 1276, kHighlightPlaces[n], sheet, 0.0f);
    }
    for (UIItem_Effect*& arrow : arrows) {
        arrow = keep(browseItems, UIItem_Effect::create(nullptr));
        if (arrow != nullptr) {
            arrow->show();
            arrow->moveTo(1456.0f, 843.0f, 0.0f, 0);
            arrow->scaleTo(0.05f, 0.05f, 0.0f, 0);
            if (arrow->loadEffect("system/ui_expdrop_arrow.eff")) {
                arrow->playScreen(-1, nullptr, kScreenEffectFlag);
            }
            // Hidden after it has started playing; updateDetailPanel brings up the arrows that a
            // kind needs.
            arrow->fadeTo(0.0f, 0.0f, 0);
        }
    }
    // The pips are 70 wide but 33 apart, so neighbours overlap. Counting down puts the lower empty
    // pips over the higher ones. The filled and lit ones follow in later loops and so lie above
    // all the empty ones.
    for (std::uint32_t k = kPips; k-- > 0;) {
        emptyPips[k] = sprite(browseItems, 70, 70, 1392, 160, 1448, 216, 1421.0f + 33.0f * static_cast<float>(k), kPipY,
                              sheet, 0.0f);
    }
    for (std::uint32_t k = 0; k < kPips; ++k) {
        filledPips[k] = sprite(browseItems, 70, 70, 1448, 160, 1504, 216, 1421.0f + 33.0f * static_cast<float>(k), kPipY,
                               sheet, 0.0f);
    }
    for (std::uint32_t k = 0; k < kPips; ++k) {
        litPips[k] = sprite(browseItems, 70, 70, 1504, 160, 1560, 216, 1421.0f + 33.0f * static_cast<float>(k), kPipY,
                            sheet, 0.0f);
    }
    // Last in the list view, so it is drawn over the other widgets.
    hand = keep(browseItems, UIItem_WaveSprite::create(nullptr, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, common, 0.0f));
    if (hand != nullptr) {
        hand->show();
        hand->setWave(12.0f, 0.65f, 0.0f, true, 3);
        hand->fadeTo(1.0f, 0.5f, 0);
    }

    // ---- The result view ----
    blackOverlay = sprite(resultItems, 1920, 1080, 0, 0, 16, 16, 0, 0, plain, 0.0f);
    resultBand = sprite(resultItems, 1920, 481, 0, 0, 16, 16, 0, 230, plain, 0.0f);
    upperEdge = sprite(resultItems, 1920, 32, 0, 0, 1920, 32, 0, 211, sheet, 0.0f);
    lowerEdge = sprite(resultItems, 1920, 32, 0, 0, 1920, 32, 0, 693, sheet, 0.0f);
    resultBanner = sprite(resultItems, 160, 48, 1232, 160, 1392, 208, 880, 239, sheet, 0.0f);
    // Their x is 0 until updateLevelGauge knows how many levels the row has. For one index the lit
    // pip lies over the filled one and that over the empty one, which the cross-fade uses.
    for (std::uint32_t k = 0; k < kPips; ++k) {
        resultEmptyPips[k] = sprite(resultItems, 56, 56, 1392, 160, 1448, 216, 0, kResultPipY, sheet, 0.0f);
        resultFilledPips[k] = sprite(resultItems, 56, 56, 1448, 160, 1504, 216, 0, kResultPipY, sheet, 0.0f);
        resultLitPips[k] = sprite(resultItems, 56, 56, 1504, 160, 1560, 216, 0, kResultPipY, sheet, 0.0f);
    }
}

void InfRFMenu::moveCursorMarker(float time) {
    if (hand == nullptr || list == nullptr) {
        return;
    }
    const UIItem::Vector2 at = list->getCursorPosition();
    // The hand stands left of the entry and a little below its origin: a cursor at 100, 200 puts
    // it at 42, 234. A time of 0 sets it without easing.
    hand->moveTo(at.getX() - 58.0f, at.getY() + 34.0f, time, time > 0.0f ? 2 : 0);
}

// Places one pip of the list view and chooses its look. updateLevelGauge calls it for every pip in
// every frame, so it must be cheap when nothing changes and must not restart a fade that is
// running.
void InfRFMenu::setGaugePip(float alpha, std::uint32_t index, std::int32_t look) {
    if (index >= kPips) {
        return;
    }
    UIItem_Sprite* looks[3] = {emptyPips[index], filledPips[index], litPips[index]};
    const bool resultSide = state == kResultRunning || state == kResultShown;
    // The place is renewed before the test for an unchanged look, because pipX depends on the
    // row's number of levels and can change while look and alpha stay the same.
    if (state == kBrowse || state == kItemBought || resultSide) {
        for (UIItem_Sprite* s : looks) {
            place(s, pipX[index], resultSide ? kResultPipY : kPipY, 0.0f);
        }
    }
    // A look already going where it is asked to is left easing.
    const std::int8_t wanted = static_cast<std::int8_t>(look);
    if (pipLook[index] == wanted && pipAlpha[index] == alpha) {
        return;
    }
    pipLook[index] = wanted;
    pipAlpha[index] = alpha;
    if (look < 1 || look > 3) {
        for (UIItem_Sprite* s : looks) {
            setAlpha(s, alpha, 0.0f);
        }
        return;
    }
    for (UIItem_Sprite* s : looks) {
        setAlpha(s, 0.0f, 0.1f);
    }
    // The loop above has already sent all three looks to 0, this one included, so this call must
    // come after it. Look 2 is index 1, the filled pip.
    setAlpha(looks[look - 1], alpha, 0.1f);
}

// Works in two stages. The first sets what depends on the level and runs on every call; the second
// moves the frame, text and shared widgets and is left out while kind and maximum stay the same. A
// time of 0 forces both, as opening and the return from a result need.
void InfRFMenu::updateDetailPanel(float time) {
    const Row* row = cursorRow();
    if (row == nullptr || list == nullptr) {
        return;
    }
    const std::uint16_t level = list->getLevel(row->id);
    const InfRFTable* table = getApp() != nullptr ? getApp()->getTables().infRf : nullptr;
    // Without a table the maximum is 0, so an entry at level 0 counts as being at its maximum.
    const auto most = static_cast<std::uint16_t>(table != nullptr ? table->getMaxLevel(row->id) : 0);
    const bool atMax = level == most;
    const std::uint16_t kind = row->kind;

    // The optional bands, labels and steps are first sent back to their places and to alpha 0. The
    // branches below then bring up what the kind uses, so nothing of the previous entry stays.
    // Band 0 is not among them: the branches set it themselves.
    place(valueBands[1], 1101, 860, time);
    place(valueBands[2], 1101, 895, time);
    place(valueBands[3], 1101, 910, time);
    for (UIItem* item : {static_cast<UIItem*>(valueBands[1]), static_cast<UIItem*>(valueBands[2]),
                         static_cast<UIItem*>(valueBands[3])}) {
        setAlpha(item, 0.0f, time);
    }
    for (UIItem_Sprite* label : valueLabels) {
        setAlpha(label, 0.0f, time);
    }
    for (UIItem_Sprite* step : stepHighlights) {
        setAlpha(step, 0.0f, time);
    }
    setAlpha(ownedLabel, kind == UIItem_InfRFList::kItemKind ? 1.0f : 0.0f, time);
    setAlpha(valueNameLabel, 0.0f, time);

    // The value's name for the first rewards; id 6 and others keep the last.
    static constexpr float kNames[8][4] = {{0, 0, 0, 0},         {912, 454, 1072, 484},  {912, 334, 1072, 364},
                                           {912, 364, 1072, 394}, {1134, 424, 1294, 454}, {1134, 394, 1294, 424},
                                           {0, 0, 0, 0},         {1134, 454, 1294, 484}};
    // The bounds also guard the index into the eight rectangles. The zero rows for 0 and 6 only
    // fill the places of ids that are not looked up.
    if (valueNameLabel != nullptr && row->id >= 1 && row->id <= 7 && row->id != 6) {
        const float* r = kNames[row->id];
        valueNameLabel->animateImageUv(0, r[0], r[1], r[2], r[3], 0.0f, 0);
        valueNameLabel->setImageBaseUv(0, UIItem::Vector4(r[0], r[1], r[2], r[3]));
    }
    if (kind == 0 || kind == 5) {
        setAlpha(valueNameLabel, 1.0f, time);
    }
    if (kind == 6) {
        place(valueBands[0], 1101, 825, time);
        setAlpha(valueBands[0], 1.0f, time);
        if (level >= 1 && level <= 4) {
            // Each level lights one more step, up to three. Level 2 lights two steps and adds band
            // 1; level 4 shows the same three steps and two extra bands as level 3.
            const std::uint32_t steps = std::min<std::uint32_t>(level, 3);
            for (std::uint32_t n = 0; n < steps; ++n) {
                setAlpha(stepHighlights[n], 1.0f, time);
            }
            if (level >= 2) {
                setAlpha(valueBands[1], 1.0f, time);
            }
            if (level >= 3) {
                setAlpha(valueBands[2], 1.0f, time);
            }
        }
    }
    // Only kind 9 has three arrows. The others use arrow 0 at most, so these two are cleared
    // before the kinds part.
    setAlpha(arrows[1], 0.0f, time);
    setAlpha(arrows[2], 0.0f, time);
    // The rows of this kind appear as levels are bought: two at level 1, a third at level 2 and
    // the fourth at level 3. Their heights match the values that drawValueTexts prints for the
    // same kind, so both must be moved together.
    if (kind == 1) {
        setAlpha(headerBand, 1.0f, time);
        setAlpha(headerLabel, 1.0f, time);
        setAlpha(arrows[0], 1.0f, time);
        if (level >= 1) {
            place(valueBands[0], 1101, 840, time);
            place(valueLabels[0], 1174, 844.5f, time);
            place(valueBands[3], 1101, 805, time);
            place(valueLabels[3], 1146, 808.5f, time);
            for (UIItem* item : {static_cast<UIItem*>(valueBands[0]), static_cast<UIItem*>(valueLabels[0]),
                                 static_cast<UIItem*>(valueBands[3]), static_cast<UIItem*>(valueLabels[3])}) {
                setAlpha(item, 1.0f, time);
            }
        }
        if (level > 1) {
            place(valueBands[2], 1101, 875, time);
            place(valueLabels[2], 1126, 878.5f, time);
            setAlpha(valueBands[2], 1.0f, time);
            setAlpha(valueLabels[2], 1.0f, time);
        }
        if (level > 2) {
            place(valueBands[1], 1101, 910, time);
            place(valueLabels[1], 1174, 913.5f, time);
            setAlpha(valueBands[1], 1.0f, time);
            setAlpha(valueLabels[1], 1.0f, time);
        }
        // The arrow stands on the row that the next level changes: the one at 840 for level 1,
        // then 875 and 910, and for levels 4 and 5 the top row. Index 0 is not used.
        static constexpr float kArrowY[6] = {0.0f, 858.5f, 893.5f, 928.5f, 823.5f, 823.5f};
        if (level >= 1 && level <= 5) {
            place(arrows[0], 1456, kArrowY[level], time);
        }
        // After the arrow was brought up above: at the maximum there is no next value to point to.
        if (atMax) {
            for (UIItem_Effect* arrow : arrows) {
                setAlpha(arrow, 0.0f, time);
            }
        }
    } else if (kind == 9) {
        setAlpha(headerBand, 1.0f, time);
        setAlpha(headerLabel, 1.0f, time);
        static constexpr float kBands[3][2] = {{1101, 825}, {1101, 860}, {1101, 895}};
        // Labels 1 and 2 are in the reverse order of their heights. drawValueTexts lists its rows
        // as 828, 898, 863 in the same way, so each value lands beside its label.
        static constexpr float kLabels[3][2] = {{1174, 828}, {1174, 898}, {1126, 863}};
        for (std::uint32_t n = 0; n < 3; ++n) {
            place(valueBands[n], kBands[n][0], kBands[n][1], time);
            place(valueLabels[n], kLabels[n][0], kLabels[n][1], time);
            setAlpha(valueBands[n], 1.0f, time);
            setAlpha(valueLabels[n], 1.0f, time);
            place(arrows[n], 1456, 843.0f + 35.0f * static_cast<float>(n), time);
            setAlpha(arrows[n], atMax ? 0.0f : 1.0f, time);
        }
    }
    // Moving between two upgrades of one kind ends here and leaves the frame in peace. The
    // level-dependent parts have been set by now, which is why this test cannot stand at the top.
    if (kind == shownKind && atMax == shownAtMax && time != 0.0f) {
        return;
    }
    // The outline shared by all kinds. It has two sizes: 478 with the lower rule at 689, and 747
    // with it at 961 for kinds that show values and a gauge below the description. The middle rule
    // belongs to the tall one.
    auto frame = [&](float separatorHeight, float lowerY, bool middle) {
        if (separator != nullptr) {
            separator->setHeight(separatorHeight, time, 0);
        }
        place(separator, 1008, 228, time);
        place(upperRule, 1008, 212, time);
        place(secondRule, 1008, 282, time);
        place(nameText, 1456, 247, time);
        place(lowerRule, 1008, lowerY, time);
        place(middleRule, 1008, 667, time);
        setAlpha(middleRule, middle ? 1.0f : 0.0f, time);
    };
    if (kind == UIItem_InfRFList::kItemKind) {
        frame(478.0f, 689.0f, false);
        // loadPicture fetches nothing for an item, so its description stands at 392, in the space
        // the other kinds give to the picture.
        place(descriptionText, 1456, 392, time);
        place(arrows[0], 1456, 571.25f, time);
        setAlpha(arrows[0], 1.0f, time);
        setAlpha(headerBand, 0.0f, time);
        setAlpha(headerLabel, 0.0f, time);
        place(valueBands[0], 1101, 552, time);
        setAlpha(valueBands[0], 1.0f, time);
        setAlpha(valueLabels[0], 0.0f, time);
        setAlpha(ownedLabel, 1.0f, time);
    } else if (kind == 1 || kind == 9) {
        frame(747.0f, 961.0f, true);
        place(descriptionText, 1456, 592, time);
        setAlpha(ownedLabel, 0.0f, time);
    } else if (kind == 2 || kind == 4 || kind == 7) {
        frame(478.0f, 689.0f, false);
        place(descriptionText, 1456, 592, time);
        place(arrows[0], 1456, 878, time);
        setAlpha(arrows[0], 0.0f, time);
        place(valueBands[0], 1101, 860, time);
        for (UIItem* item : {static_cast<UIItem*>(headerBand), static_cast<UIItem*>(headerLabel),
                             static_cast<UIItem*>(valueBands[0]), static_cast<UIItem*>(valueLabels[0]),
                             static_cast<UIItem*>(ownedLabel)}) {
            setAlpha(item, 0.0f, time);
        }
    } else if (kind == 0 || kind == 5 || kind == 6 || kind == 8) {
        frame(747.0f, 961.0f, true);
        place(descriptionText, 1456, 592, time);
        place(arrows[0], 1456, 878, time);
        // Kind 6 shows its progress by lit steps instead of a present and a next value, so it has
        // no arrow at any level.
        setAlpha(arrows[0], atMax || kind == 6 ? 0.0f : 1.0f, time);
        setAlpha(headerBand, 1.0f, time);
        setAlpha(headerLabel, 1.0f, time);
        place(valueBands[0], 1101, kind == 6 ? 825.0f : 860.0f, time);
        setAlpha(valueBands[0], 1.0f, time);
        setAlpha(valueLabels[0], 0.0f, time);
        setAlpha(ownedLabel, 0.0f, time);
    }
    // Stored after the frame has been laid out, as the state the next call compares with.
    shownKind = static_cast<std::int16_t>(kind);
    shownAtMax = atMax;
}

// Switches between the two views. Turning it on hides the list at once and sets the animation
// counters to 0; turning it off fades the result out and restores the list. buy and applyResult
// set the state themselves.
void InfRFMenu::setResultView(bool on) {
    if (on) {
        for (UIItem* item : browseItems) {
            item->fadeTo(0.0f, 0.0f, 0);
        }
        setAlpha(blackOverlay, 0.0f, 0.0f);
        for (UIItem* item : {static_cast<UIItem*>(resultBanner), static_cast<UIItem*>(resultBand),
                             static_cast<UIItem*>(upperEdge), static_cast<UIItem*>(lowerEdge)}) {
            setAlpha(item, 1.0f, 0.0f);
        }
        slide = 0.0f;
        pipScale = 0.0f;
        fillTime = 0.0f;
        pipPhase = 0;
        // Phase 0 holds the new view back: updateLevelGauge keeps banner, band and edges at alpha
        // 0 until waitResultShown moves the phase to 1.
        resultPhase = 0;
        return;
    }
    for (UIItem* item : resultItems) {
        item->fadeTo(0.0f, 1.0f, 0);
    }
    for (UIItem* item : browseItems) {
        item->fadeTo(item == separator ? 0.6f : 1.0f, 0.0f, 0);
    }
    // The loop above has brought up every list widget, also those the current kind hides. The
    // panel therefore has to be laid out after it, and with time 0 so that nothing is left out.
    updateDetailPanel(0.0f);
    for (std::uint32_t k = 0; k < kPips; ++k) {
        setGaugePip(0.0f, k, -1);
    }
}

// Runs every frame and has three parts: the result's animation, the list gauge and the result
// gauge. The animation goes from the slide through the pip phases to showResultMessage, so this
// method is also what moves a presentation on to its message.
void InfRFMenu::updateLevelGauge(float dt) {
    pictureTime += dt;
    const Row* row = cursorRow();
    if (row == nullptr || list == nullptr) {
        return;
    }
    const std::uint16_t level = list->getLevel(row->id);
    const InfRFTable* table = getApp() != nullptr ? getApp()->getTables().infRf : nullptr;
    const auto most = static_cast<std::uint16_t>(table != nullptr ? table->getMaxLevel(row->id) : 0);
    const bool atOnce = (row->flags & kAtOnceFlag) != 0;
    const bool resultSide = state == kResultRunning || state == kResultShown;

    if (resultSide && (resultPhase == 1 || resultPhase == 2)) {
        // A skip covers the field and jumps to the settled pips. Phase 4 is kept, since going back
        // to 3 would raise the message again in each frame.
        if (skipResult) {
            setAlpha(blackOverlay, 1.0f, 0.0f);
            pipScale = 1.0f;
            if (pipPhase != 4) {
                pipPhase = 3;
            }
        }
        for (UIItem* item : {static_cast<UIItem*>(resultBanner), static_cast<UIItem*>(upperEdge),
                             static_cast<UIItem*>(lowerEdge)}) {
            setAlpha(item, slide, 0.0f);
        }
        setAlpha(resultBand, 0.7f, 0.0f);
        // Full after a third of a unit of dt: at a dt of 1/60 it grows by 0.05 and takes 20
        // frames. The pips wait for it.
        slide = std::min(slide + 3.0f * dt, 1.0f);
        if (slide >= 1.0f) {
            if (atOnce) {
                pipScale = 1.0f;
                if (pipPhase != 4) {
                    pipPhase = 3;
                }
            }
            // The new pip grows to full size in phase 0, swells to 1.5 in phase 1 and shrinks back
            // to 1 in phase 2. Each limit is set exactly on crossing it, so a long frame does not
            // carry its excess into the next phase. Phase 3 is settled, and 4 means the message is
            // up.
            switch (pipPhase) {
                case 0:
                    pipScale += 2.0f * dt;
                    if (pipScale > 1.0f) {
                        pipPhase = 1;
                        pipScale = 1.0f;
                    }
                    break;
                case 1:
                    pipScale += 2.0f * dt;
                    if (pipScale > 1.5f) {
                        pipScale = 1.5f;
                        pipPhase = 2;
                    }
                    break;
                case 2:
                    pipScale -= 2.0f * dt;
                    if (pipScale < 1.0f) {
                        pipPhase = 3;
                        pipScale = 1.0f;
                    }
                    break;
                default: break;
            }
        }
        if (pipPhase == 3) {
            bool ready = true;
            // The purchase that reaches the top fills the gauge first.
            if (level + 1 == most) {
                fillTime = atOnce || skipResult ? 1.0f : std::min(fillTime + 2.0f * dt, 1.0f);
                ready = fillTime >= 1.0f;
            }
            // Also when the script's skip forced the shown state before the
            // gauge got here: without the message nothing would confirm it.
            if (ready) {
                showResultMessage(*row);
            }
        }
    } else if (resultSide && resultPhase == 0) {
        for (UIItem* item : {static_cast<UIItem*>(resultBanner), static_cast<UIItem*>(resultBand),
                             static_cast<UIItem*>(upperEdge), static_cast<UIItem*>(lowerEdge)}) {
            setAlpha(item, 0.0f, 0.0f);
        }
    }
    // The band opens from its middle line. At slide 0.5 its 481 are scaled to 240.5 and its top
    // stands at 350.25, which keeps the centre at 470.5. The edges travel 16 outwards meanwhile.
    if (resultSide && resultPhase <= 2) {
        const float rest = 1.0f - slide;
        place(resultBanner, 880, 239, 0.0f);
        if (resultBand != nullptr) {
            resultBand->scaleTo(1.0f, slide, 0.0f, 0);
        }
        place(resultBand, 0, 230.0f + 240.5f * rest, 0.0f);
        place(upperEdge, 0, 211.0f + 16.0f * rest, 0.0f);
        place(lowerEdge, 0, 693.0f - 16.0f * rest, 0.0f);
    }

    // The list view's gauge.
    for (std::uint32_t j = 0; j < kPips; ++j) {
        const std::uint16_t kind = row->kind;
        // Kinds without levels to show. All three looks go to 0, so the gauge of the entry before
        // disappears.
        if (kind == 2 || kind == 3 || kind == 4 || kind == 7) {
            setGaugePip(0.0f, j, -1);
            continue;
        }
        if (j >= most) {
            setGaugePip(0.0f, j, -1);
            continue;
        }
        pipX[j] = pipPosition(most, j, 1421.0f);
        if (level != most && most != 0) {
            // At level 2 of 5 the first two pips are filled, the third is lit as the one for sale
            // and the last two are empty. At the maximum every pip is lit.
            setGaugePip(1.0f, j, j < level ? 2 : (j == level ? 3 : 1));
        } else {
            setGaugePip(1.0f, j, 3);
        }
    }
    if (level != most && most != 0 && level < kPips) {
        blinkPhase += 5.0f * dt;
        // Swings between 0 and 0.2. The pip for sale gets it as added colour and the others get 0,
        // so a pip that was lit for another entry stops glowing.
        const float s = std::sin(blinkPhase) * 0.1f + 0.1f;
        for (std::uint32_t j = 0; j < kPips; ++j) {
            if (litPips[j] != nullptr) {
                litPips[j]->addColorTo(j == level ? s : 0.0f, j == level ? s : 0.0f, j == level ? s : 0.0f, 1.0f,
                                       0.0f, 0);
            }
        }
    }

    // The result view's gauge.
    const bool resultShowing = (resultPhase == 1 || resultPhase == 2) && !atOnce;
    for (std::uint32_t j = 0; j < kPips; ++j) {
        UIItem_Sprite* empty = resultEmptyPips[j];
        UIItem_Sprite* filled = resultFilledPips[j];
        UIItem_Sprite* lit = resultLitPips[j];
        if (!resultShowing || j >= most) {
            setAlpha(empty, 0.0f, 0.0f);
            setAlpha(filled, 0.0f, 0.0f);
            setAlpha(lit, 0.0f, 0.0f);
            // Outside the presentation the filled pips return to full size, so the next one does
            // not begin with a scale left from the last.
            if (filled != nullptr && resultPhase != 1 && resultPhase != 2) {
                filled->scaleTo(1.0f, 1.0f, 0.0f, 0);
            }
            continue;
        }
        resultPipX[j] = pipPosition(most, j, 932.0f);
        // Set back to the plain place in each frame. The shift for scaling further down is added
        // to it afresh and never builds up.
        for (UIItem_Sprite* s : {empty, filled, lit}) {
            place(s, resultPipX[j], kResultPipY, 0.0f);
        }
        if (slide < 1.0f) {
            // While the band slides in, the pips show the level before the purchase: owned ones
            // filled, the rest empty, the new one among them.
            setAlpha(empty, j >= level ? slide : 0.0f, 0.0f);
            setAlpha(filled, j < level ? slide : 0.0f, 0.0f);
            setAlpha(lit, 0.0f, 0.0f);
            continue;
        }
        if (pipPhase >= 3) {
            // Includes the pip just bought. When the top is reached, fillTime runs from 0 to 1 and
            // the filled look gives way to the lit one; otherwise it stays 0 and they remain
            // filled.
            if (j <= level) {
                setAlpha(filled, 1.0f - fillTime, 0.0f);
                if (filled != nullptr) {
                    filled->scaleTo(pipScale, pipScale, 0.0f, 0);
                }
                setAlpha(lit, fillTime, 0.0f);
            }
        } else if (j == level || (j < level && pipPhase != 0)) {
            if (filled != nullptr) {
                filled->scaleTo(pipScale, pipScale, 0.0f, 0);
            }
            // 28 is half a pip, so the shift keeps its middle in place while it is scaled. At 1.5
            // it is 84 wide and moves by -14, which leaves the middle 28 from its plain corner.
            const float shift = 28.0f * (1.0f - pipScale);
            place(filled, resultPipX[j] + shift, kResultPipY + shift, 0.0f);
            setAlpha(filled, 1.0f, 0.0f);
        }
    }
}

// Opening, closing and closed draw nothing. On the way back from a result just the overlay is
// drawn, so a skipped result stays black until the list returns.
void InfRFMenu::render() {
    switch (state) {
        case kBrowse:
        case kItemBought: renderList(); break;
        case kResultRunning:
        case kResultShown: renderResult(); break;
        case kReturning:
        case kWaitEvent:
            if (blackOverlay != nullptr) {
                blackOverlay->render();
            }
            break;
        default: break;
    }
}

// Draws the widgets first, then the picture and values over them, and last the dimming over
// everything while a question, a message or an item purchase holds the list.
void InfRFMenu::renderList() {
    for (UIItem* item : browseItems) {
        item->render();
    }
    const Row* row = cursorRow();
    PTexture2D* picture = entryTexture(pictureTexture);
    if (row != nullptr && picture != nullptr && row->kind != UIItem_InfRFList::kItemKind) {
        // The picture fades in over 0.2 from the moment it was asked for: at 0.1 it is half
        // visible. loadPicture starts this time again for each new entry.
        const float colour[4] = {1.0f, 1.0f, 1.0f, std::min(pictureTime, 0.2f) / 0.2f};
        (void)drawTexture(picture, 1218.5f, 290.0f, 0.0f, 0.0f, 475.0f, 320.0f, 0.0f, 0.0f, 475.0f, 320.0f, 0.0f, colour,
                          nullptr, 0);
    }
    if (row != nullptr) {
        drawValueTexts(*row);
    }
    KX3App* app = getApp();
    if (app != nullptr && (dialogOpen || app->isSystemMessageOpen(false) || state == kItemBought)) {
        // Follows the timer up to 0.6. Opening the question and refusing a purchase set the timer
        // to 0, so the dimming starts from clear.
        const float dim[4] = {1.0f, 1.0f, 1.0f, std::min(timer, 0.6f)};
        (void)fillRect(UIServices::systemTexture(kPlainImage), 0.0f, 0.0f, 1920.0f, 1080.0f, dim);
    }
}

void InfRFMenu::renderResult() {
    for (UIItem* item : resultItems) {
        item->render();
    }
    PTexture2D* picture = entryTexture(pictureTexture);
    if (picture == nullptr) {
        return;
    }
    const float alpha = resultPhase == 3 ? std::max(1.0f - timer, 0.0f) : std::min(pictureTime, 0.2f) / 0.2f;
    // The picture opens with the band: at slide 0.5 it is 160 high from 358, and its middle stays
    // at 438. The source keeps its full height, so the image is squeezed and not cut.
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    (void)drawTexture(picture, 722.5f, 278.0f + 160.0f * (1.0f - slide), 0.0f, 0.0f, 475.0f, 320.0f * slide, 0.0f, 0.0f,
                      475.0f, 320.0f, 0.0f, colour, nullptr, 0);
}

// Prints the values straight to the screen each frame, the present one on the left and the next on
// the right. The bands, labels and arrows around them are widgets placed by updateDetailPanel, so
// a new position has to be entered in both.
void InfRFMenu::drawValueTexts(const Row& row) {
    KX3App* app = getApp();
    const InfRFTable* table = app != nullptr ? app->getTables().infRf : nullptr;
    if (table == nullptr || list == nullptr) {
        return;
    }
    const std::uint16_t level = list->getLevel(row.id);
    const auto most = static_cast<std::uint16_t>(table->getMaxLevel(row.id));
    const bool atMax = level == most;
    switch (row.kind) {
        case UIItem_InfRFList::kItemKind: {
            const ItemManager* items = app->getItemManager();
            const auto owned = static_cast<std::int32_t>(items != nullptr ? items->getPartyItemCount(row.itemId) : 0);
            valueTextf(1350.0f, 556.25f, "%2d", owned);
            // The right-hand number is the count after buying one more.
            valueTextf(1516.0f, 556.25f, "#9C%2d", owned + 1);
            break;
        }
        case 9: {
            static constexpr float kRows[3] = {828.0f, 898.0f, 863.0f};
            if (atMax) {
                fixedPitch(79, -1);
                for (float y : kRows) {
                    valueText(1435.0f, y, "MAX");
                }
            } else {
                fixedPitch(100, -1);
                // The sets are counted from 0, so level 3 shows set 2 now and set 3 next. Level 0
                // has no present set and leaves the left side empty.
                const InfRFTable::InfRFBattleSetData* now = level >= 1 ? table->findBattleSet(level - 1) : nullptr;
                const InfRFTable::InfRFBattleSetData* next = table->findBattleSet(level);
                // The first, third and second bonus on the three rows.
                static constexpr std::uint32_t kValueOf[3] = {0, 2, 1};
                for (std::uint32_t n = 0; n < 3; ++n) {
                    if (now != nullptr) {
                        valueTextf(1328.0f, kRows[n], "+%3d", now->values[kValueOf[n]]);
                    }
                    // The last purchase announces MAX instead of its numbers: of five levels,
                    // level 4 already shows it on the right.
                    if (level + 1 < most && next != nullptr) {
                        valueTextf(1546.0f, kRows[n], "#9C+%3d", next->values[kValueOf[n]]);
                    } else if (level + 1 >= most) {
                        valueText(1546.0f, kRows[n], "#9CMAX");
                    }
                }
            }
            fixedPitch(79, -1);
            break;
        }
        case 1: {
            fixedPitch(79, 56);
            if (atMax) {
                fixedPitch(100, -1);
                for (float y : {843.0f, 878.0f, 913.0f}) {
                    valueText(1435.0f, y, "MAX");
                }
                valueTexts(1405.0f, 808.0f, "%s", infRFText(1370));
            } else {
                fixedPitch(79, -1);
                const InfRFTable::InfRFHealData* heal = level >= 1 ? table->findHeal(level - 1) : nullptr;
                if (level == 1) {
                    if (heal != nullptr) {
                        valueTextf(1323.0f, 843.0f, "+%3d", heal->values[0]);
                    }
                    valueText(1546.0f, 843.0f, "#9CMAX");
                } else {
                    valueText(1328.0f, 843.0f, "MAX");
                }
                if (level >= 1 && level <= 4) {
                    valueTexts(1298.0f, 808.0f, "10%s", infRFText(1369));
                }
                // The top row changes at levels 4 and 5, where a next value appears on its right.
                // Below that it prints the present value alone, while the arrow stands on another
                // row.
                if (level == 4) {
                    valueTexts(1546.0f, 808.0f, "#9C5%s", infRFText(1369));
                }
                if (level == 5) {
                    valueTexts(1298.0f, 808.0f, "5%s", infRFText(1369));
                    valueTexts(1546.0f, 808.0f, "#9C%s", infRFText(1370));
                }
                // This row has a next value at level 2 and reads MAX from level 3 on. The row
                // below does the same one level later.
                if (level == 2) {
                    valueTexts(1323.0f, 878.0f, "%s", infRFText(1371));
                    valueText(1546.0f, 878.0f, "#9CMAX");
                } else if (level >= 3) {
                    valueText(1328.0f, 878.0f, "MAX");
                }
                if (level == 3) {
                    valueTexts(1323.0f, 913.0f, "%s", infRFText(1371));
                    valueText(1546.0f, 913.0f, "#9CMAX");
                } else if (level >= 4) {
                    valueText(1328.0f, 913.0f, "MAX");
                }
            }
            fixedPitch(79, -1);
            break;
        }
        case 6: {
            for (std::uint32_t n = 0; n < 3; ++n) {
                if (stepHighlights[n] == nullptr) {
                    continue;
                }
                // The step of the present level glows between 0 and 0.4 and the others get 0. At
                // level 2 it is the second; level 4 has no step of its own, so none glows. The
                // phase is moved on by updateLevelGauge.
                const float s = level == n + 1 ? std::sin(blinkPhase) * 0.2f + 0.2f : 0.0f;
                stepHighlights[n]->addColorTo(s, s, s, 1.0f, 0.0f, 0);
            }
            break;
        }
        case 0:
        case 5:
        case 8: {
            // The party size is shown less 4: a stored 6 is printed as 2. The same amount comes
            // off the present and the next value.
            const std::int32_t d = row.workIndex == UIItem_InfRFList::kPartySizeWork ? 4 : 0;
            if (level == 0) {
                break;
            }
            // Level 1 stands for the row's base value and higher levels for the array, two places
            // back: level 3 shows values[1] now and values[2] next. Level 0 has left above, so the
            // index cannot go below 0.
            const std::int32_t base = level == 1 ? row.baseValue : row.values[level - 2];
            const auto current = static_cast<std::int32_t>(static_cast<std::uint16_t>(base - d));
            if (atMax) {
                valueTextf(1436.0f, 863.0f, "%2d", current);
            } else {
                valueTextf(1350.0f, 863.0f, "%2d", current);
                // The test keeps the index within the first eight values; past them the next value
                // is printed as 0.
                const std::int32_t next = level - 1 < 8 ? row.values[level - 1] - d : 0;
                valueTextf(1516.0f, 863.0f, "#9C%2d", next);
            }
            break;
        }
        default: break;
    }
}
