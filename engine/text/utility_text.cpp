// The text module.
#include "engine/text/utility_text.h"

#include "engine/core/object_model.h"
#include "engine/text/bitmap_font.h"

namespace Zizuz {
namespace PText {

// Hands the two bitmap font classes to the object model at start-up and reports success; the
// module object itself is built on the first request for it.
PResult PUtilityText::initialize() {
    PClassDescriptor* classes[] = {
        PBitmapFont::getStaticClassDescriptor(),
        PBitmapFontCharInfo::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    return ZE_RESULT_NO_ERROR;
}

PUtilityText& getUtilityText() {
    static PUtilityText module;
    return module;
}

}  // namespace PText
}  // namespace Zizuz
