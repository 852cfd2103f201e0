/*
 * Draws a mesh in the 3D scene from a widget: update advances three eased values, and render turns
 * the current ones into a world matrix for the 3D mesh draw. The owner assigns mesh, meshData and
 * texture after create; until a mesh is set, render draws nothing. The 2D position given to create
 * does not enter that matrix, while scale and colour come from the widget's world state.
 */
#include "game/ui/ui_mesh_instance.h"

#include "framework/core/math_helpers.h"
#include "game/draw/custom_sprite.h"
#include "game/ui/ui_draw.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

UIItem_MeshInstance::~UIItem_MeshInstance() {
    // The widget owns the mesh and its data, so whoever assigned them must not destroy them too;
    // texture is not released here.
    destroySpriteMesh(meshData, mesh);
    mesh = nullptr;
    meshData = nullptr;
}

UIItem_MeshInstance* UIItem_MeshInstance::create(UIItem* parentItem, float x, float y, float alpha) {
    UIItem_MeshInstance* item = new UIItem_MeshInstance;
    if (item == nullptr) {
        return nullptr;
    }
    item->moveTo(x, y, 0.0f, 0);
    item->fadeTo(alpha, 0.0f, 0);
    item->setParent(parentItem);
    return item;
}

Vector3 UIItem_MeshInstance::getWorldPosition3D(bool withOffset, bool inherit) const {
    (void)withOffset;
    (void)inherit;
    return position3D.current;
}

bool UIItem_MeshInstance::update(float dt) {
    // Its own motion goes on while it is hidden.
    (void)position3D.update(dt);
    (void)uvOffset.update(dt);
    (void)rotation3D.update(dt);
    return UIItem::update(dt);
}

void UIItem_MeshInstance::render() {
    if (mesh == nullptr) {
        return;
    }
    // Only the x scale is read and then used on three axes, so the mesh scales uniformly.
    const float s = getWorldScale().getX();
    const Vector4 c = getWorldColor(true);
    const Vector3& r = rotation3D.current;
    // The offset is added at draw time only; getWorldPosition3D returns the eased position without
    // it.
    const Vector3 translation = position3D.current + Vector3(positionOffset[0], positionOffset[1], positionOffset[2]);
    Matrix4 world;
    (void)composeTransform(world, translation, Vector3(r.getX(), r.getY(), r.getZ()), Vector3(s, s, s));
    // Columns of the column-vector matrix are the rows the renderer reads.
    float rows[16];
    for (int column = 0; column < 4; ++column) {
        for (int n = 0; n < 4; ++n) {
            rows[column * 4 + n] = world.getCol(column)[n];
        }
    }
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    (void)UIDraw::mesh3D(mesh, texture, 1.0f, -1.0f, uvOffset.current.getX(), uvOffset.current.getY(), colour, nullptr,
                         rows, kTechniqueMesh);
}
