// The matrix palette, the transform block and the bone palettes.
#include "engine/rendering/renderer/transform_parameters.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/renderer/bone_palette_stage.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/parameter_block.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/renderer/render_thread_identity.h"
#include "engine/rendering/renderer/shader_semantics.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Bone matrices of a segment made on the stack; more go on the heap.
constexpr std::uint32_t kLocalBoneMatrices = 64;

using Math::Matrix4;
using Math::Vector4;

// Gates the message of writeBoneMatrices about an element type it can't lay out.
PLogOnce g_unknownBoneTypeWarning;
// Gates the message of checkSegmentIndices; the check itself still runs and answers for each
// segment.
PLogOnce g_badSegmentIndexWarning;

// Copies the floats as bytes, so the source array needs neither the type nor the alignment of a
// Matrix4.
Matrix4 matrixAt(const float* values) {
    Matrix4 m;
    std::memcpy(static_cast<void*>(&m), values, sizeof m);
    return m;
}

// Writes the segment's bone matrices into the slot of a 143 parameter.
void writeBoneMatrices(std::uint8_t* slot, std::uint32_t bytes, std::uint8_t elementType, const PRenderContext& context) {
    if (elementType != kDataTypeMatrix3x4 && elementType != kDataTypeMatrix4x4) {
        if (g_unknownBoneTypeWarning.first()) {
            logPrintf(1, "Could not process skeleton matrices of unknown PTypeID:%d\n", static_cast<int>(elementType));
        }
        // The slot keeps the zeros that buildTransformParameters put there, without an end marker.
        return;
    }
    const bool threeByFour = elementType == kDataTypeMatrix3x4;
    const std::uint32_t each = threeByFour ? 48 : 64;
    // Only whole matrices count: a slot of 200 bytes has room for four of 48 bytes or three of 64,
    // and the last 8 bytes stay unused.
    const std::uint32_t room = bytes / each;
    const PGeometry::PMeshSegment* segment = context.m_meshSegment;
    const PMesh* mesh = context.m_meshInstance != nullptr ? context.m_meshInstance->m_mesh : nullptr;
    const std::uint32_t bones = segment != nullptr ? segment->m_skinBones.count() : 0;
    std::uint32_t written = 0;
    for (; written < bones && written < room; ++written) {
        const PGeometry::PSkinBoneRemap& bone = segment->m_skinBones[written];
        // Entry 0 of the palette comes before the hierarchy's matrices, so hierarchy index n is
        // found at entry n + 1.
        const std::uint32_t entry = 1u + bone.m_hierarchyMatrixIndex;
        // The first bone that can't be resolved ends the list, and the marker below then stands in
        // its place. Skipping it instead would shift the later bones to wrong numbers.
        if (mesh == nullptr || entry >= context.m_matrixPaletteCount || bone.m_skeletonMatrixIndex >= mesh->m_skeletonMatrices.count()) {
            break;
        }
        // The skeleton matrix is applied to a vertex first and the palette matrix second, so the
        // order of the factors matters.
        const Matrix4 m = context.m_matrixPalette[entry] * mesh->m_skeletonMatrices[bone.m_skeletonMatrixIndex].toMatrix4();
        const float* values = reinterpret_cast<const float*>(&m);
        std::uint8_t* destination = slot + written * each;
        if (threeByFour) {
            // Keeps the first three floats of each column and drops the fourth: four columns of 12
            // bytes make the 48 bytes of one matrix.
            for (std::uint32_t column = 0; column < 4; ++column) {
                std::memcpy(destination + column * 12, values + column * 4, 12);
            }
        } else {
            std::memcpy(destination, values, 64);
        }
    }
    // Marks the end of the list in the first four bytes of the next free matrix. With room for
    // four 48-byte matrices and two written, the marker lies at byte 96; a full slot has none.
    if (written < room) {
        const std::uint32_t marker = 0xFFFFFFFFu;
        std::memcpy(slot + written * each, &marker, sizeof marker);
    }
}

// Writes which structured buffer, and which copy of it, a draw reads for its bones. The copy
// number is taken now, so a later updateBonePalettes does not change a record already made.
void putBonePaletteRecord(const PParameterBlockWriter& writer, const PShaderParameterDefinition& definition,
                          const PArray<PStructuredBuffer*>& buffers, std::uint32_t segment) {
    PShaderParameterCaptureBufferStructuredBuffer record;
    // A segment past the end of the list gets a record with a null buffer and copy 0, the same as
    // a segment without bones.
    record.m_structuredBuffer = segment < buffers.count() ? buffers[segment] : nullptr;
    record.m_textureBufferIndex = record.m_structuredBuffer != nullptr ? record.m_structuredBuffer->m_currentBuffer : 0;
    (void)writer.write(definition, &record, sizeof record);
}

}  // namespace

// The extra entry is the one ahead of the pose matrices. The bounds checks on palette entries
// compare with this count, not with the number of bones.
std::uint32_t getMatrixPaletteCount(const PMeshInstance& instance) {
    return 1u + instance.m_currentPose.count();
}

// The caller provides the memory; updateBonePalettes allocates getMatrixPaletteCount matrices,
// aligned to 16 bytes, for it.
void computeMatrixPalette(const PMeshInstance& instance, Matrix4* palette) {
    instance.computeGlobalMatrices(palette);
}

// Finds one matrix by walking up its parents, without building a whole palette. With parents {-1,
// 0, 1} and index 2 the result is world * pose[0] * pose[1] * pose[2].
Matrix4 getSkeletonMatrixWorld(const PMeshInstance& instance, std::uint32_t index) {
    const std::uint32_t count = instance.m_currentPose.count();
    // An index past the pose gives the plain identity, without the instance's world matrix.
    if (index >= count) {
        return Matrix4::identity();
    }
    const PArray<std::int32_t>* parents = instance.m_mesh != nullptr ? &instance.m_mesh->m_matrixParents : nullptr;
    Matrix4 m = instance.m_currentPose[index].toMatrix4();
    std::uint32_t current = index;
    // Each step goes to a parent below the current index, so the walk ends.
    for (;;) {
        // A missing mesh or a parent list that is too short makes the matrix count as a root.
        const std::int32_t parent = parents != nullptr && current < parents->count() ? (*parents)[current] : -1;
        // A parent that is not below its child also ends the walk; following it could loop forever
        // on a cyclic list.
        if (parent < 0 || static_cast<std::uint32_t>(parent) >= current) {
            break;
        }
        // The parent goes on the left, so that it acts after everything gathered below it.
        m = instance.m_currentPose[static_cast<std::uint32_t>(parent)].toMatrix4() * m;
        current = static_cast<std::uint32_t>(parent);
    }
    return instance.getWorldMatrix() * m;
}

// Tells whether the segment's indices all fit the palette and the mesh's skeleton matrices, so
// that a draw can be refused before they are used.
bool checkSegmentIndices(const PMeshInstance& instance, const PGeometry::PMeshSegment& segment, std::uint32_t paletteCount) {
    const PMesh* mesh = instance.m_mesh;
    const std::uint32_t inverseBinds = mesh != nullptr ? mesh->m_skeletonMatrices.count() : 0;
    // A matrix index of -1 is valid and means entry 0. With a palette of 5, the values -1 to 3
    // pass and 4 fails. The sum is made in 64 bits so that the largest index can't overflow.
    bool sound = segment.m_matrixIndex >= -1 && static_cast<std::int64_t>(segment.m_matrixIndex) + 1 < paletteCount;
    // Without a mesh inverseBinds is 0, so a segment with any bones fails while one without bones
    // can still pass.
    for (const PGeometry::PSkinBoneRemap& bone : segment.m_skinBones) {
        sound = sound && 1u + bone.m_hierarchyMatrixIndex < paletteCount && bone.m_skeletonMatrixIndex < inverseBinds;
    }
    if (!sound && g_badSegmentIndexWarning.first()) {
        // The message counts the mesh's own matrices, so the extra palette entry is taken off.
        logPrintf(1, "A mesh segment names a matrix or bone beyond its mesh's %u matrices and %u inverse bind matrices; it is not drawn\n",
                  paletteCount - 1, inverseBinds);
    }
    return sound;
}

// Lays out the variant's untweakable parameters in a new block from the renderer, filling each by
// its semantic code. Null means that the camera or variant is missing or that the allocation
// failed.
void* buildTransformParameters(PRendererBase& renderer, const PRenderContext& context) {
    const PCamera* camera = context.m_camera;
    const PEffectVariant* variant = context.m_effectVariant;
    if (camera == nullptr || variant == nullptr) {
        return nullptr;
    }
    const std::uint32_t size = variant->m_untweakableParameterBufferSize;
    void* block = renderer.allocateData(size);
    if (block == nullptr) {
        return nullptr;
    }
    // Parameters that no case below writes, and those left out for lack of an instance, must read
    // as zero and not as old memory.
    std::memset(block, 0, size);
    PParameterBlockWriter writer(block, size);
    const Matrix4 viewProjection = getDeviceViewProjection(*camera);
    const Matrix4& world = context.m_worldMatrix;
    const Matrix4& worldToObject = context.m_worldToObjectMatrix;
    const Matrix4 view = matrixAt(renderer.m_viewMatrix);
    const Matrix4 cameraMatrix = matrixAt(renderer.m_cameraMatrix);
    // Matrices act on column vectors, so the rightmost is applied first: object to world, then
    // world to clip space.
    const Matrix4 modelViewProjection = viewProjection * world;
    const PMeshInstance* instance = context.m_meshInstance;
    for (const PShaderParameterDefinition& definition : variant->m_untweakableShaderParameterDefinitions) {
        switch (definition.m_parameterType) {
            case 128: {
                // With w = 0 the translation in worldToObject has no effect, as a direction
                // requires.
                const Vector4 direction = cameraMatrix.getCol(2);
                (void)writer.write(definition, worldToObject * Vector4(direction.getX(), direction.getY(), direction.getZ(), 0.0f));
                break;
            }
            case 129: {
                // With w = 1 the translation counts, because this column is a position.
                const Vector4 position = cameraMatrix.getCol(3);
                (void)writer.write(definition, worldToObject * Vector4(position.getX(), position.getY(), position.getZ(), 1.0f));
                break;
            }
            case 130: (void)writer.write(definition, world); break;
            case 131: (void)writer.write(definition, view * world); break;
            case 132: (void)writer.write(definition, modelViewProjection); break;
            case 133: (void)writer.write(definition, worldToObject); break;
            case 134: (void)writer.write(definition, worldToObject * cameraMatrix); break;
            case 135: (void)writer.write(definition, Math::inverse(modelViewProjection)); break;
            // Codes 136 to 141 are the transposes of 133, 134, 135, 130, 131 and 132, in that
            // order. A change to one of those products must be made in its transposed partner too.
            case 136: (void)writer.write(definition, Math::transpose(worldToObject)); break;
            case 137: (void)writer.write(definition, Math::transpose(worldToObject * cameraMatrix)); break;
            case 138: (void)writer.write(definition, Math::transpose(Math::inverse(modelViewProjection))); break;
            case 139: (void)writer.write(definition, Math::transpose(world)); break;
            case 140: (void)writer.write(definition, Math::transpose(view * world)); break;
            case 141: (void)writer.write(definition, Math::transpose(modelViewProjection)); break;
            case 142: {
                // This counts the skeleton matrices of the whole mesh, which can differ from the
                // number of bones the drawn segment uses.
                const std::uint32_t count = instance != nullptr && instance->m_mesh != nullptr ? instance->m_mesh->m_skeletonMatrices.count() : 0;
                (void)writer.write(definition, count);
                break;
            }
            case 143:
                // The bones are written straight into the block, so the slot must be known to
                // exist before any byte is stored.
                if (std::uint8_t* slot = writer.slotOf(definition)) {
                    writeBoneMatrices(slot, definition.m_bufferLoc.size(), definition.m_dataType, context);
                }
                break;
            case 144:
            case 145:
                // Without an instance there are no palette lists to read, and the record stays
                // zero.
                if (instance != nullptr) {
                    putBonePaletteRecord(writer, definition,
                                         definition.m_parameterType == 144 ? instance->m_skinPaletteBuffers
                                                                           : instance->m_prevSkinPaletteBuffers,
                                         context.m_segmentIndex);
                }
                break;
            // Both factors come from the previous frame's state, so a shader can compare this
            // position with the current one.
            case 146: (void)writer.write(definition, camera->m_prevViewProjectionMatrix * context.m_prevWorldMatrix); break;
            default: break;
        }
    }
    return block;
}

// Brings the palette buffer of each skinned segment up to the current pose. It makes the buffers
// if needed, swaps current with previous, then fills a fresh copy of each current one. With a
// stage the upload is handed over; without one it is done here under the device context lock.
PResult updateBonePalettes(PMeshInstance& instance, const Matrix4* palette, PBonePaletteStage* stage) {
    PMesh* mesh = instance.m_mesh;
    if (mesh == nullptr || instance.m_currentPose.count() == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t segments = mesh->m_meshSegments.count();
    // The lists run parallel to the mesh's segments, so any difference in count means they must be
    // built anew.
    if (instance.m_skinPaletteBuffers.count() != segments || instance.m_prevSkinPaletteBuffers.count() != segments) {
        releaseBoneConstantBuffers(instance);
        if (instance.m_skinPaletteBuffers.resize(segments) != ZE_RESULT_NO_ERROR ||
            instance.m_prevSkinPaletteBuffers.resize(segments) != ZE_RESULT_NO_ERROR) {
            // Clears a half-finished resize, so that the next call finds the counts differing and
            // tries again.
            releaseBoneConstantBuffers(instance);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // One hold of the device context for all of them: each buffer takes
        // it twice on its own, and a render job waits for a whole list of the
        // render thread each time it does.
        PDeviceContextLockGuard lock;
        for (std::uint32_t index = 0; index < segments; ++index) {
            const std::uint32_t bones = mesh->m_meshSegments[index].m_skinBones.count();
            // A segment without bones keeps a null entry, so that positions in the list still
            // equal segment indices.
            instance.m_skinPaletteBuffers[index] = bones != 0 ? createPaletteBuffer(bones) : nullptr;
            instance.m_prevSkinPaletteBuffers[index] = bones != 0 ? createPaletteBuffer(bones) : nullptr;
        }
    }
    // The palettes of the last update become the previous ones.
    for (std::uint32_t index = 0; index < segments; ++index) {
        // Only pointers change places. If A is current and B previous, A becomes the previous
        // palette with its contents intact, and B is the one refilled below.
        PStructuredBuffer* current = instance.m_skinPaletteBuffers[index];
        instance.m_skinPaletteBuffers[index] = instance.m_prevSkinPaletteBuffers[index];
        instance.m_prevSkinPaletteBuffers[index] = current;
    }
    const std::uint32_t paletteCount = getMatrixPaletteCount(instance);
    Matrix4* built = nullptr;
    // A palette from the caller spares the computation, but it must hold at least paletteCount
    // matrices.
    if (palette == nullptr) {
        built = static_cast<Matrix4*>(memAlignedAlloc(std::uint64_t{sizeof(Matrix4)} * paletteCount, 16));
        if (built == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        computeMatrixPalette(instance, built);
        palette = built;
    }
    PResult result = ZE_RESULT_NO_ERROR;
    for (std::uint32_t index = 0; index < segments && result == ZE_RESULT_NO_ERROR; ++index) {
        PStructuredBuffer* buffer = instance.m_skinPaletteBuffers[index];
        const PGeometry::PMeshSegment& segment = mesh->m_meshSegments[index];
        if (buffer == nullptr || segment.m_skinBones.count() == 0) {
            continue;
        }
        if (!buffer->isCreated()) {
            (void)buffer->createResources();
        }
        // Takes the next copy in a ring: with three copies and copy 2 current, (2 + 1) % 3 gives
        // 0. The current copy is left alone because recorded draws may still name it.
        const std::uint32_t copy = (buffer->m_currentBuffer + 1) % buffer->getBufferCount();
        // Off the render thread, the copy may still have draws waiting to read it, and they must
        // finish before it is overwritten.
        if (!isRenderThread()) {
            waitForPendingUses(buffer->getBuffer(copy)->m_useCount);
        }
        // The matrices are made before the device context is taken, and the
        // map, the copy and the unmap hold it once: workers drawing skinned
        // meshes side by side otherwise queue for it twice a segment.
        const std::uint32_t bones = segment.m_skinBones.count();
        Matrix4 local[kLocalBoneMatrices];
        Matrix4* matrices = local;
        // Up to 64 bones fit the local array; a segment with 65 takes a heap block, which is freed
        // at the end of this pass.
        if (bones > kLocalBoneMatrices) {
            matrices = static_cast<Matrix4*>(memAlignedAlloc(std::uint64_t{sizeof(Matrix4)} * bones, 16));
            if (matrices == nullptr) {
                result = ZE_RESULT_OUT_OF_MEMORY;
                // Leaves the loop instead of returning, so that the palette built above is still
                // freed.
                break;
            }
        }
        for (std::uint32_t bone = 0; bone < bones; ++bone) {
            const PGeometry::PSkinBoneRemap& pair = segment.m_skinBones[bone];
            const std::uint32_t entry = 1u + pair.m_hierarchyMatrixIndex;
            // A bone whose indices don't fit keeps the identity, so no uninitialised matrix
            // reaches the buffer and the later bones keep their places.
            matrices[bone] = Matrix4::identity();
            if (entry < paletteCount && pair.m_skeletonMatrixIndex < mesh->m_skeletonMatrices.count()) {
                // The buffer takes the matrices transposed, unlike the 4x4 bones that
                // writeBoneMatrices copies as they are.
                matrices[bone] = Math::transpose(palette[entry] * mesh->m_skeletonMatrices[pair.m_skeletonMatrixIndex].toMatrix4());
            }
        }
        if (stage != nullptr) {
            // The matrices live on the stack or are freed just below, so the pointer is good only
            // during this call.
            result = stage->add(buffer, copy, matrices, bones);
        } else {
            PDeviceContextLockGuard lock;
            void* data = nullptr;
            result = buffer->map(copy, &data);
            if (result == ZE_RESULT_NO_ERROR) {
                std::memcpy(data, matrices, std::size_t{sizeof(Matrix4)} * bones);
                result = buffer->unmap(copy);
            }
        }
        if (matrices != local) {
            PMemoryBase::operator delete(matrices);
        }
        // The new copy becomes current only after its upload or hand-over succeeded; otherwise
        // draws go on naming the copy before it.
        if (result == ZE_RESULT_NO_ERROR) {
            buffer->m_currentBuffer = copy;
        }
    }
    // This is null when the caller passed a palette, whose memory remains the caller's.
    PMemoryBase::operator delete(built);
    return result;
}

void releaseBoneConstantBuffers(PMeshInstance& instance) {
    for (PStructuredBuffer* buffer : instance.m_skinPaletteBuffers) {
        releasePaletteBuffer(buffer);
    }
    for (PStructuredBuffer* buffer : instance.m_prevSkinPaletteBuffers) {
        releasePaletteBuffer(buffer);
    }
    // The released pointers must not stay in the lists. Empty lists also make the next
    // updateBonePalettes create new buffers for a mesh that has segments.
    instance.m_skinPaletteBuffers.reset();
    instance.m_prevSkinPaletteBuffers.reset();
}

}  // namespace PRendering
}  // namespace Zizuz
