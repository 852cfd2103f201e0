/*
 * Keeps a strip of icons in order of their delays and draws them. An icon's place comes from
 * orderKey, and a character may have a main icon and second ones. sortIcons splits the strip into
 * active and inactive icons, orders the active ones and writes both groups back. settleIcons turns
 * a waiting second icon into the main one and drops used extra delays. Drawing works from state
 * captured during update, so an icon shows nothing before its first visible update.
 */
#include "game/battle/ui_btl_at_icon.h"

#include "game/battle/hud/battle_vardan_partner_char.h"

#include <algorithm>
#include <bitset>
#include <cmath>

#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/battle/hud/battle_vardan_partner_char.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr std::uint32_t kSpriteFlags = UIItem::kParentAddColour | UIItem::kInheritOffset | 0x5000u;
constexpr std::uint32_t kIconClearedFlags = 0x85000u;

// Values from 1000 up become kMaxDelay. Negative values pass unchanged, since -1 stands for no
// delay.
std::int32_t capped(std::int32_t value) { return value >= 1000 ? UIBtlAtIcon::kMaxDelay : value; }

}  // namespace

// ---- UIBtlAtIcon ----

UIBtlAtIcon::~UIBtlAtIcon() {
    delete markerSprite;
    delete faceSprite;
    delete frameSprite;
}

UIBtlAtIcon* UIBtlAtIcon::create(UIScript* ui, const BattleUIData* frameRow, const BattleUIData* faceRow,
                                 const BattleUIData* markerRow) {
    auto* icon = new UIBtlAtIcon();
    if (icon == nullptr) {
        return nullptr;
    }
    icon->ui = ui;
    icon->frameRow = frameRow;
    icon->faceRow = faceRow;
    icon->markerRow = markerRow;
    // The nudge of flashHit scales with the frame's width, taken from its layout row.
    icon->hitNudgeWidth = BattleUiRows::width(frameRow);
    icon->frameSprite = BattleUiRows::makeSprite(frameRow, ui, icon, 0.0f);
    icon->faceSprite = BattleUiRows::makeSprite(faceRow, ui, icon, 0.0f);
    icon->markerSprite = BattleUiRows::makeSprite(markerRow, ui, icon, 0.0f);
    // Frame and face move to the icon's origin; the marker keeps the place its row gave it.
    for (UIItem_Sprite* sprite : {icon->frameSprite, icon->faceSprite}) {
        if (sprite != nullptr) {
            sprite->moveTo(0.0f, 0.0f, 0.0f, 0);
        }
    }
    for (UIItem_Sprite* sprite : {icon->frameSprite, icon->faceSprite, icon->markerSprite}) {
        if (sprite != nullptr) {
            sprite->addFlags(kSpriteFlags);
        }
    }
    icon->hide();
    icon->fadeTo(0.0f, 0.0f, 0);
    // Runs last so that the captured parts include the moves and flags set above.
    icon->recaptureParts();
    return icon;
}

// Takes the sprites' quads over into m_parts, which render and renderMarker draw from. The
// marker's alpha is kept apart because it eases on its own; without a marker it is 0 and nothing
// is drawn.
void UIBtlAtIcon::recaptureParts() {
    m_parts[0] = AtPartQuads::capture(frameSprite);
    m_parts[1] = AtPartQuads::capture(faceSprite);
    m_parts[2] = AtPartQuads::capture(markerSprite);
    m_markerAlpha = markerSprite != nullptr ? markerSprite->getColorValue().current.getW() : 0.0f;
}

// A negative delay counts as 0 here: 40 with an extra of -1 gives 40, 40 with 10 gives 50, and two
// times -1 gives 0. The key is therefore never negative, which the sorts below rely on.
std::int32_t UIBtlAtIcon::orderKey() const {
    return std::min(std::max(delay, 0) + std::max(extraDelay, 0), kMaxDelay);
}

void UIBtlAtIcon::setDelay(std::int32_t value) {
    // A locked icon ignores new delays.
    if (!isLocked()) {
        delay = capped(value);
    }
}

void UIBtlAtIcon::setExtraDelay(std::int32_t value) {
    if (!isLocked()) {
        extraDelay = capped(value);
    }
}

// Folds both delays into one: 40 and 15 become 55 and -1. It writes the fields directly, so a
// locked icon is changed too, and an icon without a delay ends up with 0.
void UIBtlAtIcon::mergeDelays() {
    delay = orderKey();
    extraDelay = -1;
}

void UIBtlAtIcon::flashHit() {
    // The first call turns the icon red at once and the second eases the red away over half a
    // second. In the other order the red would stay.
    addColorTo(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
    addColorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0);
    // Shifts the icon along the bar's slant by a fifth of the frame's width: 20 for a frame 100
    // wide, split by the slant's cosine and sine.
    offsetTo(-0.2f * hitNudgeWidth * BattleWidgets::kSlantCos, 0.2f * hitNudgeWidth * BattleWidgets::kSlantSin, 0.0f, 0);
}

void UIBtlAtIcon::showFace(Zizuz::PRendering::PTexture2D* texture) {
    m_faceImage = texture;
    BattleUiRows::showImage(faceSprite, faceRow, ui, texture);
}

bool UIBtlAtIcon::update(float dt) {
    // The icon's own step comes first because updateParts copies the state it produces.
    stepOwn(dt);
    updateParts(dt);
    return true;
}

void UIBtlAtIcon::stepOwn(float dt) {
    (void)UIItem::update(dt);
    // Steps the marker's eased values through the base class and stops once they are at rest, so a
    // resting marker costs nothing. fadeMarker starts it again.
    if (m_markerEasing && markerSprite != nullptr) {
        (void)markerSprite->UIItem::update(dt);
        m_markerEasing = !markerSprite->isAtRest();
        m_markerAlpha = markerSprite->getColorValue().current.getW();
    }
}

void UIBtlAtIcon::updateParts(float dt) {
    (void)dt;
    // A hidden icon's parts are hidden with it and keep what they had.
    if (isHiddenInTree()) {
        return;
    }
    // render uses this copy, not the live state. Once m_worldKept is set it stays set, and an icon
    // hidden later keeps its last copy.
    m_world = getWorldState();
    m_plain = getColorValue().current;
    m_worldKept = true;
}

void UIBtlAtIcon::render() {
    // Nothing is drawn before the first copy exists, or while the fighter is off the field. The
    // marker is left to renderMarker, so it can be drawn in a pass of its own.
    if (!m_worldKept || (actor != nullptr && (actor->stateFlags & BattleCharWork::kOffField) != 0)) {
        return;
    }
    static constexpr float kUntinted[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const bool hidden = isHiddenInTree();
    AtPartQuads::drawChild(m_parts[0], m_world, m_plain, hidden, m_world.alpha, kUntinted);
    AtPartQuads::drawChild(m_parts[1], m_world, m_plain, hidden, m_world.alpha, m_faceTint);
}

void UIBtlAtIcon::renderMarker() {
    if (m_worldKept && m_markerAlpha > 0.0f) {
        static constexpr float kUntinted[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        AtPartQuads::drawChild(m_parts[2], m_world, m_plain, isHiddenInTree(), m_markerAlpha, kUntinted);
    }
}

// The tint is stored twice: m_faceTint is what render passes on for the face, and the sprite gets
// the same multiplier.
void UIBtlAtIcon::tintFace(float r, float g, float b, float a) {
    m_faceTint[0] = r;
    m_faceTint[1] = g;
    m_faceTint[2] = b;
    m_faceTint[3] = a;
    if (faceSprite != nullptr) {
        faceSprite->setColorMultiplier(r, g, b, a);
    }
}

void UIBtlAtIcon::fadeMarker(float alpha, float duration) {
    if (markerSprite != nullptr) {
        markerSprite->fadeTo(alpha, duration, 0);
        // Wakes the marker's stepping in stepOwn. The alpha is read back at once so that
        // renderMarker does not wait for the next step.
        m_markerEasing = true;
        m_markerAlpha = markerSprite->getColorValue().current.getW();
    }
}

// ---- AtIconList ----

bool AtIconList::contains(const UIBtlAtIcon* icon) const { return indexOf(icon) >= 0; }

std::int32_t AtIconList::indexOf(const UIBtlAtIcon* icon) const {
    for (std::uint32_t n = 0; n < count; ++n) {
        if (icons[n] == icon) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

// ---- UIItem_AtIcons ----

UIItem_AtIcons::~UIItem_AtIcons() { removeAll(); }

bool UIItem_AtIcons::append(UIBtlAtIcon* icon) {
    // On false the icon is untouched and still the caller's. Once appended it belongs to the
    // strip, and removeIconsOf or removeAll deletes it.
    if (icon == nullptr || !strip.push(icon)) {
        return false;
    }
    icon->setParent(this);
    icon->clearFlags(kIconClearedFlags);
    return true;
}

UIBtlAtIcon* UIItem_AtIcons::findIcon(const BattleCharWork* character, bool second) const {
    if (character == nullptr) {
        return nullptr;
    }
    for (UIBtlAtIcon* icon : strip) {
        if (icon->actor == character && icon->isSecond() == second) {
            return icon;
        }
    }
    // The giant-robot partner's second place is the next partner's.
    if (second && (character->workFlags & BattleCharWork::kVardanPartner) != 0 && m_bar != nullptr) {
        const BattleCharWork* next = m_bar->getBattle() != nullptr ? m_bar->getBattle()->peekNextPartner() : nullptr;
        // The test against the character itself keeps the search from calling itself again for the
        // same fighter.
        if (next != nullptr && next != character) {
            return findIcon(next, true);
        }
    }
    return nullptr;
}

// Deletes the character's main and second icons alike and closes the gaps in place. kept never
// runs ahead of n, so no icon is overwritten before it is read, and the rest keep their order.
void UIItem_AtIcons::removeIconsOf(const BattleCharWork* character) {
    std::uint32_t kept = 0;
    for (std::uint32_t n = 0; n < strip.count; ++n) {
        UIBtlAtIcon* icon = strip.icons[n];
        if (icon->actor == character) {
            delete icon;
        } else {
            strip.icons[kept++] = icon;
        }
    }
    strip.count = kept;
}

void UIItem_AtIcons::removeAll() {
    for (UIBtlAtIcon* icon : strip) {
        delete icon;
    }
    strip.clear();
}

bool UIItem_AtIcons::countsAsActive(const UIBtlAtIcon* icon) const {
    // The bar decides when there is one; the icon's own state counts only without it.
    return m_bar != nullptr ? m_bar->isIconActive(icon) : icon->isActive();
}

// Rebuilds the strip as sorted active icons followed by the inactive ones in their old order. The
// m_remembered, m_mainIndex and m_key arrays run parallel to m_active, so whatever moves an icon
// must move its entries too.
void UIItem_AtIcons::sortIcons(bool keepTop) {
    m_active.clear();
    m_inactive.clear();
    // A main icon's own place is its main index; an active second icon's
    // is its character's first main icon's, looked up below when there is one.
    bool activeSecond = false;
    for (std::uint32_t n = 0; n < strip.count; ++n) {
        UIBtlAtIcon* icon = strip.icons[n];
        if (countsAsActive(icon)) {
            const std::uint32_t at = m_active.count;
            // The place before sorting breaks ties between equal keys other than 0.
            m_remembered[at] = static_cast<std::int32_t>(n);
            m_mainIndex[at] = static_cast<std::int32_t>(n);
            m_key[at] = icon->orderKey();
            activeSecond = activeSecond || icon->isSecond();
            (void)m_active.push(icon);
        } else {
            (void)m_inactive.push(icon);
        }
    }
    m_activeSecond = activeSecond;
    if (activeSecond) {
        // The first main icon of each character, by its place in the strip.
        m_slots.clear();
        for (std::uint32_t n = 0; n < strip.count; ++n) {
            bool made = false;
            const std::uint32_t slot = m_slots.slotOf(strip.icons[n]->actor, made);
            if (made) {
                // -1 marks a character with no main icon seen yet; the first main icon found
                // replaces it and later ones do not.
                m_mainAt[slot] = -1;
            }
            if (!strip.icons[n]->isSecond() && m_mainAt[slot] < 0) {
                m_mainAt[slot] = static_cast<std::int32_t>(n);
            }
        }
        for (std::uint32_t at = 0; at < m_active.count; ++at) {
            if (m_active.icons[at]->isSecond()) {
                bool made = false;
                // A second icon whose character has its main icon at place 4 gets 4. One without a
                // main icon gets -1, which sortByTotalOrder refuses at key 0.
                m_mainIndex[at] = m_mainAt[m_slots.slotOf(m_active.icons[at]->actor, made)];
            }
        }
    }
    // The quick sort either finishes the job or returns before moving anything, so the exchange
    // sort starts from the untouched order.
    if (!sortByTotalOrder(keepTop)) {
        sortByExchange(keepTop);
    }
    std::uint32_t n = 0;
    for (UIBtlAtIcon* icon : m_active) {
        strip.icons[n++] = icon;
    }
    for (UIBtlAtIcon* icon : m_inactive) {
        strip.icons[n++] = icon;
    }
}

// The exchange sort and its tie rules: equal keys keep the strip's order,
// except that at key 0 icons that are not held go by their main icons'
// places, a character's main icon before its second; with keepTop a front
// icon whose character has the kind-16 condition counts as key 0.
void UIItem_AtIcons::sortByExchange(bool keepTop) {
    UIBtlAtIcon** a = m_active.icons;
    const std::uint32_t count = m_active.count;
    for (std::uint32_t j = 0; j < count; ++j) {
        for (std::uint32_t k = j + 1; k < count; ++k) {
            std::int32_t keyJ = m_key[j];
            // The test sits in the inner loop because an exchange can put another icon at the
            // front. The key in m_key itself is not changed, and no icon with a higher key can
            // pass a front treated as 0.
            if (keepTop && j == 0 && a[j]->actor != nullptr && a[j]->actor->hasKind16Condition()) {
                keyJ = 0;
            }
            const std::int32_t keyK = m_key[k];
            // Two icons with key 30 from places 4 and 1 are exchanged, since 1 stood earlier in
            // the strip.
            bool exchange = keyK < keyJ || (keyK == keyJ && keyK != 0 && m_remembered[k] < m_remembered[j]);
            if (!exchange && keyK == 0 && keyJ == 0) {
                constexpr std::uint32_t kHeld = UIBtlAtIcon::kLocked | UIBtlAtIcon::kGrouped;
                // If either icon of a pair at key 0 is locked or grouped, that pair is not
                // exchanged.
                if ((a[j]->iconFlags & kHeld) == 0 && (a[k]->iconFlags & kHeld) == 0) {
                    exchange = m_mainIndex[k] < m_mainIndex[j] ||
                               (m_mainIndex[k] == m_mainIndex[j] && a[j]->actor == a[k]->actor && a[j]->isSecond());
                }
            }
            if (exchange) {
                // All four arrays change together, or keys and places would belong to the wrong
                // icons.
                std::swap(a[j], a[k]);
                std::swap(m_remembered[j], m_remembered[k]);
                std::swap(m_mainIndex[j], m_mainIndex[k]);
                std::swap(m_key[j], m_key[k]);
            }
        }
    }
}

// When the tie rules order every pair the same wherever the two stand (no
// held icon, no icon without its main icon and no two second icons under one
// main icon at key 0, no kind-16 front kept on top), the exchange sort's result is the one order of (key, then
// the strip's place, or at key 0 the main icon's place and main before
// second): an insertion sort finds it at once in a strip that is nearly in
// order already. False, with nothing moved, otherwise.
bool UIItem_AtIcons::sortByTotalOrder(bool keepTop) {
    UIBtlAtIcon** a = m_active.icons;
    const std::uint32_t count = m_active.count;
    // The count is tested first because an empty list has no front icon to look at.
    if (count != 0 && keepTop && a[0]->actor != nullptr && a[0]->actor->hasKind16Condition()) {
        return false;
    }
    constexpr std::uint32_t kHeld = UIBtlAtIcon::kLocked | UIBtlAtIcon::kGrouped;
    // Two second icons at key 0 under one main icon (a partner's icon handed
    // to the previewed partner) tie, and the exchange sort swaps them.
    std::bitset<AtIconList::kCapacity> secondAtZero;
    for (std::uint32_t n = 0; n < count; ++n) {
        // At key 0 doubling leaves room for the second icon right behind its main one: a main icon
        // at place 3 gets 6, its second 7, and the main icon at place 4 gets 8. Ties are compared
        // only between equal keys, so the two scales never mix.
        m_tie[n] = m_key[n] != 0 ? m_remembered[n] : m_mainIndex[n] * 2 + (a[n]->isSecond() ? 1 : 0);
        if (m_key[n] != 0) {
            continue;
        }
        if ((a[n]->iconFlags & kHeld) != 0 || m_mainIndex[n] < 0) {
            return false;
        }
        if (a[n]->isSecond()) {
            // The place is not negative here, since the test above has already returned for -1, so
            // it can index the bit set.
            const auto main = static_cast<std::size_t>(m_mainIndex[n]);
            if (secondAtZero.test(main)) {
                return false;
            }
            secondAtZero.set(main);
        }
    }
    for (std::uint32_t n = 1; n < count; ++n) {
        UIBtlAtIcon* icon = a[n];
        const std::int32_t remembered = m_remembered[n];
        const std::int32_t main = m_mainIndex[n];
        const std::int32_t key = m_key[n];
        const std::int32_t tie = m_tie[n];
        std::uint32_t at = n;
        // Larger entries move up one place until the saved icon fits. An icon already in order
        // stops at the first comparison, so a nearly sorted strip takes about one comparison per
        // icon.
        while (at > 0 && (key < m_key[at - 1] || (key == m_key[at - 1] && tie < m_tie[at - 1]))) {
            a[at] = a[at - 1];
            m_remembered[at] = m_remembered[at - 1];
            m_mainIndex[at] = m_mainIndex[at - 1];
            m_key[at] = m_key[at - 1];
            m_tie[at] = m_tie[at - 1];
            --at;
        }
        a[at] = icon;
        m_remembered[at] = remembered;
        m_mainIndex[at] = main;
        m_key[at] = key;
        m_tie[at] = tie;
    }
    return true;
}

// Puts the whole strip, active or not, in ascending order of serial, regardless of delays.
void UIItem_AtIcons::sortBySerial() {
    for (std::uint32_t j = 0; j < strip.count; ++j) {
        for (std::uint32_t k = j + 1; k < strip.count; ++k) {
            if (strip.icons[k]->serial < strip.icons[j]->serial) {
                std::swap(strip.icons[j], strip.icons[k]);
            }
        }
    }
}

// Notes a strip place in the character's list of second icons, kept ascending: adding 5 to 2 and 7
// gives 2, 5, 7. False means there was no slot or no room, and the caller must then switch to
// scanning the strip.
bool UIItem_AtIcons::addSecondAt(const BattleCharWork* character, std::uint32_t at) {
    bool made = false;
    const std::uint32_t slot = m_slots.slotOf(character, made);
    if (slot == AtActorSlots::kFull) {
        return false;
    }
    if (made) {
        // A slot handed out anew may still hold a count from an earlier run.
        m_secondCount[slot] = 0;
    }
    std::uint8_t* places = m_secondAt[slot];
    std::uint32_t count = m_secondCount[slot];
    if (count == kSecondsPerCharacter) {
        return false;
    }
    while (count > 0 && places[count - 1] > at) {
        places[count] = places[count - 1];
        --count;
    }
    places[count] = static_cast<std::uint8_t>(at);
    ++m_secondCount[slot];
    return true;
}

// Closes the gap so that the list stays ascending. A place that is not listed changes nothing.
void UIItem_AtIcons::removeSecondAt(const BattleCharWork* character, std::uint32_t at) {
    bool made = false;
    const std::uint32_t slot = m_slots.slotOf(character, made);
    if (slot == AtActorSlots::kFull) {
        return;
    }
    if (made) {
        m_secondCount[slot] = 0;
    }
    std::uint8_t* places = m_secondAt[slot];
    std::uint32_t kept = 0;
    for (std::uint32_t n = 0; n < m_secondCount[slot]; ++n) {
        if (places[n] != at) {
            places[kept++] = places[n];
        }
    }
    m_secondCount[slot] = static_cast<std::uint8_t>(kept);
}

// Returns the lowest strip place of a second icon of the owner, or -1. The lists are ascending, so
// their first entry is what the scan would find; once m_secondsScanned is set, the scan answers
// until settleIcons clears the flag.
std::int32_t UIItem_AtIcons::firstSecondOf(const BattleCharWork* owner) {
    if (!m_secondsScanned) {
        bool made = false;
        const std::uint32_t slot = m_slots.slotOf(owner, made);
        if (slot != AtActorSlots::kFull) {
            if (made) {
                m_secondCount[slot] = 0;
            }
            return m_secondCount[slot] != 0 ? m_secondAt[slot][0] : -1;
        }
        m_secondsScanned = true;
    }
    for (std::uint32_t n = 0; n < strip.count; ++n) {
        if (strip.icons[n]->actor == owner && strip.icons[n]->isSecond()) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

// An icon's spent extra delay: it leaves the order.
void UIItem_AtIcons::dropExtraDelay(UIBtlAtIcon* icon) {
    if (icon->extraDelay >= 0) {
        icon->hide();
        icon->fadeTo(0.0f, 0.125f, 0);
        // A locked icon is hidden and faded as well, but keeps its extra delay.
        if (!icon->isLocked()) {
            icon->extraDelay = -1;
        }
    }
}

// Settles the strip in one forward pass: a main icon gives its role to its character's waiting
// second icon, and every icon's extra delay is dropped. Icons change roles, not places, so the
// strip has to be sorted separately.
void UIItem_AtIcons::settleIcons() {
    // A place is handed over only to a second icon that is free and has a
    // delay: without one the extra delays are all there is to settle.
    bool handOver = false;
    for (const UIBtlAtIcon* icon : strip) {
        handOver = handOver || (icon->isSecond() && !icon->isLocked() && icon->delay >= 0);
    }
    if (!handOver) {
        // With no second icon free and waiting, the test for a hand-over could not succeed for any
        // main icon, so the lists need not be built.
        for (UIBtlAtIcon* icon : strip) {
            dropExtraDelay(icon);
        }
        return;
    }
    BattleProc* battle = m_bar != nullptr ? m_bar->getBattle() : nullptr;
    // Each character's second icons, kept as the hand-overs below change
    // them; a strip beyond the lists' room is scanned instead.
    m_slots.clear();
    m_secondsScanned = false;
    for (std::uint32_t n = 0; n < strip.count && !m_secondsScanned; ++n) {
        if (strip.icons[n]->isSecond() && !addSecondAt(strip.icons[n]->actor, n)) {
            m_secondsScanned = true;
        }
    }
    for (std::uint32_t n = 0; n < strip.count; ++n) {
        UIBtlAtIcon* icon = strip.icons[n];
        if (!icon->isSecond()) {
            BattleCharWork* character = icon->actor;
            const bool previewSwap = battle != nullptr && battle->isVardanBattle() && character != nullptr &&
                                     (character->workFlags & BattleCharWork::kVardanPartner) != 0 &&
                                     battle->partnerPreviewSwapped != 0;
            // While a partner preview is swapped in, the second icon to look for is the previewed
            // partner's, not the one of the icon's own character.
            BattleCharWork* owner = previewSwap ? battle->previewPartner : character;
            const std::int32_t secondAt = firstSecondOf(owner);
            UIBtlAtIcon* second = secondAt >= 0 ? strip.icons[secondAt] : nullptr;
            if (second != nullptr && !second->isLocked() && second->delay >= 0) {
                icon->fadeTo(0.0f, 0.125f, 0);
                icon->addFlags(kAutoHide);
                // With a main icon at place 0 and a second at place 3 with delay 20, place 0
                // becomes a second icon without a delay and place 3 the main one, still at 20.
                // When the pass reaches place 3, it finds place 0 either locked or at -1, so the
                // roles are not swapped back.
                icon->iconFlags = (icon->iconFlags | UIBtlAtIcon::kSecond) & ~UIBtlAtIcon::kSBreakMark;
                if (!icon->isLocked()) {
                    icon->delay = -1;
                }
                second->iconFlags &= ~UIBtlAtIcon::kSecond;
                if (!m_secondsScanned) {
                    // The old place leaves the list before the new one enters, so a full list has
                    // room again. If adding still fails, the rest of the pass scans the strip.
                    removeSecondAt(owner, static_cast<std::uint32_t>(secondAt));
                    if (!addSecondAt(previewSwap ? battle->previewPartner : character, n)) {
                        m_secondsScanned = true;
                    }
                }
                if (previewSwap) {
                    // The icon takes over the previewed partner while previewPartner is still as
                    // it was, before the preview is cleared.
                    icon->actor = battle->previewPartner;
                    battle->clearPreviewForPartnerTurn();
                    for (const BattleCharWork* member : battle->partyChars) {
                        if ((member->workFlags & BattleCharWork::kVardanPartner) != 0) {
                            // The slot advances once, for the first partner found in the party,
                            // and the break ends the walk. The current partner is read after the
                            // advance, so the display shows the new one.
                            battle->advanceVardanSlot(true);
                            const BattleCharWork* partner = battle->getCurrentPartner();
                            if (battle->vardanPartnerB != nullptr && partner != nullptr) {
                                battle->vardanPartnerB->setShownChar(partner->chara);
                            }
                            break;
                        }
                    }
                }
            }
        }
        // Runs for main and second icons alike, after any hand-over.
        dropExtraDelay(icon);
    }
}

void UIItem_AtIcons::hide() {
    for (UIBtlAtIcon* icon : strip) {
        icon->hide();
    }
}

void UIItem_AtIcons::show() {
    for (UIBtlAtIcon* icon : strip) {
        // An icon without a delay stays as it is, so a main icon that has just handed over its
        // turn is not brought back.
        if (icon->delay >= 0) {
            icon->show();
        }
    }
}

bool UIItem_AtIcons::update(float dt) {
    // Every icon steps first, then the icons' sprites take the states: an
    // icon's step changes nothing its siblings' sprites read, and the reads
    // after all the writes find the strip's ancestors checked once.
    for (UIBtlAtIcon* icon : strip) {
        icon->stepOwn(dt);
    }
    for (UIBtlAtIcon* icon : strip) {
        icon->updateParts(dt);
    }
    return true;
}

void UIItem_AtIcons::render() {
    // Goes from the back of the strip to the front, so the first icon is drawn last and lies on
    // top. The test before the decrement also lets an empty strip pass without wrapping below 0.
    for (std::uint32_t n = strip.count; n-- > 0;) {
        strip.icons[n]->render();
    }
}
