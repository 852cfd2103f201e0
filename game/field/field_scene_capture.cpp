/*
 * Serves the application's scene-capture request bits for the field, all on the first capture
 * target. A clear excludes the plain field view in the same call, while the depth-of-field view is
 * tested separately afterwards, so one call can serve two bits. Each bit is dropped before its
 * work, even when the target is null, so a request that cannot be met does not come back every
 * frame.
 */
#include "game/field/field_scene_capture.h"

#include "engine/rendering/renderer/render_thread.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

namespace {

// The field view into the capture target, the recorded frame submitted and
// the render thread waited for: a cross-fade shows the picture right after.
int renderCapture(FieldMap& field, KX3App& app, PostProcessTargets::Target* capture) {
    const int result = field.recordFlatScene(capture, true, false, false);
    (void)app.renderer.kick();
    (void)Zizuz::PRendering::waitForRenderThread();
    return result;
}

}  // namespace

int serveSceneCaptures(FieldMap& field) {
    KX3App& app = *field.getApp();
    const std::int32_t bits = app.getSceneCaptureRequest();
    if (bits == 0) {
        return 0;
    }
    PostProcessTargets::Target* capture = app.getPostProcessTargets().capture[0];
    int result = 0;
    if ((bits & KX3App::kCaptureClear) != 0) {
        // Served alone: a capture asked with it waits for the next frame.
        app.clearSceneCaptureRequest(KX3App::kCaptureClear);
        if (capture != nullptr) {
            result = static_cast<int>(app.clearTarget(capture, 0.0f, 0.0f, 0.0f, 1.0f));
        }
    } else if ((bits & KX3App::kCaptureFieldView) != 0) {
        app.clearSceneCaptureRequest(KX3App::kCaptureFieldView);
        if (capture != nullptr) {
            result = renderCapture(field, app, capture);
        }
    }
    if ((app.getSceneCaptureRequest() & KX3App::kCaptureWithDepthOfField) != 0) {
        app.clearSceneCaptureRequest(KX3App::kCaptureWithDepthOfField);
        if (capture != nullptr) {
            KX3App::DepthOfFieldParameters& dof = app.getDepthOfField();
            // The four overridden values go back only after renderCapture has waited for the
            // render thread, so they stay in place for as long as that thread works on the frame.
            const KX3App::DepthOfFieldParameters saved = dof;
            dof.overrideSwitch = 1;
            dof.focusDistance = 0.0f;
            dof.blurSteps = 4;
            dof.focusRange = 1.0f;
            const int forced = renderCapture(field, app, capture);
            dof.overrideSwitch = saved.overrideSwitch;
            dof.focusDistance = saved.focusDistance;
            dof.blurSteps = saved.blurSteps;
            dof.focusRange = saved.focusRange;
            // The earlier failure wins: 3 and then 5 returns 3, while 0 and then 5 returns 5.
            result = result != 0 ? result : forced;
        }
    }
    return result;
}
