// The geometry kernels.
#include "engine/particles/geometry_generators.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/render_data_type.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/geometry_context.h"

namespace Zizuz {
namespace PParticle {
namespace {

// The distance from a square's centre to its corner when half the side is 1; the extent functions
// below use it to turn a quad's half size into a radius.
constexpr float kSqrt2 = 1.4142135f;

struct V3 {
    float x, y, z;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// A vector of length zero comes back unchanged instead of being divided by zero, so callers can
// get a result that is not of unit length.
V3 normalised(V3 v) {
    const float length = std::sqrt(dot(v, v));
    return length > 0.0f ? v * (1.0f / length) : v;
}
// Copied rather than read through a float pointer, so a record may start at any byte address.
V3 load3(const unsigned char* at) {
    float f[3];
    std::memcpy(f, at, sizeof(f));
    return {f[0], f[1], f[2]};
}
float load1(const unsigned char* at) {
    float f;
    std::memcpy(&f, at, sizeof(f));
    return f;
}

// The camera's view frame of a context.
struct Camera {
    // The normal is computed from left and up, and members are initialised in the order of their
    // declaration, so normal has to stay declared last.
    explicit Camera(const PGeometryContext& context)
        : left{context.crossLeftCamera[0], context.crossLeftCamera[1], context.crossLeftCamera[2]},
          up{context.crossUpCamera[0], context.crossUpCamera[1], context.crossUpCamera[2]},
          normal(normalised(cross(left, up))) {}
    V3 left, up, normal;
};

// Visits the context's records in drawing order: visit(record, particle).
template <class Visit>
void eachParticle(const PGeometryContext& context, Visit visit) {
    // The second argument of visit is the place in the drawing order, not the record's index. With
    // an order of 2, 0 the first visit gets record 2 and particle 0. The index is widened to 64
    // bits so that its product with the stride does not wrap.
    if (context.m_drawOrder != nullptr) {
        for (std::uint32_t particle = 0; particle < context.m_count; ++particle) {
            visit(context.m_particles + std::uint64_t{context.m_drawOrder[particle]} * context.m_stride, particle);
        }
    } else {
        for (std::uint32_t particle = 0; particle < context.m_count; ++particle) {
            visit(context.m_particles + std::uint64_t{particle} * context.m_stride, particle);
        }
    }
}

// Writes the six corners of a quad in the corner order, one vertex per stride.
unsigned char* writeQuad(unsigned char* out, std::uint32_t stride, V3 c, V3 a, V3 b) {
    // Here a and b are half diagonals, so opposite corners are c + a and c - a, and c + b and c -
    // b. The two triangles share the diagonal from c + a to c - a. Only the first 12 bytes of a
    // vertex are written, and the returned pointer is where the next quad starts.
    const V3 corners[6] = {c + a, c + b, c - a, c + a, c - a, c - b};
    for (const V3& corner : corners) {
        const float xyz[3] = {corner.x, corner.y, corner.z};
        std::memcpy(out, xyz, sizeof(xyz));
        out += stride;
    }
    return out;
}

// Six copies of a value of n floats.
template <std::size_t N>
unsigned char* writeSix(unsigned char* out, std::uint32_t stride, const float (&value)[N]) {
    // One value for the six vertices writeQuad or cameraQuads makes of a particle, so the
    // attribute is constant over the quad.
    for (int vertex = 0; vertex < 6; ++vertex) {
        std::memcpy(out, value, sizeof(value));
        out += stride;
    }
    return out;
}

// kPacked: positions back to back, a stride the compiler knows.
template <bool kSize, bool kOrientation, bool kPacked>
void cameraQuads(const PGeometryContext& context, unsigned char* destination, std::uint32_t stride,
                 const std::int32_t* offsets, float size) {
    // The three flags are fixed at compile time, so the particle loop carries no test for an
    // element the records lack. The destination needs room for six vertices per particle.
    const Camera camera(context);
    // The half diagonals towards the top-left and top-right corners. With left and up of unit
    // length and a size of 1 the corners lie 1 to either side of the centre, so the quad is 2
    // wide: size is half a side.
    const V3 a0 = (camera.left + camera.up) * size;
    const V3 b0 = (camera.up - camera.left) * size;
    const V3 n = camera.normal;
    // Written through float pointers held in locals, so that the stores are
    // not taken to change the loop's own state.
    float* out = reinterpret_cast<float*>(destination);
    // Counted in floats, since out is a float pointer: a stride of 12 bytes is a step of 3. The
    // stride has to be a multiple of 4 for this to be exact.
    const std::uint32_t step = kPacked ? 3 : stride / 4;
    const std::uint32_t* order = context.m_drawOrder;
    const unsigned char* records = context.m_particles;
    const std::uint64_t recordStride = context.m_stride;
    // The offsets come in the order of the constructor's inputs: position, size, orientation. The
    // last two may be negative for an absent element and are read only under their template flag.
    const std::int32_t position = offsets[0];
    const std::int32_t sizeAt = offsets[1];
    const std::int32_t angleAt = offsets[2];
    for (std::uint32_t particle = 0; particle < context.m_count; ++particle) {
        // The 64-bit record stride makes the whole product 64 bits wide.
        const unsigned char* record = records + (order != nullptr ? order[particle] : particle) * recordStride;
        const V3 c = load3(record + position);
        V3 a = a0;
        V3 b = b0;
        if constexpr (kOrientation) {
            const float angle = load1(record + angleAt);
            const float cosine = std::cos(angle);
            const float sine = std::sin(angle);
            // Rotation about the view normal by an angle in radians (Rodrigues' formula). With
            // left (1, 0, 0) and up (0, 1, 0) the normal is (0, 0, 1), and a quarter turn takes a0
            // = (1, 1, 0) to (-1, 1, 0), which is b0: the top-left corner moves to where the
            // top-right one was.
            auto rotate = [&](V3 v) { return v * cosine + cross(n, v) * sine + n * ((1.0f - cosine) * dot(n, v)); };
            a = rotate(a0);
            b = rotate(b0);
        }
        if constexpr (kSize) {
            // The particle's own size multiplies the one from the state, which is already in a0
            // and b0.
            const float scale = load1(record + sizeAt);
            a = a * scale;
            b = b * scale;
        }
        // The corner order: top-left, top-right, bottom-right, top-left,
        // bottom-right, bottom-left.
        const V3 topLeft = c + a;
        const V3 bottomRight = c - a;
        const V3 topRight = c + b;
        const V3 bottomLeft = c - b;
        // Captured by the default: with packed records the step is a
        // constant, which clang then finds not worth capturing by name.
        auto put = [&](const V3& v) {
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
            out += step;
        };
        put(topLeft);
        put(topRight);
        put(bottomRight);
        put(topLeft);
        put(bottomRight);
        put(bottomLeft);
    }
}

void generateCameraAlignedQuads(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream,
                                const std::int32_t* offsets, const void* state) {
    // Without a state the size is 1. The other generators likewise fall back to default parameters
    // when the state is null.
    const float size = state != nullptr ? static_cast<const PGenerateCameraAlignedQuadsState*>(state)->m_size : 1.0f;
    auto* out = static_cast<unsigned char*>(stream.m_cpuData);
    // A negative offset means that the particles do not carry the element. The choice is made once
    // here, outside the particle loop.
    const bool sized = offsets[1] >= 0;
    const bool turned = offsets[2] >= 0;
    const std::uint32_t stride = stream.m_stride;
    if (sized && turned) {
        cameraQuads<true, true, false>(context, out, stride, offsets, size);
    } else if (sized) {
        cameraQuads<true, false, false>(context, out, stride, offsets, size);
    } else if (turned) {
        cameraQuads<false, true, false>(context, out, stride, offsets, size);
    } else if (stride == 12) {
        cameraQuads<false, false, true>(context, out, stride, offsets, size);
    } else {
        cameraQuads<false, false, false>(context, out, stride, offsets, size);
    }
}

void generateVelocityAlignedQuads(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream,
                                  const std::int32_t* offsets, const void* state) {
    // Built once and shared by later calls; it is only read.
    static const PGenerateVelocityAlignedQuadsState kDefaults{};
    const auto& parameters = state != nullptr ? *static_cast<const PGenerateVelocityAlignedQuadsState*>(state) : kDefaults;
    const Camera camera(context);
    const V3 n = camera.normal;
    auto* out = static_cast<unsigned char*>(stream.m_cpuData);
    eachParticle(context, [&](const unsigned char* record, std::uint32_t) {
        const float s = parameters.m_size * (offsets[1] >= 0 ? load1(record + offsets[1]) : 1.0f);
        const V3 c = load3(record + offsets[0]);
        // The velocity lies 16 bytes after the position within the same element, whose lifetime
        // values follow at 32, where the tiled texture coordinates read them.
        const V3 v = load3(record + offsets[0] + 16);
        // Takes out the part of the velocity that points along the view, leaving what can be seen
        // on screen. A particle flying straight at the camera has nothing left and gets the
        // fallback below.
        const V3 projected = v - n * dot(n, v);
        const float h = std::sqrt(dot(projected, projected));
        // Without a velocity across the view the quad stands along the
        // camera's up, at its unstretched length and width.
        const V3 d = h > 0.0f ? projected * (1.0f / h) : camera.up;
        // Grows with the speed across the view: at a speed of 3 and a factor of 0.5 the quad is
        // 2.5 times as long. The width is not stretched.
        const float stretch = h > 0.0f ? h * parameters.m_speedStretchFactor + 1.0f : 1.0f;
        const V3 length = d * (stretch * s);
        // Both vectors are halves of a side. For d along the camera's up the cross product points
        // to the camera's left, so the first corner, length + width, is the top-left one, as in
        // cameraQuads and as the texture coordinates expect.
        const V3 width = cross(d, n) * (s * parameters.m_aspect);
        // The offset counts in half lengths along the direction of flight: 0 centres the quad on
        // the particle, 1 puts the particle in the middle of its trailing edge.
        const V3 centre = c + length * parameters.m_offset;
        out = writeQuad(out, stream.m_stride, centre, length + width, length - width);
    });
}

void generateInstanceTransforms(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream,
                                const std::int32_t* offsets, const void*) {
    auto* out = static_cast<unsigned char*>(stream.m_cpuData);
    eachParticle(context, [&](const unsigned char* record, std::uint32_t) {
        const V3 p = load3(record + offsets[0]);
        float q[4];
        std::memcpy(q, record + offsets[1], sizeof(q));
        // Only the size is optional here; position and orientation are required inputs and are
        // read without a test.
        const float k = offsets[2] >= 0 ? load1(record + offsets[2]) : 1.0f;
        const float x = q[0], y = q[1], z = q[2], w = q[3];
        // Three rows of a 3x4 matrix: the rotation of the quaternion (x, y, z, w) times the size,
        // with the position in the last column. The identity (0, 0, 0, 1) with size 2 at (5, 6, 7)
        // gives (2, 0, 0, 5), (0, 2, 0, 6), (0, 0, 2, 7). The quaternion must be of unit length
        // for the left part to be a pure rotation and scale.
        const float rows[12] = {
            k * (1 - 2 * y * y - 2 * z * z), k * (2 * x * y - 2 * w * z), k * (2 * x * z + 2 * w * y), p.x,
            k * (2 * x * y + 2 * w * z), k * (1 - 2 * x * x - 2 * z * z), k * (2 * y * z - 2 * w * x), p.y,
            k * (2 * x * z - 2 * w * y), k * (2 * y * z + 2 * w * x), k * (1 - 2 * x * x - 2 * y * y), p.z,
        };
        std::memcpy(out, rows, sizeof(rows));
        // Moves on by the 48 bytes just written, so the transforms are packed back to back
        // whatever stride the stream states.
        out += sizeof(rows);
    });
}

void generateColor(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream, const std::int32_t* offsets,
                   const void*) {
    auto* out = static_cast<unsigned char*>(stream.m_cpuData);
    // Goes through the particles in the same drawing order as the position kernels. The streams
    // are matched by vertex index alone, so a different order would give quads the colours of
    // other particles.
    eachParticle(context, [&](const unsigned char* record, std::uint32_t) {
        float color[4];
        std::memcpy(color, record + offsets[0], sizeof(color));
        out = writeSix(out, stream.m_stride, color);
    });
}

void writeConstant(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream, const Math::Vector3& vector) {
    auto* out = static_cast<unsigned char*>(stream.m_cpuData);
    const float value[3] = {vector.getX(), vector.getY(), vector.getZ()};
    // The value is the same for each particle, so only the count matters and the drawing order is
    // not consulted.
    for (std::uint32_t particle = 0; particle < context.m_count; ++particle) {
        out = writeSix(out, stream.m_stride, value);
    }
}

void generateConstantNormals(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream, const std::int32_t*,
                             const void* state) {
    static const PGenerateConstantNormalsState kDefaults{};
    writeConstant(context, stream,
                  (state != nullptr ? *static_cast<const PGenerateConstantNormalsState*>(state) : kDefaults).m_normal);
}

void generateConstantTangents(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream,
                              const std::int32_t*, const void* state) {
    static const PGenerateConstantTangentsState kDefaults{};
    writeConstant(context, stream,
                  (state != nullptr ? *static_cast<const PGenerateConstantTangentsState*>(state) : kDefaults).m_tangent);
}

// Takes six coordinate pairs in the corner order of the quads and copies one pair, 8 bytes, per
// vertex. The pointer is taken by reference and is left at the next particle's first vertex.
void writeCoordinates(unsigned char*& out, std::uint32_t stride, const float (&st)[12]) {
    for (int vertex = 0; vertex < 6; ++vertex) {
        std::memcpy(out, st + 2 * vertex, 8);
        out += stride;
    }
}

void generateFullTexCoords(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream, const std::int32_t*,
                           const void*) {
    // Top-left (0, 0), top-right (1, 0), bottom-right (1, 1), then top-left, bottom-right and
    // bottom-left (0, 1). The pairs must follow the order in which the position kernels write the
    // corners.
    static const float kFull[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    auto* out = static_cast<unsigned char*>(stream.m_cpuData);
    for (std::uint32_t particle = 0; particle < context.m_count; ++particle) {
        writeCoordinates(out, stream.m_stride, kFull);
    }
}

void generateTexCoords(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream,
                       const std::int32_t* offsets, const void*) {
    auto* out = static_cast<unsigned char*>(stream.m_cpuData);
    eachParticle(context, [&](const unsigned char* record, std::uint32_t) {
        float e[4];
        std::memcpy(e, record + offsets[0], sizeof(e));
        // The element holds u at the left and right edges, then v at the top and bottom ones. The
        // values 0, 1, 0, 1 give the same coordinates as generateFullTexCoords.
        const float st[12] = {e[0], e[2], e[1], e[2], e[1], e[3], e[0], e[2], e[1], e[3], e[0], e[3]};
        writeCoordinates(out, stream.m_stride, st);
    });
}

void generateTiledTexCoordsOverLifetime(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream,
                                        const std::int32_t* offsets, const void* state) {
    static const PGenerateTiledTexCoordsOverLifetimeState kDefaults{};
    const auto& parameters =
        state != nullptr ? *static_cast<const PGenerateTiledTexCoordsOverLifetimeState*>(state) : kDefaults;
    const std::uint32_t tiles = parameters.m_tilesU * parameters.m_tilesV;
    // The product is tested as well as its factors because it can wrap to zero in 32 bits: 65536
    // by 65536 tiles gives 0, which would then divide the remainder below. On this path the stream
    // is left unwritten.
    if (parameters.m_tilesU == 0 || parameters.m_tilesV == 0 || tiles == 0) {
        return;
    }
    const float du = 1.0f / static_cast<float>(parameters.m_tilesU);
    const float dv = 1.0f / static_cast<float>(parameters.m_tilesV);
    const float scale = parameters.m_repeatCount * static_cast<float>(tiles);
    auto* out = static_cast<unsigned char*>(stream.m_cpuData);
    eachParticle(context, [&](const unsigned char* record, std::uint32_t) {
        float life[2];
        // Two floats whose product is taken as the remaining part of the life: 1 shows the first
        // tile, and the tile index rises as the product falls towards 0.
        std::memcpy(life, record + offsets[0] + 32, sizeof(life));
        // For 4 by 2 tiles and a repeat count of 1 the scale is 8, so a product of 0.25 gives 6.
        // At a product of 0 the value is 8, which the remainder below brings back to tile 0.
        const float f = (1.0f - life[0] * life[1]) * scale;
        // Taken on the low 32 bits; what no integer holds shows tile 0.
        const std::uint32_t whole = std::isfinite(f) && std::fabs(f) < 9.0e18f
                                        ? static_cast<std::uint32_t>(static_cast<std::int64_t>(f))
                                        : 0;
        const std::uint32_t tile = whole % tiles;
        // Tiles run along u first, then to the next row, starting at v = 1 and going down. Tile 6
        // of 4 by 2 is column 2, row 1: u runs from 0.5 to 0.75 and v from 0.5 at the top to 0.
        const float u = static_cast<float>(tile % parameters.m_tilesU) * du;
        const float v = 1.0f - static_cast<float>(tile / parameters.m_tilesU) * dv;
        const float st[12] = {u, v, u + du, v, u + du, v - dv, u, v, u + du, v - dv, u, v - dv};
        writeCoordinates(out, stream.m_stride, st);
    });
}

float cameraQuadsExtent(const void* state, const PEmitterInstance*) {
    // The corner's distance from the particle before the particle's own size is applied.
    return (state != nullptr ? static_cast<const PGenerateCameraAlignedQuadsState*>(state)->m_size : 1.0f) * kSqrt2;
}

float velocityQuadsExtent(const void* state, const PEmitterInstance*) {
    static const PGenerateVelocityAlignedQuadsState kDefaults{};
    const auto& p = state != nullptr ? *static_cast<const PGenerateVelocityAlignedQuadsState*>(state) : kDefaults;
    // The offset counts by its absolute value, as it can move the quad either way along the
    // flight. The larger half side stands for both: size 2, aspect 0.25 and offset 0.5 give 1.5 *
    // 2 * 1.414, about 4.24.
    return (std::fabs(p.m_offset) + 1.0f) * std::max(p.m_size, p.m_size * p.m_aspect) * kSqrt2;
}

float instanceExtent(const void*, const PEmitterInstance* instance) {
    // An instanced mesh has no size in the generator's state, so its reach comes from the radius
    // kept by the emitter instance.
    return instance != nullptr ? instance->m_instancedMeshRadius : 0.0f;
}

bool tilesDrawable(const void* state) {
    if (state == nullptr) {
        return true;
    }
    const auto* tiles = static_cast<const PGenerateTiledTexCoordsOverLifetimeState*>(state);
    // Multiplied in 64 bits so that a product too large for the kernel's 32-bit tile count is seen
    // and refused instead of wrapping: 65536 by 65536 is 4294967296 here.
    const std::uint64_t count = std::uint64_t{tiles->m_tilesU} * tiles->m_tilesV;
    return count != 0 && count <= 0xFFFFFFFFu;
}

using PRT = PGeometry::PRenderDataType;

void outputs(PParticleGeomGenType& type, std::initializer_list<PRT*> renderTypes) {
    // Slots are filled from 0 without a bounds test, so a list must not be longer than m_outputs.
    std::uint32_t slot = 0;
    for (PRT* renderType : renderTypes) {
        type.m_outputs[slot++] = renderType;
    }
}

void inputs(PParticleGeomGenType& type, std::initializer_list<PParticleElementType*> elements,
            std::uint8_t required) {
    // An element's place in the list is the index under which the kernel finds its offset, so
    // reordering a list means changing the kernel with it.
    std::uint32_t slot = 0;
    for (PParticleElementType* element : elements) {
        type.m_inputs[slot++] = element;
    }
    // One bit per slot, the lowest for slot 0: 1 requires the first input only, 3 the first two. A
    // kernel has to test the offset of an input that is not required.
    type.m_requiredInputs = required;
}

template <class State>
PClassDescriptor* stateOf() {
    // The constructors pass this function's address, so the descriptor is asked for when the
    // pointer is called and not while the generator is being built.
    return State::getStaticClassDescriptor();
}

}  // namespace

PGenerateCameraAlignedQuads::PGenerateCameraAlignedQuads()
    : PGeometryGenerator("GenerateCameraAlignedQuads", 6, 2, &stateOf<PGenerateCameraAlignedQuadsState>,
                         &generateCameraAlignedQuads, &cameraQuadsExtent) {
    // Size and orientation are optional, which is why the kernel has variants for records with and
    // without them.
    inputs(*this, {getPositionVelocityLifetimeElement(), getSizeElement(), getOrientation2DElement()}, 1);
    outputs(*this, {&PGeometry::g_renderDataTypeVertex});
    m_kind = kKindQuadPositions;
}

PGenerateColor::PGenerateColor()
    : PGeometryGenerator("GenerateColor", 6, 2, &stateOf<PGenerateColorState>, &generateColor) {
    inputs(*this, {getColorElement()}, 1);
    outputs(*this, {&PGeometry::g_renderDataTypeColor});
}

PGenerateConstantNormals::PGenerateConstantNormals()
    : PGeometryGenerator("GenerateConstantNormals", 6, 2, &stateOf<PGenerateConstantNormalsState>,
                         &generateConstantNormals) {
    // No inputs are set: the kernel takes its vector from the state and ignores the offsets.
    outputs(*this, {&PGeometry::g_renderDataTypeNormal});
}

PGenerateConstantTangents::PGenerateConstantTangents()
    : PGeometryGenerator("GenerateConstantTangents", 6, 2, &stateOf<PGenerateConstantTangentsState>,
                         &generateConstantTangents) {
    outputs(*this, {&PGeometry::g_renderDataTypeTangent});
}

PGenerateFullTexCoords::PGenerateFullTexCoords()
    : PGeometryGenerator("GenerateFullTexCoords", 6, 2, &stateOf<PGenerateFullTexCoordsState>, &generateFullTexCoords) {
    outputs(*this, {&PGeometry::g_renderDataTypeST});
}

PGenerateInstanceTransforms::PGenerateInstanceTransforms()
    : PGeometryGenerator("GenerateInstanceTransforms", 1, 6, &stateOf<PGenerateInstanceTransformsState>,
                         &generateInstanceTransforms, &instanceExtent) {
    // Orientation comes before size here, unlike in the camera aligned quads, where size is slot
    // 1. generateInstanceTransforms reads the offsets in this order.
    inputs(*this, {getPositionVelocityLifetimeElement(), getOrientation3DElement(), getSizeElement()}, 3);
    // One output per matrix row of four floats, in the order the kernel writes them.
    outputs(*this, {&PGeometry::g_renderDataTypeInstanceTransform0, &PGeometry::g_renderDataTypeInstanceTransform1,
                    &PGeometry::g_renderDataTypeInstanceTransform2});
    m_kind = kKindInstanceTransforms;
}

PGenerateTexCoords::PGenerateTexCoords()
    : PGeometryGenerator("GenerateTexCoords", 6, 2, &stateOf<PGenerateTexCoordsState>, &generateTexCoords) {
    inputs(*this, {getTexCoordsElement()}, 1);
    outputs(*this, {&PGeometry::g_renderDataTypeST});
}

PGenerateTiledTexCoordsOverLifetime::PGenerateTiledTexCoordsOverLifetime()
    : PGeometryGenerator("GenerateTiledTexCoordsOverLifetime", 6, 2, &stateOf<PGenerateTiledTexCoordsOverLifetimeState>,
                         &generateTiledTexCoordsOverLifetime, nullptr, &tilesDrawable) {
    // The same element that gives the quads their position; this kernel reads only the lifetime
    // values in it.
    inputs(*this, {getPositionVelocityLifetimeElement()}, 1);
    outputs(*this, {&PGeometry::g_renderDataTypeST});
}

PGenerateVelocityAlignedQuads::PGenerateVelocityAlignedQuads()
    : PGeometryGenerator("GenerateVelocityAlignedQuads", 6, 2, &stateOf<PGenerateVelocityAlignedQuadsState>,
                         &generateVelocityAlignedQuads, &velocityQuadsExtent) {
    inputs(*this, {getPositionVelocityLifetimeElement(), getSizeElement()}, 1);
    outputs(*this, {&PGeometry::g_renderDataTypeVertex});
    m_kind = kKindQuadPositions;
}

// Each getter holds its generator as a local static: built on the first call, which the language
// makes thread-safe, and the same object on later calls.
#define ZIZUZ_GEOMETRY_GETTER(Name)           \
    PGenerate##Name& getGenerate##Name() {    \
        static PGenerate##Name type;          \
        return type;                          \
    }
ZIZUZ_GEOMETRY_GETTER(CameraAlignedQuads)
ZIZUZ_GEOMETRY_GETTER(Color)
ZIZUZ_GEOMETRY_GETTER(ConstantNormals)
ZIZUZ_GEOMETRY_GETTER(ConstantTangents)
ZIZUZ_GEOMETRY_GETTER(FullTexCoords)
ZIZUZ_GEOMETRY_GETTER(InstanceTransforms)
ZIZUZ_GEOMETRY_GETTER(TexCoords)
ZIZUZ_GEOMETRY_GETTER(TiledTexCoordsOverLifetime)
ZIZUZ_GEOMETRY_GETTER(VelocityAlignedQuads)
#undef ZIZUZ_GEOMETRY_GETTER

ZIZUZ_DEFINE_CLASS(PGenerateCameraAlignedQuadsState, PClassDescriptorConcrete, PBase, "PGenerateCameraAlignedQuadsState")
void PGenerateCameraAlignedQuadsState::describeClass(PClassDescriptor* descriptor) {
    // Read by both the kernel and cameraQuadsExtent, so a change of size moves the quads and their
    // bounds padding together.
    ZIZUZ_DATA_MEMBER(PGenerateCameraAlignedQuadsState, m_size, 0);
}

ZIZUZ_DEFINE_CLASS(PGenerateVelocityAlignedQuadsState, PClassDescriptorConcrete, PBase,
                   "PGenerateVelocityAlignedQuadsState")
void PGenerateVelocityAlignedQuadsState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PGenerateVelocityAlignedQuadsState, m_size, 0);
    ZIZUZ_DATA_MEMBER(PGenerateVelocityAlignedQuadsState, m_aspect, 0);
    ZIZUZ_DATA_MEMBER(PGenerateVelocityAlignedQuadsState, m_offset, 0);
    ZIZUZ_DATA_MEMBER(PGenerateVelocityAlignedQuadsState, m_speedStretchFactor, 0);
}

ZIZUZ_DEFINE_CLASS(PGenerateTiledTexCoordsOverLifetimeState, PClassDescriptorConcrete, PBase,
                   "PGenerateTiledTexCoordsOverLifetimeState")
void PGenerateTiledTexCoordsOverLifetimeState::describeClass(PClassDescriptor* descriptor) {
    // A zero in either tile count makes tilesDrawable return false.
    ZIZUZ_DATA_MEMBER(PGenerateTiledTexCoordsOverLifetimeState, m_tilesU, 0);
    ZIZUZ_DATA_MEMBER(PGenerateTiledTexCoordsOverLifetimeState, m_tilesV, 0);
    ZIZUZ_DATA_MEMBER(PGenerateTiledTexCoordsOverLifetimeState, m_repeatCount, 0);
}

ZIZUZ_DEFINE_CLASS(PGenerateConstantNormalsState, PClassDescriptorConcrete, PBase, "PGenerateConstantNormalsState")
void PGenerateConstantNormalsState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PGenerateConstantNormalsState, m_normal, 0);
}

ZIZUZ_DEFINE_CLASS(PGenerateConstantTangentsState, PClassDescriptorConcrete, PBase, "PGenerateConstantTangentsState")
void PGenerateConstantTangentsState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PGenerateConstantTangentsState, m_tangent, 0);
}

// For states without data members: the class registers none and only sets a descriptor flag. The
// stringised class name serves as the registered name.
#define ZIZUZ_MEMBERLESS_STATE(Class)                                       \
    ZIZUZ_DEFINE_CLASS(Class, PClassDescriptorConcrete, PBase, #Class)       \
    void Class::describeClass(PClassDescriptor* descriptor) {               \
        descriptor->m_classFlags |= PClassDescriptor::kFlagNoVirtualTable;  \
    }
// The kernels of these four generators ignore their state argument.
ZIZUZ_MEMBERLESS_STATE(PGenerateColorState)
ZIZUZ_MEMBERLESS_STATE(PGenerateFullTexCoordsState)
ZIZUZ_MEMBERLESS_STATE(PGenerateInstanceTransformsState)
ZIZUZ_MEMBERLESS_STATE(PGenerateTexCoordsState)
#undef ZIZUZ_MEMBERLESS_STATE

}  // namespace PParticle
}  // namespace Zizuz
