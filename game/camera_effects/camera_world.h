// What the camera manager reads of the world around it: the physics world
// its sweeps and rays run through, the controlled character, the
// application's state flags, system settings and input, and the field map's
// riding states, speeds and modes. The camera sits below the application and
// the field, so the field map hands it an implementation; without one the
// neutral answers below hold (no player, no physics, nothing pressed).
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class ObjectBase;

namespace Zizuz {
namespace PPhysics {
class PPhysicsWorld;
}
}  // namespace Zizuz

// The controlled character (or, in the first riding state, the ridden one)
// as the camera reads it.
struct CameraPlayer {
    Zizuz::Math::Vector3 position = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 previousPosition = Zizuz::Math::Vector3::zero();
    // 0 while standing.
    float speed = 0.0f;
    // The y of the object rotation and of the direction angles.
    float rotationY = 0.0f;
    float heading = 0.0f;
    // The character's height value, and its head node's world height when
    // it has one.
    float height = 1.7f;
    bool hasHeadNode = false;
    float headHeight = 0.0f;
    // The character found by the player id with riders, for the lift while
    // riding.
    bool riderHasHeadNode = false;
    float riderHeadHeight = 0.0f;
    // The head-look node ("Head", "head" or "HHead") and slot 0's clip.
    bool hasHeadLookNode = false;
    const char* slot0ClipName = nullptr;
    float slot0ClipDuration = 0.0f;
};

// A stick as the application reads it.
struct CameraStick {
    float x = 0.0f;
    float y = 0.0f;
    bool fromKeys = false;
};

class CameraWorld {
public:
    // Field-state flag bits the camera reads.
    static constexpr std::uint32_t kStateRotationLocked = 0x4;
    static constexpr std::uint32_t kStateSideOffset = 0x8;
    static constexpr std::uint32_t kStateOwnTarget = 0x80;
    static constexpr std::uint32_t kStateSlope = 0x10000000;
    // Game actions.
    static constexpr std::int32_t kActionCameraReset = 4;
    static constexpr std::int32_t kActionZoomToggle = 5;
    // System setting words.
    static constexpr std::uint32_t kSettingCameraSpeed = 3;
    static constexpr std::uint32_t kSettingInvertVertical = 4;
    static constexpr std::uint32_t kSettingInvertHorizontal = 5;
    static constexpr std::uint32_t kSettingNoAutoPitch = 6;
    static constexpr std::uint32_t kSettingNoSway = 7;
    static constexpr std::uint32_t kSettingNearCamera = 8;
    static constexpr std::uint32_t kSettingBattleView = 9;

    virtual ~CameraWorld() = default;

    // ---- Physics ----
    virtual Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const { return nullptr; }
    // The closest hit of a ray with filter group 1 and the mask; the hit
    // point and the node-info flags of the body hit (0 without a record).
    // The neutral form casts through getPhysicsWorld.
    virtual bool rayTest(Zizuz::Math::Vector3& hit, std::uint32_t& nodeFlags, const Zizuz::Math::Vector3& from,
                         const Zizuz::Math::Vector3& to, std::uint16_t mask) const;

    // ---- The player ----
    // False without a controlled character.
    virtual bool getPlayer(CameraPlayer&) const { return false; }
    // Whether the field map's character list still holds the object, and its
    // position and direction angles.
    virtual bool holdsCharacter(const ObjectBase*) const { return false; }

    // ---- The application ----
    virtual std::uint32_t getFieldStateFlags() const { return 0; }
    // Index 3 camera speed (default 3), 4 and 5 inversion, 6 no automatic
    // pitch, 7 no sway, 8 near camera, 9 battle view.
    virtual std::uint16_t getSystemSetting(std::uint32_t index) const { return index == kSettingCameraSpeed ? 3 : 0; }
    virtual void setSystemSetting(std::uint32_t, std::uint16_t) {}
    // The settings file's options.
    virtual bool isMouseCameraOn() const { return false; }
    virtual float getMouseCameraSpeed() const { return 1.0f; }
    virtual bool isAutoRecentreOff() const { return false; }
    // Triggered this frame.
    virtual bool checkAction(std::int32_t) const { return false; }
    virtual CameraStick getRightStick() const { return {}; }
    virtual CameraStick getLeftStick() const { return {}; }
    // The mouse movement of the frame.
    virtual void getMouseDelta(float& dx, float& dy) const { dx = dy = 0.0f; }
    virtual void playSe(std::uint16_t) {}

    // ---- The field map ----
    // Riding states 0-2 (the first is horse riding).
    virtual bool getRidingState(std::uint32_t) const { return false; }
    // Bit 6 of the map flag word: slope camera everywhere.
    virtual bool isSlopeMap() const { return false; }
    virtual float getWalkSpeed() const { return 1.5f; }
    virtual float getRunSpeed() const { return 4.0f; }
    virtual float getDashSpeed() const { return 7.0f; }
    virtual float scaleTime(float dt) const { return dt; }
    virtual bool isVrMode() const { return false; }
    virtual bool isBattleRunning() const { return false; }
    virtual bool isEventScriptRunning() const { return false; }
    // The mini-game manager's game pointer is set: the zoom toggle is
    // allowed during an event script.
    virtual bool isMinigameHoldingZoom() const { return false; }

    // The answers without a world.
    static CameraWorld& neutral();
};
