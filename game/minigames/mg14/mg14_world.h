// What the mech battle reaches of the running application: the current
// field map and its camera (null while there is none).
#pragma once

class FieldMap;
class KX3CameraMngr;

namespace MG14 {

FieldMap* currentField();
KX3CameraMngr* currentCamera();

}  // namespace MG14
