// The per-frame pose update of the model controller.
#include <cstring>

#include <emmintrin.h>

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

// out = a x b for affine matrices: the fourth row is (0, 0, 0, 1). Inline,
// straight from the stored pose and four lanes at a time in the order of
// the vector sums (so the same bits): every joint of every palette goes
// through it each frame.
inline void multiplyPoseMatrix(Math::Matrix4& out, const Math::Matrix4& a, const PMatrix4& pose) {
    const float* b = pose.m_elements;
    const __m128 a0 = _mm_loadu_ps(a.getCol(0).m_elements);
    const __m128 a1 = _mm_loadu_ps(a.getCol(1).m_elements);
    const __m128 a2 = _mm_loadu_ps(a.getCol(2).m_elements);
    const __m128 a3 = _mm_loadu_ps(a.getCol(3).m_elements);
    // The axes' fourth words 0, the translation's 1.
    const __m128 keepXyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 unitW = _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f);
    __m128 columns[4];
    for (int j = 0; j < 4; ++j) {
        const float* c = b + 4 * j;
        const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(c[0])), _mm_mul_ps(a1, _mm_set1_ps(c[1]))),
                                      _mm_mul_ps(a2, _mm_set1_ps(c[2])));
        columns[j] = _mm_and_ps(j == 3 ? _mm_add_ps(sum, a3) : sum, keepXyz);
    }
    columns[3] = _mm_or_ps(columns[3], unitW);
    for (int j = 0; j < 4; ++j) {
        _mm_storeu_ps(out.getCol(j).m_elements, columns[j]);
    }
}

// The joints a palette can be built for, of those the instance's mesh
// checks out to: 0 when it has none or its pose is short.
std::uint32_t paletteJoints(const PMeshInstance& instance, const Math::Matrix4* palette, std::uint32_t checked) {
    return palette == nullptr || instance.m_currentPose.count() < checked ? 0 : checked;
}

// Entry 0 the identity, entry j + 1 world[parent] x local[j] in joint order,
// from joint first on: the entries before it stand as they are.
void rebuildPalette(const PMeshInstance& instance, Math::Matrix4* palette, std::uint32_t first, std::uint32_t checked) {
    const std::uint32_t joints = paletteJoints(instance, palette, checked);
    if (joints == 0) {
        return;
    }
    palette[0] = Math::Matrix4::identity();
    const std::int32_t* parents = instance.m_mesh->m_matrixParents.begin();
    const PMatrix4* pose = instance.m_currentPose.begin();
    for (std::uint32_t joint = first; joint < joints; ++joint) {
        multiplyPoseMatrix(palette[joint + 1], palette[parents[joint] + 1], pose[joint]);
    }
}

}  // namespace

std::uint32_t FDaeController::paletteJointCount(std::uint32_t index) const {
    return index < m_paletteJoints.count() ? m_paletteJoints[index] : 0;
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
        for (std::uint32_t index = 0; index < m_modelInstances.count() && index < m_posePalettes.count(); ++index) {
            rebuildPalette(*m_modelInstances[index], m_posePalettes[index], 0, paletteJointCount(index));
        }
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
    // With nothing moving joints since the pose palette was built, the
    // world palette is that palette.
    const bool poseIsWorld = m_ikChains.count() != 0 && m_transformBlends.count() == 0 && m_controlJoints.count() == 0;
    if (palettesRead) {
        for (std::uint32_t index = 0; index < m_modelInstances.count() && index < m_worldPalettes.count(); ++index) {
            const PMeshInstance& instance = *m_modelInstances[index];
            const std::uint32_t built = paletteJoints(instance, m_worldPalettes[index], paletteJointCount(index));
            if (poseIsWorld && built != 0 && index < m_posePalettes.count() && m_posePalettes[index] != nullptr) {
                std::memcpy(m_worldPalettes[index], m_posePalettes[index], (built + 1) * sizeof(Math::Matrix4));
            } else {
                rebuildPalette(instance, m_worldPalettes[index], 0, paletteJointCount(index));
            }
        }
    }
    if (m_ikEnabled && ikOn) {
        for (FDaeIkJoint* chain : m_ikChains) {
            chain->m_timeStep = dt;
            chain->solve();
        }
    }
    if ((switches & kJointSwitchSprings) != 0) {
        // The springs of one root node share its placement's inverse.
        const Zizuz::PScene::PNode* placedBy = nullptr;
        FDaeSpringJoint::Placement placement;
        for (std::uint32_t index = 0; index < m_springJoints.count(); ++index) {
            FDaeSpringJoint* spring = m_springJoints[index];
            if (index == 0 || spring->m_rootNode != placedBy) {
                placedBy = spring->m_rootNode;
                placement = FDaeSpringJoint::placementOf(placedBy);
            }
            spring->update(dt, placement);
        }
    }
    if (palettesRead) {
        // Since the build above only chains and springs moved joints, each
        // its own and those below: the palette is built again from the
        // first of those on, parents coming before their children.
        for (std::uint32_t index = 0; index < m_modelInstances.count() && index < m_worldPalettes.count(); ++index) {
            const PMeshInstance* instance = m_modelInstances[index];
            std::uint32_t first = ~0u;
            for (const FDaeIkJoint* chain : m_ikChains) {
                if (chain->m_instance == instance && chain->m_links.count() != 0) {
                    const std::int32_t root = chain->m_links[chain->m_links.count() - 1].m_joint;
                    first = root >= 0 && static_cast<std::uint32_t>(root) < first ? static_cast<std::uint32_t>(root) : first;
                }
            }
            for (const FDaeSpringJoint* spring : m_springJoints) {
                first = spring->m_instance == instance && spring->m_joint < first ? spring->m_joint : first;
            }
            if (first != ~0u) {
                rebuildPalette(*instance, m_worldPalettes[index], first, paletteJointCount(index));
            }
        }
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
