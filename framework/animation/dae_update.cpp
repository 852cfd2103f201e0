// The per-frame pose update of the model controller.
#include <cstring>

#include "engine/core/prefetch.h"
#include "engine/geometry/mesh.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/affine_product.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/flushed_denormals.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_drivers.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/spring_joint.h"
#include "framework/animation/model_nodes.h"
#include "framework/core/math_helpers.h"

using namespace Zizuz;
using Zizuz::PRendering::PMeshInstance;

namespace {

// The joints a palette can be built for, of those the instance's mesh
// checks out to: 0 when it has none or its pose is short.
std::uint32_t paletteJoints(const PMeshInstance& instance, const Math::Matrix4* palette, std::uint32_t checked) {
    return palette == nullptr || instance.m_currentPose.count() < checked ? 0 : checked;
}

// Entry 0 the identity, entry j + 1 world[parent] x local[j] in joint order,
// from joint first on: the entries before it stand as they are. With copy,
// each entry built is stored there too (the world palette starts as the
// pose palette: one walk writes both instead of a build and a copy).
void rebuildPalette(const PMeshInstance& instance, Math::Matrix4* palette, std::uint32_t first, std::uint32_t checked,
                    Math::Matrix4* copy = nullptr) {
    const std::uint32_t joints = paletteJoints(instance, palette, checked);
    if (joints == 0) {
        return;
    }
    palette[0] = Math::Matrix4::identity();
    if (copy != nullptr) {
        copy[0] = palette[0];
    }
    const std::int32_t* parents = instance.m_mesh->m_matrixParents.begin();
    const PMatrix4* pose = instance.m_currentPose.begin();
    // Two loops, so that neither asks about the copy at every joint.
    if (copy == nullptr) {
        for (std::uint32_t joint = first; joint < joints; ++joint) {
            PScene::multiplyAffine(palette[parents[joint] + 1], pose[joint].m_elements, palette[joint + 1]);
        }
        return;
    }
    for (std::uint32_t joint = first; joint < joints; ++joint) {
        PScene::multiplyAffine(palette[parents[joint] + 1], pose[joint].m_elements, palette[joint + 1]);
        copy[joint + 1] = palette[joint + 1];
    }
}

// length(column 0) x length(column 1) x length(column 2) of a packed
// transform, each length summed as Math::length sums it ((x x + y y) + z z),
// the three roots taken at once. The packed groups are (column 1, x of
// column 0), (column 2, y of column 0), (translation, z of column 0).
float columnLengthProduct(const PMatrix4x3& world) {
    const float* e = world.m_elements;
    __m128 x = _mm_loadu_ps(e);
    __m128 y = _mm_loadu_ps(e + 4);
    __m128 z = _mm_loadu_ps(e + 8);
    x = _mm_mul_ps(x, x);
    y = _mm_mul_ps(y, y);
    z = _mm_mul_ps(z, z);
    __m128 firstColumn = _mm_setzero_ps();
    // Lanes: (e0, e4, e8, -) squared, then (e1, e5, e9, -), (e2, e6, e10, -)
    // and (e3, e7, e11, -): column 0 is the last one.
    _MM_TRANSPOSE4_PS(x, y, z, firstColumn);
    const __m128 otherColumns = _mm_add_ps(_mm_add_ps(x, y), z);
    const __m128 column0 = _mm_add_ss(_mm_add_ss(firstColumn, PScene::broadcastLane<1>(firstColumn)),
                                      PScene::broadcastLane<2>(firstColumn));
    const __m128 lengths = _mm_sqrt_ps(otherColumns);
    const float length0 = _mm_cvtss_f32(_mm_sqrt_ss(column0));
    return length0 * _mm_cvtss_f32(lengths) * _mm_cvtss_f32(PScene::broadcastLane<1>(lengths));
}

// Which entries of one instance's world palette still follow from their
// parents while the chains and springs move joints: each entry's stamp and
// the stamp its parent had when the entry was built. An entry built before
// its parent was built again is stale, and so is everything below it; the
// rest need not be built a second time.
class PaletteStamps {
public:
    static constexpr std::uint32_t kCapacity = 128;

    // Tracks instance's palette of joints entries, all standing; false (and
    // tracking nothing) past kCapacity.
    bool start(const PMeshInstance* instance, std::uint32_t joints) {
        m_instance = nullptr;
        if (instance == nullptr || joints > kCapacity) {
            return false;
        }
        m_instance = instance;
        m_parents = instance->m_mesh->m_matrixParents.begin();
        m_joints = joints;
        m_clock = 0;
        std::memset(m_stamps, 0, joints * sizeof m_stamps[0]);
        std::memset(m_seen, 0, joints * sizeof m_seen[0]);
        return true;
    }
    bool tracks(const PMeshInstance* instance) const { return instance != nullptr && instance == m_instance; }
    // A driver built joint's entry from its parent's as it stands.
    void built(std::uint32_t joint) {
        if (joint >= m_joints) {
            return;
        }
        m_stamps[joint] = ++m_clock;
        m_seen[joint] = stampOf(m_parents[joint]);
    }
    void builtChain(const FDaeIkJoint& chain) {
        for (std::uint32_t index = chain.m_links.count(); index-- > 0;) {
            built(static_cast<std::uint32_t>(chain.m_links[index].m_joint));
        }
        for (const std::uint32_t follower : chain.m_followers) {
            built(follower);
        }
    }
    // The stale entries from joint first on built again, parents first.
    void rebuildStale(Math::Matrix4* palette, std::uint32_t first, std::uint32_t joints) {
        const PMatrix4* pose = m_instance->m_currentPose.begin();
        for (std::uint32_t joint = first; joint < joints; ++joint) {
            if (m_seen[joint] != stampOf(m_parents[joint])) {
                PScene::multiplyAffine(palette[m_parents[joint] + 1], pose[joint].m_elements, palette[joint + 1]);
                built(joint);
            }
        }
    }

private:
    std::uint32_t stampOf(std::int32_t joint) const { return joint < 0 ? 0 : m_stamps[joint]; }

    const PMeshInstance* m_instance = nullptr;
    const std::int32_t* m_parents = nullptr;
    std::uint32_t m_joints = 0;
    std::uint32_t m_clock = 0;
    std::uint32_t m_stamps[kCapacity];
    std::uint32_t m_seen[kCapacity];
};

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
    // The nodes the walk below reads, asked for while the pose palette is
    // built; a node's links and local matrix take its first two lines.
    for (std::uint32_t index = 0; index < m_nodeWalkHints.m_count; ++index) {
        const char* node = reinterpret_cast<const char*>(m_nodeWalkHints.m_nodes[index]);
        prefetchForRead(node);
        prefetchForRead(node + 64);
    }
    if (ikOn) {
        saveIkPose();
    }
    if (m_animationController == nullptr || !m_animationController->m_suspended) {
        for (FDaeUniqueJoint* unique : m_uniqueJoints) {
            unique->step();
        }
    }
    // With nothing moving joints between the pose palette's build and the
    // chains (no transform blends, no control joints), the world palette
    // starts as that palette.
    const bool poseIsWorld = m_ikChains.count() != 0 && m_transformBlends.count() == 0 && m_controlJoints.count() == 0;
    if (m_ikChains.count() != 0) {
        for (std::uint32_t index = 0; index < m_modelInstances.count() && index < m_posePalettes.count(); ++index) {
            const PMeshInstance& instance = *m_modelInstances[index];
            Math::Matrix4* world = poseIsWorld && index < m_worldPalettes.count() && m_posePalettes[index] != nullptr &&
                                           paletteJoints(instance, m_worldPalettes[index], paletteJointCount(index)) != 0
                                       ? m_worldPalettes[index]
                                       : nullptr;
            rebuildPalette(instance, m_posePalettes[index], 0, paletteJointCount(index), world);
        }
    }
    for (FDaeTransformBlend* blend : m_transformBlends) {
        blend->step(dt);
    }
    for (FDaeControlJoint* control : m_controlJoints) {
        control->step();
    }
    if (m_rootNode != nullptr) {
        m_nodeWalkHints.m_count = 0;
        propagateNodeMatrices(m_rootNode, Math::Matrix4::identity(), &m_nodeWalkHints);
    }
    // Control joints read their parents' world matrices too (next frame).
    const bool palettesRead = m_nodeHandles.count() != 0 || m_springJoints.count() != 0 || m_ikChains.count() != 0 ||
                              m_controlJoints.count() != 0;
    if (palettesRead) {
        for (std::uint32_t index = 0; index < m_modelInstances.count() && index < m_worldPalettes.count(); ++index) {
            const PMeshInstance& instance = *m_modelInstances[index];
            const std::uint32_t built = paletteJoints(instance, m_worldPalettes[index], paletteJointCount(index));
            // Written beside the pose palette above.
            if (!(poseIsWorld && built != 0 && index < m_posePalettes.count() && m_posePalettes[index] != nullptr)) {
                rebuildPalette(instance, m_worldPalettes[index], 0, paletteJointCount(index));
            }
        }
    }
    // The chains and springs of the first driven instance (a character's
    // skeleton) are followed entry by entry; other instances are built
    // again from their first driven joint on.
    PaletteStamps stamps;
    if (palettesRead) {
        const PMeshInstance* driven = m_ikChains.count() != 0      ? m_ikChains[0]->m_instance
                                      : m_springJoints.count() != 0 ? m_springJoints[0]->m_instance
                                                                    : nullptr;
        for (std::uint32_t index = 0; driven != nullptr && index < m_modelInstances.count(); ++index) {
            if (m_modelInstances[index] == driven && index < m_worldPalettes.count() &&
                paletteJoints(*driven, m_worldPalettes[index], paletteJointCount(index)) != 0) {
                stamps.start(driven, paletteJointCount(index));
                break;
            }
        }
    }
    if (m_ikEnabled && ikOn) {
        for (FDaeIkJoint* chain : m_ikChains) {
            chain->m_timeStep = dt;
        }
        // Two chains that do not meet (a character's legs) are solved
        // together, to the same poses as one after the other.
        for (std::uint32_t index = 0; index < m_ikChains.count();) {
            FDaeIkJoint* chain = m_ikChains[index];
            FDaeIkJoint* next = index + 1 < m_ikChains.count() ? m_ikChains[index + 1] : nullptr;
            bool solved[2] = {false, false};
            if (next != nullptr && FDaeIkJoint::independent(*chain, *next)) {
                FDaeIkJoint::solvePair(*chain, *next, solved);
            } else {
                solved[0] = chain->solve();
                next = nullptr;
            }
            if (solved[0] && stamps.tracks(chain->m_instance)) {
                stamps.builtChain(*chain);
            }
            if (next != nullptr && solved[1] && stamps.tracks(next->m_instance)) {
                stamps.builtChain(*next);
            }
            index += next != nullptr ? 2 : 1;
        }
    }
    if ((switches & kJointSwitchSprings) != 0) {
        const FDaeFlushedDenormals flushed;
        // The springs of one root node share its placement's inverse.
        const Zizuz::PScene::PNode* placedBy = nullptr;
        const FDaeSpringJoint::Placement* placement = nullptr;
        for (std::uint32_t index = 0; index < m_springJoints.count(); ++index) {
            FDaeSpringJoint* spring = m_springJoints[index];
            if (index == 0 || spring->m_rootNode != placedBy) {
                placedBy = spring->m_rootNode;
                placement = &spring->rootPlacement();
            }
            if (spring->update(dt, *placement) && stamps.tracks(spring->m_instance)) {
                stamps.built(spring->m_joint);
            }
        }
    }
    if (palettesRead) {
        // Since the build above only chains and springs moved joints, each
        // its own and those below: the palette is built again from the
        // first of those on, parents coming before their children (for the
        // followed instance, only the entries left stale).
        for (std::uint32_t index = 0; index < m_modelInstances.count() && index < m_worldPalettes.count(); ++index) {
            const PMeshInstance* instance = m_modelInstances[index];
            if (paletteJoints(*instance, m_worldPalettes[index], paletteJointCount(index)) == 0) {
                continue;
            }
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
            if (first != ~0u && stamps.tracks(instance)) {
                stamps.rebuildStale(m_worldPalettes[index], first, paletteJointCount(index));
            } else if (first != ~0u) {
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
        if (columnLengthProduct(instance->m_localToWorldMatrix->getMatrix()) > 0.0f) {
            instance->m_exFlags |= 0x40u;
        } else {
            instance->m_exFlags &= ~0x40u;
        }
    }
}
