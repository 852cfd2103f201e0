// Mesh-instance operations on the pose outside drawing: culling bounds
// from the pose, sharing another instance's pose, and giving the pose
// arrays back.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Poses up to this many matrices (the root included) are walked on the stack.
constexpr std::uint32_t kStackPoseEntries = 128;
constexpr std::uint32_t kNoMatrix = 0xFFFFFFFF;

bool g_badJointBoxLogged = false;

std::int32_t parentOf(const PMesh& mesh, std::uint32_t index) {
    return index < mesh.m_matrixParents.count() ? mesh.m_matrixParents[index] : -1;
}

// The axis-aligned box around a box (centre, half extent) placed by m.
void placeBox(const Math::Matrix4& m, const float centre[3], const float half[3], float outMin[3], float outMax[3]) {
    for (int row = 0; row < 3; ++row) {
        float c = m.getElem(3, row);
        float h = 0.0f;
        for (int column = 0; column < 3; ++column) {
            c += m.getElem(column, row) * centre[column];
            h += std::fabs(m.getElem(column, row)) * half[column];
        }
        outMin[row] = c - h;
        outMax[row] = c + h;
    }
}

}  // namespace

PResult PMeshInstance::updateBoundsFromPose() {
    if (m_bounds == nullptr || m_mesh == nullptr || m_mesh->m_skeletonBounds.count() == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t entries = 1u + m_currentPose.count();
    Math::Matrix4 stack[kStackPoseEntries];
    Math::Matrix4* pose = stack;
    void* heap = nullptr;
    if (entries > kStackPoseEntries) {
        heap = memAlignedAlloc(std::uint64_t{entries} * sizeof(Math::Matrix4), 16);
        if (heap == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        pose = static_cast<Math::Matrix4*>(heap);
    }
    computePoseMatrices(pose);

    float unionMin[3];
    float unionMax[3];
    bool first = true;
    for (const PGeometry::PSkeletonJointBounds& box : m_mesh->m_skeletonBounds) {
        std::uint32_t entry = 0;
        if (box.m_hierarchyMatrixIndex != kNoMatrix) {
            if (box.m_hierarchyMatrixIndex < entries - 1) {
                entry = box.m_hierarchyMatrixIndex + 1;
            } else if (!g_badJointBoxLogged) {
                // A damaged mesh; the box still counts, unplaced.
                g_badJointBoxLogged = true;
                logPrintf(1, "Joint box names matrix %u of a pose of %u; it is placed at the root\n",
                          box.m_hierarchyMatrixIndex, entries - 1);
            }
        }
        const float half[3] = {box.m_size[0] * 0.5f, box.m_size[1] * 0.5f, box.m_size[2] * 0.5f};
        const float centre[3] = {box.m_min[0] + half[0], box.m_min[1] + half[1], box.m_min[2] + half[2]};
        float placedMin[3];
        float placedMax[3];
        placeBox(pose[entry], centre, half, placedMin, placedMax);
        for (int axis = 0; axis < 3; ++axis) {
            unionMin[axis] = first ? placedMin[axis] : std::min(unionMin[axis], placedMin[axis]);
            unionMax[axis] = first ? placedMax[axis] : std::max(unionMax[axis], placedMax[axis]);
        }
        first = false;
    }
    PMemoryBase::operator delete(heap);
    for (int axis = 0; axis < 3; ++axis) {
        m_bounds->m_min[axis] = unionMin[axis];
        m_bounds->m_size[axis] = unionMax[axis] - unionMin[axis];
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PMeshInstance::sharePoseWith(PMeshInstance* source) {
    if (source == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (source == this) {
        // Already its own pose; re-adopting would orphan the owned arrays.
        return ZE_RESULT_NO_ERROR;
    }
    if (m_mesh == nullptr || source->m_mesh == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    const std::uint32_t count = m_mesh->m_defaultPose.count();
    // The source's own arrays are read as well: released ones hold nothing to share.
    if (source->m_mesh->m_defaultPose.count() < count || source->m_currentPose.count() < count ||
        source->m_poseMatrixValues.count() < count) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        if (parentOf(*m_mesh, index) != parentOf(*source->m_mesh, index)) {
            return ZE_RESULT_NOT_INITIALIZED;
        }
    }
    // This mesh's count: its own walks and palettes never reach the source's extra matrices.
    m_currentPose.adopt(source->m_currentPose.m_els, count | PArray<PMatrix4, 4>::kNotOwned);
    m_poseMatrixValues.adopt(source->m_poseMatrixValues.m_els, count | PArray<float>::kNotOwned);
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
