/*
 * Sizes the bar behind a name from the measured text and maps it onto an image so that its end
 * pieces keep their size. createStrip makes the mesh once, with zeroed vertices. layout creates
 * that mesh if needed and then fills it, so it can run on every frame.
 */
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/draw/windows/text_window.h"

void NameWindow::createStrip() {
    if (hasMesh()) {
        return;
    }
    WindowVertex vertices[kStripVertices] = {};
    (void)createSprite(nullptr, vertices, kStripVertices, nullptr, 0, 3, 1);
}

void NameWindow::layout(Zizuz::PRendering::PTexture2D* image, float imageWidth, float imageHeight,
                        const char* plateName, std::int32_t kind) {
    std::int32_t textWidth = 0;
    std::int32_t textHeight = 0;
    KX3App* app = getApp();
    if (app != nullptr && plateName != nullptr) {
        (void)app->getFontMgr().measureText(plateName, 42.0f, &textWidth, &textHeight, nullptr, 1.0f);
    }
    m_height = 48.0f;
    m_width = static_cast<float>(textWidth) + 96.0f;
    float barHeight = m_height;
    float sizeU = 256.0f;
    float sizeV = 256.0f;
    if (kind >= 10 && kind <= 12) {
        barU = 0.0f;
        barV = 976.0f;
        barHeight = 64.0f;
        sizeU = 2048.0f;
        sizeV = 1024.0f;
    } else if (kind == 0) {
        barU = 624.0f;
        barV = 48.0f;
    }
    if (image != nullptr && imageWidth > 0.0f && imageHeight > 0.0f) {
        sizeU = imageWidth;
        sizeV = imageHeight;
        m_texture = image;
    }
    // A text measured 100 wide gives a width of 196 and columns at 0, 48, 148 and 196. The image
    // columns stay 48 apart, so only the middle piece stretches with the name.
    const float x[4] = {0.0f, 48.0f, m_width - 48.0f, m_width};
    WindowVertex vertices[kStripVertices];
    for (std::uint32_t c = 0; c < 4; ++c) {
        const float u = (barU + 48.0f * static_cast<float>(c)) / sizeU;
        vertices[2 * c] = {x[c], 0.0f, 0.0f, u, barV / sizeV, 1.0f, 1.0f, 1.0f, 1.0f};
        vertices[2 * c + 1] = {x[c], barHeight, 0.0f, u, (barV + barHeight) / sizeV, 1.0f, 1.0f, 1.0f, 1.0f};
    }
    createStrip();
    (void)setMeshDataBlock(vertices, kStripVertices, nullptr, 0);
}
