// The followers the scripts rebuild and the rider seats they empty.
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

// The second flag word's bit of a character seated on a vehicle.
constexpr std::uint32_t kSeatedFlag2 = 0x20;
constexpr std::uint32_t kRiderObjectFlag = 0x400;

}  // namespace

void FieldMap::releaseRider(std::int32_t seat) {
    if (seat < 0 || seat >= static_cast<std::int32_t>(FieldCharacterRecords::kRiderSeats) || m_riders[seat] == nullptr) {
        return;
    }
    CharWork* rider = m_riders[seat];
    rider->m_charFlags2 &= ~kSeatedFlag2;
    rider->setKind(CharWork::kRoleOrdinary);
    rider->clearFlags(kRiderObjectFlag, false);
    rider->setRotationAndTurn(rider->getRotation(), true);
    rider->changeAction(1, 0);
    rider->setCollisionRadius(rider->getBaseRadius() * rider->getScale().getX());
    rider->update(0.0f, -1);
    m_riders[seat] = nullptr;
    releaseCharacter(rider);
}

void FieldMap::rebuildFollowers() {
    KX3Script* system = app != nullptr ? app->getSystemScript() : nullptr;
    if (system == nullptr) {
        return;
    }
    runHook(*system, "FC_ReleaseFollower");
    runHook(*system, "FC_CreateFollower");
}
