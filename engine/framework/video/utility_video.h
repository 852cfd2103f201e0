// The video module: nothing to start or stop.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PVideo {

class PUtilityVideo : public PUtility {
public:
    PUtilityVideo() : PUtility("Video") {}
};

PUtilityVideo& getUtilityVideo();

}  // namespace PVideo
}  // namespace Zizuz
