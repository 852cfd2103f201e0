// The animated scene player: loading a scene asset into its own cluster,
// playing its clips with the speed curve, the camera it drives and the
// objects it carries, and letting everything go again.
#include "game/missions/maya_scene.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/angles.h"
#include "engine/scene/node.h"
#include "framework/animation/animation_controller.h"
#include "framework/core/asset_loader.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/draw_math.h"
#include "game/objects/object_base.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

namespace {

// One turn in radians; setRoot uses it to bring a combined yaw into the range from 0 up to one
// turn.
constexpr float kFullTurn = 6.2831855f;
constexpr std::uint32_t kGroundMask = 0x1802;
constexpr float kFinishedEpsilon = 1.1920929e-7f;

// Looked up again for each use and null without an app, so the callers test the result.
FAssetLoader* sceneLoader() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getAssetLoader() : nullptr;
}

KX3CameraMngr* sceneCamera() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getCameraMngr() : nullptr;
}

// The lengths of the three axis parts of the matrix.
Vector3 axisLengths(const Matrix4& m) {
    return Vector3(length(m.getCol(0).getXYZ()), length(m.getCol(1).getXYZ()), length(m.getCol(2).getXYZ()));
}

// The rotation angles of the matrix with its axes made unit length.
Vector3 unitAngles(const Matrix4& m) {
    const Vector3 s = axisLengths(m);
    Matrix4 unit = m;
    for (int n = 0; n < 3; ++n) {
        // An axis of length zero stays zero instead of causing a division by zero. An axis of
        // length 2 is multiplied by 0.5.
        const float k = s[n] != 0.0f ? 1.0f / s[n] : 0.0f;
        unit.setCol(n, Zizuz::Math::Vector4(m.getCol(n).getXYZ() * k, 0.0f));
    }
    return DrawMath::matrixToEuler(unit);
}

}  // namespace

// ---- Camera and attachments ----

void MayaSceneCamera::update() {
    // Copies the animated nodes into the live camera. MayaScene::update calls it after the
    // controller has moved the nodes; called earlier it would show the previous pose. The parts
    // are handled separately, so a missing node leaves its part of the camera alone.
    KX3CameraMngr* manager = sceneCamera();
    if (manager == nullptr) {
        return;
    }
    // Eye and target are set together or not at all, since one without the other would turn the
    // view.
    if (camera != nullptr && aim != nullptr) {
        const Vector3 eye = camera->getWorldMatrix().getTranslation();
        const Vector3 target = aim->getWorldMatrix().getTranslation();
        CameraParam& live = manager->getParam();
        live.eye[0] = eye.getX();
        live.eye[1] = eye.getY();
        live.eye[2] = eye.getZ();
        const float at[3] = {target.getX(), target.getY(), target.getZ()};
        manager->setTargetPosition(at, false);
    }
    if (camera != nullptr) {
        // The roll comes from the camera node's own rotation, because eye and target do not define
        // it.
        manager->getParam().angle[2] = unitAngles(camera->getWorldMatrix()).getZ();
    }
    if (fov != nullptr) {
        // The node's local scale carries three animated values: X is the near clip, Y the far clip
        // and Z the field of view in degrees. A scale of 0.1, 1000, 45 gives those clips and about
        // 0.785 radians. The local matrix keeps a parent's scale out of the values.
        const Vector3 keys = axisLengths(fov->m_localMatrix.toMatrix4());
        manager->setNearClip(keys.getX());
        manager->setFarClip(keys.getY());
        manager->setFov(keys.getZ() * Zizuz::Math::kDegreesToRadians);
    }
}

// Gives an empty string when the record has no node, so findAttachment can compare the result
// without a null test.
const char* MayaSceneAttachment::nodeName() const {
    if (node == nullptr || node->m_node == nullptr) {
        return "";
    }
    return node->m_node->getName().c_str();
}

void MayaSceneAttachment::update() {
    if (node == nullptr) {
        return;
    }
    // Stored before the target test, so a record made without an object still follows its node.
    world = node->getWorldMatrix();
    if (target == nullptr) {
        return;
    }
    // Scale and angles are taken apart because the object wants them separately, and angles read
    // from a scaled matrix would come out wrong.
    const Vector3 scale = axisLengths(world);
    const Vector3 angles = unitAngles(world);
    Vector3 position = world.getTranslation();
    if ((flags & kSnapToGround) != 0) {
        if (const KX3App* app = getApp(); app != nullptr) {
            KX3App::RayHitResult hit{};
            // The ray runs from 5 units above the node to 5 below, so a node at height 10 is
            // tested from 15 to 5. A hit replaces the height only; a miss keeps the animated
            // height.
            const Vector3 from(position.getX(), position.getY() + 5.0f, position.getZ());
            const Vector3 to(position.getX(), position.getY() - 5.0f, position.getZ());
            if (app->rayTest(&hit, nullptr, from, to, kGroundMask, 0)) {
                position.setY(hit.point[1]);
            }
        }
    }
    target->setPosition(position);
    target->setRotation(angles);
    target->setScale(scale);
}

// ---- Loading and release ----

MayaScene::MayaScene() { m_speed.set(1.0f, 0.0f, 0); }

// Does the work of release without restoring: the camera and the attached objects stay in their
// last pose. Camera and attachments go first because giving back their node handles needs the
// controller. The asset goes last, after the controller and cluster built from it.
MayaScene::~MayaScene() {
    if (m_controller != nullptr) {
        if (FAnimationController* animation = m_controller->getAnimationController(); animation != nullptr) {
            animation->stop(0.0f, 0);
        }
    }
    freeCamera(false);
    // removeAttachment unlinks the record it is given, so the head moves on and the loop ends.
    while (m_attachments != nullptr) {
        removeAttachment(m_attachments, 0);
    }
    if (m_controller != nullptr) {
        (void)m_controller->release();
        delete m_controller;
        m_controller = nullptr;
    }
    m_cluster.releaseContents();
    // release sets the hash to 0, so an asset it has already given back is not unloaded a second
    // time.
    if (m_groupHash != 0 && m_asset != nullptr) {
        if (FAssetLoader* loader = sceneLoader(); loader != nullptr) {
            (void)loader->unload(m_groupHash, m_asset->m_assetHash);
        }
    }
}

// Loads the asset group, takes the first cluster of the named symbol and builds a controller on it
// in m_cluster. One player holds one scene; another load is refused until release has run. The
// members are set at the very end, so a failed load leaves the player empty and ready for another
// try.
bool MayaScene::load(const char* asset, const char* symbol) {
    if (m_controller != nullptr) {
        frameworkLog(1, "MayaScene::load(): scene is already loaded.\n");
        return false;
    }
    const char* assetName = asset != nullptr ? asset : "";
    const char* symbolName = symbol != nullptr ? symbol : "";
    FAssetLoader* loader = sceneLoader();
    Zizuz::PArray<const char*> symbols;
    (void)symbols.pushBack(symbolName);
    std::uint32_t group = 0;
    // A result other than 0 means failure. Nothing is unloaded on this path.
    if (loader == nullptr || loader->load(assetName, &group, &symbols, nullptr) != 0) {
        frameworkLog(1, "MayaScene::load(%s, %s): asset or symbol is not found.\n", assetName, symbolName);
        return false;
    }
    FAsset* found = loader->findAsset(symbolName);
    // A symbol without clusters gives null here and ends in the same clean-up as a controller that
    // could not be created.
    FClusterContainer* container = found != nullptr && found->m_clusters.count() != 0 ? found->m_clusters[0] : nullptr;
    FDaeController* controller = nullptr;
    if (container != nullptr && container->m_cluster != nullptr) {
        KX3App* app = getApp();
        controller = FDaeController::create(container->m_cluster, &m_cluster,
                                            app != nullptr ? app->getObjectWorld().getPhysicsWorld() : nullptr,
                                            0xFFFFFFFFu, 1, 1, nullptr);
    }
    if (controller == nullptr) {
        if (found == nullptr) {
            frameworkLog(1, "MayaScene::load(%s, %s): asset symbol is not found.\n", assetName, symbolName);
        }
        // Nothing keeps the loaded asset: it goes back at once.
        (void)loader->unload(group, found != nullptr ? found->m_assetHash : 0);
        m_cluster.releaseContents();
        return false;
    }
    m_groupHash = group;
    m_asset = found;
    m_controller = controller;
    return true;
}

// Builds the symbol from the part of the asset name before its last underscore: "chr01_mot" with
// the clip "wait" gives "chr01_CLIP_wait", and "a_b_c" has the prefix "a_b".
bool MayaScene::loadByChr(const char* clipAsset, Zizuz::PAnimation::PAnimationSet* animationSet, const char* clip) {
    const char* clipName = clip != nullptr ? clip : "";
    const char* cut = clipAsset != nullptr ? std::strrchr(clipAsset, '_') : nullptr;
    const std::size_t prefix = cut != nullptr ? static_cast<std::size_t>(cut - clipAsset) : 0;
    // A clip without an asset, or whose asset name has no prefix the data
    // allows, is not found.
    if (clipAsset == nullptr || cut == nullptr || prefix > kPrefixSize) {
        frameworkLog(1, "MayaScene::loadByChr(): \"%s\" is not found.\n", clipName);
        return false;
    }
    char symbol[kNameSize];
    // The precision limits the copy to the prefix, as clipAsset has no terminator at the cut.
    // snprintf shortens a name that does not fit the buffer.
    std::snprintf(symbol, sizeof symbol, "%.*s_CLIP_%s", static_cast<int>(prefix), clipAsset, clipName);
    if (!load(clipAsset, symbol)) {
        return false;
    }
    // Without a set the scene still counts as loaded; just the animation controller is not made
    // here.
    if (animationSet != nullptr) {
        (void)m_controller->createAnimationController(animationSet, 1, 1);
    }
    return true;
}

void MayaScene::freeCamera(bool restore) {
    if (m_camera == nullptr) {
        return;
    }
    if (KX3CameraMngr* manager = sceneCamera(); manager != nullptr) {
        // The eye-driven bit is cleared with or without a restore, so the manager is not left
        // waiting for a scene that no longer drives it.
        manager->getParam().paramFlags &= static_cast<std::uint16_t>(~CameraParam::kEyeDriven);
        if (restore) {
            // The saved copy was taken before attachCamera set the bit, so this also brings the
            // bit back to its earlier value.
            manager->getParam() = m_savedCamera;
        }
    }
    // The fov part has no handle to give back: it came from findNode, while the other two came
    // from addNodeHandle.
    if (m_controller != nullptr) {
        (void)m_controller->removeNodeHandle(m_camera->camera);
        (void)m_controller->removeNodeHandle(m_camera->aim);
    }
    delete m_camera;
    m_camera = nullptr;
}

// Empties the player so that load can be used again. With kRestore in flags the camera and the
// attached objects return to the pose saved when they were attached; otherwise they stay where the
// scene left them.
void MayaScene::release(std::uint32_t flags) {
    if (m_controller != nullptr) {
        if (FAnimationController* animation = m_controller->getAnimationController(); animation != nullptr) {
            animation->stop(0.0f, 0);
        }
    }
    // Camera and attachments must go while the controller still exists, since their node handles
    // are returned to it.
    detachCamera(flags);
    while (m_attachments != nullptr) {
        removeAttachment(m_attachments, flags);
    }
    if (m_controller != nullptr) {
        (void)m_controller->release();
        delete m_controller;
        m_controller = nullptr;
    }
    m_cluster.releaseContents();
    if (m_groupHash != 0) {
        if (FAssetLoader* loader = sceneLoader(); loader != nullptr) {
            (void)loader->unload(m_groupHash, m_asset != nullptr ? m_asset->m_assetHash : 0);
        }
        // Marks the player as holding no asset, so neither the destructor nor another release
        // unloads it again.
        m_groupHash = 0;
        m_asset = nullptr;
    }
}

// ---- Playback ----

bool MayaScene::play(const char* clip, float start, float end, float blend, std::uint32_t options) {
    const char* name = clip != nullptr ? clip : "";
    if (m_controller == nullptr) {
        frameworkLog(1, "MayaScene::play(%s): 'FDaeController' does not exist.\n", name);
        return false;
    }
    FAnimationController* animation = m_controller->getAnimationController();
    if (animation == nullptr) {
        frameworkLog(1, "MayaScene::play(%s): 'FAnimationController' does not exist.\n", name);
        return false;
    }
    // An empty or unknown name falls back to clip 0 and is not an error.
    std::uint32_t index = name[0] != '\0' ? animation->findClipIndex(name) : FAnimationController::kNoClip;
    if (index == FAnimationController::kNoClip) {
        index = 0;
    }
    float clipStart = 0.0f;
    float clipEnd = 0.0f;
    (void)animation->getClipTimeExtents(index, clipStart, clipEnd);
    // Playback starts at normal speed whatever curve was running, so a setSpeed meant for this
    // clip has to come after play.
    m_speed.start = m_speed.target = m_speed.current = 1.0f;
    m_speed.duration = 0.0f;
    m_speed.elapsed = 0.0f;
    // Both times count from the start of the clip, and a negative value selects the clip's own
    // bound. For a clip from 2 to 10 seconds, start 1 and end 3 play from 3 to 5, while -1 and -1
    // play the whole clip.
    const float from = start < 0.0f ? clipStart : start + clipStart;
    const float to = end < 0.0f ? clipEnd : end + clipStart;
    // Without kLoop the clip is requested as a one-shot, the kind isFinished can report as done.
    // The update with a step of 0 that follows brings camera and attachments to the first pose at
    // once, not a frame later.
    animation->play(index, blend < 0.0f ? 0.0f : blend, 0, from, to, 0.0f, (options & kLoop) == 0, false, false, false,
                    0);
    (void)update(0.0f);
    m_options = options;
    return true;
}

// Ends the animation only; the scene, its camera and its attachments stay until they are detached
// or released.
void MayaScene::stop() {
    if (FAnimationController* animation = m_controller != nullptr ? m_controller->getAnimationController() : nullptr) {
        animation->stop(0.0f, 0);
    }
}

void MayaScene::pause() {
    if (FAnimationController* animation = m_controller != nullptr ? m_controller->getAnimationController() : nullptr) {
        animation->pause();
    }
}

void MayaScene::resume() {
    if (FAnimationController* animation = m_controller != nullptr ? m_controller->getAnimationController() : nullptr) {
        animation->resume();
    }
}

bool MayaScene::isFinished() const {
    // An empty player counts as finished, so code waiting for the end does not hang on a scene
    // that was not loaded.
    if (m_controller == nullptr) {
        return true;
    }
    const FAnimationController* animation = m_controller->getAnimationController();
    // A looping clip has no end, so it reports false for as long as it plays, as does a scene
    // without an animation controller.
    if (animation == nullptr || !animation->getIsOneShot(0)) {
        return false;
    }
    // An expiration time of practically zero means that nothing of the clip is left to play.
    return std::fabs(animation->getOneShotExpirationTime(0)) < kFinishedEpsilon;
}

void MayaScene::setSpeed(float target, float duration, std::int32_t curve) { m_speed.set(target, duration, curve); }

// Places the scene's root at a position and yaw, relative to the object if there is one. The
// offset is added along the world axes and not turned by the object's rotation. Of that rotation
// only the yaw is used, so a tilted object still gets an upright scene.
void MayaScene::setRoot(const ObjectBase* object, float x, float y, float z, float angleDegrees) {
    if (m_controller == nullptr || m_controller->getRootNode() == nullptr) {
        return;
    }
    Vector3 translation(x, y, z);
    float yaw = angleDegrees * Zizuz::Math::kDegreesToRadians;
    if (object != nullptr) {
        translation = object->getPosition() + translation;
        yaw += object->getRotation().getY();
        // Brings the sum back into one turn: an object at 350 degrees and an angle of 20 give 370,
        // which becomes 10.
        while (yaw >= kFullTurn) {
            yaw -= kFullTurn;
        }
        while (yaw < 0.0f) {
            yaw += kFullTurn;
        }
    }
    Matrix4 local;
    (void)composeTransform(local, translation, Vector3(0.0f, yaw, 0.0f), Vector3(1.0f, 1.0f, 1.0f));
    m_controller->setRootMatrix(&local);
}

// Returns false only when no scene is loaded; a paused scene still returns true.
bool MayaScene::update(float dt) {
    if (m_controller == nullptr) {
        return false;
    }
    FAnimationController* animation = m_controller->getAnimationController();
    // Leaves before the speed curve is advanced, so a speed change in progress is frozen too and
    // continues on resume. Camera and attachments are not written either while paused.
    if (animation != nullptr && animation->m_paused) {
        return true;
    }
    if (animation != nullptr) {
        const float speed = m_speed.update(dt);
        animation->setSlotSpeed(speed, -1);
    }
    // The controller must move the nodes before the camera and the attachments read their
    // matrices, or both would trail the scene by one step.
    m_controller->update(dt);
    if (m_camera != nullptr) {
        m_camera->update();
    }
    for (MayaSceneAttachment* record = m_attachments; record != nullptr; record = record->next) {
        record->update();
    }
    return true;
}

// ---- Camera ----

void MayaScene::attachCamera(const char* name) {
    if (m_controller == nullptr) {
        return;
    }
    // A second binding would overwrite m_savedCamera with the driven camera and lose the pose to
    // restore.
    if (m_camera != nullptr) {
        frameworkLog(1, "MayaScene::attachCamera(): camera is already attached.\n");
        return;
    }
    const char* eyeName = name != nullptr ? name : "";
    char aimName[256];
    char fovName[256];
    // The other two nodes are named after the camera node: "cam" looks for "cam_aim" and
    // "cam_fov".
    std::snprintf(aimName, sizeof aimName, "%s_aim", eyeName);
    std::snprintf(fovName, sizeof fovName, "%s_fov", eyeName);
    auto* binding = new MayaSceneCamera();
    binding->camera = m_controller->addNodeHandle(eyeName, nullptr);
    binding->aim = m_controller->addNodeHandle(aimName, nullptr);
    binding->fov = m_controller->findNode(fovName);
    const struct {
        const void* part;
        const char* name;
    } parts[] = {{binding->camera, eyeName}, {binding->aim, aimName}, {binding->fov, fovName}};
    for (const auto& part : parts) {
        // A missing node is logged but does not stop the attachment, because
        // MayaSceneCamera::update skips the parts it lacks.
        if (part.part == nullptr) {
            frameworkLog(1, "MayaScene::attachCamera(): \"%s\" is not found.\n", part.name);
        }
    }
    if (KX3CameraMngr* manager = sceneCamera(); manager != nullptr) {
        // The copy has to be taken before the bit is set; in the other order a restore would leave
        // the camera eye-driven.
        m_savedCamera = manager->getParam();
        manager->getParam().paramFlags |= CameraParam::kEyeDriven;
    }
    m_camera = binding;
}

void MayaScene::detachCamera(std::uint32_t flags) { freeCamera((flags & kRestore) != 0); }

// ---- Attachments ----

MayaSceneAttachment* MayaScene::newAttachment(const char* node) {
    if (m_controller == nullptr) {
        return nullptr;
    }
    const char* name = node != nullptr ? node : "";
    FDaeController::NodeHandle* handle = m_controller->addNodeHandle(name, nullptr);
    if (handle == nullptr) {
        frameworkLog(1, "MayaScene::attachObj(): \"%s\" is not found.\n", name);
        return nullptr;
    }
    auto* record = new MayaSceneAttachment();
    record->node = handle;
    // Walking the link pointers treats the empty list like any other. Appending at the end keeps
    // the order of attachment, which is also the order in which update moves the objects.
    MayaSceneAttachment** tail = &m_attachments;
    while (*tail != nullptr) {
        tail = &(*tail)->next;
    }
    *tail = record;
    return record;
}

MayaSceneAttachment* MayaScene::attachObj(const char* node) { return newAttachment(node); }

MayaSceneAttachment* MayaScene::attachObj(ObjectBase* object, const char* node) {
    MayaSceneAttachment* record = newAttachment(node);
    if (record != nullptr && object != nullptr) {
        // The pose is saved before update first moves the object, as it is what kRestore goes back
        // to. The record keeps a plain pointer, so the object has to be detached before it is
        // destroyed.
        record->target = object;
        record->savedPosition = object->getPosition();
        record->savedRotation = object->getRotation();
        record->savedScale = object->getScale();
    }
    return record;
}

void MayaScene::detachObj(const ObjectBase* object, std::uint32_t flags) {
    for (MayaSceneAttachment* record = m_attachments; record != nullptr; record = record->next) {
        // Records without a target are not matched by a null object. An object attached to two
        // nodes needs two calls, since one record is removed per call.
        if (object != nullptr && record->target == object) {
            removeAttachment(record, flags);
            // The record has just been deleted, so the loop must not go on to read its next
            // pointer.
            return;
        }
    }
}

void MayaScene::removeAttachment(MayaSceneAttachment* record, std::uint32_t flags) {
    if (record == nullptr) {
        return;
    }
    // Happens before the unlinking and deletion, as the saved pose lives in the record.
    if ((flags & kRestore) != 0 && record->target != nullptr) {
        record->target->setPosition(record->savedPosition);
        record->target->setRotation(record->savedRotation);
        record->target->setScale(record->savedScale);
    }
    if (m_controller != nullptr) {
        (void)m_controller->removeNodeHandle(record->node);
    }
    // Changes whichever pointer leads to the record, so the head needs no special case. The record
    // must be out of the list before it is deleted.
    for (MayaSceneAttachment** link = &m_attachments; *link != nullptr; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            break;
        }
    }
    delete record;
}

MayaSceneAttachment* MayaScene::findAttachment(const char* node) const {
    for (MayaSceneAttachment* record = m_attachments; record != nullptr; record = record->next) {
        // The first record on a node of that name wins when several share it; a null name finds
        // nothing.
        if (node != nullptr && std::strcmp(record->nodeName(), node) == 0) {
            return record;
        }
    }
    return nullptr;
}
