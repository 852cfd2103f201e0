// One of the field's eight animated scenes: a scene asset exported from an
// animation tool, instantiated into its own cluster under a controller
// whose clips play on animation slot 0. While it plays it may drive the
// field camera from three of its nodes ("name", "name_aim" and "name_fov",
// whose scale keys the near clip, far clip and field of view) and carry
// field objects along with named nodes (a ride, a staged flight).
#pragma once

#include <cstdint>

#include "engine/core/cluster.h"
#include "engine/core/vector_math.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/lerped_value.h"
#include "game/camera_effects/camera_param.h"

class FAsset;
class ObjectBase;
namespace Zizuz::PAnimation {
class PAnimationSet;
}

// The camera a scene drives: the eye node, the aim node (either may be
// missing) and the node whose scale keys the clip distances and the field
// of view.
struct MayaSceneCamera : public Zizuz::PMemoryBase {
    FDaeController::NodeHandle* camera = nullptr;
    FDaeController::NodeHandle* aim = nullptr;
    Zizuz::PScene::PNode* fov = nullptr;
    void update();
};

// A node a scene tracks, and the object it carries (or none).
struct MayaSceneAttachment : public Zizuz::PMemoryBase {
    // Flag bit: the carried object stands on the ground under the node.
    static constexpr std::uint32_t kSnapToGround = 0x8;
    MayaSceneAttachment* next = nullptr;
    std::uint32_t flags = 0;
    FDaeController::NodeHandle* node = nullptr;
    ObjectBase* target = nullptr;
    // The node's world matrix of the last update; an effect bound to the
    // node follows it.
    Zizuz::Math::Matrix4 world = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Vector3 savedPosition = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 savedRotation = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 savedScale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    const char* nodeName() const;
    void update();
};

class MayaScene {
public:
    // release and detach flag: give the camera and the carried objects back
    // what they had when attached.
    static constexpr std::uint32_t kRestore = 0x2;
    // play option: loop.
    static constexpr std::uint32_t kLoop = 0x1;
    static constexpr std::uint32_t kNameSize = 64;
    static constexpr std::uint32_t kPrefixSize = 32;

    MayaScene();
    ~MayaScene();
    MayaScene(const MayaScene&) = delete;
    MayaScene& operator=(const MayaScene&) = delete;

    // Loads the asset and builds the controller over the symbol's cluster;
    // false (with a line) when loaded already or anything is missing. A
    // failure after the asset was loaded unloads it again.
    bool load(const char* asset, const char* symbol);
    // A character's clip scene: the asset of its clip-table entry (null when
    // the character has no such clip), the symbol "<prefix>_CLIP_<clip>"
    // with the asset's name up to its last "_" as the prefix, played through
    // the character's animation set.
    bool loadByChr(const char* clipAsset, Zizuz::PAnimation::PAnimationSet* animationSet, const char* clip);
    bool isLoaded() const { return m_controller != nullptr; }
    // Stops, lets the camera and every object go, and empties the scene
    // (kRestore puts them back as they were).
    void release(std::uint32_t flags);

    // A clip name not found (or empty) plays clip 0; negative bounds are the
    // clip's own; blend below 0: none. Applies the first pose at once.
    bool play(const char* clip, float start, float end, float blend, std::uint32_t options);
    void stop();
    void pause();
    void resume();
    bool isFinished() const;
    // Moves the speed to the target over the time with the easing curve (time
    // 0: at once, the curve kept).
    void setSpeed(float target, float duration, std::int32_t curve);
    const LerpedValue<float>& getSpeed() const { return m_speed; }
    std::uint32_t getPlayOptions() const { return m_options; }
    // The root's place: at the object's position plus the offset, turned by
    // the angle (degrees) plus the object's yaw; without an object at the
    // offset itself.
    void setRoot(const ObjectBase* object, float x, float y, float z, float angleDegrees);
    // False without a controller.
    bool update(float dt);

    void attachCamera(const char* name);
    void detachCamera(std::uint32_t flags);
    bool isCameraAttached() const { return m_camera != nullptr; }
    const MayaSceneCamera* getCamera() const { return m_camera; }
    // Null without a controller or when the node is missing.
    MayaSceneAttachment* attachObj(const char* node);
    MayaSceneAttachment* attachObj(ObjectBase* object, const char* node);
    void detachObj(const ObjectBase* object, std::uint32_t flags);
    void removeAttachment(MayaSceneAttachment* record, std::uint32_t flags);
    // The oldest attachment of the node's name (exact case).
    MayaSceneAttachment* findAttachment(const char* node) const;
    MayaSceneAttachment* getAttachments() const { return m_attachments; }

    FDaeController* getController() const { return m_controller; }
    Zizuz::PCluster& getCluster() { return m_cluster; }

private:
    MayaSceneAttachment* newAttachment(const char* node);
    void freeCamera(bool restore);

    std::uint32_t m_groupHash = 0;
    FAsset* m_asset = nullptr;
    Zizuz::PCluster m_cluster;
    FDaeController* m_controller = nullptr;
    MayaSceneCamera* m_camera = nullptr;
    CameraParam m_savedCamera;
    MayaSceneAttachment* m_attachments = nullptr;
    LerpedValue<float> m_speed;
    std::uint32_t m_options = 0;
};
