/*
 * Keeps the battle's live links in a pool and decides who is paired with whom. makeLink applies
 * the refusals, picks a colour, takes old links apart through removeFromLink, then fills a pooled
 * link through newLink and setupLink. freeLink only returns a link to the pool; releaseLinks
 * deletes them, so chain pointers stay valid until then. copyPairs has to run before links are
 * built, because the restriction check reads its table. The break pair is kept apart from the
 * links.
 */
#include "game/battle/link/battle_link_mgr.h"

#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/link/link_data_mgr.h"

namespace {

// Scenario flag that opens unforced links.
constexpr std::uint16_t kLinksOpenFlag = 1024;
constexpr std::uint32_t kUnlinkable = 0x90004000u;
// Contains every bit of kUnlinkable, so a character that carriesUnlinkable accepts is also held by
// isBlocked.
constexpr std::uint32_t kHeldFromLinks = 0x900057D2u;
constexpr std::uint32_t kHeldFromLinks2 = 0x23030u;

bool carriesUnlinkable(const BattleCharWork& c) {
    return c.magicWork != nullptr && (c.magicWork->getConditionFlags(false) & kUnlinkable) != 0;
}

std::uint8_t sideOf(const BattleCharWork* c) { return c != nullptr && c->isEnemy() ? 1 : 0; }

}  // namespace

std::uint16_t linkIdOf(const BattleCharWork& c) {
    const std::uint16_t id = c.getCharId();
    return id != 0xFFFF ? id : c.getCharData().chrId;
}

bool BattleLinkMgr::isBlocked(const BattleCharWork& c) {
    return c.magicWork != nullptr && ((c.magicWork->getConditionFlags(false) & kHeldFromLinks) != 0 ||
                                      (c.magicWork->getConditionFlags(true) & kHeldFromLinks2) != 0);
}

bool BattleLink::hasUsedKind(std::uint32_t kind) const {
    for (const std::uint32_t k : usedAbilityKinds) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

BattleLinkMgr::BattleLinkMgr() { init(); }

BattleLinkMgr::~BattleLinkMgr() {
    releaseLinks();
    clearBreakHistory();
    breakPair.clear();
    breakParticipants.clear();
}

void BattleLinkMgr::resetForBattle() {
    breakStanceEnabled = 1;
    clearBreakHistory();
    breakPair.clear();
    breakParticipants.clear();
}

void BattleLinkMgr::clearBreakHistory() {
    for (BreakHistoryEntry* entry : breakHistory) {
        delete entry;
    }
    (void)breakHistory.reset();
}

// Visits each unordered pair once (b starts at a + 1) and writes the restriction both ways, so
// getRestriction works with its arguments in either order.
void BattleLinkMgr::copyPairs(const LinkDataMgr& data) {
    for (std::uint32_t a = 0; a < kIds; ++a) {
        for (std::uint32_t b = a + 1; b < kIds; ++b) {
            setLinkLevel(a, b, data.getLinkLevelOrOne(a, b), false);
            setLinkExp(a, b, data.getLinkExp(a, b), false);
            restrictions[a][b] = restrictions[b][a] = data.getRestriction(a, b);
        }
    }
}

std::uint8_t BattleLinkMgr::getRestriction(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) && a != b ? restrictions[a][b] : 0;
}

// Links are made unforced, so the scenario flag and the restrictions still apply. When two members
// name each other, the second call finds their shared active link and returns.
void BattleLinkMgr::buildLinks(const BattleCharList& fighting, const LinkDataMgr& data) {
    for (BattleCharWork* member : fighting) {
        const std::uint16_t partnerId = data.getPartnerId(linkIdOf(*member));
        if (partnerId == 0xFFFF || member->battle == nullptr) {
            continue;
        }
        BattleCharWork* partner = member->battle->findBattleChar(partnerId);
        if (partner != nullptr && partner != member && fighting.contains(partner)) {
            makeLink(member, partner, BattleLink::kNoColour, false, false, false, false);
        }
    }
}

BattleLink* BattleLinkMgr::findLink(const BattleCharWork* a, const BattleCharWork* b) const {
    // Free links stay in the pool with null members, so a null character must not reach the
    // search.
    if (a == nullptr) {
        return nullptr;
    }
    for (BattleLink* link : links) {
        if (link->contains(a) && (b == nullptr || link->contains(b))) {
            return link;
        }
    }
    return nullptr;
}

BattleCharWork* BattleLinkMgr::getBreakPartner(const BattleCharWork* character) const {
    if (character == nullptr || breakPair.count() != 2) {
        return nullptr;
    }
    return breakPair[0] == character ? breakPair[1] : breakPair[1] == character ? breakPair[0] : nullptr;
}

// The break pair is not checked against the links, so with preferBreakPair the answer may be a
// character who shares no link with this one.
BattleCharWork* BattleLinkMgr::getLinkPartner(const BattleCharWork* character, bool preferBreakPair) const {
    if (character == nullptr) {
        return nullptr;
    }
    if (preferBreakPair) {
        if (BattleCharWork* partner = getBreakPartner(character)) {
            return partner;
        }
    }
    const BattleLink* link = findLink(character);
    return link != nullptr ? link->otherOf(character) : nullptr;
}

// Gives 1 for a plain link and 2 for a three-person one; removeFromLink relies on that count. With
// links A-B and B-C chained, asking for A yields B, then C, and appendOnce drops B's second
// appearance.
std::uint32_t BattleLinkMgr::getChainPartners(const BattleCharWork* character, BattleCharList& out) const {
    out.clear();
    const BattleLink* link = findLink(character);
    if (link == nullptr) {
        return 0;
    }
    (void)out.appendOnce(link->otherOf(character));
    for (const BattleLink* chained : {link->chainA, link->chainB}) {
        if (chained == nullptr) {
            continue;
        }
        for (BattleCharWork* m : {chained->memberA, chained->memberB}) {
            if (m != nullptr && m != character) {
                (void)out.appendOnce(m);
            }
        }
    }
    return out.count();
}

bool BattleLinkMgr::canLinkInBattle(const BattleCharWork* a, const BattleCharWork* b) const {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    if (getRestriction(linkIdOf(*a), linkIdOf(*b)) != 0) {
        return false;
    }
    for (const BattleCharWork* c : {a, b}) {
        BattleStatusManager* windows = c->battle != nullptr ? c->battle->statusManager : nullptr;
        if (windows == nullptr || windows->isLinkLocked(c)) {
            return false;
        }
    }
    return true;
}

bool BattleLinkMgr::isLinkComplete(const BattleLink& link) {
    return link.memberA != nullptr && link.memberB != nullptr && link.memberA->canTakeLink() &&
           link.memberB->canTakeLink();
}

// Prefers the lowest colour unused on both sides. If the character's side uses 0 and the other
// side 1, the scan skips 0, finds 1 taken opposite, and the inner loop returns 2. With every
// colour taken on its own side the answer is 0.
std::uint8_t BattleLinkMgr::sideColour(const BattleCharWork* character) const {
    bool used[2][kRingColours] = {};
    for (const BattleLink* link : links) {
        if (link->state != BattleLink::kFree && link->colour < kRingColours && link->memberA != nullptr) {
            used[sideOf(link->memberA)][link->colour] = true;
        }
    }
    const std::uint8_t own = sideOf(character);
    const std::uint8_t other = own ^ 1;
    for (std::uint8_t i = 0; i < kRingColours; ++i) {
        if (used[own][i]) {
            continue;
        }
        if (!used[other][i]) {
            return i;
        }
        // Both sides share a colour only when none is free on both.
        for (std::uint8_t j = 0; j < kRingColours; ++j) {
            if (j != i && !used[own][j] && !used[other][j]) {
                return j;
            }
        }
        return i;
    }
    return 0;
}

std::uint8_t BattleLinkMgr::findFreeBattleColour(const BattleCharWork* character) const {
    return sideColour(character);
}

// The link returned is not reserved: a reused one stays kFree until setupLink changes its state,
// so a second call before that returns the same link.
BattleLink* BattleLinkMgr::newLink() {
    for (BattleLink* link : links) {
        if (link->state == BattleLink::kFree) {
            return link;
        }
    }
    BattleLink* link = new BattleLink();
    if (link == nullptr) {
        return nullptr;
    }
    if (links.pushBack(link) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete link;
        return nullptr;
    }
    return link;
}

// freeLink comes first because it wipes the members and ring file set below. It also resets the
// colour, so the caller has to set that afterwards. The link stays kBuilding and inactive unless
// both members can take a link now.
void BattleLinkMgr::setupLink(BattleLink& link, BattleCharWork* a, BattleCharWork* b, KX3EffectData* ringFile) {
    freeLink(link);
    link.memberA = a;
    link.memberB = b;
    link.ringFile = ringFile;
    link.state = BattleLink::kBuilding;
    link.active = 0;
    link.visible = 1;
    if (isLinkComplete(link)) {
        link.state = BattleLink::kComplete;
        link.active = 1;
    }
}

// Refusals come before anything is changed, so a refused call leaves the old links intact. forced
// skips the flag, restriction, reserve and condition tests, but not the early return for a pair
// already linked and active.
void BattleLinkMgr::makeLink(BattleCharWork* a, BattleCharWork* b, std::uint8_t colour, bool forced, bool relinkOld,
                             bool checkConditions, bool chain) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    if (!forced) {
        const KX3App* app = getApp();
        if (app == nullptr || !app->checkFlag(kLinksOpenFlag)) {
            return;
        }
        const std::uint16_t ia = linkIdOf(*a);
        const std::uint16_t ib = linkIdOf(*b);
        if (ia < kIds && ib < kIds && ia != ib && getRestriction(ia, ib) != 0) {
            return;
        }
        for (const BattleCharWork* c : {a, b}) {
            if (c->battle != nullptr && c->battle->reserveParty.contains(c)) {
                return;
            }
        }
        if (checkConditions && (carriesUnlinkable(*a) || carriesUnlinkable(*b))) {
            return;
        }
    }
    BattleLink* la = findLink(a);
    BattleLink* lb = findLink(b);
    // An inactive link of the same pair goes on and is replaced; rebuildLinkOf depends on this.
    if (la != nullptr && la == lb && la->active != 0) {
        return;
    }
    // The colour and the old partners are read before the removal, which resets a freed link's
    // colour and members.
    if (colour == BattleLink::kNoColour) {
        colour = la != nullptr ? la->colour : lb != nullptr ? lb->colour : sideColour(a);
    }
    KX3EffectData* ring = ringEffectOf(colour);
    BattleCharWork* oldA = getLinkPartner(a, true);
    BattleCharWork* oldB = getLinkPartner(b, true);
    if (!chain) {
        if (la != nullptr) {
            (void)removeFromLink(a, false);
        }
        if (lb != nullptr) {
            (void)removeFromLink(b, false);
        }
    }
    BattleLink* link = newLink();
    if (link == nullptr) {
        return;
    }
    setupLink(*link, a, b, ring);
    if (chain) {
        // Both links point at each other through the same slot, which is what freeLink checks when
        // it unhooks them. With A-B live, chaining B to C makes A-B and B-C each other's chainA.
        if (oldA != nullptr && la != nullptr) {
            link->chainA = la;
            la->chainA = link;
        }
        if (oldB != nullptr && lb != nullptr) {
            link->chainB = lb;
            lb->chainB = link;
        }
    }
    setLinkColour(*link, colour);
    link->forced = forced || (a->isEnemy() && b->isEnemy()) ? 1 : 0;
    // Reached when forced or without checkConditions: the pair stays linked but loses its rings
    // and goes inactive.
    if (carriesUnlinkable(*a) || carriesUnlinkable(*b)) {
        (void)breakLinkVisual(a, false);
    }
    // With A-B and C-D, linking A to C joins B and D here. The nested call passes relinkOld as
    // false, so it goes no deeper.
    if (relinkOld && oldA != nullptr && oldB != nullptr) {
        makeLink(oldA, oldB, BattleLink::kNoColour, false, false, false, false);
    }
}

void BattleLinkMgr::rebuildLinkOf(BattleCharWork* character) {
    if (character == nullptr || character->battle == nullptr || !character->battle->activeParty.contains(character)) {
        return;
    }
    const BattleLink* link = findLink(character);
    if (link != nullptr && isLinkComplete(*link)) {
        makeLink(link->memberA, link->memberB, BattleLink::kNoColour, false, false, false, false);
    }
}

// Partners, joining colour and tints are read before the first freeLink, since freeing erases
// them. A character without a link gives false.
bool BattleLinkMgr::removeFromLink(BattleCharWork* character, bool relink) {
    if (character == nullptr) {
        return false;
    }
    BattleCharList set;
    const bool trio = getChainPartners(character, set) == 2;
    std::uint8_t rejoinColour = BattleLink::kNoColour;
    BattleCharWork* first = trio ? set[0] : nullptr;
    BattleCharWork* second = trio ? set[1] : nullptr;
    if (trio) {
        // Removing an end of a three-person link keeps the colour of the link between the other
        // two. Removing the middle one finds no such link, so the first freed link's colour is
        // used below.
        if (const BattleLink* joining = findLink(first, second)) {
            rejoinColour = joining->colour;
        }
    }
    (void)set.appendOnce(character);
    // The break effects' tints are taken before any ring is freed.
    Zizuz::Math::Vector4 tints[BattleCharList::kCapacity];
    bool tinted[BattleCharList::kCapacity] = {};
    for (std::uint32_t n = 0; n < set.count(); ++n) {
        const BattleLink* link = findLink(set[n]);
        if (link != nullptr) {
            tinted[n] = true;
            tints[n] = ringTint(link->memberA == set[n] ? link->ringA : link->ringB);
        }
    }
    bool removed = false;
    for (std::uint32_t n = 0; n < set.count(); ++n) {
        BattleCharWork* x = set[n];
        // Looked up again on each pass because an earlier pass may have freed it. Removing A from
        // A-B and B-C visits B, C, A: if B's pass frees A-B, C's frees B-C and A finds none.
        BattleLink* link = findLink(x);
        if (link == nullptr) {
            continue;
        }
        if (rejoinColour == BattleLink::kNoColour) {
            rejoinColour = link->colour;
        }
        BattleCharWork* partner = getLinkPartner(x, true);
        playBreakEffect(link->ringA != nullptr ? x : nullptr, *link, tinted[n] ? &tints[n] : nullptr);
        playBreakEffect(link->ringB != nullptr ? partner : nullptr, *link, tinted[n] ? &tints[n] : nullptr);
        freeLink(*link);
        removed = true;
    }
    if (relink && trio) {
        makeLink(first, second, rejoinColour, false, false, true, false);
        Zizuz::logPrintf(2, "３人リンクが切断：２人でつなぎ直し %s - %s\n", first->getDisplayName(),
                         second->getDisplayName());
    }
    return removed;
}

// Returns the link to the pool without deleting it. A caller that still needs the members or the
// colour must copy them first.
void BattleLinkMgr::freeLink(BattleLink& link) {
    clearLinkVisuals(link);
    link.memberA = nullptr;
    link.memberB = nullptr;
    link.ringFile = nullptr;
    // The neighbour is unhooked only if its slot still points here, as it may have been chained to
    // another link since.
    if (link.chainA != nullptr && link.chainA->chainA == &link) {
        link.chainA->chainA = nullptr;
    }
    if (link.chainB != nullptr && link.chainB->chainB == &link) {
        link.chainB->chainB = nullptr;
    }
    link.chainA = nullptr;
    link.chainB = nullptr;
    (void)link.usedAbilityKinds.reset();
    link.colour = BattleLink::kNoColour;
    link.active = 0;
    link.state = BattleLink::kFree;
}

// Brings back what hideAllLinks turned off: hidden links keep their state and members, so each
// complete one becomes active again.
void BattleLinkMgr::showAllLinks() {
    for (BattleLink* link : links) {
        if (link->state != BattleLink::kFree && isLinkComplete(*link)) {
            link->active = 1;
        }
        showLink(*link);
    }
}

void BattleLinkMgr::hideAllLinks() {
    for (BattleLink* link : links) {
        hideLink(*link);
        link->active = 0;
    }
}

void BattleLinkMgr::clearAbilityUse() {
    for (BattleLink* link : links) {
        (void)link->usedAbilityKinds.reset();
    }
}

// Takes ownership on every path: an entry that can't be stored is deleted, so the caller must not
// rely on it afterwards. When ten are held, the oldest is deleted, entries 1 to 9 move down to 0
// to 8 and the new one takes slot 9.
void BattleLinkMgr::appendBreakHistory(BreakHistoryEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    if (breakHistory.count() >= kHistoryCapacity) {
        delete breakHistory[0];
        for (std::uint32_t n = 1; n < breakHistory.count(); ++n) {
            breakHistory[n - 1] = breakHistory[n];
        }
        breakHistory[breakHistory.count() - 1] = entry;
        return;
    }
    if (breakHistory.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete entry;
    }
}

// A third character in the pair makes getBreakPartner answer null, as it needs exactly two. The
// participants are kept when clearBreakPair empties the pair.
void BattleLinkMgr::addBreakCharacter(BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    (void)breakPair.appendOnce(character);
    (void)breakParticipants.appendOnce(character);
}

void BattleLinkMgr::releaseLinks() {
    for (BattleLink* link : links) {
        // Freed before deletion so that a chained neighbour does not keep a pointer to it.
        freeLink(*link);
        delete link;
    }
    (void)links.reset();
    releaseRingEffects();
}
