// The application as the now-loading screen's host: its renderer and
// "render" mutex, the main colour target, the capture and icon images, the
// copies between targets and the sprite drawing of the screen's layers.
#pragma once

#include "game/title/now_loading_host.h"

class KX3App;

class AppNowLoadingHost : public NowLoadingHost {
public:
    explicit AppNowLoadingHost(KX3App& app) : m_app(app) {}

    Zizuz::PRendering::PRenderer* getLoadingRenderer() override;
    Zizuz::PSystemMutex* getRenderMutex() override;
    Zizuz::PRendering::PRenderTarget* getMainColourTarget() override;
    void copyMainToPresent() override;
    Zizuz::PRendering::PTexture2D* getCaptureTexture() override;
    void captureMainTarget() override;
    void clearMainColourTarget() override;
    Zizuz::PRendering::PTexture2D* getWhiteTexture() override;
    Zizuz::PRendering::PTexture2D* getLoadingIconTexture() override;
    void drawRect(Zizuz::PRendering::PTexture2D* texture, float x0, float y0, float x1, float y1, float u0, float v0,
                  float u1, float v1, const float* colour) override;
    bool isShortWait() override;
    bool isVrMode() override;
    bool isZoomTransitionPending() override;
    void setLoadingZoom(float zoom) override;

private:
    KX3App& m_app;
};
