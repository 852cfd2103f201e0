// Debug names of the Direct3D objects that the back end creates for engine
// objects: the type name and the owner's address.
#pragma once

#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

// Formats into 128 bytes (cut and terminated) and sets the name, clearing an
// earlier one first; a name that cannot be formatted stays cleared.
void setDebugObjectName(ID3D11DeviceChild* object, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The type name and the owner's address; nothing for a null object or name.
void setDebugName(ID3D11DeviceChild* object, const char* typeName, const void* owner);

}  // namespace PRendering
}  // namespace Zizuz
