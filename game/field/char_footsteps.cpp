// A character's footsteps: a footprint and its step sound whenever the body
// animation passes the frame of a foot, from the footstep table by clip
// name, from fixed windows for one model family, and by speed for bikes.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/animation/animation_controller.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/object_world.h"
#include "game/tables/small_tables.h"

namespace {

constexpr std::uint32_t kNoFootprintsFlag = 0x400;
constexpr std::uint32_t kAnyHeightFlag = 0x8000;
constexpr std::uint32_t kOneFootFlag = 0x2;
// At 30 frames per second this is three frames, as wide as the span of one frame either side that
// updateFootsteps accepts for a row of the footstep table.
constexpr float kStepInterval = 0.1f;
constexpr float kFramesPerSecond = 30.0f;

// The windows of the model family whose clips no footstep table covers.
struct FixedStepWindow {
    const char* clip;
    // Both ends count. They are compared with the raw frame of the controller, without the clip
    // start taken off as it is for table rows.
    std::int32_t first;
    std::int32_t last;
    std::int32_t foot;
    float timer;
    std::int32_t runFlag;
    std::int32_t secondFlag;
};
constexpr const char* kFixedStepModel = "C_CHR956";
constexpr FixedStepWindow kFixedStepWindows[] = {
    {"TURN_L", 274, 276, 0, 0.1f, 0, 0}, {"TURN_L", 284, 286, 0, 0.1f, 0, 0}, {"TURN_L", 294, 296, 0, 0.1f, 0, 0},
    {"TURN_L", 304, 306, 0, 0.1f, 0, 0}, {"TURN_R", 224, 226, 0, 0.1f, 0, 0}, {"TURN_R", 234, 236, 0, 0.1f, 0, 0},
    {"TURN_R", 244, 246, 0, 0.1f, 0, 0}, {"TURN_R", 254, 256, 0, 0.1f, 0, 0}, {"RUN", 456, 458, 1, 0.1f, 1, 1},
    {"RUN", 462, 464, 2, 0.1f, 0, 1},    {"DASH", 189, 191, 1, 0.1f, 1, 1},   {"DASH", 197, 199, 2, 0.1f, 0, 1},
    {"WALK", 139, 141, 1, 0.05f, 0, 0},  {"WALK", 149, 151, 1, 0.05f, 0, 0},  {"WALK", 159, 161, 2, 0.05f, 0, 0},
    {"WALK", 167, 169, 2, 0.05f, 0, 0},
};
constexpr std::int32_t kTableKind = 255;
constexpr std::int32_t kWetKind = 15;

// Compares in thousandths cut toward zero, so tiny drift does not count as movement: 1.2341 and
// 1.2349 both become 1234 and are equal, while 1.2352 becomes 1235 and differs.
bool sameTruncated(const Zizuz::Math::Vector3& a, const Zizuz::Math::Vector3& b) {
    const auto scaled = [](float value) { return static_cast<std::int64_t>(value * 1000.0f); };
    return scaled(a.getX()) == scaled(b.getX()) && scaled(a.getY()) == scaled(b.getY()) &&
           scaled(a.getZ()) == scaled(b.getZ());
}

const FootStepDataTable* footstepTable() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getTables().footStepData : nullptr;
}

}  // namespace

void CharWork::updateFootsteps(float dt) {
    CharWorld& world = getCharWorld();
    const std::uint32_t gameFlags = getObjectWorld().getGameStateFlags();
    if ((gameFlags & kNoFootprintsFlag) != 0 || world.isBattleRunning() || m_characterRole == kRoleMonster ||
        (m_stateBits & (kFlagNoFootprints | kFlagHidden)) != 0) {
        return;
    }
    const bool player = world.isFootstepPlayer(*this);
    if (world.isEventRunning() && !player && (m_stateBits & kFlagForceFootprints) == 0) {
        return;
    }
    // The timer runs down only after the gates above have let the character through; while they
    // hold it back, the remaining wait stands still.
    m_footstepTimer -= dt;
    if (m_footstepTimer > 0.0f) {
        return;
    }
    float cameraHeight = 0.0f;
    // Characters more than 3 units above or below the camera target leave no prints. When the
    // world has no target height to give, the test is skipped, not failed.
    if ((gameFlags & kAnyHeightFlag) == 0 && world.getCameraTargetHeight(cameraHeight) &&
        std::fabs(m_position.getY() - cameraHeight) > 3.0f) {
        return;
    }
    if (isBike()) {
        // A bike has no foot frames. It needs a fall time of exactly zero, which updateGravity
        // writes on contact, and either speed above 7 or a pending request, which is used up
        // below.
        if (m_fallTime != 0.0f || (m_moveSpeed <= 7.0f && m_footprintPending == 0)) {
            return;
        }
        world.emitFootprint(*this, m_footstepVariant, world.getMountType(m_chrId) >= 2 ? 1 : 0, 14, 0, 0);
        m_footstepTimer = kStepInterval;
        m_footprintPending = 0;
        return;
    }
    const bool moved = !sameTruncated(m_position, m_prevPosition) || !sameTruncated(m_rotation, m_prevRotation);
    if (!player && !moved) {
        return;
    }
    const FAnimationController* animation = m_model != nullptr ? m_model->getAnimationController() : nullptr;
    const char* clip = animation != nullptr && animation->getSlotCount() != 0 ? animation->getCurrentClipName(0) : nullptr;
    if (clip == nullptr) {
        return;
    }
    const std::int32_t frame = static_cast<std::int32_t>(animation->getCurrentTime(0) * kFramesPerSecond);
    std::int32_t stepFrame = frame;
    std::int32_t foot = 0;
    std::int32_t kind = kTableKind;
    std::int32_t runFlag = 0;
    std::int32_t secondFlag = 0;
    if (std::strncmp(m_modelName, kFixedStepModel, std::strlen(kFixedStepModel)) != 0) {
        const FootStepDataTable* table = footstepTable();
        const FootStepDataTable::Record* row = table != nullptr ? table->find(clip) : nullptr;
        if (row == nullptr) {
            // Frames without a step are remembered too, so the next time a foot's frame comes
            // round it differs from the stored one and counts as new.
            m_lastFootstepFrame = frame;
            return;
        }
        std::int32_t relative = frame;
        // Table frames count from the start of the clip, while the controller's time may not. With
        // frame 130 and start 120 the relative frame is 10; a frame below the start is taken as
        // relative already.
        const std::int32_t start = static_cast<std::int32_t>(animation->getStartTimeOfCurrentClip(0) * kFramesPerSecond);
        if (relative >= start) {
            relative -= start;
        }
        // One frame of slack either side, since an update can skip the exact frame. The row's own
        // frame becomes stepFrame, so for a row frame of 11 the relative frames 10, 11 and 12 are
        // all the same step.
        if (std::abs(relative - row->frames[0]) <= 1) {
            foot = 1;
            stepFrame = row->frames[0];
        } else if (std::abs(relative - row->frames[1]) <= 1) {
            foot = 2;
            stepFrame = row->frames[1];
        } else {
            m_lastFootstepFrame = frame;
            return;
        }
        m_footstepTimer = kStepInterval;
        kind = row->kind == 4 ? kWetKind : kTableKind;
    } else {
        const FixedStepWindow* window = nullptr;
        // A clip has several windows, so name and frame must both match. stepFrame stays the raw
        // frame here, which leaves the window's timer to space out prints inside one window.
        for (const FixedStepWindow& candidate : kFixedStepWindows) {
            if (_stricmp(candidate.clip, clip) == 0 && frame >= candidate.first && frame <= candidate.last) {
                window = &candidate;
                break;
            }
        }
        if (window == nullptr) {
            m_lastFootstepFrame = frame;
            return;
        }
        foot = window->foot;
        m_footstepTimer = window->timer;
        runFlag = window->runFlag;
        secondFlag = window->secondFlag;
    }
    if (m_footstepTimer <= 0.0f) {
        m_footstepTimer = kStepInterval;
    }
    // The timer alone cannot stop a repeat when the animation is slow or paused on a foot's frame;
    // the remembered frame does.
    if (stepFrame != m_lastFootstepFrame) {
        m_footstepVariant = world.cyclesFootstepVariants() ? static_cast<std::uint8_t>((m_footstepVariant + 1) % 4)
                                                           : static_cast<std::uint8_t>(randomIntRange(0, 4));
        // Only the player's prints tell left from right, and not while kOneFootFlag is set; the
        // others pass foot 0.
        if (!player || (gameFlags & kOneFootFlag) != 0) {
            foot = 0;
        }
        world.emitFootprint(*this, m_footstepVariant, foot, kind, runFlag, secondFlag);
        if (player) {
            world.countPlayerStep();
        }
    }
    m_lastFootstepFrame = stepFrame;
}

// Plays a step on request, past the timer and the gates of updateFootsteps. The variant is the
// remainder by 4, so 6 gives 2, and it is kept, so cycling goes on from there. Ground 0xFFFF means
// no ground given and becomes kTableKind.
void CharWork::playFootstep(std::uint16_t ground, std::uint32_t variation) {
    m_footstepVariant = static_cast<std::uint8_t>(variation % 4);
    getCharWorld().emitFootprint(*this, m_footstepVariant, 0, ground == 0xFFFF ? kTableKind : ground, 0, 0);
}
