// The size limits and capabilities of feature levels 9_1 to 11_0, the same for every device.
#include "platform/d3d11/feature_limits.h"

namespace Platform::D3D11 {

// Picks one constant row of limits for a feature level, and tells known levels from other values.
// The rows have static storage, so the returned reference stays valid for the whole run.
const FeatureLimits& featureLimits(D3D_FEATURE_LEVEL level) {
    static constexpr FeatureLimits k9_1{2048, 256, 256, 512, false, false, false};
    static constexpr FeatureLimits k9_3{4096, 256, 256, 4096, false, false, false};
    static constexpr FeatureLimits k10_0{8192, 512, 2048, 8192, false, true, false};
    static constexpr FeatureLimits k10_1{8192, 512, 2048, 8192, true, true, false};
    static constexpr FeatureLimits k11_0{16384, 2048, 2048, 16384, true, true, true};
    switch (level) {
        case D3D_FEATURE_LEVEL_9_1:
        case D3D_FEATURE_LEVEL_9_2:
            return k9_1;
        case D3D_FEATURE_LEVEL_9_3:
            return k9_3;
        case D3D_FEATURE_LEVEL_10_0:
            return k10_0;
        case D3D_FEATURE_LEVEL_10_1:
            return k10_1;
        // Serves 11_0 and 11_1, but also a value that names no level; only isKnownFeatureLevel
        // tells those apart.
        default:
            return k11_0;
    }
}

bool isKnownFeatureLevel(D3D_FEATURE_LEVEL level) {
    switch (level) {
        case D3D_FEATURE_LEVEL_9_1:
        case D3D_FEATURE_LEVEL_9_2:
        case D3D_FEATURE_LEVEL_9_3:
        case D3D_FEATURE_LEVEL_10_0:
        case D3D_FEATURE_LEVEL_10_1:
        case D3D_FEATURE_LEVEL_11_0:
        case D3D_FEATURE_LEVEL_11_1:
            return true;
    }
    // The switch has no default, so a value cast from an unlisted number ends here.
    return false;
}

}  // namespace Platform::D3D11
