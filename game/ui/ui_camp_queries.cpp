/*
 * Answers which characters belong in which menu list, reading the app's party list, reserve list
 * and per-character menu flags at the time of each call. One installed UICampQueries object serves
 * the panels, and its virtual tests call one another, so an override of isSupportMember also
 * changes the default front test and member list. Without an app the tests say false and the list
 * comes back empty. isMenuMember stands outside the class, and the default supporter filter goes
 * through it.
 */
#include "game/ui/ui_camp_queries.h"

#include "game/app/kx3_app.h"

namespace {

constexpr std::uint32_t kMenuAway = 0x1000000u;
constexpr std::uint32_t kMenuForced = 0x2000000u;
constexpr std::uint32_t kMenuInfinityMember = 0x20000000u;
constexpr std::uint32_t kMenuStoryMember = 0x100u;

const UICampQueries s_partyQueries;
const UICampQueries* s_queries = &s_partyQueries;

}  // namespace

// The pointer is kept as given and not owned, so an installed object has to be replaced here
// before it is destroyed.
void setUICampQueries(const UICampQueries* queries) { s_queries = queries != nullptr ? queries : &s_partyQueries; }

const UICampQueries& getUICampQueries() { return *s_queries; }

bool UICampQueries::isSupportMember(std::uint16_t id) const {
    const KX3App* app = getApp();
    return app != nullptr && app->getReserveList().contains(id);
}

bool UICampQueries::isFrontMember(std::uint16_t id) const {
    const KX3App* app = getApp();
    if (app == nullptr || id == 0xFFFF) {
        return false;
    }
    const CharacterList& party = app->getPartyList();
    std::uint32_t front = 0;
    // Support members are passed over without using up one of the four places: a party of 1, 2, 3,
    // 4, 5 with 2 in reserve has the front 1, 3, 4, 5.
    for (std::uint32_t n = 0; n < party.m_count && front < 4; ++n) {
        if (isSupportMember(party.m_ids[n])) {
            continue;
        }
        if (party.m_ids[n] == id) {
            return true;
        }
        ++front;
    }
    return false;
}

void UICampQueries::buildMemberList(CharacterList& out, std::uint32_t flags) const {
    out.clear();
    const KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const CharacterList& party = app->getPartyList();
    const auto takes = [app](std::uint16_t id) { return id != 0xFFFF && !app->check_menu_chr_flag(id, kMenuAway, -1); };
    if ((flags & kFront) != 0) {
        for (std::uint32_t n = 0; n < party.m_count; ++n) {
            if (isFrontMember(party.m_ids[n]) && takes(party.m_ids[n])) {
                (void)out.add(party.m_ids[n]);
            }
        }
    }
    if ((flags & kSupport) != 0) {
        for (std::uint32_t n = 0; n < party.m_count; ++n) {
            if (isSupportMember(party.m_ids[n]) && takes(party.m_ids[n])) {
                (void)out.add(party.m_ids[n]);
            }
        }
    }
}

bool UICampQueries::acceptsSupporter(std::uint16_t id) const { return isMenuMember(id, true, false, true, 0, true); }

bool isMenuMember(std::uint16_t id, bool allowParty, bool allowForced, bool honourHidden, std::int32_t kind,
                  bool allowReserve) {
    const KX3App* app = getApp();
    if (app == nullptr || id >= 64) {
        return false;
    }
    // The order of the tests decides the outcome: the forced flag wins over the away flag, and the
    // away flag settles the answer before kind, reserve or route are looked at.
    if (allowForced && app->check_menu_chr_flag(id, kMenuForced, -1)) {
        return true;
    }
    if (honourHidden && app->check_menu_chr_flag(id, kMenuAway, -1)) {
        return allowParty || !app->isPartyMember(id);
    }
    // Kind 8 asks for the infinity members whatever the game's state, while a negative kind
    // follows the app. Kind 0, which acceptsSupporter passes, goes on to the reserve and route
    // tests.
    const bool infinity = kind == 8 || (kind < 0 && app->isInfinityActive());
    if (infinity) {
        if (!allowParty && app->isPartyMember(id)) {
            return false;
        }
        return app->check_menu_chr_flag(id, kMenuInfinityMember, -1);
    }
    if (allowReserve && app->isReserveMember(id)) {
        return true;
    }
    if (!allowParty && app->isPartyMember(id)) {
        return false;
    }
    std::int32_t route = app->getWork(92);
    if (kind == 9) {
        route = 2;
    } else if (kind == 10) {
        route = 1;
    } else if (kind == 11) {
        route = 4;
    }
    if (app->checkRouteMenuChrFlag(id, route, -1)) {
        return true;
    }
    return app->check_menu_chr_flag(id, kMenuStoryMember, -1);
}
