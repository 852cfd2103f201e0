// Event riding: the scene commands seat characters on the horses and bikes
// that events put on the map, find the configured vehicles and their riders
// and play the riders' motions.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/field_menus.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"
#include "game/tables/small_tables.h"
#include "game/tables/status_table.h"

using Zizuz::Math::Vector3;

namespace {

// This bit and the next are character flags, tested and set on the vehicle. The three after them
// belong to the flags argument of attachRiderToVehicle and are never stored on a character, so
// their equal-looking small values do not clash with character flags.
constexpr std::uint32_t kRideableFlag = 0x20000;
constexpr std::uint32_t kStraightAhead = 0x20;
constexpr std::uint32_t kRearValue = 0x1;
constexpr std::uint32_t kHasSecond = 0x2;
constexpr std::uint32_t kRearStart = 0x4;
// Rows in the local seat copy of attachRiderToHorseAuto. It has to be at least as large as what
// configCount returns, since the copy is indexed by config.
constexpr std::int32_t kConfigCapacity = 4;

// A null character is skipped here, so callers can pass an empty seat straight through.
void playWithArgument(CharWork* c, const char* name, float blend = -1.0f, std::int32_t argument = 0) {
    if (c != nullptr) {
        (void)c->play_ani(0, name, true, false, false, blend, 1.0f, 0.0f, argument);
    }
}

std::int32_t configCount(bool bike) { return RiderSeats::rowCount(bike ? RiderSeats::kBike : RiderSeats::kHorse); }

std::uint32_t everySeat(const std::uint16_t* party, std::uint32_t count, HorseMenu::RiderInfo* out,
                        std::uint32_t capacity) {
    std::uint32_t written = 0;
    for (std::uint32_t n = 0; n < count && written < capacity; ++n) {
        // 0x7 sets bits 0x1, 0x2 and 0x4, which findEmptyRiderSlot reads as leave to take seats 0,
        // 1 and 2. The list is cut at the capacity: 40 members into 32 entries writes and returns
        // 32.
        out[written++] = HorseMenu::RiderInfo{party[n], 0x7};
    }
    return written;
}

}  // namespace

std::uint32_t HorseMenu::BuildBikeRiderInfo(const std::uint16_t* party, std::uint32_t count, RiderInfo* out,
                                            std::uint32_t capacity) {
    return everySeat(party, count, out, capacity);
}

std::uint32_t HorseMenu::BuildHorseRiderInfo(const std::uint16_t* party, std::uint32_t count, RiderInfo* out,
                                             std::uint32_t capacity) {
    return everySeat(party, count, out, capacity);
}

// Turns a config number into the character standing on the map, or null when the table, the row or
// the character is absent or the character does not take riders. Callers use the null as their
// test for whether that config is present on this map.
CharWork* FieldMap::getConfiguredVehicle(std::int32_t config, bool bike) const {
    const HorseTable* table = app != nullptr ? app->getTables().horse : nullptr;
    if (table == nullptr || config < 0 || config >= configCount(bike)) {
        return nullptr;
    }
    // A bike's row may be filed under kind 1 or kind 2, so both are tried in that order. A horse
    // has kind 0 only, and the loop breaks after its first pass.
    for (const std::uint8_t kind : {bike ? 1 : 0, bike ? 2 : 0}) {
        const HorseTable::Record* row = table->findBySlot(static_cast<std::uint8_t>(config), kind);
        CharWork* vehicle = row != nullptr ? findChara(static_cast<std::uint16_t>(row->id)) : nullptr;
        if (vehicle != nullptr && vehicle->hasFlags(kRideableFlag)) {
            return vehicle;
        }
        if (!bike) {
            break;
        }
    }
    return nullptr;
}

// Riders are not listed on the vehicle; the link lives on the rider as flag, vehicle id and slot,
// so all the characters are searched for one that matches the three. The first match in character
// order is returned.
CharWork* FieldMap::findRiderInSlot(std::int32_t config, std::int32_t slot, bool bike) const {
    const CharWork* vehicle = getConfiguredVehicle(config, bike);
    if (vehicle == nullptr) {
        return nullptr;
    }
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c != nullptr && c->hasFlags(kRidingFlag) && c->m_riderVehicle == vehicle->getId() &&
            c->m_riderSlot == slot) {
            return c;
        }
    }
    return nullptr;
}

// The leader is the character with id 0. Walks the seats of each config until that rider turns up,
// and gives null when the leader is on foot or on the other type of vehicle.
CharWork* FieldMap::findVehicleOfLeader(bool bike) const {
    for (std::int32_t config = 0; config < configCount(bike); ++config) {
        for (std::int32_t slot = 0; slot < 4; ++slot) {
            const CharWork* rider = findRiderInSlot(config, slot, bike);
            if (rider != nullptr && rider->getId() == 0) {
                return getConfiguredVehicle(config, bike);
            }
        }
    }
    return nullptr;
}

// Here n is a position among the present vehicles that do not carry the leader, not a config
// number. With the leader on config 0 and vehicles at 1 and 2, n = 1 passes config 1 and returns
// config 2.
CharWork* FieldMap::findVehicleWithoutLeader(std::int32_t n, bool bike) const {
    for (std::int32_t config = 0; config < configCount(bike); ++config) {
        CharWork* vehicle = getConfiguredVehicle(config, bike);
        if (vehicle == nullptr) {
            continue;
        }
        bool leader = false;
        for (std::int32_t slot = 0; slot < 4; ++slot) {
            const CharWork* rider = findRiderInSlot(config, slot, bike);
            leader = leader || (rider != nullptr && rider->getId() == 0);
        }
        // n counts down only when the vehicle has no leader aboard, because the right side is not
        // evaluated otherwise.
        if (!leader && n-- == 0) {
            return vehicle;
        }
    }
    return nullptr;
}

// Looks for a seat holding -1 in the caller's seat table, not on the map, so seats handed out
// earlier in the same pass count as taken. Configs are tried in order and, within one, the lowest
// allowed seat wins. The two outputs are written only when true is returned.
bool FieldMap::findEmptyRiderSlot(std::uint32_t riderFlags, const std::int16_t (*configs)[4], bool bike,
                                  std::int32_t* config, std::int32_t* seat) const {
    for (std::int32_t c = 0; c < configCount(bike); ++c) {
        if (getConfiguredVehicle(c, bike) == nullptr) {
            continue;
        }
        for (std::int32_t k = 0; k < 4; ++k) {
            const bool allowed = (k == 0 && (riderFlags & 0x1) != 0) || (k == 1 && (riderFlags & 0x2) != 0) ||
                                 (k == 2 && (riderFlags & 0x4) != 0 && bike) || k == 3;
            if (allowed && configs[c][k] == -1) {
                *config = c;
                *seat = k;
                return true;
            }
        }
    }
    return false;
}

// Seats one rider and starts its motion. Everything is checked before the first change, so a false
// return leaves both characters as they were. Slots run from 0 to 3 on a bike and from 0 to 1 on a
// horse, and slot 0 is the driver.
bool FieldMap::attachRiderToVehicle(CharWork* rider, CharWork* vehicle, std::int32_t slot, std::uint32_t flags) {
    // A rider may be any character; the vehicle must be one that takes riders.
    if (rider == nullptr || vehicle == nullptr || !vehicle->hasFlags(kRideableFlag) || slot < 0 || slot > 3) {
        return false;
    }
    const bool bike = getVehicleType(vehicle->getId()) >= 1;
    if (!bike && slot >= 2) {
        return false;
    }
    // The vehicle has to be active before it carries anyone; detachRiderFromVehicle deactivates it
    // again once its last rider is off.
    vehicle->activate(false);
    vehicle->setFlags(kStraightAhead, false);
    vehicle->resetLook(0.0f);
    rider->activate(false);
    rider->setFlags(kRidingFlag, false);
    rider->resetSpringJoints();
    // These two fields and the riding flag are what findRiderInSlot, playRiderMotion and the
    // detaching go by; the parent link alone does not make a rider.
    rider->m_riderSlot = static_cast<std::int8_t>(slot);
    rider->m_riderVehicle = vehicle->getId();
    const auto seat = [&](const char* node) {
        // A rider already hanging on this vehicle keeps its present node. One hanging on something
        // else is detached first, so that it never has two parents.
        if (rider->getParent() != vehicle) {
            if (rider->getParent() != nullptr) {
                ObjectBase::detachObject(rider, rider->getParent());
            }
            rider->attachToParent(vehicle, "", node, 0);
        }
    };
    switch (slot) {
        case 0:
            if ((flags & kHasSecond) != 0) {
                callAni(rider, "SpringOff");
            }
            callAni(rider, "FootIKOff");
            seat(bike ? "chr_locator" : "Jockey1_point");
            playWithArgument(rider, bike ? "AniBikeWait" : "AniHorse");
            break;
        case 1:
            if (bike) {
                seat("chr_locator");
                playWithArgument(rider, "AniBikeSideWait");
            } else {
                seat("Jockey2_point");
                // With the rear value set, the start motion gets argument 8 and the end motion is
                // left out; without it, the end motion is played first and the start motion gets
                // 0.
                if ((flags & kRearValue) == 0) {
                    playWithArgument(rider, "AniHorseRearEnd");
                }
                playWithArgument(rider, "AniHorseRearStart", -1.0f, (flags & kRearValue) != 0 ? 8 : 0);
            }
            callAni(rider, "SpringOff");
            break;
        case 2:
            // The rear value picks the node on the bike for this seat, while kRearStart only adds
            // a start motion before the wait.
            seat((flags & kRearValue) != 0 ? "point_rear" : "chr_locator");
            if ((flags & kRearStart) != 0) {
                playWithArgument(rider, "AniBikeRearStart", -1.0f, 8);
            }
            playWithArgument(rider, "AniBikeRearWait");
            break;
        default:
            seat("chr_locator");
            playWithArgument(rider, "AniBikeSideWait");
            break;
    }
    callAni(rider, "FootIKOff");
    return true;
}

// Seats the party in two passes over a local copy of the saved seats. The first settles who sits
// where, the second attaches them. The saved seats change only when storeBack is set.
void FieldMap::attachRiderToHorseAuto(bool bike, bool storeBack) {
    RiderSeats* seats = app != nullptr && app->getSaveAreas() != nullptr ? &app->getSaveAreas()->riderSeats : nullptr;
    if (seats == nullptr) {
        return;
    }
    const auto& party = app->getPartyList();
    HorseMenu::RiderInfo listed[32];
    const std::uint32_t count =
        bike ? HorseMenu::BuildBikeRiderInfo(party.m_ids, party.m_count, listed, 32)
             : HorseMenu::BuildHorseRiderInfo(party.m_ids, party.m_count, listed, 32);
    const int vehicleKind = bike ? RiderSeats::kBike : RiderSeats::kHorse;
    const std::int32_t configs = configCount(bike);
    std::int16_t copy[kConfigCapacity][4];
    for (std::int32_t c = 0; c < kConfigCapacity; ++c) {
        for (int k = 0; k < 4; ++k) {
            copy[c][k] = c < configs ? seats->getValue(vehicleKind, c, k) : static_cast<std::int16_t>(0);
        }
    }
    struct Placed {
        CharWork* rider;
        std::int32_t config;
        std::int32_t seat;
    };
    Placed placed[32];
    std::uint32_t placedCount = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        CharWork* rider = findChara(listed[n].id);
        if (rider == nullptr || rider->hasFlags(CharWork::kFlagInactive)) {
            // Absent and inactive members are passed over, but a saved seat in their name stays
            // taken in the copy.
            continue;
        }
        std::int32_t config = -1;
        std::int32_t seat = -1;
        for (std::int32_t c = 0; c < configs && config < 0; ++c) {
            for (std::int32_t k = 0; k < 4; ++k) {
                // A member keeps the seat saved for it, if that is one of the first three. The
                // outer loop ends as soon as a config is found.
                if (k < 3 && copy[c][k] == static_cast<std::int16_t>(listed[n].id)) {
                    config = c;
                    seat = k;
                    break;
                }
            }
        }
        if (config >= 0) {
            // A member whose saved vehicle is not on the map is logged and left out; no other seat
            // is sought for it.
            if (getConfiguredVehicle(config, bike) == nullptr) {
                frameworkLog(1, "attachRiderToHorseAuto(): event-horse does not exist: rider=%d horse=%d\n",
                             static_cast<int>(listed[n].id), static_cast<int>(config));
                continue;
            }
        } else if (!findEmptyRiderSlot(listed[n].flags, copy, bike, &config, &seat)) {
            frameworkLog(1, "attachRiderToHorseAuto(): empty-horse is not found: %d\n", static_cast<int>(listed[n].id));
            continue;
        }
        // Marked at once, so that the next member's search for an empty seat does not find this
        // one.
        copy[config][seat] = static_cast<std::int16_t>(listed[n].id);
        placed[placedCount++] = Placed{rider, config, seat};
    }
    const StatusTable* status = app->getTables().status;
    // Attaching waits until all seats are settled because the flags depend on the other occupants.
    // If the driver is listed first and the second rider after it, copy[config][1] is still -1
    // when the driver is placed, and kHasSecond would be missed in a single pass.
    for (std::uint32_t n = 0; n < placedCount; ++n) {
        const Placed& p = placed[n];
        const std::int16_t driver = copy[p.config][0];
        // An empty driver's seat holds -1, which must not be looked up; the row then stays null
        // and the rear value unset.
        const StatusData* row = status != nullptr && driver >= 0 ? status->find(driver) : nullptr;
        std::uint32_t flags = 0;
        // The status row's rear-seat value (its second small byte).
        if (row != nullptr && row->byte2 == 1) {
            flags |= kRearValue;
        }
        // Only seat 2 reads this bit, though it is worked out from whoever drives.
        if (driver == 17 || driver == 31) {
            flags |= kRearStart;
        }
        if (p.seat == 0 && copy[p.config][1] != -1) {
            flags |= kHasSecond;
        }
        (void)attachRiderToVehicle(p.rider, getConfiguredVehicle(p.config, bike), p.seat, flags);
    }
    if (storeBack) {
        for (std::int32_t c = 0; c < configs; ++c) {
            for (int k = 0; k < 4; ++k) {
                seats->setValue(vehicleKind, c, k, copy[c][k]);
            }
        }
    }
}

// Takes one rider off and puts it where the vehicle stands. Characters that are not riding are
// ignored, so it can be called for anyone. If the vehicle is no longer found, or is not of a
// vehicle type, the rider's state is left unchanged.
void FieldMap::detachRiderFromVehicle(CharWork* rider) {
    if (rider == nullptr || !rider->hasFlags(kRidingFlag)) {
        return;
    }
    CharWork* vehicle = rider->m_riderVehicle != kNoId ? findChara(rider->m_riderVehicle) : nullptr;
    if (vehicle == nullptr || vehicle->m_kind != CollisionCharacter::kKindCharacter || getVehicleType(vehicle->getId()) < 0) {
        return;
    }
    if (rider->getParent() != nullptr) {
        ObjectBase::detachObject(rider, rider->getParent());
    }
    // The rider's own flag and vehicle id have to be cleared before the search below, or it would
    // find this rider still aboard and never deactivate the vehicle.
    rider->clearFlags(kRidingFlag, false);
    rider->m_riderSlot = -1;
    rider->m_riderVehicle = kNoId;
    (void)rider->playAni("WAIT");
    rider->setPosition(vehicle->getPosition());
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        const CharWork* other = getCharacter(n);
        if (other != nullptr && other->hasFlags(kRidingFlag) && other->m_riderVehicle == vehicle->getId()) {
            // Someone else is still seated, so the vehicle stays active. With two riders, the
            // first call ends here and the second goes on to deactivate it.
            return;
        }
    }
    vehicle->deactivate(false);
    vehicle->setFlags(kStraightAhead, false);
    vehicle->resetLook(0.0f);
}

void FieldMap::detachAllRiders() {
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        detachRiderFromVehicle(getCharacter(n));
    }
}

// Plays one motion on the vehicle and the matching ones on its riders. The kind is an index into
// the name tables below: horses have entries 0 to 3, bikes 0, 2 and 4. A kind of 4 on a horse does
// nothing.
void FieldMap::playRiderMotion(CharWork* vehicle, std::int32_t kind, float blend) {
    if (vehicle == nullptr || kind < 0 || kind > 4) {
        return;
    }
    CharWork* seat[4] = {};
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c != nullptr && c->hasFlags(kRidingFlag) && c->m_riderVehicle == vehicle->getId() && c->m_riderSlot >= 0 &&
            c->m_riderSlot < 4) {
            // Gathers the riders by slot in one walk over the characters. Slots nobody holds stay
            // null, and playWithArgument skips them.
            seat[c->m_riderSlot] = c;
        }
    }
    if (getVehicleType(vehicle->getId()) >= 1) {
        static const char* const kDriver[5] = {"AniBikeWait", nullptr, "AniBikeRun", nullptr, "AniBikeBack"};
        static const char* const kSide[5] = {"AniBikeSideWait", nullptr, "AniBikeSideRun", nullptr, "AniBikeSideWait"};
        static const char* const kRear[5] = {"AniBikeRearWait", nullptr, "AniBikeRearRun", nullptr, "AniBikeRearBack"};
        playWithArgument(vehicle, "AniRun", blend);
        // The three bike tables have their gaps at the same kinds, so testing the driver's entry
        // covers the others. For kinds 1 and 3 only the bike itself gets a motion.
        if (kDriver[kind] != nullptr) {
            playWithArgument(seat[0], kDriver[kind], blend);
            playWithArgument(seat[1], kSide[kind], blend);
            playWithArgument(seat[2], kRear[kind], blend);
        }
        return;
    }
    if (kind > 3) {
        return;
    }
    static const char* const kHorse[4] = {"AniWait", "AniWalk", "AniRun", "AniDash"};
    static const char* const kHorseDriver[4] = {"AniHorse", "AniHorseWalk", "AniHorseRun", "AniHorseDash"};
    static const char* const kPillion[4] = {"AniHorseRearWait", "AniHorseRearWalk", "AniHorseRearRun",
                                            "AniHorseRearDash"};
    playWithArgument(vehicle, kHorse[kind], blend);
    playWithArgument(seat[0], kHorseDriver[kind], blend);
    playWithArgument(seat[1], kPillion[kind], blend);
}
