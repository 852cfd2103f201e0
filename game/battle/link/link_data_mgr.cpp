// The persistent link data: restrictions, the teams' partners and colours
// with their working copy and snapshot, linking and validation.
#include "game/battle/link/link_data_mgr.h"

#include <cstring>

#include "engine/core/log.h"
#include "game/battle/link/link_data_services.h"

LinkDataMgr::LinkDataMgr() {
    std::memset(restrictions, 0, sizeof restrictions);
    // reset leaves the camp pages alone, so they are emptied here; otherwise their slots would
    // start with indeterminate values.
    resetCampLinkPages();
    reset();
}

void LinkDataMgr::reset() {
    const bool keepSnapshot = getLinkDataServices().checkFlag(kKeepSnapshotFlag);
    for (std::uint32_t team = 0; team < kTeams; ++team) {
        for (std::uint32_t id = 0; id < kCharacters; ++id) {
            livePartners[team][id] = editPartners[team][id] = backupPartners[id] = kNoPartner;
            liveColours[team][id] = editColours[team][id] = backupColours[id] = kNoColour;
            if (!keepSnapshot) {
                savedPartners[team][id] = kNoPartner;
                savedColours[team][id] = kNoColour;
            }
        }
    }
    backupHeld = 0;
    init();
    bravePoints = BravePointRecord{0, 0};
    std::memset(restrictions, 0, sizeof restrictions);
    editing = 0;
    teamIndex = 0;
    std::memset(m_changed, 0, sizeof m_changed);
}

std::uint8_t LinkDataMgr::getRestriction(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) && a != b ? restrictions[a][b] : 0;
}

void LinkDataMgr::setRestriction(std::uint32_t a, std::uint32_t b, std::uint8_t value) {
    if (isPair(a, b) && a != b) {
        restrictions[a][b] = restrictions[b][a] = value;
    }
}

std::uint16_t LinkDataMgr::getPartnerId(std::uint32_t id) const { return id < kCharacters ? partners()[id] : kNoPartner; }

std::uint16_t LinkDataMgr::getLivePartnerId(std::uint32_t id) const {
    return id < kCharacters ? livePartners[teamIndex][id] : kNoPartner;
}

std::uint16_t LinkDataMgr::getEditPartnerId(std::uint32_t id) const {
    return id < kCharacters ? editPartners[teamIndex][id] : kNoPartner;
}

std::uint8_t LinkDataMgr::getLineColour(std::uint32_t id) const { return id < kCharacters ? colours()[id] : kNoColour; }

std::uint8_t LinkDataMgr::getLiveColour(std::uint32_t id) const {
    return id < kCharacters ? liveColours[teamIndex][id] : kNoColour;
}

std::uint8_t LinkDataMgr::getEditColour(std::uint32_t id) const {
    return id < kCharacters ? editColours[teamIndex][id] : kNoColour;
}

void LinkDataMgr::setLineColour(std::uint32_t id, std::uint8_t colour) {
    if (id < kCharacters) {
        colours()[id] = colour;
    }
}

void LinkDataMgr::setLiveColour(std::uint32_t id, std::uint8_t colour) {
    if (id < kCharacters) {
        liveColours[teamIndex][id] = colour;
    }
}

void LinkDataMgr::setEditColour(std::uint32_t id, std::uint8_t colour) {
    if (id < kCharacters) {
        editColours[teamIndex][id] = colour;
    }
}

void LinkDataMgr::setEditPartnerId(std::uint32_t id, std::uint16_t partner) {
    // Only this direction is written. areLinked wants both, so a caller building a pair has to set
    // the partner's entry as well.
    if (id < kCharacters) {
        editPartners[teamIndex][id] = partner;
    }
}

void LinkDataMgr::setTeamIndex(std::uint32_t team) {
    // partners() and colours() index with teamIndex unchecked, so a number above 2 must never get
    // in; the old team stays selected.
    if (team < kTeams) {
        teamIndex = team;
    }
}

std::uint8_t LinkDataMgr::findFreeLineColour() const {
    bool used[kColours] = {};
    for (std::uint32_t id = 0; id < kCharacters; ++id) {
        // kNoColour, 0xFF, fails this test and so never indexes used. With colours 0 and 2
        // carried, the result is 1.
        if (colours()[id] < kColours) {
            used[colours()[id]] = true;
        }
    }
    for (std::uint8_t colour = 0; colour < kColours; ++colour) {
        if (!used[colour]) {
            return colour;
        }
    }
    return kNoColour;
}

bool LinkDataMgr::areLinked(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) && partners()[a] == b && partners()[b] == a;
}

// The checks run in a fixed order and the first that fails gives the result. force skips only the
// front-line test, so a restricted pair is refused even then.
int LinkDataMgr::link(std::uint32_t a, std::uint32_t b, bool breakOnFailure, std::uint8_t colour, bool force) {
    int result = kLinked;
    if (!isPair(a, b) || a == b) {
        result = kInvalid;
    } else if (areLinked(a, b)) {
        result = kAlreadyLinked;
    } else if (restrictions[a][b] == kQuarrelled) {
        Zizuz::logPrintf(1, "リンクできません(仲違い) chrId:%d - chrId:%d\n", a, b);
        result = kQuarrel;
    } else if (restrictions[a][b] == kForbidden) {
        Zizuz::logPrintf(1, "リンクできません(不許可) chrId:%d - chrId:%d\n", a, b);
        result = kNotAllowed;
    } else if (!force) {
        const LinkDataServices& services = getLinkDataServices();
        const bool edit = editing != 0;
        if (!services.isFrontMember(static_cast<std::uint16_t>(a), edit) ||
            !services.isFrontMember(static_cast<std::uint16_t>(b), edit)) {
            Zizuz::logPrintf(1, "リンクできません(どちらかがアタックメンバーでない) chrId:%d - chrId:%d\n", a, b);
            result = kNotFront;
        }
    }
    if (result != kLinked) {
        if (breakOnFailure) {
            // Only ids below 64 have partners to lose.
            if (a < kCharacters) {
                // unlink clears the partner and whoever that partner names, so a loses its link
                // too. An id without a partner passes 0xFFFF, which unlink ignores. kAlreadyLinked
                // counts as a failure here, so with breakOnFailure the existing pair is parted.
                unlink(partners()[a]);
            }
            if (b < kCharacters) {
                unlink(partners()[b]);
            }
        }
        return result;
    }
    // Colours and partners are read before the unlink calls, which wipe them.
    const std::uint8_t oldA = colours()[a];
    const std::uint8_t oldB = colours()[b];
    const std::uint16_t pa = partners()[a];
    const std::uint16_t pb = partners()[b];
    unlink(pa);
    unlink(pb);
    partners()[a] = static_cast<std::uint16_t>(b);
    partners()[b] = static_cast<std::uint16_t>(a);
    if (colour == kNoColour) {
        colour = oldA != kNoColour ? oldA : oldB != kNoColour ? oldB : findFreeLineColour();
    } else {
        // By now the old links of a and b are gone, so their own former colours do not count as
        // taken.
        for (std::uint32_t id = 0; id < kCharacters; ++id) {
            if (colours()[id] == colour) {
                colour = findFreeLineColour();
                break;
            }
        }
    }
    colours()[a] = colour;
    colours()[b] = colour;
    // pa and pb have just lost their links, so this inner call finds no old partners and goes no
    // deeper. With 1-2 in colour 0 and 3-4 in colour 1, linking 1 and 3 with no colour given keeps
    // 0 for them, and 2-4 then gets 1, the lowest free. If the inner call is refused, pa and pb
    // stay single.
    if (pa != kNoPartner && pb != kNoPartner) {
        (void)link(pa, pb, false, kNoColour, false);
    }
    if (!force) {
        validateLinks();
    }
    return kLinked;
}

void LinkDataMgr::unlink(std::uint32_t id) {
    // 0xFFF8 lies above the id range, so it has to be caught before the range test below, which
    // would drop it.
    if (id == kUnlinkAll) {
        for (std::uint32_t n = 0; n < kCharacters; ++n) {
            partners()[n] = kNoPartner;
            colours()[n] = kNoColour;
        }
        return;
    }
    if (id >= kCharacters) {
        return;
    }
    const std::uint16_t partner = partners()[id];
    if (partner < kCharacters) {
        partners()[partner] = kNoPartner;
        colours()[partner] = kNoColour;
    }
    partners()[id] = kNoPartner;
    colours()[id] = kNoColour;
}

// In team mode a pair outside the front line keeps its link unless it
// belongs to the team being fought with.
bool LinkDataMgr::keepsOutsideLink(std::uint16_t a, std::uint16_t b) const {
    const LinkDataServices& services = getLinkDataServices();
    if (!services.isTeamMode()) {
        return false;
    }
    const std::int32_t teamA = services.findTeamOfCharacter(a);
    const std::int32_t teamB = b < kCharacters ? services.findTeamOfCharacter(b) : -1;
    if (!services.checkFlag(896) && (teamA == 13 || teamB == 13)) {
        return false;
    }
    const std::int32_t fighting = services.getWork(39);
    // A false result lets validateLinks part the pair. At this point only a pair wholly in the
    // fought team parts: with fighting at 4, teams 4 and 4 give false, 4 and 2 give true.
    return !(teamA == fighting && teamB == fighting);
}

void LinkDataMgr::validateLinks() {
    const LinkDataServices& services = getLinkDataServices();
    const bool edit = editing != 0;
    bool used[kColours] = {};
    // Ids run upwards and a colour belongs to the first pair that claims it, so the pair with the
    // lowest id wins. With 1-5 and 2-7 in colour 0 and 3-8 in colour 1, 1-5 keeps 0, 2-7 takes 1
    // and 3-8 has to move on to 2.
    for (std::uint32_t i = 0; i < kCharacters; ++i) {
        const std::uint16_t p = partners()[i];
        const auto id = static_cast<std::uint16_t>(i);
        const bool inLine = p < kCharacters && services.isPartyMember(id, edit) && services.isPartyMember(p, edit) &&
                            services.isFrontMember(id, edit) && services.isFrontMember(p, edit);
        if (!inLine) {
            // A link kept here does not mark its colour as used, so it may share one with a front
            // pair.
            if (p != kNoPartner && !keepsOutsideLink(id, p)) {
                unlink(i);
                unlink(p);
            }
            continue;
        }
        // The pair was settled when the loop stood at its lower id; going on would find its colour
        // used and change it.
        if (p < i) {
            continue;
        }
        const std::uint8_t d = colours()[i];
        if (d < kColours && !used[d]) {
            used[d] = true;
            colours()[p] = d;
        } else if (d < kColours) {
            colours()[i] = colours()[p] = kNoColour;
        } else {
            // The partner's colour needs no change here: below, it either gets the new colour or
            // is cleared by unlink.
            colours()[i] = kNoColour;
        }
        if (colours()[i] == kNoColour) {
            std::uint8_t free = kNoColour;
            for (std::uint8_t c = 0; c < kColours; ++c) {
                if (!used[c]) {
                    free = c;
                    break;
                }
            }
            if (free != kNoColour) {
                used[free] = true;
                colours()[i] = colours()[p] = free;
            } else {
                // All four colours are held by earlier pairs, so a fifth front pair is parted.
                unlink(i);
                unlink(p);
                Zizuz::logPrintf(1, "リンクのラインカラーに空きがありませんでした。リンクを解除しました。(chrid:%d)\n", i);
            }
        }
    }
}

void LinkDataMgr::setPairChanged(std::uint32_t a, std::uint32_t b, bool changed) {
    if (isPair(a, b)) {
        // Only [a][b] is written, and isPairChanged reads in the order given, so both calls must
        // name the ids in the same order.
        m_changed[a][b] = changed ? 1 : 0;
    }
}

void LinkDataMgr::recomputeLevels() {
    for (std::uint32_t a = 0; a < kCharacters; ++a) {
        for (std::uint32_t b = a + 1; b < kCharacters; ++b) {
            setLinkLevel(a, b, levelForExp(experience[a][b]), false);
        }
    }
}

// Names both sets directly, whatever editing says. A commit takes the working copy as it stands,
// so load it with false first: after reset it is empty and would wipe the team's live links.
void LinkDataMgr::copyPartnerSets(bool commit) {
    const std::uint32_t t = teamIndex;
    if (commit) {
        std::memcpy(livePartners[t], editPartners[t], sizeof livePartners[t]);
        std::memcpy(liveColours[t], editColours[t], sizeof liveColours[t]);
    } else {
        std::memcpy(editPartners[t], livePartners[t], sizeof editPartners[t]);
        std::memcpy(editColours[t], liveColours[t], sizeof editColours[t]);
    }
}

void LinkDataMgr::snapshotPartners() {
    std::memcpy(savedPartners[teamIndex], livePartners[teamIndex], sizeof savedPartners[teamIndex]);
    std::memcpy(savedColours[teamIndex], liveColours[teamIndex], sizeof savedColours[teamIndex]);
}

// Nothing records whether a snapshot was taken: after clearSnapshot the saved rows are empty, and
// restoring them empties the live links. The snapshot itself stays and can be restored again.
void LinkDataMgr::restoreSnapshot() {
    std::memcpy(livePartners[teamIndex], savedPartners[teamIndex], sizeof livePartners[teamIndex]);
    std::memcpy(liveColours[teamIndex], savedColours[teamIndex], sizeof liveColours[teamIndex]);
}

void LinkDataMgr::copyLinkBackup(std::int32_t direction) {
    if (direction == 0) {
        std::memcpy(backupPartners, livePartners[teamIndex], sizeof backupPartners);
        std::memcpy(backupColours, liveColours[teamIndex], sizeof backupColours);
        backupHeld = 1;
    } else if (direction == 1 && backupHeld != 0) {
        // The backup does not record its team, so teamIndex must be the same as when it was
        // stored, or another team's links are replaced.
        std::memcpy(livePartners[teamIndex], backupPartners, sizeof backupPartners);
        std::memcpy(liveColours[teamIndex], backupColours, sizeof backupColours);
        backupHeld = 0;
    }
}

void LinkDataMgr::clearSnapshot() {
    for (std::uint32_t id = 0; id < kCharacters; ++id) {
        savedPartners[teamIndex][id] = kNoPartner;
        savedColours[teamIndex][id] = kNoColour;
    }
}
