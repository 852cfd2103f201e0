// Shadow split fitting and shadow-map assignment.
#include "engine/rendering/shadows/shadow_split_fitting.h"

#include <cmath>

#include "engine/core/prefetch.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/light.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_target_base.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "engine/rendering/texture_base.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {

namespace {

using Math::Matrix4;
using Math::Vector3;
using Math::Vector4;

// Turns a camera and a light into one light projection per split and hands the splits their maps
// or atlas tiles. Control enters through assignShadowMaps, which runs updateSplits; that stores
// the light view, then fits the directional slices or the single spot cone. fitSplitToCasters and
// fitSplitToClipBox may narrow a split afterwards and rely on that stored light view. The tile
// size below is shared by all casters: a directional fit writes it and the atlas layout reads it.
PShadowTileSize s_publishedTileSize;

constexpr float kSnapMargin = 0.01f;
// Counted in list entries. The fit loop prefetches in two stages: an instance's bounds pointer 12
// entries ahead, then the bounds themselves at half that distance.
constexpr std::ptrdiff_t kFitAhead = 12;
constexpr float kSpotNear = 0.1f;
constexpr float kSpotFarLimit = 1000.0f;

// Matrices are held as columns, so the row picks the component inside the column vector.
void setElement(Matrix4& matrix, int row, int column, float value) {
    matrix.getCol(column)[row] = value;
}

// An object without a world matrix counts as standing unrotated at the origin.
Matrix4 worldMatrixOf(const PWorldMatrix* worldMatrix) {
    return worldMatrix != nullptr ? worldMatrix->getMatrix().toMatrix4() : Matrix4::identity();
}

// Needed besides the result of updateSplits, which also succeeds for a single split on a light of
// another type without fitting a projection.
bool castsMaps(const PLight* light) {
    return light != nullptr &&
           (light->m_lightType == getSpotLightType() || light->m_lightType == getDirectionalLightType());
}

// The split's view-projection in device depth and the texture-space
// transform derived from it; every writer of a split projection ends here.
void deriveSplitMatrices(PShadowCaster& caster, PShadowCaster::PShadowSplit& split, const Matrix4& lightView) {
    // Only this product gets the 0 to 1 depth. m_projectionMatrix keeps its -1 to 1 depth, so that
    // fitSplitToClipBox can narrow it again in clip space.
    split.m_viewProjectionMatrix =
        remapProjectionDepth(split.m_projectionMatrix, split.m_projectionNear, split.m_projectionFar) * lightView;
    split.m_shadowTransform = caster.getBiasMatrix() * split.m_viewProjectionMatrix;
}

// Moves a split's shadow transform from the whole texture into its tile.
void remapIntoTile(PShadowCaster::PShadowSplit& split, std::uint32_t textureWidth, std::uint32_t textureHeight) {
    // A texture without extent would divide by zero below; the transform then stays on the whole
    // texture.
    if (textureWidth == 0 || textureHeight == 0) {
        return;
    }
    const float width = static_cast<float>(textureWidth);
    const float height = static_cast<float>(textureHeight);
    const float scaleX = static_cast<float>(split.m_tileWidth) / width;
    const float offsetX = static_cast<float>(split.m_tileX) / width;
    const float scaleY = static_cast<float>(split.m_tileHeight) / height;
    // Tile rows count from the top of the texture while the transform's y counts from the bottom.
    // With 1024 high tiles in a 2048 high atlas, the tile at y 0 gets offset 0.5 and the tile at y
    // 1024 gets 0.
    const float offsetY = (height - static_cast<float>(split.m_tileY + split.m_tileHeight)) / height;
    Matrix4& m = split.m_shadowTransform;
    for (int column = 0; column < 4; ++column) {
        Vector4& c = m.getCol(column);
        // The offset is scaled by the w row, so it survives a perspective divide. The transform is
        // changed in place: run this once on each freshly derived transform, since a second run
        // would shrink it into the tile again.
        c[0] = c[0] * scaleX + c[3] * offsetX;
        c[1] = c[1] * scaleY + c[3] * offsetY;
    }
}

// Width and height are written only when the result is true. The kind has to be tested before the
// cast, because only a 2D target's texture has these two fields.
bool textureSize(const PRenderTarget* target, std::uint32_t& width, std::uint32_t& height) {
    if (target == nullptr || target->m_texture == nullptr || target->m_kind != PRenderTargetBase::kKind2D) {
        return false;
    }
    const auto* texture = static_cast<const PTexture2DBase*>(target->m_texture);
    width = texture->m_width;
    height = texture->m_height;
    return true;
}

// Corner order: near plane 0-3, far plane 4-7 in the same order.
void sliceCorners(const PCamera& camera, float nearDistance, float farDistance, Vector3* corners) {
    // Only the two scale terms are read, so the slice is taken as symmetric about the view axis.
    const float sx = camera.m_projectionMatrix.getElem(0, 0);
    const float sy = camera.m_projectionMatrix.getElem(1, 1);
    // The last diagonal element is 0 in a perspective projection and 1 in an orthographic one.
    const bool perspective = camera.m_projectionMatrix.getElem(3, 3) < 0.01f;
    const float signsX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    const float signsY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    const float distances[2] = {nearDistance, farDistance};
    for (int plane = 0; plane < 2; ++plane) {
        const float d = distances[plane];
        // A perspective slice widens with distance: with sx 1 (a 90 degree view) the half width at
        // distance 10 is 10. An orthographic slice is 1 / sx wide to each side at any distance.
        const float halfX = perspective ? d / sx : 1.0f / sx;
        const float halfY = perspective ? d / sy : 1.0f / sy;
        for (int corner = 0; corner < 4; ++corner) {
            corners[plane * 4 + corner] = Vector3(signsX[corner] * halfX, signsY[corner] * halfY, -d);
        }
    }
}

// Both ends are floored to the same texel grid, so a slice of constant extent moves in whole
// texels as the camera moves, which keeps shadow edges from crawling. The early return also covers
// a tile count of 0, where the division yields infinity or NaN.
void snapToTexels(float& minimum, float& maximum, std::uint32_t tiles) {
    const float texel = (maximum - minimum) / static_cast<float>(tiles);
    // A flat slice has no texel to snap to.
    if (!(texel > 0.0f) || !std::isfinite(texel)) {
        return;
    }
    maximum = std::floor(maximum / texel) * texel + kSnapMargin;
    minimum = std::floor(minimum / texel) * texel - kSnapMargin;
}

// Takes each camera slice's eight corners to light space, turns them about the light's axis, boxes
// them and makes the box an orthographic projection. The tile size is published first, because
// assignShadowMaps lays out the atlas with it right after this fit.
void fitDirectionalSplits(PShadowCaster& caster, const PCamera& camera, const Matrix4& lightView) {
    // Pairs of corner indices in the order of sliceCorners: the near ring, the far ring, then the
    // four edges joining them.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const PShadowSettings& settings = getShadowSettings();
    const std::uint32_t splitCount = caster.m_splits.count();
    const float size = settings.m_shadowMapSize;
    // Splits share one map's area: at size 1024 and tile scale 1, one split gets 1024 x 1024, two
    // get 512 x 1024 each, and three or four get 512 x 512 each.
    const float widthBase = splitCount < 2 ? size : size * 0.5f;
    const float heightBase = splitCount < 3 ? size : size * 0.5f;
    const auto tileWidth = static_cast<std::uint32_t>(std::ceil(widthBase * settings.m_tileScaleX));
    const auto tileHeight = static_cast<std::uint32_t>(std::ceil(heightBase * settings.m_tileScaleY));
    s_publishedTileSize = {tileWidth, tileHeight};

    const Matrix4 cameraToLight = lightView * worldMatrixOf(camera.getLocalToWorldMatrix());
    // Each slice starts where the previous one ended, so the splits' far planes have to be set
    // beforehand and rise with the index.
    float sliceNear = camera.m_nearPlane;
    for (std::uint32_t index = 0; index < splitCount; ++index) {
        PShadowCaster::PShadowSplit& split = caster.m_splits[index];
        Vector3 corners[8];
        sliceCorners(camera, sliceNear, split.m_farPlane, corners);
        sliceNear = split.m_farPlane;
        for (Vector3& corner : corners) {
            corner = (cameraToLight * Math::Point3(corner)).getXYZ();
        }
        int longest = 0;
        float longestLength = -1.0f;
        for (int edge = 0; edge < 12; ++edge) {
            // Squared lengths are enough for comparing, and on a tie the earlier edge stays.
            const float length = Math::lengthSqr(corners[kEdges[edge][1]] - corners[kEdges[edge][0]]);
            if (length > longestLength) {
                longestLength = length;
                longest = edge;
            }
        }
        // Turning the longest edge onto the x axis wastes the least of the tile.
        const Vector3 direction = corners[kEdges[longest][1]] - corners[kEdges[longest][0]];
        const float planar = std::sqrt(direction.getX() * direction.getX() + direction.getY() * direction.getY());
        // An edge running straight along the light has no direction in the map plane; angle 0 then
        // avoids a division by zero.
        const float angle = planar > 0.0f ? std::atan2(direction.getY() / planar, direction.getX() / planar) : 0.0f;
        // The negative angle undoes the edge's slope: an edge along (1, 1) lies at 45 degrees and
        // is turned by -45 onto the x axis.
        const Matrix4 rotation = Matrix4::rotationZ(-angle);

        Vector3 minimum(INFINITY, INFINITY, INFINITY);
        Vector3 maximum(-INFINITY, -INFINITY, -INFINITY);
        for (const Vector3& corner : corners) {
            const Vector3 turned = (rotation * Math::Point3(corner)).getXYZ();
            minimum = Math::minPerElem(minimum, turned);
            maximum = Math::maxPerElem(maximum, turned);
        }
        float minX = minimum.getX(), maxX = maximum.getX();
        float minY = minimum.getY(), maxY = maximum.getY();
        snapToTexels(minX, maxX, tileWidth);
        snapToTexels(minY, maxY, tileHeight);
        // The light looks down -z, so the largest z is the nearest. With z from -50 to 10 and an
        // extension of 200, near is -210.01 and far is 50.01; a negative near plane is valid for
        // an orthographic projection.
        const float nearPlane = -(maximum.getZ() + kSnapMargin) - settings.m_depthExtension;
        const float farPlane = -(minimum.getZ() - kSnapMargin);

        Matrix4 ortho = Matrix4::identity();
        setElement(ortho, 0, 0, 2.0f / (maxX - minX));
        setElement(ortho, 0, 3, -(minX + maxX) / (maxX - minX));
        setElement(ortho, 1, 1, 2.0f / (maxY - minY));
        setElement(ortho, 1, 3, -(minY + maxY) / (maxY - minY));
        setElement(ortho, 2, 2, 2.0f / (nearPlane - farPlane));
        setElement(ortho, 2, 3, (farPlane + nearPlane) / (nearPlane - farPlane));
        // The turn is folded into the projection, so all splits can share the caster's one light
        // view.
        split.m_projectionMatrix = ortho * rotation;
        split.m_projectionNear = nearPlane;
        split.m_projectionFar = farPlane;
        deriveSplitMatrices(caster, split, lightView);
    }
}

// Reached with exactly one split, since updateSplits refuses several on a light that is not
// directional.
void fitSpotSplit(PShadowCaster& caster, const Matrix4& lightView) {
    PShadowCaster::PShadowSplit& split = caster.m_splits[0];
    // An outer range of 300 gives a far plane of 600; one of 800 would give 1600 and is held at
    // 1000.
    const float farPlane = std::fmin(2.0f * caster.m_light->m_outerRange, kSpotFarLimit);
    // The tangent of 90 degrees less the angle is its cotangent, so the cone angle counts from the
    // axis to the edge: 45 degrees gives scale 1.
    const float scale = std::tan(1.5707963f - caster.m_light->m_outerConeAngle);
    Matrix4 projection(Vector4::zero(), Vector4::zero(), Vector4::zero(), Vector4::zero());
    setElement(projection, 0, 0, scale);
    setElement(projection, 1, 1, scale);
    setElement(projection, 2, 2, (farPlane + kSpotNear) / (kSpotNear - farPlane));
    setElement(projection, 2, 3, 2.0f * farPlane * kSpotNear / (kSpotNear - farPlane));
    // Puts -z into w for the perspective divide. The zero left at (3, 3) is what makes
    // remapProjectionDepth take its perspective branch.
    setElement(projection, 3, 2, -1.0f);
    split.m_projectionMatrix = projection;
    split.m_projectionNear = kSpotNear;
    split.m_projectionFar = farPlane;
    deriveSplitMatrices(caster, split, lightView);
}

}  // namespace

PShadowSettings& getShadowSettings() {
    static PShadowSettings settings;
    return settings;
}

const PShadowTileSize& getPublishedShadowTileSize() {
    return s_publishedTileSize;
}

// Near and far must differ, as both branches divide by their distance. For near 1 and far 5 the
// orthographic terms are both -0.25, so z -1 gives 0 and z -5 gives 1. The perspective terms are
// both -1.25: z -5 gives 5, and 5 / 5 is 1.
Matrix4 remapProjectionDepth(const Matrix4& projection, float nearPlane, float farPlane) {
    Matrix4 result = projection;
    const float range = nearPlane - farPlane;
    if (projection.getElem(3, 3) != 0.0f) {
        setElement(result, 2, 2, 1.0f / range);
        setElement(result, 2, 3, nearPlane / range);
    } else {
        setElement(result, 2, 2, farPlane / range);
        setElement(result, 2, 3, nearPlane * farPlane / range);
    }
    return result;
}

PResult updateSplits(PShadowCaster& caster, const PCamera& camera) {
    PLight* light = caster.m_light;
    const std::uint32_t splitCount = caster.m_splits.count();
    const bool directional = light != nullptr && light->m_lightType == getDirectionalLightType();
    // Tested before anything is written, which is what leaves a refused caster's matrices as they
    // were.
    if (light == nullptr || splitCount == 0 || (splitCount > 1 && !directional)) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The sampler is created on the first update that needs it; later updates find it and go on.
    if (!caster.m_shadowSampler.isCreated()) {
        const PResult created = caster.m_shadowSampler.createResource();
        if (created != ZE_RESULT_NO_ERROR) {
            return created;
        }
    }
    const Matrix4 lightView = Math::affineInverse(worldMatrixOf(light->getLocalToWorldMatrix()));
    // Stored because the caster fits run later and rebuild their matrices from it.
    caster.m_lightViewMatrix.pack(lightView);
    if (directional) {
        fitDirectionalSplits(caster, camera, lightView);
    } else if (light->m_lightType == getSpotLightType()) {
        fitSpotSplit(caster, lightView);
    }
    return ZE_RESULT_NO_ERROR;
}

// The index is shared through the reference, so successive casters can draw from one texture list.
PResult assignShadowMaps(PShadowCaster& caster, std::uint32_t& index, const PCamera& camera,
                         PRenderTarget* const* textures, std::uint32_t textureCount) {
    const PResult updated = updateSplits(caster, camera);
    const bool takesMaps = updated == ZE_RESULT_NO_ERROR && castsMaps(caster.m_light);
    const std::uint32_t splitCount = caster.m_splits.count();
    if (caster.m_shadowCasterType == getBuiltInShadowCasterType(3)) {
        PRenderTarget* atlas = nullptr;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // The bound is tested before the entry is read. An entry that is null or not 2D is not
        // stepped over: the index stays on it for whoever asks next.
        if (takesMaps && index < textureCount && textureSize(textures[index], width, height)) {
            atlas = textures[index];
            index += 1;
        }
        std::uint32_t columns = 1;
        std::uint32_t rows = 1;
        // Doubles columns and rows in turn until the grid holds the splits: 2 splits give 2 x 1, 3
        // or 4 give 2 x 2, 5 to 8 give 4 x 2.
        while (columns * rows < splitCount) {
            columns *= 2;
            if (columns * rows < splitCount) {
                rows *= 2;
            }
        }
        const PShadowTileSize& tile = getPublishedShadowTileSize();
        for (std::uint32_t split = 0; split < splitCount; ++split) {
            PShadowCaster::PShadowSplit& entry = caster.m_splits[split];
            entry.m_shadowMap = atlas;
            if (atlas == nullptr) {
                continue;
            }
            // Tiles fill row by row: with 512 x 512 tiles in two columns, split 3 lands at (512,
            // 512).
            entry.m_tileX = tile.m_width * (split % columns);
            entry.m_tileY = tile.m_height * (split / columns);
            entry.m_tileWidth = tile.m_width;
            entry.m_tileHeight = tile.m_height;
            // Relies on updateSplits having just rebuilt the transform for the whole texture.
            remapIntoTile(entry, width, height);
        }
        return updated;
    }
    for (std::uint32_t split = 0; split < splitCount; ++split) {
        PShadowCaster::PShadowSplit& entry = caster.m_splits[split];
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (takesMaps && index < textureCount && textureSize(textures[index], width, height)) {
            entry.m_shadowMap = textures[index];
            index += 1;
            entry.m_tileX = 0;
            entry.m_tileY = 0;
            // The tile is the whole texture, so the shadow transform needs no remap here.
            entry.m_tileWidth = width;
            entry.m_tileHeight = height;
        } else {
            entry.m_shadowMap = nullptr;
        }
    }
    return updated;
}

// Boxes the casters' corners in the split's present clip space, so updateSplits has to come first.
// Null instances and those without bounds are skipped; if none remain the split is left as it was,
// because the box would still be inverted infinities.
void fitSplitToCasters(PMeshInstance* const* first, PMeshInstance* const* end, PShadowCaster& caster,
                       std::uint32_t split) {
    if (split >= caster.m_splits.count()) {
        return;
    }
    PShadowCaster::PShadowSplit& entry = caster.m_splits[split];
    const Matrix4 lightView = caster.m_lightViewMatrix.toMatrix4();
    const Matrix4 toClip = entry.m_projectionMatrix * lightView;
    Vector3 minimum(INFINITY, INFINITY, INFINITY);
    Vector3 maximum(-INFINITY, -INFINITY, -INFINITY);
    bool any = false;
    for (PMeshInstance* const* cursor = first; cursor != end; ++cursor) {
        // The casters lie scattered in memory: their instance, bounds and
        // matrix are asked for some steps ahead.
        if (end - cursor > kFitAhead && cursor[kFitAhead] != nullptr) {
            prefetchForRead(&cursor[kFitAhead]->m_bounds);
        }
        // Six steps earlier this same instance was 12 ahead, so its bounds pointer has probably
        // arrived in the cache by now. The distance test keeps the read inside the list.
        if (end - cursor > kFitAhead / 2 && cursor[kFitAhead / 2] != nullptr) {
            if (const PMeshInstanceBounds* ahead = cursor[kFitAhead / 2]->m_bounds) {
                prefetchForRead(ahead);
                prefetchForRead(ahead->m_worldMatrix);
            }
        }
        const PMeshInstance* instance = *cursor;
        if (instance == nullptr || instance->m_bounds == nullptr) {
            continue;
        }
        const PMeshInstanceBounds& bounds = *instance->m_bounds;
        accumulateClipCorners(toClip * worldMatrixOf(bounds.m_worldMatrix), bounds, minimum, maximum);
        any = true;
    }
    if (any) {
        fitSplitToClipBox(minimum, maximum, caster, split);
    }
}

void fitSplitToClipBox(const Vector3& minimum, const Vector3& maximum, PShadowCaster& caster, std::uint32_t split) {
    if (split >= caster.m_splits.count()) {
        return;
    }
    PShadowCaster::PShadowSplit& entry = caster.m_splits[split];
    const Matrix4 lightView = caster.m_lightViewMatrix.toMatrix4();
    Matrix4 unbox = Matrix4::identity();
    for (int axis = 0; axis < 3; ++axis) {
        // A box from -0.2 to 0.6 has half 0.4 and centre 0.2, giving scale 2.5 and offset -0.5,
        // which sends its ends to -1 and 1. Extents as wide as the clip range or wider are capped
        // at 1 and take the reset below.
        float half = std::fmin((maximum[axis] - minimum[axis]) * 0.5f, 1.0f);
        float centre = (maximum[axis] + minimum[axis]) * 0.5f;
        if (!(half < 1.0f) || !(half > 0.0f)) {
            // A flat or unbounded extent keeps the whole range on that axis.
            half = 1.0f;
            centre = 0.0f;
        }
        setElement(unbox, axis, axis, 1.0f / half);
        setElement(unbox, axis, 3, -centre / half);
    }
    // Multiplied onto the present projection, so repeated fits add up until updateSplits builds a
    // new one. Near and far stay unchanged, and the derived matrices take their depth terms from
    // them.
    entry.m_projectionMatrix = unbox * entry.m_projectionMatrix;
    deriveSplitMatrices(caster, entry, lightView);
    if (caster.m_shadowCasterType == getBuiltInShadowCasterType(3)) {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // Deriving the matrices reset the transform to the whole texture, so the tile has to be
        // applied again; a split without a map is passed over.
        if (textureSize(entry.m_shadowMap, width, height)) {
            remapIntoTile(entry, width, height);
        }
    }
}

}  // namespace PRendering
}  // namespace Zizuz
