// Automatic deck building: the deck emptied, the owned copies gathered into
// unit and spell pools, units chosen by cost class and by weighted ids,
// the signature spell and the spell fill, the deck written back sorted.
#include "framework/core/math_helpers.h"
#include "game/minigames/card/mg08_card_data.h"
#include "game/minigames/card/mg08_deck_common.h"

namespace {

// Units and spells add up to 20 in every row of the table below, which the slot arithmetic in
// buildDeck relies on.
struct BuildCaps {
    std::int32_t units;
    std::int32_t spells;
    // -1: no element pass and no signature spell.
    std::int32_t element;
    std::int32_t signature;
};

// Indexed by the menu choice. Choices 0 to 2 set only the balance; choices 3 to 6 favour elements
// 0 to 3 and name a spell id to include first.
constexpr BuildCaps kBuildCaps[7] = {{12, 8, -1, -1}, {15, 5, -1, -1}, {9, 11, -1, -1}, {18, 2, 0, 30},
                                     {18, 2, 1, 28},  {18, 2, 2, 29},  {18, 2, 3, 25}};
constexpr std::uint8_t kPoolCards = 34;
constexpr std::int32_t kWeightedIds = 24;
// 34 ids with at most three copies each give 102 entries, the size of the flag arrays that mark
// used copies.
constexpr std::uint32_t kPoolCapacity = kPoolCards * 3;

std::int32_t minOf(std::int32_t a, std::int32_t b) { return a < b ? a : b; }

// The first empty work slot (20 when full).
std::int32_t nextWorkSlot(const Mg08SelectMenu& menu) {
    // Gives the number of cards placed as long as the deck is filled from the front without gaps,
    // as pickCards does.
    std::int32_t p = 0;
    while (p < static_cast<std::int32_t>(Mg08SelectMenu::kSlots) && menu.workDeck[p] != Mg08Deck::kBlank) {
        ++p;
    }
    return p;
}

std::int32_t countInWork(const Mg08SelectMenu& menu, std::int32_t id, std::int32_t upTo) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < upTo && i < static_cast<std::int32_t>(Mg08SelectMenu::kSlots); ++i) {
        n += menu.workDeck[i] == id ? 1 : 0;
    }
    return n;
}

}  // namespace

void Mg08SelectMenu::buildDeck(std::int32_t choice) {
    // A choice outside the table returns before anything is cleared, so the existing deck
    // survives.
    if (choice < 0 || choice > 6) {
        return;
    }
    for (std::uint8_t slot = 0; slot < kSlots; ++slot) {
        workDeck[slot] = Mg08Deck::kBlank;
        resetDeck(deckIndex, slot);
    }
    unitPool.reset();
    spellPool.reset();
    std::int32_t unitsOfElement[4] = {};
    for (std::uint8_t id = 0; id < kPoolCards; ++id) {
        const Mg08CardData* record = findCard(id);
        if (record == nullptr) {
            continue;
        }
        const std::int32_t owned = ownedCopies(id);
        // Each copy is its own pool entry pointing to the same record: five owned copies give
        // three entries. A card that is neither unit nor spell enters no pool.
        for (std::int32_t copy = 0; copy < minOf(owned, 3); ++copy) {
            if (record->isUnit()) {
                (void)unitPool.pushBack(record);
                if (record->element >= 0 && record->element < 4) {
                    ++unitsOfElement[record->element];
                }
            } else if (record->isSpell()) {
                (void)spellPool.pushBack(record);
            }
        }
    }
    const std::uint32_t spells = spellPool.count();
    // The spells are shuffled because the fill below takes them from the front. The units stay in
    // id order, since pickCards does its own random choice. With no spells the loop does not run,
    // so there is no division by zero.
    for (std::uint32_t i = 0; i < spells; ++i) {
        const std::uint32_t j = randomUint() % spells;
        const Mg08CardData* held = spellPool[i];
        spellPool[i] = spellPool[j];
        spellPool[j] = held;
    }
    const std::int32_t unitCount = static_cast<std::int32_t>(unitPool.count());
    const std::int32_t spellCount = static_cast<std::int32_t>(spells);

    // With a capacity below 20, choice 0 ignores the caps and takes units in id order, then
    // spells, until the deck is full or the pools run out.
    if (choice == 0 && deckCapacity < kSlots) {
        std::int32_t p = 0;
        for (std::int32_t i = 0; i < unitCount && p < static_cast<std::int32_t>(kSlots); ++i) {
            workDeck[p++] = unitPool[static_cast<std::uint32_t>(i)]->id;
        }
        for (std::int32_t i = 0; i < spellCount && p < static_cast<std::int32_t>(kSlots); ++i) {
            workDeck[p++] = spellPool[static_cast<std::uint32_t>(i)]->id;
        }
    } else {
        const BuildCaps& caps = kBuildCaps[choice];
        const std::int32_t u = minOf(unitCount, caps.units);
        const std::int32_t s = minOf(spellCount, caps.spells);
        // A shortage on one side is given to the other. For choice 1 (15 and 5), 10 units and
        // plenty of spells give 10 spell slots and 10 unit slots; 20 units and 2 spells give 2 and
        // 18.
        const std::int32_t spellSlots = u == caps.units ? s : 20 - u;
        const std::int32_t unitSlots = spellSlots > caps.spells - 1 ? u : 20 - spellSlots;
        if (caps.element < 0) {
            pickCards(-1, 0, unitSlots);
        } else {
            // The element target is capped by the owned copies of that element, so the pass is not
            // asked for more than the pool holds.
            pickCards(caps.element, minOf(unitsOfElement[caps.element], unitSlots), unitSlots);
        }
        std::int32_t p = nextWorkSlot(*this);
        // A spell copy goes into the deck once: the signature pass marks
        // what it placed so the fill does not place that copy again.
        bool placed[kPoolCapacity] = {};
        if (caps.signature >= 0) {
            // At most three signature copies go in, fewer if the units leave less room: with 18
            // unit slots the limit is 2.
            const std::int32_t limit = minOf(20 - unitSlots, 3);
            std::int32_t n = 0;
            for (std::uint32_t i = 0; i < spells && i < kPoolCapacity && n < limit && p < 20; ++i) {
                if (spellPool[i]->id == caps.signature) {
                    workDeck[p++] = spellPool[i]->id;
                    placed[i] = true;
                    ++n;
                }
            }
        }
        if (p < 20 && spellSlots != 0) {
            for (std::int32_t i = 0; i < spellSlots && i < spellCount; ++i) {
                const std::uint32_t at = static_cast<std::uint32_t>(i);
                if (at < kPoolCapacity && placed[at]) {
                    continue;
                }
                const std::int16_t id = spellPool[at]->id;
                // Counting up to p leaves out the slot about to be written, so a card being
                // replaced at the last position does not count against the limit of three.
                if (countInWork(*this, id, p) < 3) {
                    // At the last position a later spell takes the place.
                    workDeck[p] = id;
                    if (p < 19) {
                        ++p;
                    }
                }
            }
        }
    }
    // All 20 slots are written, blanks included, before sorting, and the list is laid out last so
    // that it follows the sorted deck.
    for (std::uint8_t slot = 0; slot < kSlots; ++slot) {
        (void)setDeckSlot(deckIndex, slot, static_cast<std::uint8_t>(workDeck[slot]));
    }
    sortDeck(deckIndex);
    layoutCardList();
}

void Mg08SelectMenu::pickCards(std::int32_t element, std::int32_t firstTarget, std::int32_t total) {
    const std::uint32_t pool = unitPool.count() < kPoolCapacity ? unitPool.count() : kPoolCapacity;
    // Marks single copies rather than ids, and is shared by both passes so that a copy taken by
    // the first is not used again by the second.
    bool taken[kPoolCapacity] = {};
    std::int32_t p = 0;
    const std::int32_t limit = total < 20 ? total : 20;
    // Tells whether an untaken copy still meets a condition. Both loops below need it to end,
    // because a draw can come up empty without advancing p.
    const auto usable = [&](auto&& wanted) {
        for (std::uint32_t i = 0; i < pool; ++i) {
            if (!taken[i] && wanted(*unitPool[i])) {
                return true;
            }
        }
        return false;
    };

    if (element != -1) {
        const auto ofElement = [element](const Mg08CardData& c) {
            return c.element == element && c.cost >= 1 && c.cost <= 8;
        };
        std::uint32_t previous = 0;
        // Each class drawn is taken whole; the pass ends at its target, or
        // when no copy of the element is left to take.
        while (p < firstTarget && p < 20 && usable(ofElement)) {
            std::uint32_t c = 0;
            do {
                // Draws a cost from 1 to 8, but not the same one twice running. Starting previous
                // at 0 leaves the first draw free. Since a class is taken whole, the target can be
                // passed: with a target of 4, two classes of three cards give 6.
                c = randomUint() % 8 + 1;
            } while (c == previous);
            previous = c;
            for (std::uint32_t i = 0; i < pool && p < 20; ++i) {
                const Mg08CardData& card = *unitPool[i];
                if (!taken[i] && card.element == element && card.cost == static_cast<std::int16_t>(c)) {
                    taken[i] = true;
                    workDeck[p++] = card.id;
                }
            }
        }
    }

    // The element pass may already have reached or passed the total, and then no weighted picks
    // follow.
    if (p >= limit) {
        return;
    }
    std::int32_t w[kWeightedIds];
    for (std::int32_t& weight : w) {
        weight = 1;
    }
    // One random id starts ahead with weight 2 and the others with 1, so the first pick varies.
    // After an element pass ids 0 to 5 start 50 lower and are reached late.
    w[randomUint() % kWeightedIds] = 2;
    if (element != -1) {
        for (std::int32_t l = 0; l < 6; ++l) {
            w[l] -= 50;
        }
    }
    const auto weighted = [](const Mg08CardData& c) { return c.id >= 0 && c.id < kWeightedIds; };
    // Ends at the total, or when no unit with a weighted id is left.
    while (p < limit && usable(weighted)) {
        std::int32_t k = 0;
        std::int32_t best = w[0];
        for (std::int32_t j = 0; j < kWeightedIds; ++j) {
            // Each tie is settled by a coin toss, which favours later ids: among equal weights the
            // last wins half the time and the one before it a quarter.
            if (w[j] > best || (w[j] == best && randomUint() % 100 < 50)) {
                k = j;
                best = w[k];
            }
        }
        std::int32_t found = -1;
        for (std::uint32_t i = 0; i < pool && found < 0; ++i) {
            if (!taken[i] && unitPool[i]->id == k) {
                found = static_cast<std::int32_t>(i);
            }
        }
        if (found < 0) {
            // An id with no copy left sinks by 50 and the choice is repeated, so exhausted ids
            // drop below those that can still be taken.
            w[k] -= 50;
            continue;
        }
        taken[found] = true;
        workDeck[p++] = static_cast<std::int16_t>(k);
        w[k] -= 5;
        const std::int32_t g = (k / 6) * 6;
        const std::int32_t o = k % 6;
        // Ids are treated as rows of six whose columns pair up as 0 and 1, 2 and 3, 4 and 5.
        // Picking id 8 gives column 2 and partner 3. Id 8 then loses 9 in all, id 9 loses 4 and id
        // 10 loses 2, while id 14 gains 2 and id 16 gains 4, which steers the next pick to another
        // row and column pair.
        const std::int32_t t = (o % 2) != 0 ? o - 1 : o + 1;
        for (std::int32_t l = 0; l < kWeightedIds; ++l) {
            const std::int32_t a = g <= l && l <= g + 6 ? -3 : 3;
            const bool column = l == o || l == o + 6 || l == o + 12 || l == t || l == t + 6 || l == t + 12;
            w[l] += a + (column ? -1 : 1);
        }
    }
}
