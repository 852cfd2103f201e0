// Money, medals, Shardel and AP with their caps, and the switch between the
// four item stores the routes keep.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camp/charge_gauge.h"
#include "game/missions/item_manager.h"

namespace {

constexpr std::uint32_t kApRankWork = 121;
constexpr std::uint32_t kAllRoutesFlag = 1533;
constexpr std::uint16_t kChargeSound = 4032;
constexpr std::uint16_t kRouteUnlockFlags[3] = {29272, 29271, 29273};

// Sums are taken in 64 bits: a script may pass 0xFFFFFFFF.
std::uint32_t addCapped(std::uint32_t held, std::uint32_t amount, std::uint32_t cap) {
    // With 5 held and 0xFFFFFFFF added, a 32-bit sum would wrap to 4; here it stops at the cap. A
    // held value already above the cap comes down to it.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{held} + amount, cap));
}

// Comparing first keeps the unsigned difference from wrapping: taking 8 from 5 gives 0.
std::uint32_t subFloored(std::uint32_t held, std::uint32_t amount) { return amount < held ? held - amount : 0; }

}  // namespace

// Turns the route work into an index of the three AP counters: route 1 uses counter 0, route 4
// counter 2, and any other value counter 1, so the index is in range whatever the work holds.
std::uint32_t ItemManager::apCounter() const {
    const std::int32_t route = m_app.getWork(kRouteWork);
    return route == 1 ? 0 : route == 4 ? 2 : 1;
}

void ItemManager::addVuve(std::uint32_t amount) {
    m_area.vuve = addCapped(m_area.vuve, amount, kMoneyCap);
    // Looks at the capped total, so the trophy call comes from 2000000 on, and again with each
    // later addition while the total stays there.
    if (m_area.vuve > 1999999) {
        m_app.unlockTrophy(15);
    }
}

void ItemManager::subVuve(std::uint32_t amount) { m_area.vuve = subFloored(m_area.vuve, amount); }

void ItemManager::addMedal(std::uint32_t amount) { m_area.medals = addCapped(m_area.medals, amount, kMoneyCap); }

void ItemManager::subMedals(std::uint32_t amount) { m_area.medals = subFloored(m_area.medals, amount); }

// Kind 255 sets all eight counters, and another kind outside 0-7 sets none. The value is stored as
// given, without the cap that addShardel applies.
void ItemManager::setShardel(std::uint32_t kind, std::uint32_t value) {
    for (std::uint32_t n = 0; n < ItemArea::kShardelKinds; ++n) {
        if (kind == 255 || kind == n) {
            m_area.shardel[n] = value;
        }
    }
}

// Kinds 0-7 raise one counter. Kind 254 raises the first seven and leaves counter 7 alone, 255
// raises all eight, and anything else is logged and changes nothing.
void ItemManager::addShardel(std::int32_t kind, std::uint32_t amount) {
    std::uint32_t last;
    if (kind >= 0 && kind < static_cast<std::int32_t>(ItemArea::kShardelKinds)) {
        m_area.shardel[kind] = addCapped(m_area.shardel[kind], amount, kShardelCap);
        return;
    }
    if (kind == 254) {
        last = 7;
    } else if (kind == 255) {
        last = 8;
    } else {
        frameworkLog(1, "addShardel kind=%d is invalid.", kind);
        return;
    }
    for (std::uint32_t n = 0; n < last; ++n) {
        m_area.shardel[n] = addCapped(m_area.shardel[n], amount, kShardelCap);
    }
}

// Kind 254 has no group meaning here, unlike in addShardel: it matches no counter.
void ItemManager::subShardel(std::uint32_t kind, std::uint32_t amount) {
    // Callers pass 0-7 or 255; anything else would index past the counters.
    for (std::uint32_t n = 0; n < ItemArea::kShardelKinds; ++n) {
        if (kind == 255 || kind == n) {
            m_area.shardel[n] = subFloored(m_area.shardel[n], amount);
        }
    }
}

// The maximum is 100 AP for each step of the work value, so 5 gives 500. The result is 16 bits
// wide, which holds up to a work value of 655.
std::uint16_t ItemManager::getMaxAP() const {
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(m_app.getWork(kApRankWork)) * 100);
}

// Stores the value for the current route, cut to the maximum, and hands the gauge the same capped
// number.
void ItemManager::setAP(std::uint32_t value, bool gauge) {
    const auto capped = std::min(static_cast<std::uint16_t>(value), getMaxAP());
    m_area.ap[apCounter()] = capped;
    const FieldScene* field = m_app.getFieldMap();
    if (gauge && field != nullptr && field->getChargeGauge() != nullptr) {
        (void)field->getChargeGauge()->setAp(capped, false);
    }
}

void ItemManager::addAP(std::uint32_t amount, bool noGauge) {
    std::uint16_t& counter = m_area.ap[apCounter()];
    // Copied before the write below, because counter is a reference and the gauge needs the
    // earlier value.
    const std::uint16_t old = counter;
    const auto sum = static_cast<std::uint16_t>(old + amount);
    counter = std::min(sum, getMaxAP());
    const FieldScene* field = m_app.getFieldMap();
    if (!noGauge && field != nullptr && field->getChargeGauge() != nullptr) {
        // The gauge counts up from the old value to the new one.
        (void)field->getChargeGauge()->setAp(old, false);
    }
}

// Adds the amount to every counter whose unlock flag is set, or to all three when the all-routes
// flag is set. Only the counter of the current route drives the gauge and the sound.
void ItemManager::addAPAllRoutes(std::uint32_t amount, bool noGauge, bool effect) {
    const bool all = m_app.checkFlag(kAllRoutesFlag);
    // Old and new start equal, so if the current route's counter is skipped as locked, no new
    // hundred is seen below.
    std::uint16_t oldOfCurrent = m_area.ap[apCounter()];
    std::uint16_t newOfCurrent = oldOfCurrent;
    for (std::uint32_t route = 0; route < 3; ++route) {
        if (!all && !m_app.checkFlag(kRouteUnlockFlags[route])) {
            continue;
        }
        const std::uint16_t old = m_area.ap[route];
        m_area.ap[route] = std::min(static_cast<std::uint16_t>(old + amount), getMaxAP());
        // The loop runs over counter indices, not route work values, so the current one is
        // recognised through apCounter.
        if (route == apCounter()) {
            oldOfCurrent = old;
            newOfCurrent = m_area.ap[route];
        }
    }
    const FieldScene* field = m_app.getFieldMap();
    FieldChargeGauge* gauge = field != nullptr ? field->getChargeGauge() : nullptr;
    // The counters are already raised at this point; without a gauge only the display and the
    // sound are left out.
    if (gauge == nullptr) {
        return;
    }
    if (!noGauge) {
        (void)gauge->setAp(oldOfCurrent, false);
    }
    // A new hundred is marked with the charge sound while the gauge shows;
    // the particles come with the field HUD's particle sets.
    if (effect && newOfCurrent / 100 > oldOfCurrent / 100 && gauge->isOnScreen()) {
        (void)m_app.playSe(kChargeSound, 1.0f);
    }
}

void ItemManager::subAP(std::uint32_t amount) {
    std::uint16_t& counter = m_area.ap[apCounter()];
    const std::uint16_t left = amount < counter ? static_cast<std::uint16_t>(counter - amount) : 0;
    // The maximum is applied here too, so a counter above it comes down even on a small
    // subtraction: 500 less 10 with a maximum of 300 leaves 300.
    counter = std::min(left, getMaxAP());
    const FieldScene* field = m_app.getFieldMap();
    if (field != nullptr && field->getChargeGauge() != nullptr) {
        (void)field->getChargeGauge()->setAp(left, false);
    }
}

// Follows the sharing work for stores 0-2, one step only; store 3 always stands for itself. If
// work 94 holds 2, store 0 resolves to 2. The result is whatever the work holds, so callers check
// its range.
std::uint32_t ItemManager::sharedStore(std::uint32_t store) const {
    const auto named = static_cast<std::uint32_t>(m_app.getWork(kSharedStoreWork + store));
    return store <= 2 && named != kOwnStore ? named : store;
}

// Copies the live inventory, money, medals and Shardel into the store and leaves the live values
// as they are. AP is not part of it, having its own counter for each route.
void ItemManager::saveIntoStore(std::uint32_t store) {
    if (store > 3) {
        return;
    }
    if (m_area.itemStores[store].assign(m_area.partyItems) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "item store %u: no memory for the inventory\n", store);
    }
    m_area.storedVuve[store] = m_area.vuve;
    m_area.storedMedals[store] = m_area.medals;
    std::copy(m_area.shardel, m_area.shardel + ItemArea::kShardelKinds, m_area.storedShardel[store]);
}

// The reverse of saveIntoStore. It overwrites the live values, so anything worth keeping has to be
// saved first.
void ItemManager::loadFromStore(std::uint32_t store) {
    if (store > 3) {
        return;
    }
    if (m_area.partyItems.assign(m_area.itemStores[store]) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "item store %u: no memory for the inventory\n", store);
    }
    m_area.vuve = m_area.storedVuve[store];
    m_area.medals = m_area.storedMedals[store];
    std::copy(m_area.storedShardel[store], m_area.storedShardel[store] + ItemArea::kShardelKinds, m_area.shardel);
}

void ItemManager::switchItemStore(std::uint32_t store) {
    if (store > 3) {
        return;
    }
    store = sharedStore(store);
    // A sharing work from an edited save may name a store that is not there.
    if (store > 3) {
        frameworkLog(1, "switchItemStore: store %u is not there\n", store);
        return;
    }
    // Read before setWork replaces the value; afterwards the work would name the new store, and
    // the live inventory would be saved over the one about to be loaded.
    const std::uint32_t cur = sharedStore(static_cast<std::uint32_t>(m_app.getWork(kStoreWork)));
    m_app.setWork(kStoreWork, static_cast<std::int32_t>(store));
    saveIntoStore(cur);
    // When both routes resolve to the same store, the live values are already the right ones, and
    // saving them is enough.
    if (store != cur) {
        loadFromStore(store);
    }
}
