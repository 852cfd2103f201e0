// The list of a fighter's condition icons: which of its condition slots show
// an icon and in which place.
#include "game/battle/battle_icon_marks.h"

#include <algorithm>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/tables/battle_table.h"

// Keeps a gapless list of a fighter's condition slots that have an icon, and turns it into a slow
// carousel when it is too long to show at once. addIconMark and removeIconMark change the list as
// conditions come and go, while updateConditionTicker reorders it and sets the alphas that
// drawIcons reads. The rotation relies on the listed entries standing first: an addition takes the
// first free entry and a removal shifts the rest up.
std::uint8_t linkSceneFlag = 0;
std::uint8_t hideConditionTickers = 0;
std::uint8_t showAllConditionTickers = 0;

namespace {

constexpr std::int32_t kCommandPhase = 3;
// Entries shown at rest; one more fades in while the first fades out.
constexpr std::uint32_t kShownAtRest = 3;

std::int32_t iconOf(const ConditionSlot& slot) {
    return conditionIconId(slot.kind, slot.value, slot.isCond2 != 0);
}

}  // namespace

void BattleIconMarks::lookUp(const BattleTable* table) {
    settings = table != nullptr ? table->find(kSettingsRow) : nullptr;
}

std::uint32_t BattleIconMarks::addIconMark(BattleCharWork* markOwner, ConditionSlot* slot) {
    owner = markOwner;
    if (slot == nullptr) {
        return 0;
    }
    // A slot is listed once at most. Adding it again returns the place it holds now, which may
    // have changed since a removal or a rotation.
    for (std::uint32_t n = 0; n < kCapacity; ++n) {
        if (entries[n].slot == slot) {
            return n * kEntryStride;
        }
    }
    const std::int32_t icon = iconOf(*slot);
    if (icon == 0) {
        return 0;
    }
    for (std::uint32_t n = 0; n < kCapacity; ++n) {
        if (entries[n].slot == nullptr) {
            entries[n] = BattleIconMarkEntry();
            entries[n].alpha = 1.0f;
            entries[n].slot = slot;
            return n * kEntryStride;
        }
    }
    return static_cast<std::uint32_t>(icon);
}

void BattleIconMarks::removeIconMark(const ConditionSlot* slot) {
    if (slot == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < kCapacity; ++n) {
        if (entries[n].slot != slot) {
            continue;
        }
        // With n = 2, entries 3 to 15 move to 2 to 14. Clearing only the slot of the last entry is
        // enough, because addIconMark resets the whole entry before reusing it.
        for (std::uint32_t m = n; m + 1 < kCapacity; ++m) {
            entries[m] = entries[m + 1];
        }
        entries[kCapacity - 1].slot = nullptr;
        return;
    }
}

std::uint32_t BattleIconMarks::count() const {
    std::uint32_t listed = 0;
    for (const BattleIconMarkEntry& entry : entries) {
        listed += entry.slot != nullptr ? 1u : 0u;
    }
    return listed;
}

void BattleIconMarks::updateConditionTicker(float dt) {
    const BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    const bool onField = battle != nullptr && battle->activeParty.contains(owner);
    // Returning here freezes the timer and the alphas, so a paused rotation resumes where it
    // stopped.
    if (!onField && !visible && showAllConditionTickers == 0 &&
        (battle == nullptr || battle->phase != kCommandPhase)) {
        return;
    }
    const std::uint32_t listed = count();
    if (listed <= kShownAtRest) {
        tickerTimer = 1.0f;
    } else {
        tickerTimer -= dt;
        if (tickerTimer <= 0.0f) {
            tickerTimer = 1.0f;
            // The listed entries stand first (a removal closes the gap).
            const BattleIconMarkEntry first = entries[0];
            // Four entries A B C D become B C D A.
            for (std::uint32_t n = 0; n + 1 < listed; ++n) {
                entries[n] = entries[n + 1];
            }
            entries[listed - 1] = first;
        }
    }
    for (std::uint32_t n = 0; n < kCapacity; ++n) {
        BattleIconMarkEntry& entry = entries[n];
        entry.phase = tickerTimer;
        if (n == 0) {
            // The first entry fades out over the last half second: at 0.25 left its alpha is 0.5.
            // The fourth fades in over the first half: at 0.75 left it has 0.5.
            entry.alpha = std::min(2.0f * tickerTimer, 1.0f);
        } else if (n < kShownAtRest) {
            entry.alpha = 1.0f;
        } else if (n == kShownAtRest) {
            entry.alpha = std::min(2.0f * (1.0f - tickerTimer), 1.0f);
        } else {
            entry.alpha = 0.0f;
        }
    }
}
