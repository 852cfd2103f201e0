// Parsing of the compiled-in resource text.
#include "src/tool/Tessaly/tool_resources.h"

#include <cstdio>

// Parses the resource text on the first call and keeps the result, so later calls return the same
// set.
extern const char kTessalyResourceText[];

namespace Tessaly {

const Platform::Ui::ResourceSet& toolResources() {
    static const Platform::Ui::ResourceSet resources = [] {
        Platform::Ui::ResourceSet parsed;
        std::string error;
        if (!Platform::Ui::parseResources(kTessalyResourceText, parsed, error)) {
            std::fprintf(stderr, "Tessaly: resources: %s\n", error.c_str());
            // Drops anything a failed parse had filled in, so callers get an empty set.
            parsed = Platform::Ui::ResourceSet();
        }
        return parsed;
    }();
    return resources;
}

}  // namespace Tessaly
