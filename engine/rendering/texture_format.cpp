// The shared "UNKNOWN" texture format.
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {

PTextureFormatBase* getUnknownTextureFormat() {
    static PTextureFormatBase unknown("UNKNOWN", PTextureFormatBase::kUnknownCode, 0, 0, 0, 0, 0, 0);
    return &unknown;
}

}  // namespace PRendering
}  // namespace Zizuz
