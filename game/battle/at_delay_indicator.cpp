#include "game/battle/at_delay_indicator.h"

#include <algorithm>

#include "game/battle/at_bonus_strip.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr std::uint16_t kHiddenDelayEffect = 204;
constexpr std::uint8_t kBraveOrderKind = 32;
constexpr float kFade = 0.125f;

// Fades the part towards the alpha unless it is already headed there.
void fadeToward(UIItem* part, float alpha) {
    if (part != nullptr && part->getColorValue().target.getW() != alpha) {
        part->fadeTo(alpha, kFade, 0);
    }
}

// Puts the part at the point, unless it stands there already.
void jumpTo(UIItem* part, const Zizuz::Math::Vector2& at) {
    if (part != nullptr && !BattleWidgets::restsAt(part, at.getX(), at.getY())) {
        part->moveTo(at.getX(), at.getY(), 0.0f, 0);
    }
}

}  // namespace

AtDelayIndicator::AtDelayIndicator(BattleAtManager* bar, BattleCharWork* character, UIBtlAtIcon* main,
                                   UIBtlAtIcon* second)
    : actor(character), mainIcon(main), secondIcon(second), m_bar(bar) {
    BattleProc* battle = bar != nullptr ? bar->getBattle() : nullptr;
    UIScript* ui = battle != nullptr ? battle->ui : nullptr;
    const BattleUIData* rowA = bar != nullptr ? bar->row(kArrowARow) : nullptr;
    const BattleUIData* rowB = bar != nullptr ? bar->row(kArrowBRow) : nullptr;
    const BattleUIData* plateRow = bar != nullptr ? bar->row(kPlateRow) : nullptr;
    const BattleUIData* numberRow = bar != nullptr ? bar->row(kNumberOffsetRow) : nullptr;
    const BattleUIData* styleRow = bar != nullptr ? bar->row(kNumberStyleRow) : nullptr;
    arrowA = BattleUiRows::makeWaveSprite(rowA, ui, nullptr, 0.0f);
    arrowB = BattleUiRows::makeWaveSprite(rowB, ui, nullptr, 0.0f);
    plate = BattleUiRows::makeSprite(plateRow, ui, nullptr, 0.0f);
    for (UIItem_WaveSprite* arrow : {arrowA, arrowB}) {
        if (arrow != nullptr) {
            arrow->setWave(arrow == arrowA ? 5.0f : -5.0f, 0.0f, 0.25f, true, 3);
        }
    }
    const auto offsetByRow = [](UIItem* part, const BattleUIData* row) {
        if (part != nullptr) {
            const Zizuz::Math::Vector2 at = BattleUiRows::position(row);
            part->offsetTo(at.getX(), at.getY(), 0.0f, 0);
        }
    };
    offsetByRow(arrowA, rowA);
    offsetByRow(arrowB, rowB);
    offsetByRow(plate, plateRow);
    if (styleRow != nullptr && plate != nullptr) {
        number = new UIBtlNum(3, styleRow, false, false, nullptr, ui);
        number->setParent(plate);
        number->fadeTo(0.0f, 0.0f, 0);
        offsetByRow(number, numberRow);
    }
    arrowShift = BattleUiRows::width(bar != nullptr ? bar->row(kShiftRow) : nullptr) - BattleUiRows::width(rowB);
}

AtDelayIndicator::~AtDelayIndicator() {
    delete number;
    delete plate;
    delete arrowB;
    delete arrowA;
}

bool AtDelayIndicator::mayShow() const {
    const BattleCharWork* character = actor != nullptr ? actor : (secondIcon != nullptr ? secondIcon->actor : nullptr);
    if (character == nullptr) {
        return true;
    }
    const BattleMagic& magic = *character->magicWork;
    return !magic.preparedHasEffect(kHiddenDelayEffect) && magic.action.category != kBraveOrderKind &&
           (character->workFlags & BattleCharWork::kBraveOrderMark) == 0 &&
           (magic.getConditionFlags(false) & COND_VANISH) == 0;
}

bool AtDelayIndicator::isShowing() const {
    for (const UIItem* part : {static_cast<const UIItem*>(arrowA), static_cast<const UIItem*>(arrowB),
                               static_cast<const UIItem*>(plate)}) {
        if (part != nullptr && part->getColorValue().target.getW() > 0.0f) {
            return true;
        }
    }
    return false;
}

void AtDelayIndicator::update(float dt) {
    readIcons();
    updateParts(dt);
}

void AtDelayIndicator::readIcons() {
    if (mainIcon != nullptr && mainIcon->isSecond()) {
        std::swap(mainIcon, secondIcon);
    }
    const std::int32_t state = m_bar != nullptr ? m_bar->displayState : 0;
    const bool hidden = state == 0 || state == 6 || state == 7;
    m_mainShown = !hidden && mainIcon != nullptr && mainIcon->getColorValue().target.getW() != 0.0f;
    m_secondShown = !hidden && secondIcon != nullptr && secondIcon->getColorValue().target.getW() != 0.0f;
    if (m_mainShown) {
        // The kept world state's position is getWorldPosition(true, true).
        m_mainAt = mainIcon->getWorldState().positionWithOffset();
        const UIItem_Sprite* plateOfBonus = m_bar->bonuses != nullptr ? m_bar->bonuses->currentPlate : nullptr;
        if (mainIcon->actor == m_bar->currentActor && plateOfBonus != nullptr &&
            plateOfBonus->getWorldAlpha(true) > 0.01f) {
            m_mainAt = m_mainAt + Zizuz::Math::Vector2(arrowShift, 0.0f);
        }
    }
    if (m_secondShown) {
        m_secondAt = secondIcon->getWorldState().positionWithOffset();
    }
}

void AtDelayIndicator::updateParts(float dt) {
    const BattleProc* battle = m_bar != nullptr ? m_bar->getBattle() : nullptr;
    const std::int32_t state = m_bar != nullptr ? m_bar->displayState : 0;
    const bool hidden = state == 0 || state == 6 || state == 7;
    if (m_mainShown) {
        jumpTo(arrowA, m_mainAt);
    }
    if (m_secondShown) {
        jumpTo(arrowB, m_secondAt);
        jumpTo(plate, m_secondAt);
    }
    const bool secondActive = secondIcon != nullptr && m_bar != nullptr && m_bar->isIconActive(secondIcon);
    if (hidden || !secondActive || !mayShow()) {
        for (UIItem* part : {static_cast<UIItem*>(arrowA), static_cast<UIItem*>(arrowB), static_cast<UIItem*>(plate),
                             static_cast<UIItem*>(number)}) {
            if (part != nullptr && part->getColorValue().target.getW() > 0.0f) {
                part->fadeTo(0.0f, kFade, 0);
            }
        }
    } else {
        const std::int32_t phase = battle != nullptr ? battle->phase : 0;
        const std::int32_t step = battle != nullptr ? battle->commandStep : -1;
        const std::int32_t phaseStep = battle != nullptr ? battle->phaseStep : 0;
        const bool arrowsOut = secondIcon->isLocked() && (secondIcon->actor != m_bar->currentActor ||
                                                          (phase == 3 && step < 3) || (phase == 2 && phaseStep >= 3));
        fadeToward(arrowA, arrowsOut ? 0.0f : 1.0f);
        fadeToward(arrowB, arrowsOut ? 0.0f : 1.0f);
        const bool plateOut = step < 3;
        fadeToward(plate, plateOut ? 0.0f : 1.0f);
        fadeToward(number, plateOut ? 0.0f : 1.0f);
        // The digits are laid out again only when the key changed.
        const std::int32_t key = std::min(secondIcon->orderKey(), UIBtlAtIcon::kMaxDelay);
        if (number != nullptr && key != m_shownKey) {
            number->setValue(key, false, false);
            m_shownKey = key;
        }
    }
    // The arrows wave on out of sight (a settled arrow only steps its wave);
    // the plate and its number wait there.
    UIItem_WaveSprite* arrows[2] = {arrowA, arrowB};
    for (std::uint32_t n = 0; n < 2; ++n) {
        UIItem_WaveSprite* arrow = arrows[n];
        if (arrow == nullptr) {
            continue;
        }
        if (!BattleWidgets::isSettled(arrow, m_pushedStamps[n])) {
            m_pushedStamps[n] = arrow->UIItem_Sprite::update(dt) ? arrow->getWorldStamp() : 0;
        }
        arrow->advanceWave(dt, m_bar != nullptr ? &m_bar->arrowWave : nullptr);
    }
    if (plate != nullptr && !BattleWidgets::restsUnseen(plate)) {
        BattleWidgets::updateUnlessSettled(plate, m_pushedStamps[2], dt);
    }
    if (number != nullptr && !BattleWidgets::restsUnseen(number)) {
        (void)number->update(dt);
    }
}

void AtDelayIndicator::render() {
    for (UIItem* part : {static_cast<UIItem*>(plate), static_cast<UIItem*>(number), static_cast<UIItem*>(arrowA),
                         static_cast<UIItem*>(arrowB)}) {
        if (part != nullptr) {
            part->render();
        }
    }
}
