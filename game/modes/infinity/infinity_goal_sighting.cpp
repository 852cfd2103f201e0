// The first sight of a floor's exit: once the player stands in a cell
// joined with the exit cell and the camera looks at it, the party remarks
// on it and the exit shows on the minimap.
#include <cmath>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"

namespace {

constexpr std::uint16_t kExitSightedFlag = 579;
constexpr std::int32_t kExitVoice = 20;
constexpr float kCellReach = 12.0f;

}  // namespace

// Passes when a grid cell within reach of the player is joined with the goal cell and the camera
// faces the goal. The view test ignores walls and screen edges: it places a point the given
// distance ahead of the eye and measures how far that point lies from the goal.
bool Infinity::isNearGoalInView(const MazeCell& goal, const float goalPosition[3], const float player[3],
                                float distance, float heightTolerance, float radius) const {
    MazeFloor* grid = currentFloorRecord();
    if (grid == nullptr || m_run->app == nullptr) {
        return false;
    }
    bool joined = false;
    for (std::int32_t row = 0; row < grid->rows && !joined; ++row) {
        for (std::int32_t column = 0; column < grid->columns; ++column) {
            const MazeCell* cell = grid->cellAt(row, column);
            if (cell != nullptr && std::fabs(cell->x - player[0]) < kCellReach &&
                std::fabs(cell->y - player[1]) < kCellReach && MazeFloor::areJoined(*cell, goal)) {
                joined = true;
                break;
            }
        }
    }
    // A null camera here stands for both failures: no joined cell was found, or the app has no
    // camera manager.
    const KX3CameraMngr* camera = joined ? m_run->app->getCameraMngr() : nullptr;
    if (camera == nullptr) {
        return false;
    }
    const Zizuz::Math::Vector3 eye = camera->getEye();
    const Zizuz::Math::Vector3 target = camera->getLiveTarget();
    // The angle runs from +z toward +x, so sine goes with x and cosine with z. A target straight
    // along +x gives a quarter turn, which puts the point at eye x + distance.
    const float heading = std::atan2(target.getX() - eye.getX(), target.getZ() - eye.getZ());
    const float qx = eye.getX() + distance * std::sin(heading);
    const float qz = eye.getZ() + distance * std::cos(heading);
    const float dx = qx - goalPosition[0];
    const float dz = qz - goalPosition[2];
    return std::sqrt(dx * dx + dz * dz) < radius && std::fabs(eye.getY() - goalPosition[1]) < heightTolerance;
}

void Infinity::checkGoalSighted() {
    if (!isOnFloorMap() || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    FieldScene* field = app.getFieldMap();
    MazeFloor* grid = currentFloorRecord();
    // While the flag is set the whole check stops here, so the remark is made once until something
    // resets it.
    if (field == nullptr || grid == nullptr || app.checkFlag(kExitSightedFlag) || grid->switchState == 1) {
        return;
    }
    FieldCharacterState player;
    if (!field->findCharacterState(field->getPlayerChrId(), player)) {
        return;
    }
    const MazeCell* exit = grid->exitCell;
    const MazeCell* under = grid->findCellAt(player.position[0], player.position[2]);
    if (exit == nullptr || under == nullptr || !MazeFloor::areJoined(*under, *exit)) {
        return;
    }
    const float goal[3] = {exit->x, exit->y, exit->z};
    // With the camera facing the exit from d units away horizontally, |24 - d| < 18 must hold: the
    // sighting works between 6 and 42 units, not closer.
    if (!isNearGoalInView(*exit, goal, player.position, 24.0f, 24.0f, 18.0f)) {
        return;
    }
    // Set whatever the voice call returns, so a remark that fails to play is not tried again.
    app.setFlag(kExitSightedFlag);
    (void)app.triggerActiveVoice(kExitVoice);
    markCellVisited(exit->row, exit->column, true);
}
