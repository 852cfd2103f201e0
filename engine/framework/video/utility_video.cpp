// The video module object.
#include "engine/framework/video/utility_video.h"

namespace Zizuz {
namespace PVideo {

PUtilityVideo& getUtilityVideo() {
    static PUtilityVideo utility;
    return utility;
}

}  // namespace PVideo
}  // namespace Zizuz
