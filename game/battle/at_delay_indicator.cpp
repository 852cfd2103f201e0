/*
 * Marks a pair of AT bar icons, the main one and the second one, with a waving arrow at each and a
 * plate at the second that carries its order key as a number. Each update() first settles which
 * icon is the second, then picks what should show from the bar's display state and the battle's
 * phase and steps, and last takes over the icons' positions and steps the fades. m_target and
 * m_easing hold the wanted alpha and the running fade of each part, in the order arrow A, arrow B,
 * plate, number. render() draws the arrows at the positions and wave time kept by update(), so
 * update() has to come first.
 */
#include "game/battle/at_delay_indicator.h"

#include <algorithm>

#include "game/battle/at_bonus_strip.h"
#include "game/battle/at_part_quads.h"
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


// Puts the part at the point, unless it stands there already.
void jumpTo(UIItem* part, const Zizuz::Math::Vector2& at) {
    if (part != nullptr && !BattleWidgets::restsAt(part, at.getX(), at.getY())) {
        part->moveTo(at.getX(), at.getY(), 0.0f, 0);
    }
}

}  // namespace

// Builds the four parts, which this object owns; the icons and the character are only pointed to.
// A part may be missing, so later code tests each one.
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
            // Opposite signs make the two arrows swing against each other.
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
    UIItem_WaveSprite* arrows[2] = {arrowA, arrowB};
    for (std::uint32_t n = 0; n < 2; ++n) {
        if (arrows[n] != nullptr) {
            const Zizuz::Math::Vector3& at = arrows[n]->getPositionValue().current;
            // Gives each arrow a place to be drawn before it has followed an icon. Both arrows
            // were given the same wave, so one period and one clock serve for the two.
            m_arrowAt[n] = Zizuz::Math::Vector2(at.getX(), at.getY());
            m_wavePeriod = arrows[n]->period;
            m_wavePingPong = arrows[n]->pingPong != 0;
        }
    }
    offsetByRow(plate, plateRow);
    // The number hangs on the plate and moves with it, so there is none without a plate.
    if (styleRow != nullptr && plate != nullptr) {
        number = new UIBtlNum(3, styleRow, false, false, nullptr, ui);
        if (number != nullptr) {
            number->setParent(plate);
            number->fadeTo(0.0f, 0.0f, 0);
            offsetByRow(number, numberRow);
        }
    }
    // How far the main arrow moves aside for the bonus plate: widths of 100 and 40 would give 60.
    arrowShift = BattleUiRows::width(bar != nullptr ? bar->row(kShiftRow) : nullptr) - BattleUiRows::width(rowB);
    const UIItem* parts[4] = {arrowA, arrowB, plate, number};
    for (std::uint32_t n = 0; n < 4; ++n) {
        // Starts from the alpha each part is really heading for, so that fadePart() compares with
        // the truth from the first call.
        m_target[n] = parts[n] != nullptr ? parts[n]->getColorValue().target.getW() : 0.0f;
    }
}

// Starts a fade only when the wanted alpha changes. updateParts() calls this every frame, and
// starting anew each time would keep the fade from getting on.
void AtDelayIndicator::fadePart(std::uint32_t n, float alpha) {
    UIItem* parts[4] = {arrowA, arrowB, plate, number};
    if (parts[n] != nullptr && m_target[n] != alpha) {
        parts[n]->fadeTo(alpha, kFade, 0);
        m_target[n] = alpha;
        m_easing[n] = true;
    }
}

AtDelayIndicator::~AtDelayIndicator() {
    // The number goes before the plate it hangs on.
    delete number;
    delete plate;
    delete arrowB;
    delete arrowA;
}

// Asks the character, or the second icon's if none was given; with neither, nothing speaks against
// showing. A character found here must have its magicWork.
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

// Goes by the wanted alpha, so it turns false as soon as the parts start to fade out. The number
// always shares the plate's target and needs no test.
bool AtDelayIndicator::isShowing() const { return m_target[0] > 0.0f || m_target[1] > 0.0f || m_target[2] > 0.0f; }

void AtDelayIndicator::update(float dt) {
    readIcons();
    updateParts(dt);
}

void AtDelayIndicator::readIcons() {
    // The icons can trade roles; after the swap secondIcon is again the one that calls itself
    // second.
    if (mainIcon != nullptr && mainIcon->isSecond()) {
        std::swap(mainIcon, secondIcon);
    }
}

void AtDelayIndicator::followIcons(bool hidden) {
    // Only parts that show or are on their way need to know where they
    // stand; one coming in learns it in the frame its fade starts.
    const bool arrowA = m_target[0] > 0.0f || m_easing[0];
    // These locals hide the sprites of the same name: below, arrowA and arrowB only tell whether a
    // position is needed.
    const bool arrowB = m_target[1] > 0.0f || m_easing[1];
    const bool plateShows = plate != nullptr && (m_target[2] > 0.0f || m_easing[2]);
    m_secondShown = false;
    // Without a bar the display state counts as 0, which is hidden, so m_bar can be used below
    // this point.
    if (hidden) {
        return;
    }
    // An icon that is fading out no longer moves its arrow, which keeps its last place.
    if (arrowA && mainIcon != nullptr && mainIcon->getColorValue().target.getW() != 0.0f) {
        // The icon's world position with offset of this frame.
        m_mainAt = mainIcon->keptPosition();
        const UIItem_Sprite* plateOfBonus = m_bar->bonuses != nullptr ? m_bar->bonuses->currentPlate : nullptr;
        // When the current actor's icon has the bonus plate in view, the arrow steps aside by
        // arrowShift: from x 200 to 260 with a shift of 60.
        if (mainIcon->actor == m_bar->currentActor && plateOfBonus != nullptr &&
            plateOfBonus->getWorldAlpha(true) > 0.01f) {
            m_mainAt = m_mainAt + Zizuz::Math::Vector2(arrowShift, 0.0f);
        }
        // The arrows jump to the icons at once.
        m_arrowAt[0] = m_mainAt;
    }
    if ((arrowB || plateShows) && secondIcon != nullptr && secondIcon->getColorValue().target.getW() != 0.0f) {
        m_secondAt = secondIcon->keptPosition();
        m_secondShown = true;
        m_arrowAt[1] = m_secondAt;
    }
}

void AtDelayIndicator::updateParts(float dt) {
    const BattleProc* battle = m_bar != nullptr ? m_bar->getBattle() : nullptr;
    const std::int32_t state = m_bar != nullptr ? m_bar->displayState : 0;
    const bool hidden = state == 0 || state == 6 || state == 7;
    // Also vouches for secondIcon and m_bar in the else branch below, where both are used
    // untested.
    const bool secondActive = secondIcon != nullptr && m_bar != nullptr && m_bar->isIconActive(secondIcon);
    if (hidden || !secondActive || !mayShow()) {
        for (std::uint32_t n = 0; n < 4; ++n) {
            if (m_target[n] > 0.0f) {
                fadePart(n, 0.0f);
            }
        }
    } else {
        const std::int32_t phase = battle != nullptr ? battle->phase : 0;
        const std::int32_t step = battle != nullptr ? battle->commandStep : -1;
        const std::int32_t phaseStep = battle != nullptr ? battle->phaseStep : 0;
        // The arrows leave only for a locked second icon. If it is the current actor's, they are
        // out in phase 3 at command steps below 3 and in phase 2 from phase step 3 on.
        const bool arrowsOut = secondIcon->isLocked() && (secondIcon->actor != m_bar->currentActor ||
                                                          (phase == 3 && step < 3) || (phase == 2 && phaseStep >= 3));
        fadePart(0, arrowsOut ? 0.0f : 1.0f);
        fadePart(1, arrowsOut ? 0.0f : 1.0f);
        // The plate and number wait for command step 3; without a battle the step counts as -1 and
        // they stay out.
        const bool plateOut = step < 3;
        fadePart(2, plateOut ? 0.0f : 1.0f);
        fadePart(3, plateOut ? 0.0f : 1.0f);
        // The digits are laid out again only when the key changed.
        const std::int32_t key = std::min(secondIcon->orderKey(), UIBtlAtIcon::kMaxDelay);
        if (number != nullptr && key != m_shownKey) {
            number->setValue(key, false, false);
            m_shownKey = key;
        }
    }
    // Comes after the fades are chosen, so a part that starts to show this frame gets its position
    // before it is drawn.
    followIcons(hidden);
    // The arrows' fades step while they run, and the arrows wave on out of
    // sight (as each one's wave steps its time).
    UIItem_WaveSprite* arrows[2] = {arrowA, arrowB};
    for (std::uint32_t n = 0; n < 2; ++n) {
        // m_easing is set only for parts that exist, so the arrow needs no null test. The base
        // class update steps the fade but not the wave, which has its own clock below.
        if (m_easing[n]) {
            (void)arrows[n]->UIItem::update(dt);
            m_easing[n] = !arrows[n]->isAtRest();
        }
    }
    if (m_wavePeriod != 0.0f) {
        m_waveTime += dt;
        // There and back counts as one turn: with a period of 0.25 it lasts 0.5, and a time of
        // 0.51 wraps to 0.01.
        const float turn = m_wavePingPong ? 2.0f * m_wavePeriod : m_wavePeriod;
        if (m_waveTime >= turn) {
            m_waveTime -= turn;
        }
    }
    // The plate, with the number on it, follows the second icon while it
    // shows or comes in, and waits out of sight.
    if (plate != nullptr && (m_target[2] > 0.0f || m_easing[2])) {
        // If the second icon has gone, the plate fades out where it last stood.
        if (m_secondShown) {
            jumpTo(plate, m_secondAt);
        }
        BattleWidgets::updateUnlessSettled(plate, m_plateStamp, dt);
        m_easing[2] = !plate->isAtRest();
    }
    if (number != nullptr && (m_target[3] > 0.0f || m_easing[3])) {
        (void)number->update(dt);
        m_easing[3] = BattleWidgets::isFadeRunning(number);
    }
}

void AtDelayIndicator::render() {
    // The plate comes first so that the number lies on top of it.
    if (plate != nullptr) {
        plate->render();
    }
    if (number != nullptr) {
        number->render();
    }
    UIItem_WaveSprite* arrows[2] = {arrowA, arrowB};
    for (std::uint32_t n = 0; n < 2; ++n) {
        UIItem_WaveSprite* arrow = arrows[n];
        // Tests the current alpha, not the wanted one, so an arrow is still drawn while it fades
        // out.
        if (arrow != nullptr && arrow->getColorValue().current.getW() > 0.0f) {
            // The wave at the indicator's time, worked out as the arrow's own
            // step would (its time already there).
            arrow->waveTime = m_waveTime;
            arrow->advanceWave(0.0f, m_bar != nullptr ? &m_bar->arrowWave : nullptr);
            // The position is passed in, as followIcons() stores it without moving the arrow
            // itself.
            AtPartQuads::drawAt(arrow, m_arrowAt[n].getX(), m_arrowAt[n].getY(), arrow->waveOffsetX,
                                arrow->waveOffsetY);
        }
    }
}
