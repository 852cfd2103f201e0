// The now-loading screen with its real thread on the Vulkan device (Mesa's
// software driver): a host of 480 x 270 targets standing for the main colour
// target and the presented picture, frame updates simulated by blocking
// between begin and end, and the presented picture read back, written into
// the build folder and judged by its colours.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/system_mutex.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/render_target_binding.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/texture_format.h"
#include "game/draw/sprite_renderer.h"
#include "game/title/now_loading_host.h"
#include "game/title/now_loading_renderer.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/support/png_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using DrawTest::Image;
using DrawTest::kFrameHeight;
using DrawTest::kFrameWidth;

constexpr std::uint8_t kPicture[3] = {200, 60, 30};
constexpr std::uint8_t kUntouched[3] = {250, 0, 250};

// Icon cell k: red 8k + 10, green 250 - 8k; blue 40 in its top half and
// 220 in its bottom half, so a wrong cell or a flip shows.
std::uint32_t iconTexel(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t k = (y / 288) * 10 + x / 200;
    const std::uint32_t blue = (y % 288) < 144 ? 40 : 220;
    return 0xFF000000u | (8 * k + 10) << 16 | (250 - 8 * k) << 8 | blue;
}

// A colour target over its own texture.
struct Target {
    PTexture2D texture;
    std::unique_ptr<PRenderTarget> target;
    Target() {
        EXPECT_EQ(texture.setDimensions(kFrameWidth, kFrameHeight, findTextureFormat("RGBA8"), 0), ZE_RESULT_NO_ERROR);
        target = std::make_unique<PRenderTarget>(&texture);
    }
    ~Target() {
        target.reset();
        PDeviceContextLockGuard lock;
        texture.releaseResources();
    }
};

class TestHost : public NowLoadingHost {
public:
    PRenderer* renderer = nullptr;
    PSystemMutex renderMutex;
    Target main;
    Target present;
    Target capture;
    PTexture2D* white = nullptr;
    PTexture2D* icon = nullptr;
    std::atomic<bool> zoomPending{false};
    std::atomic<float> zoom{1.0f};
    std::atomic<float> maxZoom{1.0f};
    std::atomic<int> clears{0};
    std::atomic<int> captures{0};
    std::atomic<int> copies{0};
    std::atomic<bool> vr{false};

    PRenderer* getLoadingRenderer() override { return renderer; }
    PSystemMutex* getRenderMutex() override { return &renderMutex; }
    PRenderTarget* getMainColourTarget() override { return main.target.get(); }
    PRenderTarget* getPresentTarget() override { return present.target.get(); }
    void copyMainToPresent() override {
        ++copies;
        blit(&main.texture, present.target.get());
    }
    PTexture2D* getCaptureTexture() override { return &capture.texture; }
    void captureMainTarget() override {
        ++captures;
        blit(&main.texture, capture.target.get());
    }
    void clearMainColourTarget() override {
        ++clears;
        fill(main.target.get(), 0, 0, 0);
    }
    PTexture2D* getWhiteTexture() override { return white; }
    PTexture2D* getLoadingIconTexture() override { return icon; }
    void drawRect(PTexture2D* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  const float* colour) override {
        setSpriteBlendMode(6, 7);
        (void)drawTextureRect(texture, x0, y0, x1, y1, u0, v0, u1, v1, 0.0f, colour, nullptr, nullptr, 0);
    }
    bool isShortWait() override { return false; }
    bool isVrMode() override { return vr.load(); }
    bool isZoomTransitionPending() override { return zoomPending.load(); }
    void setLoadingZoom(float value) override {
        zoom = value;
        if (value > maxZoom.load()) {
            maxZoom = value;
        }
    }

    void fill(PRenderTarget* target, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        PRenderTargetBindingRecord binding;
        (void)renderer->setColourTarget(&initRenderTargetBinding(binding, target, 0), 0);
        (void)renderer->setClearColour(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
        (void)renderer->beginScene(1);
        (void)renderer->endScene();
        (void)renderer->setColourTarget(nullptr, 0);
    }
    void blit(PTexture2D* source, PRenderTarget* target) {
        PRenderTargetBindingRecord binding;
        (void)renderer->setColourTarget(&initRenderTargetBinding(binding, target, 0), 0);
        (void)renderer->beginScene(0);
        (void)renderer->setViewport(0, 0, kFrameWidth, kFrameHeight);
        (void)renderer->setScissor(0, 0, kFrameWidth, kFrameHeight);
        (void)renderer->setBlendMode(false, 6, 7);
        const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        (void)drawTextureRect(source, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr,
                              nullptr, 0);
        (void)renderer->endScene();
        (void)renderer->setColourTarget(nullptr, 0);
    }
};

class NowLoadingVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_host = std::make_unique<TestHost>();
        ASSERT_EQ(m_host->renderMutex.create(nullptr), ZE_RESULT_NO_ERROR);
        m_host->renderer = &m_renderer;
        m_host->white = m_white;
        std::vector<std::uint32_t> sheet(2000 * 864);
        for (std::uint32_t y = 0; y < 864; ++y) {
            for (std::uint32_t x = 0; x < 2000; ++x) {
                sheet[y * 2000 + x] = iconTexel(x, y);
            }
        }
        m_host->icon = makeTexture(2000, 864, sheet);
        paint(m_host->present.target.get(), kUntouched);
        m_loading = std::make_unique<NowLoadingRenderer>();
        ASSERT_EQ(m_loading->start(m_host.get()), ZE_RESULT_NO_ERROR);
        ASSERT_TRUE(m_loading->isRunning());
    }
    void TearDown() override {
        if (m_loading != nullptr) {
            m_loading->stop();
            EXPECT_FALSE(m_loading->isRunning());
        }
        m_loading.reset();
        if (m_host != nullptr) {
            run();
            (void)m_host->renderMutex.destroy();
        }
        m_host.reset();
        SpriteVulkanFixture::TearDown();
    }

    void paint(PRenderTarget* target, const std::uint8_t* colour) {
        m_host->fill(target, colour[0], colour[1], colour[2]);
        run();
    }
    // A frame update that blocks for the time given.
    void blockedUpdate(std::chrono::milliseconds time) {
        m_loading->begin();
        std::this_thread::sleep_for(time);
        m_loading->end();
    }
    // A frame update that blocks until the condition holds (at most 60 s).
    void blockedUntil(const std::function<bool()>& done) {
        m_loading->begin();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        m_loading->end();
        ASSERT_TRUE(done()) << "the loading screen never got there";
    }
    Image presented(const std::string& name) {
        Image image(kFrameWidth * kFrameHeight * 3);
        {
            PDeviceContextLockGuard lock;
            PTextureMapping mapping{};
            EXPECT_EQ(m_host->present.texture.mapForRead(0, mapping), ZE_RESULT_NO_ERROR);
            if (mapping.m_levelCount != 0 && mapping.m_levels[0] != nullptr) {
                for (std::uint32_t y = 0; y < kFrameHeight; ++y) {
                    const std::uint8_t* row = mapping.m_levels[0] + static_cast<std::size_t>(y) * mapping.m_rowPitches[0];
                    for (std::uint32_t x = 0; x < kFrameWidth; ++x) {
                        std::memcpy(&image[(y * kFrameWidth + x) * 3], row + x * 4, 3);
                    }
                }
                EXPECT_EQ(m_host->present.texture.unmapAfterRead(0), ZE_RESULT_NO_ERROR);
            }
        }
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name + ".png";
        EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), kFrameWidth, kFrameHeight)) << path;
        return image;
    }
    static bool is(const std::uint8_t* pixel, const std::uint8_t* colour) {
        return DrawTest::near(pixel, colour[0], colour[1], colour[2], 6);
    }
    // The first loading screen of a run clears the main colour target once;
    // the picture to keep is painted after it.
    void passFirstClear() {
        blockedUntil([&] { return m_loading->getDrawnFrames() > 0; });
        EXPECT_EQ(m_host->clears.load(), 1);
        paint(m_host->main.target.get(), kPicture);
    }

    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<NowLoadingRenderer> m_loading;
};

TEST_F(NowLoadingVulkan, AShortUpdateDrawsNothingALongOneKeepsThePictureWithoutTheIcon) {
    blockedUpdate(std::chrono::milliseconds(200));
    EXPECT_EQ(m_loading->getDrawnFrames(), 0u);
    EXPECT_EQ(m_loading->getState(), NowLoadingRenderer::kIdle);
    const Image untouched = presented("now_loading_short_update");
    EXPECT_TRUE(is(pixelAt(untouched, 960, 540), kUntouched));

    passFirstClear();
    const std::uint32_t before = m_loading->getDrawnFrames();
    blockedUpdate(std::chrono::milliseconds(1000));
    EXPECT_GT(m_loading->getDrawnFrames(), before);
    // The normal delay: no icon was drawn, the overlay stayed clear.
    EXPECT_EQ(m_loading->getIconCount(), 0);
    EXPECT_EQ(m_loading->getFadeAlpha(), 0.0f);
    const Image image = presented("now_loading_long_update");
    EXPECT_TRUE(is(pixelAt(image, 960, 540), kPicture));
    EXPECT_TRUE(is(pixelAt(image, 1695, 866), kPicture)) << "no icon under the normal delay";
    EXPECT_TRUE(is(pixelAt(image, 10, 10), kPicture));
    // Later screens do not clear the picture again.
    EXPECT_EQ(m_host->clears.load(), 1);
}

TEST_F(NowLoadingVulkan, TheIconShowsFromTheFirstDrawnTickAfterItsStartAndCarriesOverAShortPause) {
    passFirstClear();
    m_loading->setIconStart(NowLoadingRenderer::kIconLimit);
    std::uint32_t before = m_loading->getDrawnFrames();
    blockedUntil([&] { return m_loading->getIconCount() >= 31; });
    // Every drawn tick of this screen drew the icon.
    EXPECT_EQ(static_cast<std::uint32_t>(m_loading->getIconCount()), m_loading->getDrawnFrames() - before);
    const float time = m_loading->getIconTime();
    const auto k = static_cast<std::uint32_t>(time);
    const Image image = presented("now_loading_icon");
    const std::uint8_t top[3] = {static_cast<std::uint8_t>(8 * k + 10), static_cast<std::uint8_t>(250 - 8 * k), 40};
    const std::uint8_t bottom[3] = {top[0], top[1], 220};
    EXPECT_TRUE(is(pixelAt(image, 1695, 760), top)) << "frame " << k << " at (1595, 722), top half";
    EXPECT_TRUE(is(pixelAt(image, 1695, 970), bottom)) << "frame " << k << ", bottom half";
    EXPECT_TRUE(is(pixelAt(image, 1580, 866), kPicture)) << "left of the icon";
    EXPECT_TRUE(is(pixelAt(image, 1695, 700), kPicture)) << "above the icon";
    EXPECT_EQ(m_loading->getIconStart(), NowLoadingRenderer::kIconLimit);

    // A screen right after continues with the icon visible.
    before = m_loading->getDrawnFrames();
    blockedUntil([&] { return m_loading->getDrawnFrames() >= before + 3; });
    EXPECT_EQ(static_cast<std::uint32_t>(m_loading->getIconCount()), m_loading->getDrawnFrames() - before);

    // After 60 idle ticks the icon's progress is forgotten: hidden again.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_loading->getIconStart() != 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(m_loading->getIconStart(), 0);
    blockedUntil([&] { return m_loading->getFrames() >= 20; });
    EXPECT_EQ(m_loading->getIconCount(), 0);
    EXPECT_TRUE(is(pixelAt(presented("now_loading_icon_hidden"), 1695, 866), kPicture));
}

TEST_F(NowLoadingVulkan, TheImmediateModeIsBlackAfterThirtyTicksAndTheMapChangeWaitsForIt) {
    passFirstClear();
    m_loading->setMode(1);
    m_loading->begin();
    const std::uint32_t before = m_loading->getDrawnFrames();
    // What leaving a map does in the immediate mode.
    m_loading->waitForCover();
    EXPECT_EQ(m_loading->getState(), NowLoadingRenderer::kDrawing);
    EXPECT_TRUE(m_loading->isFadeComplete());
    EXPECT_GE(m_loading->getDrawnFrames() - before, 30u);
    // The end of the map load switches back to the normal mode.
    m_loading->finishCover();
    EXPECT_EQ(m_loading->getMode(), 0);
    m_loading->end();
    const Image image = presented("now_loading_immediate");
    const std::uint8_t black[3] = {0, 0, 0};
    for (const auto& [x, y] : {std::pair{960.0f, 540.0f}, {10.0f, 10.0f}, {1900.0f, 1070.0f}, {1695.0f, 866.0f}}) {
        EXPECT_TRUE(is(pixelAt(image, x, y), black)) << x << ", " << y;
    }
}

TEST_F(NowLoadingVulkan, ABattleZoomDrawsTheCaptureZoomingUpToItsLimit) {
    passFirstClear();
    m_host->zoomPending = true;
    blockedUntil([&] { return m_host->zoom.load() >= NowLoadingRenderer::kMaxZoom; });
    EXPECT_TRUE(m_loading->isCapturing());
    EXPECT_EQ(m_host->captures.load(), 1);
    // A few more ticks at the limit.
    const std::uint32_t before = m_loading->getDrawnFrames();
    blockedUntil([&] { return m_loading->getDrawnFrames() >= before + 25; });
    EXPECT_FLOAT_EQ(m_host->maxZoom.load(), NowLoadingRenderer::kMaxZoom);
    EXPECT_LE(m_loading->getZoom(), NowLoadingRenderer::kMaxZoom);
    const Image image = presented("now_loading_zoom");
    EXPECT_TRUE(is(pixelAt(image, 960, 540), kPicture));
}

// With a headset each tick draws both eyes, but the icon's clock advances
// once a tick and the icon itself is left out of the eye images.
TEST_F(NowLoadingVulkan, InAHeadsetEachTickDrawsBothEyesWithoutTheIcon) {
    passFirstClear();
    m_host->vr = true;
    m_loading->setIconStart(NowLoadingRenderer::kIconLimit);
    const int copiesBefore = m_host->copies.load();
    const std::uint32_t before = m_loading->getDrawnFrames();
    blockedUntil([&] { return m_loading->getIconCount() >= 5; });
    const std::uint32_t ticks = m_loading->getDrawnFrames() - before;
    EXPECT_EQ(static_cast<std::uint32_t>(m_loading->getIconCount()), ticks) << "one icon step a tick, not one an eye";
    EXPECT_EQ(static_cast<std::uint32_t>(m_host->copies.load() - copiesBefore), 2 * ticks) << "both eyes every tick";
    const Image image = presented("now_loading_headset");
    EXPECT_TRUE(is(pixelAt(image, 1695, 760), kPicture)) << "no icon in the eye images";
    EXPECT_TRUE(is(pixelAt(image, 960, 540), kPicture));
}

// Without a running thread nothing may wait for a black screen that never
// comes, and stopping releases only what exists.
TEST(NowLoadingRenderer, WithoutItsThreadTheFieldsStillWorkAndNothingWaits) {
    NowLoadingRenderer loading;
    loading.stop();
    EXPECT_FALSE(loading.isRunning());
    loading.setMode(1);
    loading.begin();
    EXPECT_EQ(loading.getState(), NowLoadingRenderer::kRequested);
    EXPECT_TRUE(loading.isFadeComplete());
    loading.waitForCover();
    loading.finishCover();
    EXPECT_EQ(loading.getMode(), 0);
    loading.setIconStart(15);
    EXPECT_EQ(loading.getIconStart(), 15);
    loading.end();
    EXPECT_EQ(loading.getState(), NowLoadingRenderer::kIdle);
    EXPECT_EQ(loading.getDrawnFrames(), 0u);
    loading.stop();
}

// A host with nothing to draw with: enough for ticks that never draw.
class EmptyHost : public NowLoadingHost {
public:
    PRenderer* getLoadingRenderer() override { return nullptr; }
    PSystemMutex* getRenderMutex() override { return nullptr; }
    PRenderTarget* getMainColourTarget() override { return nullptr; }
    void copyMainToPresent() override {}
    PTexture2D* getCaptureTexture() override { return nullptr; }
    void captureMainTarget() override {}
    void clearMainColourTarget() override {}
    PTexture2D* getWhiteTexture() override { return nullptr; }
    PTexture2D* getLoadingIconTexture() override { return nullptr; }
    void drawRect(PTexture2D*, float, float, float, float, float, float, float, float, const float*) override {}
    bool isShortWait() override { return false; }
    bool isVrMode() override { return false; }
    bool isZoomTransitionPending() override { return false; }
    void setLoadingZoom(float) override {}
};

// The times the process's thread of that name gave up its processor by
// blocking (a sleep); -1 when there is none. A thread that spins, even
// yielding, never blocks.
long blockingSwitchesOf(const std::string& name) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name) {
            continue;
        }
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                return std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    return -1;
}

// The thread ticks about every 33 ms (a requested screen counts its ticks
// before it draws) and sleeps between its ticks: over 200 ms of a blocked
// frame update it blocks at least once a tick or so (a thread spinning
// through its ticks, as it once did, kept a processor busy all game long).
TEST(NowLoadingRenderer, ItsThreadTicksAboutThirtyTimesASecondAsleepBetweenTicks) {
    EmptyHost host;
    NowLoadingRenderer loading;
    ASSERT_EQ(loading.start(&host), ZE_RESULT_NO_ERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    loading.begin();
    const long before = blockingSwitchesOf("NowLoading");
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::int32_t ticks = loading.getFrames();
    const long blocked = blockingSwitchesOf("NowLoading") - before;
    const double passed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    loading.end();
    loading.stop();
    ASSERT_GE(before, 0) << "the thread \"NowLoading\"";
    EXPECT_EQ(loading.getState(), NowLoadingRenderer::kIdle);
    EXPECT_EQ(loading.getDrawnFrames(), 0u) << "too short an update to draw";
    EXPECT_GE(ticks, 2) << "ticks in 200 ms";
    EXPECT_LE(ticks, static_cast<std::int32_t>(passed * 1000.0 / NowLoadingRenderer::kTickMilliseconds) + 1)
        << "no more ticks than 33 ms steps in " << passed << " s";
    EXPECT_GE(blocked, ticks / 2) << "it slept between its " << ticks << " ticks";
}

}  // namespace
