// The screen viewport stack: passes laid out for 16:9 push a viewport kind
// while they draw on a wider back buffer, and pop it again.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
class PRendererBase;
}
}  // namespace Zizuz

class ScreenViewportStack {
public:
    static constexpr std::uint32_t kCapacity = 32;

    struct Viewport {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };
    struct Record {
        std::int32_t kind = 0;
        Viewport saved;
        Viewport applied;
    };

    // The program-wide stack, made on first use from the game application's
    // screen size.
    static ScreenViewportStack& get();
    // Forgets the program-wide stack; the next get makes it again.
    static void release();

    ScreenViewportStack(std::uint32_t screenWidth, std::uint32_t screenHeight);

    // Applies the kind's viewport to the renderer (published by start-up, or
    // the one given) and remembers the renderer's viewport as it was. A full
    // stack applies nothing and answers the current viewport as both.
    Record push(std::int32_t kind, Zizuz::PRendering::PRendererBase* renderer = nullptr);
    Record pushCentred(Zizuz::PRendering::PRendererBase* renderer = nullptr) { return push(2, renderer); }
    Record pushWidened(Zizuz::PRendering::PRendererBase* renderer = nullptr) { return push(3, renderer); }
    void pop(Zizuz::PRendering::PRendererBase* renderer = nullptr);
    void clear() { m_count = 0; }

    double getRatio() const { return m_ratio; }
    std::uint32_t getDepth() const { return m_count; }

private:
    double m_ratio;
    std::uint32_t m_screenWidth;
    Record m_records[kCapacity];
    std::uint32_t m_count = 0;
};
