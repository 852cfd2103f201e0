// What the now-loading screen needs of the application it covers: the
// renderer and its "render" mutex, the picture to keep on screen, the
// capture and icon images, and the few values it reads or writes. The
// application installs one; the screen's thread calls it only while it
// holds the "render" mutex (or before drawing, for the values).
#pragma once

#include <cstdint>

namespace Zizuz {
class PSystemMutex;
namespace PRendering {
class PRenderer;
class PRenderTarget;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

class NowLoadingHost {
public:
    virtual ~NowLoadingHost() = default;

    // Null while the renderer cannot draw (not initialised).
    virtual Zizuz::PRendering::PRenderer* getLoadingRenderer() = 0;
    // Null when the application made none.
    virtual Zizuz::PSystemMutex* getRenderMutex() = 0;
    virtual Zizuz::PRendering::PRenderTarget* getMainColourTarget() = 0;
    // The target the screen is presented from; null is the back buffer.
    virtual Zizuz::PRendering::PRenderTarget* getPresentTarget() { return nullptr; }
    // Copies the main colour target into the present target.
    virtual void copyMainToPresent() = 0;
    // The scene-capture texture (null when missing) and the copy of the main
    // colour target into it.
    virtual Zizuz::PRendering::PTexture2D* getCaptureTexture() = 0;
    virtual void captureMainTarget() = 0;
    // Clears the main colour target to (0, 0, 0, 0).
    virtual void clearMainColourTarget() = 0;
    virtual Zizuz::PRendering::PTexture2D* getWhiteTexture() = 0;
    // The icon sheet, its fallback when missing, or null.
    virtual Zizuz::PRendering::PTexture2D* getLoadingIconTexture() = 0;
    // One textured rectangle on the 1920 x 1080 screen, blended by alpha,
    // through the application's sprite drawing; texture coordinates top-down.
    virtual void drawRect(Zizuz::PRendering::PTexture2D* texture, float x0, float y0, float x1, float y1, float u0,
                          float v0, float u1, float v1, const float* colour) = 0;

    virtual bool isShortWait() = 0;
    virtual bool isVrMode() = 0;
    // A battle is pending whose transition zooms the screen.
    virtual bool isZoomTransitionPending() = 0;
    virtual void setLoadingZoom(float zoom) = 0;
};
