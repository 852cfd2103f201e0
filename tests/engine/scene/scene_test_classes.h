// Reflected classes for the scene tests: two components on one line of
// descent and a class whose "getLocalToWorldMatrix" answers no world matrix.
#pragma once

#include "engine/core/class_registration.h"
#include "engine/scene/component.h"

namespace ZizuzTest {

class PTestComponent : public Zizuz::PComponent {
    ZIZUZ_REFLECTED_CLASS();
    PTestComponent() : PComponent(getStaticClassDescriptor()) {}

protected:
    explicit PTestComponent(const Zizuz::PClassDescriptor* type) : PComponent(type) {}
};

class PTestDerivedComponent : public PTestComponent {
    ZIZUZ_REFLECTED_CLASS();
    PTestDerivedComponent() : PTestComponent(getStaticClassDescriptor()) {}
};

class PTestOtherComponent : public Zizuz::PComponent {
    ZIZUZ_REFLECTED_CLASS();
    PTestOtherComponent() : PComponent(getStaticClassDescriptor()) {}
};

class PTestPlacedThing : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();
    int getLocalToWorldMatrix() const { return 7; }
};

void registerSceneTestClasses();

}  // namespace ZizuzTest
