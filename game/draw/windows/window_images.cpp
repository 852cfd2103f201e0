/*
 * Finds a system image and its size by trying the asked slot, then kFailCheck, and keeps the
 * caller's size when neither slot gives a better one.
 */
#include "game/draw/windows/window_images.h"

#include "game/app/kx3_app.h"

namespace WindowImages {

Image get(std::uint32_t slot, float defaultWidth, float defaultHeight) {
    Image image{nullptr, defaultWidth, defaultHeight};
    const KX3App* app = getApp();
    if (app == nullptr) {
        return image;
    }
    for (std::uint32_t s : {slot, kFailCheck}) {
        const KX3App::SystemImage& found = app->getSystemImage(s);
        if (found.texture != nullptr) {
            image.texture = found.texture;
            // Unless both sizes are positive, the texture goes out with the caller's default size.
            if (found.width > 0.0f && found.height > 0.0f) {
                image.width = found.width;
                image.height = found.height;
            }
            return image;
        }
    }
    return image;
}

}  // namespace WindowImages
