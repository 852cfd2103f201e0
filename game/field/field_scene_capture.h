// The application's scene-capture requests served at the start of the
// field's frame, before its view is rendered: the capture target cleared,
// or the field view rendered into it (once more with the depth-of-field
// override when asked), waiting for the render thread after each.
#pragma once

class FieldMap;

// 0, or the first failing render result; the bits served are cleared either way.
int serveSceneCaptures(FieldMap& field);
