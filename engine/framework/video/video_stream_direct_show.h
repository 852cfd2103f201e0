// The movie stream for ".mp4" and ".avi" files, which the operating
// system's multimedia streaming decodes. This system has no such component:
// opening fails and leaves nothing behind, so those movies do not play.
#pragma once

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}

namespace PVideo {

class PVideoStreamDirectShow {
public:
    // False: there is no multimedia streaming to open the file with.
    bool open(const char* path);
    // False without an open stream.
    bool update(float elapsedSeconds);
    bool uploadFrame(PRendering::PTexture2D& luma, PRendering::PTexture2D& chroma);
    void release() {}
    bool isRunning() const { return false; }
};

}  // namespace PVideo
}  // namespace Zizuz
