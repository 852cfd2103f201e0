// The per-frame pose update of the model controller.
#include <cstring>

#include "engine/geometry/mesh.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_drivers.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/spring_joint.h"
#include "framework/animation/model_nodes.h"
#include "framework/core/math_helpers.h"

using namespace Zizuz;
using Zizuz::PRendering::PMeshInstance;

namespace {

// Entry 0 the identity, entry j + 1 world[parent] x local[j] in joint order.
void rebuildPalette(const PMeshInstance& instance, Math::Matrix4* palette) {
    const std::uint32_t joints = FDaeObjects::checkedJointCount(instance.m_mesh);
    if (palette == nullptr || joints == 0 || instance.m_currentPose.count() < joints) {
        return;
    }
    palette[0] = Math::Matrix4::identity();
    for (std::uint32_t joint = 0; joint < joints; ++joint) {
        const std::int32_t parent = instance.m_mesh->m_matrixParents[joint];
        multiplyAffine(palette[parent + 1], palette[joint + 1], instance.m_currentPose[joint].toMatrix4());
    }
}

}  // namespace

void FDaeController::rebuildPalettes(Zizuz::PArray<Zizuz::Math::Matrix4*>& palettes) {
    for (std::uint32_t index = 0; index < m_modelInstances.count() && index < palettes.count(); ++index) {
        rebuildPalette(*m_modelInstances[index], palettes[index]);
    }
}

void FDaeController::update(float dt) {
    updateUvAnimations(dt);
    const std::uint32_t switches = getJointSwitches();
    const bool ikOn = (switches & kJointSwitchIk) != 0;
    for (FDaeControlJoint* control : m_controlJoints) {
        control->restore();
    }
    restoreIkPose();
    if (m_characterController != nullptr && dt != 0.0f) {
        m_characterController->move(dt, nullptr);
    }
    if (m_animationController != nullptr) {
        for (PMeshInstance* instance : m_modelInstances) {
            for (std::uint32_t& word : instance->m_jointFlags) {
                word = 0;
            }
        }
        m_animationController->update(dt);
        for (MatrixWatcher* watcher : m_matrixWatchers) {
            if (watcher->m_node != nullptr) {
                watcher->m_matrix = watcher->m_node->m_localMatrix.toMatrix4();
            }
        }
    }
    if (ikOn) {
        saveIkPose();
    }
    if (m_animationController == nullptr || !m_animationController->m_suspended) {
        for (FDaeUniqueJoint* unique : m_uniqueJoints) {
            unique->step();
        }
    }
    if (m_ikChains.count() != 0) {
        rebuildPalettes(m_posePalettes);
    }
    for (FDaeTransformBlend* blend : m_transformBlends) {
        blend->step(dt);
    }
    for (FDaeControlJoint* control : m_controlJoints) {
        control->step();
    }
    if (m_rootNode != nullptr) {
        propagateNodeMatrices(m_rootNode, Math::Matrix4::identity());
    }
    // Control joints read their parents' world matrices too (next frame).
    const bool palettesRead = m_nodeHandles.count() != 0 || m_springJoints.count() != 0 || m_ikChains.count() != 0 ||
                              m_controlJoints.count() != 0;
    if (palettesRead) {
        rebuildPalettes(m_worldPalettes);
    }
    if (m_ikEnabled && ikOn) {
        for (FDaeIkJoint* chain : m_ikChains) {
            chain->m_timeStep = dt;
            chain->solve();
        }
    }
    if ((switches & kJointSwitchSprings) != 0) {
        for (FDaeSpringJoint* spring : m_springJoints) {
            spring->update(dt);
        }
    }
    if (palettesRead) {
        rebuildPalettes(m_worldPalettes);
    }
    updateNodeHandles();
    updateKinematicBodies();
    for (FDaeBillboard* billboard : m_billboards) {
        billboard->step(cameraPosition());
    }
    for (PMeshInstance* instance : m_modelInstances) {
        if (instance->m_localToWorldMatrix == nullptr) {
            continue;
        }
        const Math::Matrix4 world = instance->m_localToWorldMatrix->getMatrix().toMatrix4();
        const float volume = Math::length(world.getCol(0).getXYZ()) * Math::length(world.getCol(1).getXYZ()) *
                             Math::length(world.getCol(2).getXYZ());
        if (volume > 0.0f) {
            instance->m_exFlags |= 0x40u;
        } else {
            instance->m_exFlags &= ~0x40u;
        }
    }
}
