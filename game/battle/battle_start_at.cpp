// The first AT values of a battle or a wave by the encounter kind: a plain
// roll for everyone, the party first after a first strike or an advantage,
// the monsters first in a back attack; equal values spread apart in their
// order, the first actor chosen, the kind counted in the battle records.
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"

namespace {

constexpr std::uint32_t kStartAtBackAttack = 4;
constexpr std::uint32_t kScrambleRaid = 5;
constexpr std::uint32_t kNoStartAtFlag = 0x40000;
constexpr std::uint32_t kUncountedBattle = 0x2000000;
constexpr std::uint32_t kSpreadSkip = 0x4;
// Counter slots are this base plus the kind, so kinds 1 to 4 use slots 6 to 9.
constexpr std::uint32_t kFirstKindCounter = 5;
constexpr std::uint32_t kStartAtRecordMax = 999999;
constexpr std::uint32_t kStrikeAchievementAt = 300;
constexpr std::uint32_t kStrikeAchievement = 21;

// Indexed by the encounter kind, so the lines must stay in the order of the kind numbers 0 to 5.
constexpr const char* kKindLines[] = {
    "│エンカウント：通常\n",       "│エンカウント：先制\n",         "│エンカウント：優勢攻撃\n",
    "│エンカウント：奇襲攻撃\n",   "│エンカウント：バックアタック\n", "│エンカウント：スクランブルレイド\n",
};

std::int32_t roll(std::uint32_t from, std::uint32_t to) { return static_cast<std::int32_t>(randomIntRange(from, to)); }

// Kinds 1 to 3 are the ones that favour the party. They share the monsters' delay bonus and the
// rule that no monster comes first.
bool firstStrike(std::uint32_t kind) { return kind >= 1 && kind <= 3; }

}  // namespace

// Each step writes over or adjusts what the earlier ones left on the icons, so their order
// matters. With refresh the values are rolled again just the same, but the current actor's icons
// stay locked if they were, and nothing is counted in the records.
void BattleProc::setStartAt(std::uint32_t kind, bool refresh) {
    frameworkLog(2, "┌ 戦闘開始時AT ────────────────\n");
    // An alternate form without action rows has nothing to do on a turn, so it gets no value, just
    // like a character found in the lists.
    const auto outOfPlay = [this](const BattleCharWork* c) {
        return findCharInLists(c, true, true, true) ||
               ((c->stateFlags & BattleCharWork::kAlternateForm) != 0 && c->aiWork->actionRows.count() == 0);
    };
    const auto delay = [this](const BattleCharWork* c, std::int32_t base) {
        // Without a manager the 10000 only feeds the sums and the log, since setAt then does
        // nothing.
        return atManager != nullptr ? atManager->delayFor(c, static_cast<std::uint32_t>(base)) : 10000;
    };
    const auto setAt = [this](BattleCharWork* c, std::int32_t at) {
        if (atManager != nullptr) {
            atManager->moveIcon(c, at, false, false);
        }
    };

    // Step 1: the plain roll.
    for (BattleCharWork* c : chars) {
        // For kinds 1 to 5 step 5 rolls again and replaces these values for those it covers. For
        // kind 0 they are the ones that step 7 spreads.
        if (c->isIncapacitated(true) || outOfPlay(c)) {
            continue;
        }
        setAt(c, delay(c, 3 + roll(0, 2)));
    }

    // Step 2: a giant-robot battle's supports act after the units.
    if (isVardanBattle() && atManager != nullptr) {
        AtIconList order;
        (void)atManager->buildOrder(order, true);
        std::int32_t highest = 0;
        // The highest unit delay has to be known before any partner is moved, hence two passes.
        // With units at 12 and 20, a partner at 7 goes to 27, behind both.
        for (const UIBtlAtIcon* icon : order) {
            if (icon->actor != nullptr && (icon->actor->stateFlags & BattleCharWork::kVardanUnit) != 0) {
                highest = std::max(highest, icon->delay);
            }
        }
        for (UIBtlAtIcon* icon : order) {
            if (icon->actor != nullptr && (icon->actor->workFlags & BattleCharWork::kVardanPartner) != 0) {
                icon->setDelay(highest + icon->delay);
            }
        }
    }

    // Step 3: the kind.
    if (kind < std::size(kKindLines)) {
        frameworkLog(2, "%s", kKindLines[kind]);
    }
    // A back attack isn't spread, so its values stay as rolled, and neither is a kind above 5.
    bool spread = kind <= kScrambleRaid && kind != kStartAtBackAttack;
    if (kind >= 1 && kind <= kScrambleRaid) {
        // Step 4: a back attack spares one member of two or more.
        BattleCharWork* spared = nullptr;
        if (kind == kStartAtBackAttack) {
            BattleCharList members;
            for (BattleCharWork* c : partyChars) {
                if (!findCharInLists(c, true, true, true) && !c->isEnemy() && !c->isIncapacitated(true)) {
                    (void)members.append(c);
                }
            }
            // A lone member can't be the spared one, so a party of one takes the full back attack
            // delay.
            if (members.count() >= 2) {
                spared = members[randomUint() % members.count()];
            }
        }
        // Step 5: the rolls with the kind's bonus.
        struct Entry {
            BattleCharWork* character;
            std::int32_t at;
        };
        Entry entries[BattleCharList::kCapacity];
        std::uint32_t entryCount = 0;
        std::int32_t ptMax = 0;
        std::int32_t ptMin = 99999;
        for (BattleCharWork* c : chars) {
            if (outOfPlay(c) || (c->workFlags & kNoStartAtFlag) != 0) {
                continue;
            }
            // Both delays are drawn for everyone, though the second matters only where a bonus
            // applies. A scramble raid gives no bonus to either side.
            const std::int32_t a = delay(c, 3 + roll(0, 3));
            const std::int32_t b = delay(c, 5 + roll(0, 5));
            std::int32_t bonus = 0;
            if (c->isEnemy()) {
                // On a first strike a monster waits half of its second delay longer: with 30 it
                // gets 15 more.
                bonus = firstStrike(kind) ? static_cast<std::int32_t>(static_cast<float>(b) * 0.5f) : 0;
            } else if (kind == kStartAtBackAttack) {
                const float share = c == spared ? 0.1f : 2.0f;
                // In a back attack a second delay of 30 adds 60 to a party member and 3 to the
                // spared one. The cast cuts fractions off, so 8 * 0.1 would give 0; the lower
                // bound makes it 1.
                bonus = std::max(1, static_cast<std::int32_t>(static_cast<float>(b) * share));
            }
            const std::int32_t at = a + bonus;
            // Only members able to act set the bounds, so one who is down can't pull the minimum
            // to a turn that won't be taken.
            if (!c->isEnemy() && !c->isIncapacitated(true)) {
                ptMax = std::max(ptMax, at);
                ptMin = std::min(ptMin, at);
            }
            frameworkLog(2, "│%4d:%s AT:%d  (PtMin:%d)(PtMax:%d)\n", static_cast<int>(c->getCharId()),
                         c->statusRow.name.text(), at, ptMin, ptMax);
            if (entryCount < std::size(entries)) {
                entries[entryCount++] = {c, at};
            }
        }
        // Step 6: after a first strike no monster acts before the party.
        for (std::uint32_t n = 0; n < entryCount; ++n) {
            Entry& e = entries[n];
            if (firstStrike(kind) && e.character->isEnemy() && e.at < ptMin + 1) {
                e.at = ptMin + 1;
                frameworkLog(0, "│魔獣の行動順補正 %d:%s -> AT:%d(PtMin:%d+1)\n",
                             static_cast<int>(e.character->getCharId()), e.character->statusRow.name.text(), e.at,
                             ptMin);
            }
        }
        for (std::uint32_t n = 0; n < entryCount; ++n) {
            setAt(entries[n].character, entries[n].at);
        }
    } else if (kind > kScrambleRaid) {
        spread = false;
    }

    // Step 7: equal values apart, in their order.
    if (spread && atManager != nullptr) {
        // The order is built again, as step 5 may have moved the icons since step 2.
        AtIconList order;
        (void)atManager->buildOrder(order, true);
        for (std::uint32_t j = 0; j < order.count; ++j) {
            UIBtlAtIcon* icon = order[j];
            if ((icon->iconFlags & kSpreadSkip) != 0) {
                // A skipped icon still uses up its place in the count, so the icons after it are
                // pushed by their full index.
                continue;
            }
            // Each icon is pushed back by its place in the order: 10, 10, 12 become 10, 11, 14.
            // The cap wins over the spreading, so values that reach it can be equal again.
            icon->setDelay(std::min<std::int32_t>(static_cast<std::int32_t>(j) + icon->delay, UIBtlAtIcon::kMaxDelay));
            if (icon->actor != nullptr) {
                frameworkLog(2, "│%4d:%s AT:%d\n", static_cast<int>(icon->actor->getCharId()),
                             icon->actor->statusRow.name.text(), icon->delay);
            }
        }
    }

    // Step 8: the first actor.
    if (atManager != nullptr) {
        if (!refresh && atManager->currentActor != nullptr) {
            // The actor can have two icons, and both must be unlocked before refreshCurrent
            // chooses, or a locked one could still count.
            for (bool second : {false, true}) {
                if (UIBtlAtIcon* icon = atManager->findIcon(atManager->currentActor, second)) {
                    icon->iconFlags &= ~UIBtlAtIcon::kLocked;
                }
            }
        }
        atManager->refreshCurrent();
    }

    // Step 9: the kind counted.
    if (!refresh) {
        // Plain encounters and scramble raids have no counter, and a battle flagged as uncounted
        // leaves the records as they are.
        if ((battleFlags & kUncountedBattle) == 0 && kind >= 1 && kind <= kStartAtBackAttack) {
            std::uint32_t& counter = recordCounters()[kFirstKindCounter + kind];
            if (counter < kStartAtRecordMax) {
                ++counter;
            }
        }
        // Slots 6 to 8 are the three kinds that favour the party; the back attack's slot 9 stays
        // out. 120, 100 and 80 together reach the 300. The test isn't tied to the counting above,
        // so the unlock call is repeated at each later start.
        if (recordCounters()[6] + recordCounters()[7] + recordCounters()[8] >= kStrikeAchievementAt) {
            if (KX3App* app = getApp()) {
                app->unlockTrophy(kStrikeAchievement);
            }
        }
    }
    frameworkLog(2, "└───────────────────────\n");
}
