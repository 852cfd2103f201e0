// The followers the scripts rebuild and the rider seats they empty.
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

// The second flag word's bit of a character seated on a vehicle.
constexpr std::uint32_t kSeatedFlag2 = 0x20;
constexpr std::uint32_t kRiderObjectFlag = 0x400;
constexpr std::uint32_t kKeptRiderObjectFlag = 0x20;

}  // namespace

void FieldMap::releaseRider(std::int32_t seat) {
    if (CharWork* rider = emptyRiderSeat(seat, false, 0); rider != nullptr) {
        releaseCharacter(rider);
    }
}

void FieldMap::unseatRider(std::int32_t seat, std::uint8_t keep) { (void)emptyRiderSeat(seat, true, keep); }

// Off the seat and back on its own feet: a kept rider (keep bit 0) becomes a
// party member in action 0, marked parked; any other turns ordinary and
// takes action 1.
CharWork* FieldMap::emptyRiderSeat(std::int32_t seat, bool unseat, std::uint8_t keep) {
    if (seat < 0 || seat >= static_cast<std::int32_t>(FieldCharacterRecords::kRiderSeats) || m_riders[seat] == nullptr) {
        return nullptr;
    }
    CharWork* rider = m_riders[seat];
    const bool kept = unseat && (keep & 1) != 0;
    rider->m_charFlags2 &= ~kSeatedFlag2;
    rider->setKind(unseat ? static_cast<std::uint8_t>(keep & 1) : CharWork::kRoleOrdinary);
    rider->clearFlags(kRiderObjectFlag, false);
    if (kept) {
        rider->setFlags(kKeptRiderObjectFlag, false);
    }
    rider->setRotationAndTurn(rider->getRotation(), true);
    rider->changeAction(unseat ? (kept ? 0 : 1) : 1, 0);
    rider->setCollisionRadius(rider->getBaseRadius() * rider->getScale().getX());
    rider->update(0.0f, -1);
    m_riders[seat] = nullptr;
    return rider;
}

void FieldMap::rebuildFollowers() {
    KX3Script* system = app != nullptr ? app->getSystemScript() : nullptr;
    if (system == nullptr) {
        return;
    }
    runHook(*system, "FC_ReleaseFollower");
    runHook(*system, "FC_CreateFollower");
}

void FieldMap::releaseFollowers() {
    if (KX3Script* system = app != nullptr ? app->getSystemScript() : nullptr; system != nullptr) {
        runHook(*system, "FC_ReleaseFollower");
    }
}

void FieldMap::takeLeaderAsPlayer() {
    if (app == nullptr) {
        return;
    }
    const std::uint16_t leader = app->getPartyList().at(0);
    if (leader != 0xFFFF && findChara(leader) != nullptr) {
        setPlayerChr(leader);
    }
}

void FieldMap::placeAtFormation(std::uint16_t id) {
    CharWork* member = findChara(id);
    if (member == nullptr) {
        return;
    }
    const bool hasFollowData = member->getFieldFollowData() != nullptr;
    placeFollower(member, hasFollowData ? member->m_followAngle : 180.0f, hasFollowData ? member->m_followDistance : 1.0f);
}
