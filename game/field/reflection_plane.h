// The field's reflection: a water plane at a height or a mirror object of
// the map, the camera mirrored about it and the scene drawn from there into
// one of the application's reflection target pairs, which the main view's
// materials sample.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"
#include "engine/rendering/render_target_base.h"
#include "engine/scene/camera_perspective.h"
#include "engine/serialization/world_matrix.h"

class FieldMap;
class KX3App;
class ObjectWork;
namespace Zizuz {
namespace PRendering {
class PMeshInstance;
}
}  // namespace Zizuz

class ReflectionPlane {
public:
    using MeshList = Zizuz::PArray<Zizuz::PRendering::PMeshInstance*>;
    static constexpr std::uint32_t kPairCount = 3;
    static constexpr std::uint32_t kMirrorPair = 2;

    ReflectionPlane(KX3App* owner, FieldMap* field) : app(owner), m_field(field) {}

    // Non-zero when a map object of the name exists; it becomes the mirror
    // (pair 2), else the water plane (pair 0) reflects.
    int setMirrorObject(const char* name, const float point[3], const float normal[3]);
    // The water plane's normal and point into the application's constants.
    void publish();
    // Off keeps the characters' near-camera fade distance and sets it to 0;
    // on puts it back. The characters' colours follow at once.
    void setCharacterFade(bool on);
    // The scene mirrored into the current pair; 0 also when nothing is
    // drawn, else the renderer's failure code.
    int render(const MeshList& casters, const MeshList& background, Zizuz::PCameraPerspective& camera, float pitch,
               float roll);
    // The application's pair: colour and depth targets (no depth for pair 1,
    // which is the refraction capture).
    Zizuz::PRendering::PRenderTarget* getColourTarget(std::uint32_t pair) const;
    Zizuz::PRendering::PRenderTarget* getDepthTarget(std::uint32_t pair) const;
    // The mirrored camera of the last drawn reflection.
    const Zizuz::PCameraPerspective& getCamera() const { return m_camera; }

    KX3App* app = nullptr;
    float normal[3] = {0.0f, 1.0f, 0.0f};
    float height = 0.0f;
    ObjectWork* mirrorObject = nullptr;
    float localNormal[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    float localPoint[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t targetIndex = 0;

private:
    FieldMap* m_field = nullptr;
    float m_keptFade = 3.0f;
    Zizuz::PCameraPerspective m_camera;
    Zizuz::PWorldMatrix m_placement;
};
