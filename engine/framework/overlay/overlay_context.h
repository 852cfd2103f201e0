// The debug overlay's library context: one for the process, made before the
// program starts and destroyed at exit, with the library's own defaults and
// the window system's clipboard and input-method hooks. The engine starts no
// overlay frame; a frame that someone else runs is drawn by the overlay mesh.
#pragma once

struct ImGuiContext;

namespace Zizuz {
namespace PFramework {
namespace PImGuiInternal {

ImGuiContext* getOverlayContext();
// The library's capture flags: the framework's keyboard and mouse readers
// stand back while they are set.
bool overlayWantsMouse();
bool overlayWantsTextInput();
// Whether an overlay frame is open, so that widgets may be drawn.
bool isOverlayFrameOpen();

}  // namespace PImGuiInternal
}  // namespace PFramework
}  // namespace Zizuz
