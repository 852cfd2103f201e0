// The frames nobody looks at: with m_drawsSkipped the device gets none of a
// frame's fill (draws, clears, dispatches, target copies, the present) but
// every update it makes, and the statistics count the draws as made.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;
using SkippedDraws = D3D11EngineTest::WindowedRenderInterfaceTest;

// Reads the count kept by the null swap chain itself, which shows whether a present reached it,
// whatever present() returned.
std::uint32_t presentCount(IDXGISwapChain* swapChain) {
    Platform::D3D11::NullPresentInfo info{};
    EXPECT_TRUE(Platform::D3D11::nullPresentInfo(swapChain, &info));
    return info.presentCount;
}

// Runs each operation once drawn and once skipped, then does the same for the present. The return
// value and the draw count must match in both modes, while the fill command appears only in the
// first.
TEST_F(SkippedDraws, LeaveOutTheFillButKeepTheUpdatesAndTheCounts) {
    // A colour target and its twin, for the copy.
    PTexture2D textures[2];
    for (PTexture2D& texture : textures) {
        // The twins share size and format, as CopyResource needs of its two resources; stretchBlit
        // can then copy without drawing.
        texture.m_width = 320;
        texture.m_height = 200;
        texture.m_format = findBuiltInTextureFormat("RGBA8");
        texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    }
    PRenderTarget target{&textures[0]};
    PRenderTarget twin{&textures[1]};
    const PRenderTargetBinding binding = initRenderTargetBinding(&target);
    const PRenderTargetBinding twinBinding = initRenderTargetBinding(&twin);
    ASSERT_EQ(target.createViews(), ZE_RESULT_NO_ERROR);
    ID3D11ShaderResourceView* view = textures[0].getShaderResourceView(0);
    ASSERT_NE(view, nullptr);

    struct Case {
        const char* name;
        std::function<bool()> run;
        // The command that proves the fill took place. It also decides below whether the case
        // should count as a draw call.
        NullCommandKind filled;
    };
    const Case cases[] = {
        {"a draw", [&] { return ri().draw(2, 0, 3); }, NullCommandKind::Draw},
        {"an instanced draw", [&] { return ri().drawInstanced(2, 0, 3, 4); }, NullCommandKind::DrawInstanced},
        {"a dispatch", [&] { return ri().dispatch(2, 2, 1) == ZE_RESULT_NO_ERROR; }, NullCommandKind::Dispatch},
        {"a whole-surface clear",
         [&] {
             ri().setViewport(0, 0, 320, 200);
             return ri().bindRenderTargets(0) && ri().clearTargets(kClearColour | kClearDepth);
         },
         NullCommandKind::ClearRenderTargetView},
        {"a clear of part of the surface, drawn",
         [&] {
             // No target is bound here: the case relies on the one before it having called
             // bindRenderTargets, so their order matters. A viewport of 100 by 50 covers only part
             // of the target, so the clear is drawn as geometry and counts as a draw call.
             ri().setViewport(10, 10, 100, 50);
             return ri().clearTargets(kClearColour);
         },
         NullCommandKind::Draw},
        {"a copy of a target onto its twin",
         [&] { return ri().stretchBlit(&binding, &twinBinding, 0) == ZE_RESULT_NO_ERROR; }, NullCommandKind::CopyResource},
        {"a debug quad, its vertices uploaded",
         [&] { return ri().drawDebugQuad(view, PDebugTextureKind::Texture2D, true, 0, 0, 1, 1, nullptr) == ZE_RESULT_NO_ERROR; },
         NullCommandKind::Draw},
    };
    // The drawn pass comes first and shows that each case does issue its command exactly once,
    // which gives the zero of the skipped pass its meaning.
    for (const bool skipped : {false, true}) {
        ri().m_drawsSkipped = skipped;
        for (const Case& c : cases) {
            // Cleared before each case, so after the inner loop the log holds only the commands of
            // the last one, the debug quad. The check for Map below depends on the quad staying
            // last.
            log()->clear();
            // This has to be a copy: the statistics change in place, and a reference would make
            // both sides of the subtraction equal.
            const PDrawStatistics before = getBoundState().m_statistics;
            EXPECT_TRUE(c.run()) << c.name;
            EXPECT_EQ(log()->count(c.filled), skipped ? 0u : 1u) << c.name << (skipped ? ", skipped" : "");
            const PDrawStatistics& after = getBoundState().m_statistics;
            const bool drawn = c.filled == NullCommandKind::Draw || c.filled == NullCommandKind::DrawInstanced;
            EXPECT_EQ(after.m_drawCalls - before.m_drawCalls, drawn ? 1u : 0u) << c.name << ": counted either way";
        }
        // The quad's vertices and constants reach the device either way.
        EXPECT_GE(log()->count(NullCommandKind::Map), 1u) << (skipped ? "skipped" : "drawn");
    }
    ri().m_drawsSkipped = true;
    // Taken before the skipped present, so an unchanged count shows that the swap chain was not
    // touched; the shown one afterwards must add exactly one.
    const std::uint32_t presented = presentCount(ri().m_swapChain);
    EXPECT_TRUE(ri().present()) << "a skipped present answers as a shown one";
    EXPECT_EQ(presentCount(ri().m_swapChain), presented);
    ri().m_drawsSkipped = false;
    EXPECT_TRUE(ri().present());
    EXPECT_EQ(presentCount(ri().m_swapChain), presented + 1);

    // A released device leaves the next one drawing all it is given.
    ri().m_drawsSkipped = true;
    // Releasing the device also resets the skip flag.
    ri().releaseDevice();
    EXPECT_FALSE(ri().m_drawsSkipped);
}

}  // namespace
