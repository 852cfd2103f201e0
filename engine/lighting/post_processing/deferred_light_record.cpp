// Light records, the frustum tests, the constant-buffer entries and the
// debug views of the deferred lighters.
#include "engine/lighting/post_processing/deferred_light_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/rendering/light.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PPostProcessing {

using Math::Matrix4;
using Math::Vector3;
using Math::Vector4;

// Turns lights into what the deferred lighters need: a packed transform, a visibility answer
// against six frustum planes, and bytes laid out for the lighting shaders. Both frustum tests read
// the light itself through readLightTransform and clampedLightRange, whereas the entry writers
// work from a record already filled in and use its values as they stand. The writers put each
// value at a fixed byte offset, so any change of layout has to be matched in the shaders. The
// debug views are a separate, fixed table of named objects reached by index.
Matrix4 PDeferredLightRecord::localToWorld() const {
    return Matrix4(Vector4(axisX(), 0.0f), Vector4(axisY(), 0.0f), Vector4(axisZ(), 0.0f), Vector4(position(), 1.0f));
}

Vector4 PDeferredLightRecord::shadowChannelMask() const {
    float mask[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // A channel of 4 or more yields an all-zero mask instead of a write past the array. Channel 2
    // with a shadow gives (0, 0, 1, 0).
    if (castsShadow != 0 && shadowChannel < 4) {
        mask[shadowChannel] = 1.0f;
    }
    return {mask[0], mask[1], mask[2], mask[3]};
}

void readLightTransform(const PRendering::PLight& light, Vector4* a, Vector4* b, Vector4* c) {
    // The X axis is spread over the three w components, which is why the fallback below has 1 in
    // the w of a and 0 in the other two: X is then (1, 0, 0).
    if (const PWorldMatrix* matrix = light.getLocalToWorldMatrix()) {
        float packed[12];
        static_assert(sizeof(matrix->m_matrix) >= sizeof packed, "the packed matrix holds 12 floats");
        std::memcpy(packed, &matrix->m_matrix, sizeof packed);
        *a = Vector4(packed[0], packed[1], packed[2], packed[3]);
        *b = Vector4(packed[4], packed[5], packed[6], packed[7]);
        *c = Vector4(packed[8], packed[9], packed[10], packed[11]);
        return;
    }
    *a = Vector4(0.0f, 1.0f, 0.0f, 1.0f);
    *b = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    *c = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
}

float clampedLightRange(const PRendering::PLight& light) {
    // Only the upper end is limited: 500 becomes 300, while 40 stays 40.
    return std::min(light.m_outerRange, kDeferredLightRangeLimit);
}

namespace {

// This is a true distance only for planes with unit normals, which the comparison with a range in
// the point test depends on.
float planeDistance(const Vector4& plane, const Vector3& point) {
    return plane.getX() * point.getX() + plane.getY() * point.getY() + plane.getZ() * point.getZ() + plane.getW();
}

}  // namespace

bool isPointLightVisible(const PRendering::PLight& light, const Vector4* planes) {
    Vector4 a, b, c;
    readLightTransform(light, &a, &b, &c);
    const float range = clampedLightRange(light);
    for (std::uint32_t index = 0; index < 6; ++index) {
        // With a range of 10, a centre at -12 is culled and one at -8 is kept. The test is
        // conservative: a sphere outside near a frustum corner can pass all six planes.
        if (planeDistance(planes[index], c.getXYZ()) < -range) {
            return false;
        }
    }
    return true;
}

bool isSpotLightVisible(const PRendering::PLight& light, const Vector4* planes) {
    Vector4 a, b, c;
    readLightTransform(light, &a, &b, &c);
    const Vector3 position = c.getXYZ();
    const Vector3 zAxis = b.getXYZ();
    const float zLength = Math::length(zAxis);
    // The spot shines along its local -Z. A zero-length axis takes a default direction, which
    // avoids a division by zero.
    const Vector3 shine = zLength > 0.0f ? zAxis * (-1.0f / zLength) : Vector3(0.0f, 0.0f, -1.0f);
    // The far disc is placed only for a plane the light's origin lies
    // outside of: a spot inside the view needs no tangent.
    bool placed = false;
    float radius = 0.0f;
    Vector3 farCentre = position;
    for (std::uint32_t index = 0; index < 6; ++index) {
        const Vector4& plane = planes[index];
        // If the origin is on the inner side, the cone cannot lie wholly outside this plane, so
        // the plane cannot reject it.
        if (planeDistance(plane, position) >= 0.0f) {
            continue;
        }
        if (!placed) {
            const float reach = clampedLightRange(light);
            // The cone angle is measured from the axis: about 0.785 radians at a reach of 10 gives
            // a disc radius of about 10.
            radius = std::tan(light.m_outerConeAngle) * reach;
            farCentre = position + shine * reach;
            placed = true;
        }
        // The edge of the far disc nearest the inside of the plane: the
        // offset is normalised, so the whole disc radius is reached.
        const Vector3 normal = plane.getXYZ();
        // The double cross product leaves the part of the normal perpendicular to the axis: shine
        // (0, 0, -1) and normal (0.6, 0, 0.8) give (0.6, 0, 0).
        const Vector3 toward = Math::cross(Math::cross(shine, normal), shine);
        const float towardLength = Math::length(toward);
        Vector3 edge = farCentre;
        // A zero length means the disc is parallel to the plane; all its points are then equally
        // far away and the centre serves.
        if (towardLength > 0.0f) {
            edge = farCentre + toward * (radius / towardLength);
        }
        // The origin is already outside, so if the disc's innermost point is too, the whole cone
        // between them is.
        if (planeDistance(plane, edge) < 0.0f) {
            return false;
        }
    }
    return true;
}

namespace {

void putFloats(std::uint8_t* at, const float* values, std::uint32_t count) {
    std::memcpy(at, values, count * sizeof(float));
}
void putVector3(std::uint8_t* at, const Vector3& value) {
    const float values[3] = {value.getX(), value.getY(), value.getZ()};
    putFloats(at, values, 3);
}
void putVector4(std::uint8_t* at, const Vector4& value) {
    const float values[4] = {value.getX(), value.getY(), value.getZ(), value.getW()};
    putFloats(at, values, 4);
}
void putFloat(std::uint8_t* at, float value) {
    putFloats(at, &value, 1);
}

// The view's rotation applied to the light's local +Z axis, normalised.
Vector3 viewDirection(const PDeferredLightRecord& record, const Matrix4& view) {
    // This is +Z, the opposite of the shine direction in isSpotLightVisible. A zero vector is
    // returned unchanged, not divided by its length.
    const Vector3 direction = (view * record.axisZ()).getXYZ();
    const float size = Math::length(direction);
    return size > 0.0f ? direction * (1.0f / size) : direction;
}

}  // namespace

void writeDirectionalEntry(std::uint8_t* entry, const PDeferredLightRecord& record, const Matrix4& view) {
    putVector4(entry, record.color);
    putVector4(entry + 16, record.shadowChannelMask());
    // The direction ends at byte 44, so the last four of the 48 bytes are left as the caller had
    // them.
    putVector3(entry + 32, viewDirection(record, view));
}

void writeLocalLightEntry(std::uint8_t* entry, const PDeferredLightRecord& record, const Matrix4& view) {
    // The view and the light's placement are both affine.
    const Matrix4 toLocal = Math::affineInverse(view * record.localToWorld());
    // The rows fill bytes 0 to 63 and take a view-space point into the light's local space.
    for (int row = 0; row < 4; ++row) {
        putVector4(entry + row * 16, toLocal.getRow(row));
    }
    putVector4(entry + 64, record.shadowChannelMask());
    putVector4(entry + 80, record.color);
    putVector3(entry + 96, (view * Vector4(record.position(), 1.0f)).getXYZ());
    const float tangent = std::tan(record.outerConeAngle);
    // The radius of the cone's far disc, in the four bytes after the position. The record's
    // defaults, angle 1 and range 100, give about 155.7.
    putFloat(entry + 108, tangent * record.outerRange);
    putVector3(entry + 112, viewDirection(record, view));
    putFloat(entry + 124, record.scatteringIntensity);
    putFloat(entry + 128, std::cos(record.innerConeAngle));
    // Keeps the outer angle from falling below the inner one: inner 0.6 and outer 0.4 write the
    // cosine of 0.600001. The tangent and the disc radius still use the unadjusted angle.
    putFloat(entry + 132, std::cos(std::max(record.outerConeAngle, record.innerConeAngle + 0.000001f)));
    putFloat(entry + 136, record.innerRange);
    putFloat(entry + 140, record.outerRange);
    putFloat(entry + 144, tangent);
    // The kind is stored as integer bits, not converted to a float. It ends at byte 152, and the
    // remaining eight bytes of the entry are not written.
    std::memcpy(entry + 148, &record.kind, sizeof record.kind);
}

namespace {

struct PDebugTypes {
    PDeferredDebugType m_values[kDeferredDebugTypeCount] = {
        PDeferredDebugType("None"),
        PDeferredDebugType("RenderLightCount"),
        PDeferredDebugType("RenderLightOnly"),
        PDeferredDebugType("RenderMaxFragmentsPerTile"),
        PDeferredDebugType("RenderTotalAdditionalFragments"),
        PDeferredDebugType("RenderFMASKPassesSaved")};
};

PDebugTypes& debugTypes() {
    // Built on the first call and kept until the program ends, so the pointers handed out stay
    // valid and can be compared by address.
    static PDebugTypes types;
    return types;
}

}  // namespace

PDeferredDebugType* getDeferredDebugType(std::uint32_t index) {
    // An index past the table gives null, so callers passing an unchecked number must test the
    // result.
    return index < kDeferredDebugTypeCount ? &debugTypes().m_values[index] : nullptr;
}

PDeferredDebugType* getDeferredDebugNone() {
    return getDeferredDebugType(0);
}

PNamedSemanticDescriptor* getDeferredDebugTypeDescriptor() {
    static PNamedSemanticDescriptorForType<PDeferredDebugType> descriptor("PDeferredDebugType");
    return &descriptor;
}

}  // namespace PPostProcessing
}  // namespace Zizuz
