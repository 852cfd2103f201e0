/*
 * Lets a pass draw in a narrowed, shifted or widened viewport and then go back to the one before.
 * A push works out the new area from the renderer's current viewport and the screen's ratio to
 * 16:9, applies it, and stacks both areas; a pop applies the record beneath, or the saved viewport
 * once the stack is empty. Pushes and pops must therefore nest. All users of the shared stack work
 * on the same records and on the ratio fixed when it was made.
 */
#include "framework/app/screen_viewport_stack.h"

#include <cmath>
#include <memory>

#include "engine/rendering/renderer/renderer.h"
#include "framework/app/game_application.h"
#include "framework/core/text_helpers.h"

namespace {

std::unique_ptr<ScreenViewportStack> s_stack;

Zizuz::PRendering::PRendererBase* rendererOr(Zizuz::PRendering::PRendererBase* renderer) {
    return renderer != nullptr ? renderer : getPublishedRenderer();
}

ScreenViewportStack::Viewport currentViewport(const Zizuz::PRendering::PRendererBase& renderer) {
    return {renderer.m_viewport[0], renderer.m_viewport[1], renderer.m_viewport[2], renderer.m_viewport[3]};
}

std::int32_t ceilToInt(double value) { return static_cast<std::int32_t>(std::ceil(value)); }

}  // namespace

// The size is read once, so a later change of the settings counts only after release. Without an
// application, 1920 x 1080 gives ratio 1.0, and push then changes no viewport.
ScreenViewportStack& ScreenViewportStack::get() {
    if (!s_stack) {
        std::uint32_t width = 1920;
        std::uint32_t height = 1080;
        if (const FGameApplication* app = getGameApplication()) {
            width = app->getSettings().m_width;
            height = app->getSettings().m_height;
        }
        s_stack = std::make_unique<ScreenViewportStack>(width, height);
    }
    return *s_stack;
}

void ScreenViewportStack::release() {
    if (s_stack) {
        s_stack->clear();
        s_stack.reset();
    }
}

// 3840 x 1080 gives 3840 / 1920 = 2.0. A zero height takes 1.0 instead of dividing by zero.
ScreenViewportStack::ScreenViewportStack(std::uint32_t screenWidth, std::uint32_t screenHeight)
    : m_ratio(screenHeight != 0 ? static_cast<double>(screenWidth) / (static_cast<double>(screenHeight) * 16.0 / 9.0)
                                : 1.0),
      m_screenWidth(screenWidth) {}

ScreenViewportStack::Record ScreenViewportStack::push(std::int32_t kind, Zizuz::PRendering::PRendererBase* renderer) {
    renderer = rendererOr(renderer);
    Record record;
    record.kind = kind;
    // Nothing is stacked here, and both viewports of the answer stay zero.
    if (renderer == nullptr) {
        return record;
    }
    record.saved = currentViewport(*renderer);
    record.applied = record.saved;
    if (m_count >= kCapacity) {
        frameworkLog(1, "ScreenViewportStack::push: more than %u viewports\n", kCapacity);
        return record;
    }
    const Viewport& v = record.saved;
    if (m_ratio > 1.0) {
        // At 3840 x 1080 with ratio 2.0, beyond and narrow are both 1920. Kind 0 then starts at x
        // = 1920, kind 1 keeps its x, and kind 2 starts at 960, each 1920 wide.
        const std::int32_t beyond = ceilToInt(v.width - v.height * 16.0 / 9.0);
        const std::int32_t narrow = ceilToInt(v.width / m_ratio);
        switch (kind) {
            case 0:
                record.applied.x = beyond;
                record.applied.width = narrow;
                break;
            case 1:
                record.applied.width = narrow;
                break;
            case 2:
                record.applied.x = ceilToInt(beyond * 0.5);
                record.applied.width = narrow;
                break;
            case 3:
                // Widens to both sides about the same centre: 0 and 3840 become -1920 and 7680.
                record.applied.x = v.x - ceilToInt((m_ratio - 1.0) * 0.5 * v.width);
                record.applied.width = v.width + ceilToInt((m_ratio - 1.0) * v.width);
                break;
            case 5:
                record.applied.x = (static_cast<std::int32_t>(m_screenWidth) - narrow) / 2 + 2;
                break;
            default:
                break;
        }
    }
    const Viewport& a = record.applied;
    (void)renderer->setViewport(a.x, a.y, a.width, a.height);
    // The pass draws in the applied viewport; the renderer remembers the
    // saved one, which later layout reads.
    renderer->m_viewport[0] = v.x;
    renderer->m_viewport[1] = v.y;
    renderer->m_viewport[2] = v.width;
    renderer->m_viewport[3] = v.height;
    m_records[m_count++] = record;
    return record;
}

void ScreenViewportStack::pop(Zizuz::PRendering::PRendererBase* renderer) {
    renderer = rendererOr(renderer);
    if (m_count == 0) {
        return;
    }
    // The record leaves the stack before the renderer is checked, so the depth drops even without
    // one.
    const Record removed = m_records[--m_count];
    if (renderer == nullptr) {
        return;
    }
    if (m_count == 0) {
        const Viewport& s = removed.saved;
        (void)renderer->setViewport(s.x, s.y, s.width, s.height);
        return;
    }
    // Same split as in push: the lower record's applied area is set, while m_viewport gets its
    // saved one.
    const Record& top = m_records[m_count - 1];
    (void)renderer->setViewport(top.applied.x, top.applied.y, top.applied.width, top.applied.height);
    renderer->m_viewport[0] = top.saved.x;
    renderer->m_viewport[1] = top.saved.y;
    renderer->m_viewport[2] = top.saved.width;
    renderer->m_viewport[3] = top.saved.height;
}
