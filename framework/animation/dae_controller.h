// FDaeController: the framework's live copy of a loaded model. It never
// changes the model's cluster; in a cluster of its owner it builds a tree of
// named nodes under "VisualSceneNode", its own mesh instances (the model
// instances) with their joint palettes, levels of detail, collision bodies,
// occluders, node handles and an FAnimationController, and drives them each
// frame.
//
// Other code names some operations differently; these are the names here:
//
// | elsewhere                                                   | here                                              |
// |-------------------------------------------------------------|---------------------------------------------------|
// | addLocatorNode / removeLocatorNode                          | addNode / removeNodeByName                        |
// | handle addNode / removeNode / findNodeHandle                | addNodeHandle / removeNodeHandle / findNodeHandleTarget |
// | createRigidBody, destroyRigidBodies, setRigidBodyType       | addCollisionBody, removePhysicsBodies, setPhysicsBodiesType |
// | selectLevelOfDetail, setMeshHiddenMark, linkMeshes          | updateLod, lockNodeVisibility, showNode           |
// | setCastShadow, setRenderSwitch4                             | setShadowCasting, setReflected                    |
// | addBillboard, addControlledJoint, addUniqueJoint            | createBillboard, createControlJoint, createUniqueJoint |
// | setJointFollowRate                                          | setUniqueJointSpeed                               |
// | applyMaterialAnimations, buildMaterialAnimationSet          | playUvAnimations, FDaeUvAnimation::create         |
// | runUvAnimationProgram                                       | FDaeUvAnimationState::execute                     |
// | updateUvAnimation, advanceScroll, advanceFade               | FDaeUvAnimation::run, FDaeUvAnimationState stepScroller, stepColorFade |
// | advance, finishLoopAt, findClip, isSlotBlendingIn           | FAnimationController update, finishLoop, findClipIndex, isBlendingIn |
// | findPoseJointMatrix                                         | findPoseMatrix                                    |
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/animation/model_nodes.h"

class FAnimationController;
class FDaeBillboard;
class FDaeControlJoint;
class FDaeIkJoint;
class FDaeSpringJoint;
class FDaeTransformBlend;
class FDaeUniqueJoint;
class FDaeUvAnimation;
class FDaeUvAnimationState;

namespace Zizuz {
class PCluster;
class PWorldMatrix;
namespace PAnimation {
class PAnimationSet;
}
namespace PPhysics {
class PPhysicsCharacterController;
class PPhysicsModel;
class PPhysicsRigidBody;
class PPhysicsShape;
class PPhysicsWorld;
}  // namespace PPhysics
namespace PRendering {
class PEffectVariant;
class PMeshInstance;
class PMeshInstanceBounds;
class PShaderParameterDefinition;
}  // namespace PRendering
namespace POccluderGeometry {
class POccluderGeometryInstance;
}
namespace PScene {
class PNode;
}  // namespace PScene
}  // namespace Zizuz

class FDaeController : public Zizuz::PMemoryBase {
public:
    // Collision kinds chosen by the creation flags, and the flags that keep
    // collision meshes drawn and proxies built.
    static constexpr std::uint32_t kCollisionA = 0x1;
    static constexpr std::uint32_t kCollisionK = 0x2;
    static constexpr std::uint32_t kCollisionS = 0x4;
    static constexpr std::uint32_t kCollisionB = 0x8;
    static constexpr std::uint32_t kProxy = 0x20;
    static constexpr std::uint32_t kKeepCollisionMeshes = 0x8000;

    // Bounds flag bits the controller sets.
    static constexpr std::uint32_t kBoundsNoShadow = 0x10000;
    static constexpr std::uint32_t kBoundsNoReflection = 0x20000;
    static constexpr std::uint32_t kBoundsBillboard = 0x40000;

    struct LodEntry {
        Zizuz::PArray<Zizuz::PRendering::PMeshInstance*> m_instances;
        float m_minimumThreshold = 0.0f;
        float m_maximumThreshold = 0.0f;
    };

    struct NodeHandle : public Zizuz::PMemoryBase {
        // The followed transform times the offset.
        Zizuz::Math::Matrix4 getWorldMatrix() const;

        Zizuz::PScene::PNode* m_node = nullptr;
        Zizuz::PRendering::PMeshInstance* m_instance = nullptr;
        std::uint32_t m_joint = 0;
        // The instance's world palette from joint 0 on (entry 1 of it).
        Zizuz::Math::Matrix4* m_jointMatrices = nullptr;
        Zizuz::PWorldMatrix* m_createdWorldMatrix = nullptr;
        Zizuz::PScene::PNode* m_target = nullptr;
        Zizuz::Math::Matrix4 m_offset = Zizuz::Math::Matrix4::identity();
    };

    struct MatrixWatcher : public Zizuz::PMemoryBase {
        Zizuz::Math::Matrix4 m_matrix = Zizuz::Math::Matrix4::identity();
        Zizuz::PScene::PNode* m_node = nullptr;
    };

    FDaeController() = default;
    FDaeController(const FDaeController&) = delete;
    FDaeController& operator=(const FDaeController&) = delete;
    // release must have run; frees the lists that remain.
    virtual ~FDaeController();

    // Null when the object cannot be made or the tree cannot be built (what
    // was built is released again). The name goes only into the occluder
    // failure message.
    static FDaeController* create(Zizuz::PCluster* source, Zizuz::PCluster* cluster,
                                  Zizuz::PPhysics::PPhysicsWorld* physicsWorld, std::uint32_t flags,
                                  std::uint32_t layersPerSlot, std::uint32_t slotCount, const char* name);
    // Without source and tree; the owner calls ensureRootNode.
    static FDaeController* createEmpty(Zizuz::PCluster* cluster, Zizuz::PPhysics::PPhysicsWorld* physicsWorld);
    Zizuz::PScene::PNode* ensureRootNode(const Zizuz::Math::Matrix4* matrix);
    // Teardown; the first failing engine result stops it and is returned.
    int release();
    // The per-frame pose update: restores of last frame's overrides, the
    // animation, watchers, unique and control joints, transform blends,
    // node world matrices, joint palettes, IK, spring joints, node handles,
    // kinematic bodies, billboards and the instances' drawable mark.
    void update(float dt);

    // Nodes.
    Zizuz::PScene::PNode* getRootNode() const { return m_rootNode; }
    Zizuz::PCluster* getCluster() const { return m_cluster; }
    Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const { return m_physicsWorld; }
    Zizuz::PPhysics::PPhysicsCharacterController* getCharacterController() const { return m_characterController; }
    // Exact names; an empty name gives the root.
    Zizuz::PScene::PNode* findNode(const char* name) const;
    Zizuz::PScene::PNode* addNode(const char* parentName, const char* name);
    void removeNode(Zizuz::PScene::PNode* node);
    void removeNodeByName(const char* name);
    void setRootMatrix(const Zizuz::Math::Matrix4* matrix);
    Zizuz::PScene::PNode* findNodeByWorldMatrix(const Zizuz::PRendering::PMeshInstance* instance,
                                               Zizuz::PScene::PNode* start) const;

    // Model instances.
    Zizuz::PRendering::PMeshInstance* findMeshInstanceEntry(const Zizuz::PScene::PNode* node) const;
    // The joint's entry in its instance's pose palette.
    Zizuz::Math::Matrix4* findPoseMatrix(const char* name) const;
    // -1 (or no levels): the model instances; -2: the current level's.
    const Zizuz::PArray<Zizuz::PRendering::PMeshInstance*>& getInstanceList(std::int32_t index) const;
    std::uint32_t collectFlaggedBounds(Zizuz::PArray<Zizuz::PRendering::PMeshInstanceBounds*>* out,
                                       std::int32_t index) const;
    void updateLod(const Zizuz::Math::Vector3& point);
    bool hasMarkedInstance() const;
    std::uint32_t getModelInstanceCount() const { return m_modelInstances.count(); }
    Zizuz::PRendering::PMeshInstance* getModelInstance(std::uint32_t index) const { return m_modelInstances[index]; }
    // The instance's world palette (joint count + 1 matrices), null without joints.
    Zizuz::Math::Matrix4* getWorldPalette(std::uint32_t index) const { return m_worldPalettes[index]; }
    Zizuz::Math::Matrix4* getPosePalette(std::uint32_t index) const { return m_posePalettes[index]; }

    // Visibility.
    void showNode(Zizuz::PScene::PNode* node, bool show, bool recursive);
    void showNodeByName(const char* name, bool show, bool recursive);
    void lockNodeVisibility(Zizuz::PScene::PNode* node, bool lock, bool recursive);
    void lockNodeVisibilityByName(const char* name, bool lock, bool recursive);
    void showPhysicsBodyNodes(Zizuz::PScene::PNode* node, bool show);
    bool isNodeShown(const Zizuz::PScene::PNode* node, bool recursive) const;
    bool isNodeShownByPath(const char* name, bool recursive) const;

    // Render flags mirrored into every model instance's bounds.
    void setShadowCasting(bool on);
    void setReflected(bool on);
    void setRenderFlag80000(bool on);
    void setRenderFlag1(bool on);

    // Animation.
    FAnimationController* getAnimationController() const { return m_animationController; }
    // 0, or 9 when the new controller cannot be initialised.
    int createAnimationController(Zizuz::PAnimation::PAnimationSet* set, std::uint32_t layersPerSlot,
                                  std::uint32_t slotCount);
    int releaseAnimationController();

    // Material and UV animation. An animation starting on the object (by
    // its name) switches the entries whose applyani patterns match it on and
    // the others off; each frame the active ones write their UV blocks and
    // colours into the materials of their game material ids.
    void playUvAnimations(const char* aniName);
    void updateUvAnimations(float dt);
    bool hasActiveUvAnimation() const;

    // Node handles.
    NodeHandle* addNodeHandle(const char* name, Zizuz::PScene::PNode* target);
    int removeNodeHandle(NodeHandle* handle);
    void releaseNodeHandles();
    // Target names compared without regard to case.
    NodeHandle* findNodeHandleByTargetName(const char* name) const;
    Zizuz::PScene::PNode* findNodeHandleTarget(const char* name) const;
    void updateNodeHandles();
    std::uint32_t getNodeHandleCount() const { return m_nodeHandles.count(); }

    // Joints by exact name in the model instances' meshes; a mesh whose
    // joint tables are damaged or that has no palette is passed over.
    bool findJointByName(const char* name, std::uint32_t* instanceIndex, std::uint32_t* joint) const;

    // IK chains: created by exact goal name, found by goal name in any case.
    FDaeIkJoint* createIkJoint(const char* goalName, const char* rootName, bool warn, std::int32_t iterations);
    FDaeIkJoint* findIkJoint(const char* name) const;
    void resetIkJoints();
    // Before the animation (with m_ikEnabled and the IK switch) and after it.
    void restoreIkPose();
    void saveIkPose();

    // Spring joints (exact joint names).
    FDaeSpringJoint* createSpringJoint(const char* jointName);
    FDaeSpringJoint* findSpringJoint(const char* jointName) const;
    void resetSpringJoints();
    void setSpringWorldForces(bool on);
    // The mode word of every spring joint.
    void setSpringJointMode(std::int32_t mode);

    // Unique joints, control joints, transform blends and billboards.
    FDaeUniqueJoint* createUniqueJoint(const char* jointName);
    // An empty name sets every unique joint's speed.
    void setUniqueJointSpeed(const char* jointName, float speed);
    // A joint of that name, else a scene node of it (without a blend).
    FDaeControlJoint* createControlJoint(const char* name, bool withBlend);
    // The control joint's blend, made when it has none.
    FDaeTransformBlend* createTransformBlend(FDaeControlJoint* control);
    FDaeControlJoint* findControlJoint(const char* name) const;
    FDaeTransformBlend* findTransformBlend(const char* name) const;
    // Its transform blend goes with it.
    void removeControlJoint(FDaeControlJoint* control);
    // Null when the node shows no mesh instance.
    FDaeBillboard* createBillboard(const char* nodeName, float pitchLimit);

    // Matrix watchers.
    MatrixWatcher* createMatrixWatcher(const char* name);
    void removeMatrixWatcher(MatrixWatcher* watcher);

    // Collision bodies.
    int addCollisionBody(Zizuz::PScene::PNode* node, Zizuz::PPhysics::PPhysicsShape* shape, std::uint8_t type,
                         Zizuz::PPhysics::PPhysicsRigidBody** out, float mass);
    int setPhysicsBodiesType(std::uint8_t type);
    int setPhysicsBodyType(Zizuz::PPhysics::PPhysicsRigidBody* body, std::uint8_t type);
    void enablePhysicsBodies();
    void disablePhysicsBodies();
    Zizuz::PPhysics::PPhysicsRigidBody* findPhysicsBodyByNodeName(const char* name) const;
    Zizuz::PPhysics::PPhysicsRigidBody* findPhysicsBody(const Zizuz::PScene::PNode* node) const;
    std::uint32_t getPhysicsBodyCount() const { return m_physicsBodies.count(); }
    Zizuz::PPhysics::PPhysicsRigidBody* getPhysicsBody(std::uint32_t index) const;
    const Zizuz::PArray<Zizuz::PPhysics::PPhysicsRigidBody*>& getPhysicsBodyList() const { return m_physicsBodies; }
    int removePhysicsBody(const Zizuz::PScene::PNode* node);
    int removePhysicsBodies();
    int detachModelFromWorld(Zizuz::PPhysics::PPhysicsWorld* world, Zizuz::PPhysics::PPhysicsModel* model);
    // Kinematic bodies follow their nodes (the last step of the pose update).
    void updateKinematicBodies();

    std::uint32_t getOccluderCount() const { return m_occluders.count(); }
    Zizuz::POccluderGeometry::POccluderGeometryInstance* getOccluder(std::uint32_t index) const { return m_occluders[index]; }

    Zizuz::PCluster* m_sourceCluster = nullptr;
    Zizuz::PCluster* m_cluster = nullptr;
    Zizuz::PPhysics::PPhysicsWorld* m_physicsWorld = nullptr;
    Zizuz::PScene::PNode* m_rootNode = nullptr;
    bool m_isSkinned = false;
    std::uint32_t m_renderFlags = 0;
    bool m_shadowCasting = true;
    bool m_reflected = true;
    bool m_hasShadowPass = false;
    std::uint32_t m_drawnSegmentCount = 0;
    Zizuz::PArray<LodEntry> m_lodEntries;
    std::int32_t m_currentLod = 0;
    float m_lodFade = 0.0f;
    Zizuz::PArray<Zizuz::PRendering::PMeshInstance*> m_modelInstances;
    Zizuz::PArray<Zizuz::Math::Matrix4*> m_worldPalettes;
    Zizuz::PArray<Zizuz::Math::Matrix4*> m_posePalettes;
    Zizuz::PArray<Zizuz::PPhysics::PPhysicsRigidBody*> m_physicsBodies;
    Zizuz::PArray<Zizuz::POccluderGeometry::POccluderGeometryInstance*> m_occluders;
    Zizuz::PArray<NodeHandle*> m_nodeHandles;
    Zizuz::PArray<FDaeControlJoint*> m_controlJoints;
    Zizuz::PArray<FDaeTransformBlend*> m_transformBlends;
    Zizuz::PArray<FDaeUniqueJoint*> m_uniqueJoints;
    Zizuz::PArray<FDaeSpringJoint*> m_springJoints;
    Zizuz::PArray<FDaeIkJoint*> m_ikChains;
    Zizuz::PArray<FDaeBillboard*> m_billboards;
    Zizuz::PArray<FDaeUvAnimation*> m_uvAnimations;
    Zizuz::PArray<FDaeUvAnimationState*> m_uvAnimationStates;
    Zizuz::PArray<MatrixWatcher*> m_matrixWatchers;
    Zizuz::PArray<Zizuz::PScene::PNode*> m_addedNodes;
    FAnimationController* m_animationController = nullptr;
    Zizuz::PPhysics::PPhysicsCharacterController* m_characterController = nullptr;
    bool m_ikEnabled = false;
    std::uint8_t m_uvAnimationOff = 0;
    // The model's option byte, which its owner may save and set while it
    // shows the model another way.
    std::uint8_t m_modelOption = 0;
    // The control word the model's owner keeps on it (set through
    // ObjectBase::setControllerWord; the character viewer clears it on the
    // character it swaps in).
    std::uint32_t m_controlWord = 0;

private:
    int buildNodeTree(Zizuz::PCluster* source, std::uint32_t flags, std::uint32_t layersPerSlot,
                      std::uint32_t slotCount);
    int copySourceBody(Zizuz::PPhysics::PPhysicsRigidBody& source, Zizuz::PScene::PNode* node);
    // The source's physics character, copied onto the root and put into the
    // model's physics world; none without a world. A refusal is logged.
    void createCharacterController(Zizuz::PCluster* source);
    int registerModel(Zizuz::PPhysics::PPhysicsModel* model);
    void applyBoundsFlag(std::uint32_t bit, bool set);
    void releaseDrivers();
    void releaseUvAnimations();
    // The joints instance index's palettes were made for (its mesh's checked
    // joint count at creation).
    std::uint32_t paletteJointCount(std::uint32_t index) const;

    // Per model instance, taken once: checking a mesh walks every joint's
    // parent, and its palettes never grow.
    Zizuz::PArray<std::uint32_t> m_paletteJoints;
    // The model instances by world matrix, made once the instances are
    // built: an open-addressed table (a power of two, at least twice the
    // instances) of list places, the first place for a shared matrix. Not
    // used (the list is walked) while the instances are released or once
    // the list's size differs from the indexed one.
    struct InstanceSlot {
        const Zizuz::PWorldMatrix* m_worldMatrix;
        std::uint32_t m_index;
    };
    void indexModelInstances();
    Zizuz::PArray<InstanceSlot> m_instanceIndex;
    std::uint32_t m_indexedInstances = 0;
    // The nodes the last update's walk read, whose lines the next update
    // asks for a little ahead of its own walk: a field updates its
    // controllers one after another, so they were last touched a whole
    // crowd ago.
    FNodeWalkHints m_nodeWalkHints;
};

// A box (half extents), capsule or cylinder (radius, height), plane (four
// values) or sphere (radius) in the cluster, with its mass and, when given,
// its transform; null for another kind.
Zizuz::PPhysics::PPhysicsShape* createPhysicsShape(Zizuz::PCluster* cluster, std::int32_t kind, const float* dimensions,
                                                  const Zizuz::Math::Matrix4* transform, float mass);

// The hook through which the teardown waits for the render thread under the
// application's render mutex; framework/app installs it, null runs nothing.
using FRenderThreadWait = void (*)();
void setRenderThreadWait(FRenderThreadWait wait);
