// The 3D placement record a widget may own: the world matrix with which the
// widget draws itself in the scene, advanced once a frame by the widget's
// update. The 3D items of the interface derive their placements from it.
#pragma once

#include "engine/core/memory_base.h"

class UIItem3Info : public Zizuz::PMemoryBase {
public:
    UIItem3Info();
    virtual ~UIItem3Info() = default;
    virtual void update(float dt) { (void)dt; }

    const float* getWorldMatrix() const { return worldMatrix; }
    void setWorldMatrix(const float* matrix);

    float worldMatrix[16];
};
