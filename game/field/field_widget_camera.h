// The camera the field's widgets see: the field's camera as it stands after
// its step, installed for the widget library (placement before the camera,
// tracked points, sprites drawn in the scene).
#pragma once

class KX3CameraMngr;

namespace FieldWidgetCamera {

// Installs the camera's view (its world axes, eye, vertical field of view
// from its projection and its view-projection); a camera without a view
// takes the widgets' camera away.
void install(const KX3CameraMngr& camera);
// Takes it away (the field is gone).
void remove();

}  // namespace FieldWidgetCamera
