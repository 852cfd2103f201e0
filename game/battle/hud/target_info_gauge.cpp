/*
 * Builds an efficacy gauge from battle table rows and keeps its bar, red extension and number in
 * step with one value. The constructor lays the pieces out, setValue splits a boosted value into
 * the base part and the red part, and update hands the gauge's alpha down before stepping the
 * pieces. The gauge deletes the three pieces itself, and they can be null, so each use checks for
 * that.
 */
#include "game/battle/hud/target_info_gauge.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_efficacy.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_sprite.h"

TargetInfoGauge::TargetInfoGauge(std::int32_t icon, const Zizuz::Math::Vector4& fillColour, const BattleTable* table,
                                 UIScript* ui)
    : iconId(icon) {
    using namespace BattleUiRows;
    const BattleUIData* barRow = find(table, kBarRow);
    const BattleUIData* frameRow = find(table, kFrameRow);
    // Both rows are needed for a bar. Without them the bar and the red piece stay null and
    // m_barWidth stays 0, but the number is still made.
    if (barRow != nullptr && frameRow != nullptr) {
        const auto& b = barRow->layout;
        const auto& f = frameRow->layout;
        const float frameTexels[4] = {static_cast<float>(f[kSourceLeft]), static_cast<float>(f[kSourceTop]),
                                      static_cast<float>(f[kSourceRight]), static_cast<float>(f[kSourceBottom])};
        for (std::uint32_t n = 0; n < 4; ++n) {
            m_barTexels[n] = static_cast<float>(b[kSourceLeft + n]);
        }
        m_barWidth = width(barRow);
        bar = UIItem_Gauge::create(this, width(frameRow), height(frameRow), frameTexels, b[kLeft], b[kTop],
                                   m_barWidth, height(barRow), m_barTexels, 32,
                                   static_cast<std::int16_t>(f[kPosY]), image(barRow, ui), 1.0f);
        if (bar != nullptr) {
            bar->setValue(0, 0.0f, kMaximum);
            if (bar->fill != nullptr) {
                bar->fill->colorTo4(fillColour, 0.0f, 0);
            }
            // The red piece reuses the bar's image and texels and is a child of the bar, so its
            // position in setValue is relative to the bar.
            boostBar = UIItem_Sprite2::create(bar, b[kLeft], b[kTop], b[kRight], b[kBottom], m_barTexels[0],
                                              m_barTexels[1], m_barTexels[2], m_barTexels[3], b[kPosX], b[kPosY],
                                              image(barRow, ui), 1.0f);
            if (boostBar != nullptr) {
                boostBar->colorTo(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
            }
        }
        sizeTo(BattleUiRows::position(barRow).getX(), BattleUiRows::position(barRow).getY(), 0.0f, 0);
    }
    number = new UIBtlNum(3, find(table, kNumberRow), false, false, nullptr, ui);
    if (number != nullptr) {
        number->setParent(this);
        // The number stands 48 to the right of the bar's width, or at 48 when there is no bar.
        number->moveTo(m_barWidth + 32.0f + 16.0f, 0.0f, 0.0f, 0);
        // The number starts invisible, and update later gives it the gauge's alpha.
        number->fadeTo(0.0f, 0.0f, 0);
    }
}

TargetInfoGauge::~TargetInfoGauge() {
    // The red piece was created under the bar, so it is deleted before its parent.
    delete boostBar;
    delete bar;
    delete number;
}

void TargetInfoGauge::setValue(std::int32_t value, bool boost) {
    // Only the upper end is capped here. A negative value reaches the bar and the number as it is,
    // while the boost fractions below are clamped to 0.
    std::int32_t shown = std::min(value, kMaximum);
    boosted = boost ? 1 : 0;
    if (bar != nullptr) {
        // The bar gets the base value alone, as the boost is added to shown only afterwards.
        bar->setValue(shown, 0.0f, kMaximum);
    }
    m_boostFrom = m_boostTo = 0.0f;
    if (boost) {
        // A base of 100 gives 0.5 to 0.75 and shows 150. A base of 180 gives 0.9 to 1.0 and shows
        // 200, so the red part shrinks near the maximum and has no width at 200.
        m_boostFrom = std::clamp(static_cast<float>(shown) / kMaximum, 0.0f, 1.0f);
        shown = std::min(shown + kBoost, kMaximum);
        m_boostTo = std::clamp(static_cast<float>(shown) / kMaximum, 0.0f, 1.0f);
        if (boostBar != nullptr) {
            const float texelWidth = m_barTexels[2] - m_barTexels[0];
            boostBar->scaleTo(m_boostTo - m_boostFrom, 1.0f, 0.0f, 0);
            // The texels are cut to the same fractions as the scaled width, so the image is not
            // squeezed: with texels 0 to 100, a red part from 0.5 to 0.75 shows 50 to 75.
            boostBar->animateImageUv(0, m_barTexels[0] + texelWidth * m_boostFrom, m_barTexels[1],
                                     m_barTexels[0] + texelWidth * m_boostTo, m_barTexels[3], 0.0f, 0);
            // The bar is used without a check because the constructor makes the red piece only
            // when the bar exists.
            boostBar->moveTo(m_barWidth * m_boostFrom + 1.0f, bar->fill != nullptr ? bar->fill->getPosition().getY() : 0.0f, 0.0f, 0);
        }
    }
    m_shown = shown;
    if (number != nullptr) {
        number->setValue(shown, false, false);
        const Zizuz::Math::Vector4 colour = BattleEfficacy::colourOf(shown);
        // The number's current alpha is passed back in, so a new value changes its colour without
        // undoing a fade.
        number->colorTo(colour.getX(), colour.getY(), colour.getZ(), number->getColorValue().current.getW(), 0.0f,
                        0);
    }
}

bool TargetInfoGauge::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const float alpha = getWorldAlpha(true);
    for (UIItem* piece : {static_cast<UIItem*>(bar), static_cast<UIItem*>(number)}) {
        // A fade is issued only when the alpha differs, so a steady gauge does not set it again
        // every frame. The red piece is left out of this loop and only stepped in the next.
        if (piece != nullptr && piece->getColorValue().current.getW() != alpha) {
            piece->fadeTo(alpha, 0.0f, 0);
        }
    }
    for (UIItem* piece : {static_cast<UIItem*>(bar), static_cast<UIItem*>(boostBar), static_cast<UIItem*>(number)}) {
        if (piece != nullptr) {
            (void)piece->update(dt);
        }
    }
    return true;
}

void TargetInfoGauge::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (KX3App* app = getApp()) {
        const Vector2 at = getWorldPosition(true, true);
        // The icon follows the bar's alpha so that both fade together, and the gauge's own when
        // there is no bar.
        float colour[4] = {1.0f, 1.0f, 1.0f, bar != nullptr ? bar->getWorldAlpha(true) : getWorldAlpha(true)};
        (void)app->drawIcon(iconId, at.getX(), at.getY(), kIconSize, kIconSize, colour, kIconScale);
    }
    if (bar != nullptr) {
        bar->render();
    }
    // An unboosted setValue leaves the red piece at its last size and place, so this flag is what
    // hides it.
    if (boostBar != nullptr && boosted != 0) {
        boostBar->render();
    }
    if (number != nullptr) {
        number->render();
    }
}
