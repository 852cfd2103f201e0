// The camera's turn at the end of a field entry.
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/field/char_work.h"
#include "game/field/field_angles.h"
#include "game/field/field_map.h"

namespace {

using Zizuz::Math::Vector3;

// Looking along the player's turn, a little to its side.
constexpr float kWantedRecordView = 2.984513f;

}  // namespace

void FieldMap::turnCameraOnEntry() {
    if (app == nullptr || isBattleRunning()) {
        return;
    }
    const CharWork* player = getPlayerChara();
    const std::uint8_t* team =
        m_teamEntry.applies != 0 ? app->getTeamRecord(static_cast<std::uint32_t>(m_teamEntry.team)) : nullptr;
    float yaw = m_entryAngle;
    if (team != nullptr && SaveBytes::getU16(team + TeamRecord::kCameraAngleMarker) != 0) {
        yaw = SaveBytes::getF32(team + TeamRecord::kCameraAngle);
    } else if (m_returningFromBattle != 0 && m_placedAtWantedRecord != 0 && player != nullptr) {
        yaw = player->getRotation().getY() + kWantedRecordView;
    } else if (m_returningFromBattle != 0 || m_autoLoadEntry != 0) {
        yaw = app->getSavedCameraAngle();
    } else if (player != nullptr && m_entryAngle < 0.0f) {
        // No angle given: the camera behind the player.
        yaw = player->getRotation().getY() + FieldAngles::kPi;
    }
    yaw = FieldAngles::wrapTwoPi(yaw);
    const Vector3 angles = cameraMngr.getTargetAngles();
    cameraMngr.setAngles(Vector3(angles.getX(), yaw, angles.getZ()), 0.0f, 0, 0);
}
