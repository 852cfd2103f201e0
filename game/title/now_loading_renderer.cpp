#include "game/title/now_loading_renderer.h"

#include "engine/rendering/renderer/renderer.h"
#include "framework/core/text_helpers.h"
#include "platform/os/thread.h"

void NowLoadingRenderer::beginFrame() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_frameInProgress = true;
}

void NowLoadingRenderer::endFrame(Zizuz::PRendering::PRenderer* renderer) {
    bool tookOver = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        tookOver = m_tookOver;
        m_tookOver = false;
        m_frameInProgress = false;
    }
    if (tookOver) {
        if (renderer != nullptr) {
            (void)renderer->kick();
        }
        frameworkLog(7, "”NOW LOADING”描画終了\n");
    }
}

void NowLoadingRenderer::setMode(std::int32_t mode) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_mode = mode;
}

void NowLoadingRenderer::setRequest(std::int32_t request) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_request = request;
}

void NowLoadingRenderer::takeOverDrawing() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_frameInProgress) {
        m_tookOver = true;
    }
}

void NowLoadingRenderer::setDrawing(bool drawing) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_drawing = drawing;
}

void NowLoadingRenderer::stop() {
    while (isDrawing()) {
        Platform::sleepMilliseconds(1);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_request = 0;
    m_mode = 0;
    m_stopped = true;
}

bool NowLoadingRenderer::isFrameInProgress() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_frameInProgress;
}

bool NowLoadingRenderer::isDrawing() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_drawing;
}

std::int32_t NowLoadingRenderer::getMode() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mode;
}

std::int32_t NowLoadingRenderer::getRequest() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_request;
}

bool NowLoadingRenderer::isStopped() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stopped;
}
