// Reflected classes for the scene tests.
#include "tests/engine/scene/scene_test_classes.h"

#include "engine/core/caller.h"
#include "engine/core/object_model.h"

namespace ZizuzTest {

ZIZUZ_DEFINE_CLASS(PTestComponent, PClassDescriptorConcrete, Zizuz::PComponent, "PTestComponent")
void PTestComponent::describeClass(Zizuz::PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PTestDerivedComponent, PClassDescriptorConcrete, PTestComponent, "PTestDerivedComponent")
void PTestDerivedComponent::describeClass(Zizuz::PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PTestOtherComponent, PClassDescriptorConcrete, Zizuz::PComponent, "PTestOtherComponent")
void PTestOtherComponent::describeClass(Zizuz::PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PTestPlacedThing, PClassDescriptorConcrete, Zizuz::PBase, "PTestPlacedThing")
void PTestPlacedThing::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PTestPlacedThing::getLocalToWorldMatrix);
}

void registerSceneTestClasses() {
    Zizuz::PClassDescriptor* classes[] = {
        PTestComponent::getStaticClassDescriptor(),
        PTestDerivedComponent::getStaticClassDescriptor(),
        PTestOtherComponent::getStaticClassDescriptor(),
        PTestPlacedThing::getStaticClassDescriptor(),
    };
    Zizuz::initializeClasses(classes);
}

}  // namespace ZizuzTest
