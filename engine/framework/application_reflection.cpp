// The framework classes as the object model and scripts see them: the
// application, its viewports, the debug-line store and the input mapper.
#include <cmath>

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/framework/application.h"
#include "engine/framework/application_viewport.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/overlay/overlay_context.h"
#include "engine/framework/vr/vr_tracker.h"
#include "engine/physics/physics_world.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/material.h"
#include "engine/scene/input_action.h"
#include "engine/scene/input_map.h"
#include "engine/scene/world_matrix_controller.h"
#include "engine/scene/utility_sprite.h"
#include "engine/sprite/sprite_collection.h"

namespace Zizuz {
namespace PFramework {

ZIZUZ_DEFINE_CLASS(PApplication, PClassDescriptorAbstract, PBase, "PApplication")
void PApplication::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PApplication, m_physicsWorld, 0);
    // Registered as a function, not a method: it is static, so a script can call it before it
    // holds any application object.
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetApplicationForScript", &PApplication::GetApplicationForScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getWidth", &PApplication::getWidth);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getHeight", &PApplication::getHeight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTotalElapsedTime", &PApplication::getTotalElapsedTime);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getElapsedTime", &PApplication::getElapsedTime);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getFrameCount", &PApplication::getFrameCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getWorld", &PApplication::getWorld);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getInput", &PApplication::getInput);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getInputToggled", &PApplication::getInputToggled);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getInputMapper", &PApplication::getInputMapper);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getViewportCount", &PApplication::getViewportCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getViewport", &PApplication::getViewport);
    // The script name setCamera is bound to a non-virtual wrapper that calls the virtual
    // setCamera, so a derived application's override still runs.
    ZIZUZ_SCRIPT_METHOD(descriptor, "setCamera", &PApplication::setCameraForScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getDebugUtils", &PApplication::getDebugUtils);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getRequestedVrTrackedDevices", &PApplication::getRequestedVrTrackedDevices);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getVrTracker", &PApplication::getVrTracker);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addSpriteCollection", &PApplication::addSpriteCollection);
    ZIZUZ_SCRIPT_METHOD(descriptor, "removeSpriteCollection", &PApplication::removeSpriteCollection);
    ZIZUZ_SCRIPT_METHOD(descriptor, "updateCamera", &PApplication::updateCamera);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getPlatformId", &PApplication::getPlatformId);
}

// A viewport cannot be built without an application, so the descriptor is given constructViewport,
// which looks up the current one and reports failure when there is none.
ZIZUZ_DEFINE_CLASS(PApplicationViewport, PClassDescriptorWithoutDefaultConstructor, PBase, "PApplicationViewport",
                   &constructViewport)
void PApplicationViewport::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAspect", &PApplicationViewport::getAspect);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getWidth", &PApplicationViewport::getWidth);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getHeight", &PApplicationViewport::getHeight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getX", &PApplicationViewport::getX);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getY", &PApplicationViewport::getY);
}

ZIZUZ_DEFINE_CLASS(PDebugUtils, PClassDescriptorConcrete, PBase, "PDebugUtils")
void PDebugUtils::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "drawLine", &PDebugUtils::drawLine);
    ZIZUZ_SCRIPT_METHOD(descriptor, "clear", &PDebugUtils::clear);
    ZIZUZ_DATA_MEMBER(PDebugUtils, m_autoClear, 0);
}

ZIZUZ_DEFINE_CLASS(PInputMapper, PClassDescriptorConcrete, PBase, "PInputMapper")
void PInputMapper::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PInputMapper, m_inputMap, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMouseX", &PInputMapper::getMouseX);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMouseY", &PInputMapper::getMouseY);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMotionControllerDevice", &PInputMapper::getMotionControllerDevice);
}

// With no application, both the pointer and the descriptor are null. Otherwise the descriptor is
// PApplication's own, not that of the derived class.
PTypedObject PApplication::GetApplicationForScript() {
    PApplication* application = getApplication();
    return PTypedObject(application, application != nullptr ? getStaticClassDescriptor() : nullptr);
}

// The action is looked up by name in the mapper's current input map. inputMapper is dereferenced
// unchecked, here and in getInputToggled, so it must be set before scripts ask for input.
float PApplication::getInput(const char* actionName) {
    return PInputs::getActionValue(inputMapper->getInputMap(), actionName, *inputMapper);
}

bool PApplication::getInputToggled(const char* actionName) {
    return PInputs::getActionToggled(inputMapper->getInputMap(), actionName, *inputMapper);
}

// Mouse movement is already a distance, so it is scaled by move or turn alone. Sticks and buttons
// are held states and are also scaled by step, which keeps their speed independent of the frame
// rate when step is the frame time.
void PApplication::updateCamera(PWorldMatrixController& controller, float step, float move, float turn) {
    const PInputMapper& mapper = *inputMapper;
    // The mouse drives the overlay while it wants it.
    const bool mouse = !PImGuiInternal::overlayWantsMouse();
    const float width = static_cast<float>(displaySettings.width);
    const float height = static_cast<float>(displaySettings.height);
    if (mouse && (mapper.m_deltaX != 0 || mapper.m_deltaY != 0)) {
        // Mouse deltas become fractions of the display, where a drag across the full width counts
        // as 2: 96 pixels at a width of 1920 give 0.1. The vertical one is negated, so 54 pixels
        // at a height of 1080 give -0.1. The display size must not be zero here.
        const float t = 2.0f * static_cast<float>(mapper.m_deltaX) / width;
        const float u = -2.0f * static_cast<float>(mapper.m_deltaY) / height;
        // The renderer's camera scale; 1 while the renderer has no camera.
        const float v = 1.0f;
        // The three buttons are tested independently, so holding two applies both movements in the
        // same call.
        if (mapper.m_left != 0) {
            controller.rotate(-(t * turn), u * turn);
        }
        if (mapper.m_right != 0) {
            // Both directions add up: t = 0.1 and u = -0.1 move forward by 0.2 * move.
            controller.moveForward((t - u) * move);
        }
        if (mapper.m_middle != 0) {
            // t was divided by the width and u by the height; the width / height factor makes a
            // pixel count the same both ways. At 1920 by 1080, 96 pixels across give 0.1 * 1.778 =
            // 0.178, the same as 2 * 96 / 1080.
            controller.pan(width / height * v * t * move, v * u * move);
        }
    }
    // Sticks are read from pad 0 and compared with exactly zero, so no dead zone is applied here.
    // An axis at 0.5 with a step of 0.02 and a turn of 2 rotates by 0.02.
    const float rightX = mapper.getStickAxis(2, 0);
    const float rightY = mapper.getStickAxis(3, 0);
    if (rightX != 0.0f || rightY != 0.0f) {
        controller.rotate(-(rightX * step * turn), rightY * step * turn);
    }
    const float leftY = mapper.getStickAxis(1, 0);
    if (leftY != 0.0f) {
        controller.moveForward(-(leftY * step * move));
    }
    const float leftX = mapper.getStickAxis(0, 0);
    if (leftX != 0.0f) {
        controller.pan(leftX * step * move, 0.0f);
    }
    // The two buttons ask for equal and opposite vertical pans, and both requests are made when
    // both are held.
    if (isPadButtonDown(kFirstButtonId + 4, 0)) {
        controller.pan(0.0f, move * step);
    }
    if (isPadButtonDown(kFirstButtonId + 5, 0)) {
        controller.pan(0.0f, -(move * step));
    }
}

}  // namespace PFramework
}  // namespace Zizuz

namespace Zizuz {
namespace PFramework {

// The collection is created in the application's cluster and also listed in spriteCollections. The
// caller gets null on any failure and must then have nothing to remove.
PSprite::PSpriteCollection* PApplication::addSpriteCollection(PRendering::PTexture2D* texture,
                                                              PRendering::PMaterial* material, std::uint32_t count,
                                                              bool flag) {
    PClassDescriptor* descriptor = PSprite::PSpriteCollection::getStaticClassDescriptor();
    void* basePointer = cluster.create(1, descriptor, 0);
    if (basePointer == nullptr) {
        return nullptr;
    }
    // The untyped pointer is taken as a PBase first and then cast down, which lets the compiler
    // adjust the address if the base part does not lie at the start of the object.
    auto* collection = static_cast<PSprite::PSpriteCollection*>(static_cast<PBase*>(basePointer));
    // The list is only extended once initialize has succeeded. If either step fails, the object is
    // deleted from the cluster, so no half-built collection stays behind or in the list.
    if (collection->initialize(&cluster, count, material, texture, PSprite::getSpriteQuadMesh(), flag) !=
            ZE_RESULT_NO_ERROR ||
        spriteCollections.pushBack(collection) != ZE_RESULT_NO_ERROR) {
        cluster.deleteObject(basePointer);
        return nullptr;
    }
    return collection;
}

// The argument is only compared until it is found in the list, so null or a pointer to something
// not listed is ignored without being dereferenced.
void PApplication::removeSpriteCollection(PSprite::PSpriteCollection* collection) {
    bool found = false;
    for (PSprite::PSpriteCollection* entry : spriteCollections) {
        found |= entry == collection;
    }
    if (!found || collection == nullptr) {
        return;
    }
    // The survivors are gathered in a second array first, so running out of memory here leaves the
    // original list as it was. Order is kept, and every occurrence goes: A, B, C without B becomes
    // A, C.
    PArray<PSprite::PSpriteCollection*> kept;
    for (PSprite::PSpriteCollection* entry : spriteCollections) {
        if (entry != collection && kept.pushBack(entry) != ZE_RESULT_NO_ERROR) {
            return;
        }
    }
    spriteCollections.reset();
    for (PSprite::PSpriteCollection* entry : kept) {
        spriteCollections.pushBack(entry);
    }
    // Removed, not deleted: the collection is emptied.
    collection->removeAllSprites();
}

}  // namespace PFramework
}  // namespace Zizuz
