// Channel target binds: small value objects that tie the abstract targets of
// a set to live objects (scene-node matrices, mesh joints, data members,
// methods, static functions and shader parameters), and the gathering of
// binds for the objects of an entity.
#pragma once

#include <cstdint>

#include "engine/animation/network_instance.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PClassDescriptor;

namespace PRendering {
class PMeshInstance;
class PParameterBuffer;
}  // namespace PRendering
namespace PScene {
class PNode;
}

namespace PAnimation {

class PAnimationChannelTarget;

// Maps a chosen object to the one to use; a null answer keeps the object.
class PAnimationBindRedirect {
public:
    virtual ~PAnimationBindRedirect() = default;
    virtual void* redirect(void* object) = 0;
};

class PAnimationChannelTargetBind {
public:
    virtual ~PAnimationChannelTargetBind() = default;
    // Fills the unbound records whose targets this bind resolves; the first
    // bind that succeeds for a target wins. 1 for null arrays with a count.
    virtual PResult bind(PAnimationNetworkInstanceTarget* records, const PAnimationChannelTarget* targets,
                         std::uint32_t count) = 0;

protected:
    void* redirected(void* object) const;

public:
    PAnimationBindRedirect* m_redirect = nullptr;
};

// Kind-1 targets by node name in the subtree below the node; a name is
// matched up to its first "#", names beginning with "#" match nothing.
class PAnimationChannelTargetBindScene : public PAnimationChannelTargetBind {
public:
    explicit PAnimationChannelTargetBindScene(PScene::PNode* root) : m_root(root) {}
    PResult bind(PAnimationNetworkInstanceTarget* records, const PAnimationChannelTarget* targets,
                 std::uint32_t count) override;

    PScene::PNode* m_root;
};

// Kind-1 targets by joint name of a skinned mesh instance; only joints the
// pose, the joint flags and the joint names all hold.
class PAnimationChannelTargetBindSceneToMeshInstance : public PAnimationChannelTargetBind {
public:
    explicit PAnimationChannelTargetBindSceneToMeshInstance(PRendering::PMeshInstance* instance)
        : m_meshInstance(instance) {}
    PResult bind(PAnimationNetworkInstanceTarget* records, const PAnimationChannelTarget* targets,
                 std::uint32_t count) override;

    PRendering::PMeshInstance* m_meshInstance;
};

// Kind-2 targets: a dotted member path from the class, optional array index.
class PAnimationChannelTargetBindDataMember : public PAnimationChannelTargetBind {
public:
    PAnimationChannelTargetBindDataMember(PClassDescriptor* type, void* object) : m_class(type), m_object(object) {}
    PResult bind(PAnimationNetworkInstanceTarget* records, const PAnimationChannelTarget* targets,
                 std::uint32_t count) override;

    PClassDescriptor* m_class;
    void* m_object;
};

// Kind-3 targets: a script method taking one const Vector4 *.
class PAnimationChannelTargetBindMethod : public PAnimationChannelTargetBind {
public:
    PAnimationChannelTargetBindMethod(PClassDescriptor* type, void* object) : m_class(type), m_object(object) {}
    PResult bind(PAnimationNetworkInstanceTarget* records, const PAnimationChannelTarget* targets,
                 std::uint32_t count) override;

    PClassDescriptor* m_class;
    void* m_object;
};

// Kind-4 targets: a static script function taking one const Vector4 *.
class PAnimationChannelTargetBindFunction : public PAnimationChannelTargetBind {
public:
    explicit PAnimationChannelTargetBindFunction(PClassDescriptor* type) : m_class(type) {}
    PResult bind(PAnimationNetworkInstanceTarget* records, const PAnimationChannelTarget* targets,
                 std::uint32_t count) override;

    PClassDescriptor* m_class;
};

// Kind-5 targets: a shader parameter inside a parameter buffer, the bind's
// own or, without one, the target's buffer or material.
class PAnimationChannelTargetBindShaderParameter : public PAnimationChannelTargetBind {
public:
    explicit PAnimationChannelTargetBindShaderParameter(PRendering::PParameterBuffer* buffer) : m_buffer(buffer) {}
    PResult bind(PAnimationNetworkInstanceTarget* records, const PAnimationChannelTarget* targets,
                 std::uint32_t count) override;

    PRendering::PParameterBuffer* m_buffer;
};

// The name hash of the scene bind: 1973, then h x 33 + (c & 0x1f) per byte.
std::uint32_t hashTargetName(const char* text, std::uint32_t length);

// Creates the binds for the entity's objects and builds the instance with them.
PResult bindToObjects(PAnimationNetworkInstance& instance, PAnimationTargetBlenderController* targetBlender,
                      PAnimationSet* set, const PTypedObject* objects, std::uint32_t objectCount);

}  // namespace PAnimation
}  // namespace Zizuz
