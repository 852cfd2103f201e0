// The multimedia-streaming movie stream: without the component, nothing opens.
#include "engine/framework/video/video_stream_direct_show.h"

namespace Zizuz {
namespace PVideo {

bool PVideoStreamDirectShow::open(const char*) { return false; }

bool PVideoStreamDirectShow::update(float) { return false; }

bool PVideoStreamDirectShow::uploadFrame(PRendering::PTexture2D&, PRendering::PTexture2D&) { return false; }

}  // namespace PVideo
}  // namespace Zizuz
