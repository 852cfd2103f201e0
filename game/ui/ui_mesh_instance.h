// A procedural mesh in the 3D scene as a widget: the owner builds the mesh
// with the 2D layer's mesh builders; the widget draws it each frame at its
// own eased 3D position and rotation, scaled and tinted by its world state.
#pragma once

#include "game/ui/ui_item.h"

namespace Zizuz::PGeometry {
class PMesh;
}
namespace Zizuz::PRendering {
class PMeshInstance;
class PTexture2D;
}  // namespace Zizuz::PRendering

class UIItem_MeshInstance : public UIItem {
public:
    static constexpr std::int32_t kTechniqueMesh = 5;

    UIItem_MeshInstance() = default;
    ~UIItem_MeshInstance() override;

    static UIItem_MeshInstance* create(UIItem* parent, float x, float y, float alpha);
    // Its own 3D position; the parent does not move it.
    Vector3 getWorldPosition3D(bool withOffset, bool inherit) const override;
    bool update(float dt) override;
    void render() override;

    LerpedValue<Vector3> position3D;
    LerpedValue<Vector2> uvOffset;
    float positionOffset[3] = {};
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    Zizuz::PGeometry::PMesh* meshData = nullptr;
    Zizuz::PRendering::PMeshInstance* mesh = nullptr;
    LerpedValue<Vector3> rotation3D;
};
