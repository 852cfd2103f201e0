// The pairs' link levels and experience, the pending experience and its
// presentation through the experience window.
#include "game/battle/link/link_level_data.h"

#include <algorithm>
#include <cstring>

#include "game/battle/link/link_data_services.h"
#include "game/battle/link/link_exp_list.h"

LinkLevelData::LinkLevelData() { init(); }

// The experience window belongs to this record: showExpWindow creates it and it lives until
// commitPendingExp or this destructor deletes it, so a pointer taken through getExpWindow must not
// be kept past either.
LinkLevelData::~LinkLevelData() { delete expWindow; }

void LinkLevelData::init() {
    // memset fills bytes, which yields level 1 only because a level is one byte wide; a wider
    // element type would need a real loop.
    std::memset(levels, 1, sizeof levels);
    std::memset(experience, 0, sizeof experience);
    std::memset(pendingExperience, 0xFF, sizeof pendingExperience);  // -1: none
    std::memset(newLinkMarks, 0, sizeof newLinkMarks);
    maxLinkLevel = 1;
}

std::uint8_t LinkLevelData::getLinkLevel(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) && a != b ? levels[a][b] : 0;
}

std::uint8_t LinkLevelData::getLinkLevelOrOne(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) ? levels[a][b] : 1;
}

std::uint32_t LinkLevelData::getLinkExp(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) ? experience[a][b] : 0;
}

std::int32_t LinkLevelData::getPendingExp(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) ? pendingExperience[a][b] : -1;
}

bool LinkLevelData::isNewLink(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) && newLinkMarks[a][b] != 0;
}

std::uint8_t LinkLevelData::getHighestLinkLevel(std::uint32_t a) const {
    std::uint8_t highest = 1;
    if (a < kIds) {
        for (std::uint32_t b = 0; b < kIds; ++b) {
            highest = std::max(highest, levels[a][b]);
        }
    }
    return highest;
}

std::uint8_t LinkLevelData::getHighestLevelOfAll() const {
    std::uint8_t highest = 1;
    for (std::uint32_t a = 0; a < kIds; ++a) {
        for (std::uint32_t b = 0; b < kIds; ++b) {
            if (a != b) {
                highest = std::max(highest, levels[a][b]);
            }
        }
    }
    return highest;
}

std::int32_t LinkLevelData::getLevelExp(std::uint32_t level) {
    // The level is limited before it is narrowed to a byte; narrowed first, 257 would wrap to 1
    // and fetch the wrong total.
    return getLinkDataServices().getLinkLevelExp(static_cast<std::uint8_t>(std::min<std::uint32_t>(level, kTopLevel)));
}

// Climbs from level 2 and stops at the first total not reached, so it relies on totals that rise
// with the level. If levels 2 and 3 needed 100 and 300, a value of 250 would pass the first, fail
// the second and give 2.
std::uint8_t LinkLevelData::levelForExp(std::uint32_t value) {
    std::uint8_t level = 1;
    for (std::uint32_t next = 2; next <= kTopLevel; ++next) {
        const std::int32_t threshold = getLevelExp(next);
        if (threshold < 0 || value < static_cast<std::uint32_t>(threshold)) {
            break;
        }
        level = static_cast<std::uint8_t>(next);
    }
    return level;
}

void LinkLevelData::setMaxLinkLevel(std::int32_t level) {
    maxLinkLevel = static_cast<std::uint8_t>(std::clamp<std::int32_t>(level, 1, kTopLevel));
}

std::uint32_t LinkLevelData::getExpCap(std::uint8_t capLevel) const {
    const std::uint8_t level = capLevel != 0 && capLevel <= maxLinkLevel ? capLevel : maxLinkLevel;
    if (level >= kTopLevel) {
        return kTopLevelCap;
    }
    const std::int32_t above = getLevelExp(level + 1u);
    // Stopping one point short of the next level's total keeps a capped pair from reaching that
    // level: if level 4 needs 500, the cap at level 3 is 499.
    return above > 0 ? static_cast<std::uint32_t>(above - 1) : 0;
}

void LinkLevelData::reportHighestLinkLevel() { getLinkDataServices().reportHighestLinkLevel(); }

void LinkLevelData::setLinkLevel(std::uint32_t a, std::uint32_t b, std::int32_t level, bool setExp) {
    if (!isPair(a, b)) {
        return;
    }
    const auto stored = static_cast<std::uint8_t>(std::clamp<std::int32_t>(level, 1, maxLinkLevel));
    const bool changed = levels[a][b] != stored || levels[b][a] != stored;
    levels[a][b] = stored;
    levels[b][a] = stored;
    if (setExp) {
        const std::int32_t total = std::max<std::int32_t>(getLevelExp(stored), 0);
        experience[a][b] = experience[b][a] = std::min(static_cast<std::uint32_t>(total), getExpCap());
    }
    // The highest level can only have moved with a stored level.
    if (changed) {
        reportHighestLinkLevel();
    }
}

void LinkLevelData::setLinkExp(std::uint32_t a, std::uint32_t b, std::uint32_t value, bool setLevel) {
    if (!isPair(a, b)) {
        return;
    }
    const std::uint32_t stored = std::min(value, getExpCap());
    experience[a][b] = experience[b][a] = stored;
    if (setLevel) {
        // setExp is false because setLinkLevel would otherwise replace the exact amount with the
        // level's base total, for example 250 with 100.
        setLinkLevel(a, b, levelForExp(stored), false);
    }
}

void LinkLevelData::addLinkLevel(std::uint32_t a, std::uint32_t b, std::int32_t n, bool setExp) {
    if (!isPair(a, b)) {
        return;
    }
    // Summed wide, so a large step cannot wrap the level byte.
    setLinkLevel(a, b, std::clamp<std::int64_t>(std::int64_t{levels[a][b]} + n, 1, kTopLevel), setExp);
}

void LinkLevelData::addLinkExp(std::uint32_t a, std::uint32_t b, std::uint32_t amount, bool apply, bool setLevel,
                               std::uint8_t capLevel) {
    if (!isPair(a, b)) {
        return;
    }
    const std::uint64_t cap = getExpCap(capLevel);
    if (apply) {
        // -1 stands for nothing pending and must count as 0 in the sum. With experience 80, amount
        // 30, pending 50 and a cap of 150, the total of 160 is stored as 150 and the excess is
        // lost.
        const std::uint64_t pending = static_cast<std::uint64_t>(std::max(pendingExperience[a][b], 0));
        pendingExperience[a][b] = pendingExperience[b][a] = -1;
        const auto stored =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{experience[a][b]} + amount + pending, cap));
        experience[a][b] = experience[b][a] = stored;
        if (setLevel) {
            setLinkLevel(a, b, levelForExp(stored), false);
        }
        return;
    }
    // A pair at -1 ends up at 0 or more here, even for an amount of 0, and from then on
    // showExpWindow treats it as having something to show.
    std::int64_t pending = std::max(pendingExperience[a][b], 0);
    pending += amount;
    const std::uint64_t current = std::min<std::uint64_t>(experience[a][b], cap);
    experience[a][b] = experience[b][a] = static_cast<std::uint32_t>(current);
    // Pending keeps only the room left under the cap: with 120 held, 45 pending and a cap of 150,
    // it is cut to 30.
    if (current + static_cast<std::uint64_t>(pending) > cap) {
        pending = static_cast<std::int64_t>(cap - current);
    }
    pendingExperience[a][b] = pendingExperience[b][a] = static_cast<std::int32_t>(std::min<std::int64_t>(pending, 0x7FFFFFFF));
}

// showExpWindow reads the cell whose row is the character with the lower link index, and only for
// pairs with pending experience, so the order of the arguments matters.
void LinkLevelData::markNewLink(std::uint32_t a, std::uint32_t b) {
    if (isPair(a, b)) {
        newLinkMarks[a][b] = 1;
    }
}

// If no window can be made, this returns before touching any pair, so pending experience stays
// pending even with applyPending.
void LinkLevelData::showExpWindow(bool applyPending) {
    if (expWindow == nullptr) {
        expWindow = makeLinkExpWindow(false);
        if (expWindow == nullptr) {
            return;
        }
    }
    expWindow->prepare();
    const LinkDataServices& services = getLinkDataServices();
    for (std::uint32_t i = 0; i < kIds; ++i) {
        const std::uint16_t a = services.getLinkIndexCharacter(i);
        if (a >= kIds) {
            continue;
        }
        for (std::uint32_t j = i + 1; j < kIds; ++j) {
            const std::uint16_t b = services.getLinkIndexCharacter(j);
            if (b >= kIds || pendingExperience[a][b] < 0) {
                continue;
            }
            // These three are read before addLinkExp, which resets the pending amount to -1 and
            // overwrites the level and experience the window needs as its starting point.
            const auto gain = static_cast<std::uint32_t>(pendingExperience[a][b]);
            const std::uint8_t oldLevel = levels[a][b];
            const std::uint32_t oldExp = experience[a][b];
            if (applyPending) {
                addLinkExp(a, b, 0, true, true, 0);
                if (levels[a][b] > oldLevel) {
                    (void)expWindow->addEntry(a, b, oldLevel, oldExp, gain);
                }
            } else {
                (void)expWindow->addEntry(a, b, oldLevel, oldExp, gain);
            }
            // Stands outside the applyPending branch, so a marked pair is listed as a new link
            // even when it gained no level. The mark itself stays set until commitPendingExp.
            if (newLinkMarks[a][b] == 1) {
                LinkExpEntry pair;
                pair.charA = a;
                pair.charB = b;
                (void)expWindow->newLinks.pushBack(pair);
            }
        }
    }
    if (expWindow->state == LinkExpList::kIdle) {
        expWindow->state = LinkExpList::kStart;
    }
}

// Pairs without pending experience are processed too: adding 0 recomputes their level from the
// stored experience, so a level that was set without its matching experience may not survive this
// call.
void LinkLevelData::commitPendingExp() {
    for (std::uint32_t i = 0; i < kIds; ++i) {
        for (std::uint32_t j = i + 1; j < kIds; ++j) {
            addLinkExp(i, j, 0, true, true, 0);
        }
    }
    std::memset(newLinkMarks, 0, sizeof newLinkMarks);
    delete expWindow;
    expWindow = nullptr;
}

bool LinkLevelData::isExpWindowIdle() const { return expWindow == nullptr || expWindow->isIdle(); }
