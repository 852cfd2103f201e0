// The 3D placement record a widget may own: the world matrix with which the
// widget draws itself in the scene, advanced once a frame by the widget's
// update. The 3D items of the interface derive their placements from it.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class UIItem;

class UIItem3Info : public Zizuz::PMemoryBase {
public:
    // Scales 1, offsets and translation 0, flags 0, every matrix identity.
    UIItem3Info();
    explicit UIItem3Info(UIItem* owner);
    virtual ~UIItem3Info() = default;
    // The matrices from the owner's eased position, offset, scale, rotation
    // and second rotation (degrees), taking from the parent's holder what
    // the owner's inherit flags say; nothing without an owner.
    virtual void update(float dt);

    const float* getWorldMatrix() const { return worldMatrix; }
    void setWorldMatrix(const float* matrix);

    // Matrices as the renderer reads them: row vectors, the translation in
    // the last row.
    float worldMatrix[16];
    UIItem* owner = nullptr;
    float anchorScale[3] = {1.0f, 1.0f, 1.0f};
    float anchorOffset[3] = {};
    std::uint32_t flags = 0;
    float worldTranslation[3] = {};
    float worldScale[3] = {1.0f, 1.0f, 1.0f};
    float rotation[16];
    float localMatrix[16];
};
