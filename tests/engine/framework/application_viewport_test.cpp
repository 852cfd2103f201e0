/*
 * Tests how viewport rectangles are fitted, flipped and scaled, and how screenshots are named and
 * written. The viewport tests go from setRect alone, through render on a started renderer, to
 * PApplication::resize, which scales the rectangles from the old back buffer size to the new one.
 * The screenshot tests check the file name, the row conversion and the header in memory first, and
 * then read back whole files made from a clear and from known texels. Wherever a test touches the
 * render interface directly, it holds the device context lock in a block of its own.
 */
#include "engine/framework/application_viewport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

#include "engine/framework/back_buffer.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

using Zizuz::PFramework::PApplicationViewport;

// Counts the notices a viewport gets through rectChanged, both from setRect and from a resize of
// the application.
class CountingViewport : public PApplicationViewport {
public:
    using PApplicationViewport::PApplicationViewport;
    Zizuz::PResult rectChanged() override {
        ++changes;
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    int changes = 0;
};

TEST(ApplicationViewport, SetRectFitsTheAspect) {
    struct Case {
        float aspect;
        // x, y, width and height, in the order setRect takes them.
        std::uint32_t in[4];
        std::uint32_t out[4];
    };
    // Aspect 2 on 1280 x 720 needs a height of 1280 / 2 = 640, which leaves (720 - 640) / 2 = 40
    // above. Aspect 0.5 needs a width of 720 x 0.5 = 360, centred at (1280 - 360) / 2 = 460.
    // Aspect 1 turns the fitting off and does not mean a square. In the fourth case the width is
    // 641 x 2 = 1282 and x is 10 - 1 = 9, so the result can be wider than the rectangle asked for.
    const Case cases[] = {
        {2.0f, {0, 0, 1280, 720}, {0, 40, 1280, 640}},
        {1.0f, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {0.5f, {0, 0, 1280, 720}, {460, 0, 360, 720}},
        // The letterbox's top edge would be 0: the pillarbox is stored.
        {2.0f, {10, 0, 1280, 641}, {9, 0, 1282, 641}},
        {2.0f, {100, 200, 400, 400}, {100, 300, 400, 200}},
    };
    FrameworkTest::RecordingApplication application;
    for (const Case& c : cases) {
        CountingViewport viewport(application);
        viewport.aspect = c.aspect;
        viewport.setRect(c.in[0], c.in[1], c.in[2], c.in[3]);
        SCOPED_TRACE(c.aspect);
        EXPECT_EQ(viewport.x, c.out[0]);
        EXPECT_EQ(viewport.y, c.out[1]);
        EXPECT_EQ(viewport.width, c.out[2]);
        EXPECT_EQ(viewport.height, c.out[3]);
        // One setRect gives one notice, whichever way the rectangle was fitted.
        EXPECT_EQ(viewport.changes, 1);
    }
}

TEST(ApplicationViewport, ConstructedOverTheApplicationAndRenderedFlipped) {
    alignas(PApplicationViewport) unsigned char storage[sizeof(PApplicationViewport)];
    // A viewport takes its size and renderer from the single application. None exists yet, so
    // construction is refused and storage holds no object.
    EXPECT_FALSE(Zizuz::PFramework::constructViewport(storage));
    FrameworkTest::RecordingApplication application;
    FrameworkTest::StartedRenderer renderer(application);
    application.displaySettings.width = 800;
    application.displaySettings.height = 600;
    ASSERT_TRUE(Zizuz::PFramework::constructViewport(storage));
    auto* viewport = reinterpret_cast<PApplicationViewport*>(storage);
    EXPECT_EQ(viewport->width, 800u);
    EXPECT_EQ(viewport->height, 600u);
    EXPECT_EQ(viewport->aspect, 1.0f);
    EXPECT_EQ(viewport->renderer, &application.renderer);
    viewport->setRect(10, 20, 100, 50);
    ASSERT_EQ(viewport->render(0), Zizuz::ZE_RESULT_NO_ERROR);
    // The renderer counts y from the bottom edge, while the viewport counts from the top: 600 - 20
    // - 50 = 530.
    const std::int32_t expected[4] = {10, 530, 100, 50};
    EXPECT_EQ(std::memcmp(application.renderer.m_viewport, expected, sizeof(expected)), 0);
    // The object was built in a local buffer, so its destructor is called by hand and nothing is
    // deleted.
    viewport->~PApplicationViewport();
}

class ApplicationResize : public ::testing::Test {
protected:
    CountingViewport* add(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
        auto* viewport = new CountingViewport(m_application);
        viewport->setRect(x, y, w, h);
        // Drops the notice from the setRect above, so that later counts leave it out.
        viewport->changes = 0;
        EXPECT_EQ(m_application.addViewport(viewport), Zizuz::ZE_RESULT_NO_ERROR);
        return viewport;
    }
    void TearDown() override {
        // The viewports made by add() belong to the fixture. They go before m_application does,
        // and the list is emptied so that it keeps no dangling pointers.
        for (PApplicationViewport* viewport : m_application.viewports) {
            delete viewport;
        }
        m_application.viewports.reset();
    }
    FrameworkTest::RecordingApplication m_application;
    FrameworkTest::StartedRenderer m_renderer{m_application};
};

TEST_F(ApplicationResize, TwoViewportsScaleWithTheBackBuffer) {
    CountingViewport* left = add(0, 0, 640, 720);
    CountingViewport* right = add(640, 0, 640, 720);
    m_application.requestResize(1920, 1080);
    // The qualified call bypasses virtual dispatch, so the base class's resize runs whatever
    // RecordingApplication overrides.
    ASSERT_EQ(m_application.PApplication::resize(), Zizuz::ZE_RESULT_NO_ERROR);
    // Both axes grow by 1920 / 1280 = 1080 / 720 = 1.5, so a width or an x of 640 becomes 960, and
    // the two halves still meet without a gap.
    EXPECT_EQ((std::vector<std::uint32_t>{left->x, left->y, left->width, left->height}),
              (std::vector<std::uint32_t>{0, 0, 960, 1080}));
    EXPECT_EQ((std::vector<std::uint32_t>{right->x, right->y, right->width, right->height}),
              (std::vector<std::uint32_t>{960, 0, 960, 1080}));
    // Once from setRect and once from the resize.
    EXPECT_EQ(left->changes, 2);
    const std::int32_t full[4] = {0, 0, 1920, 1080};
    // After the resize, the renderer's own viewport covers the whole back buffer and not the
    // rectangle of the last viewport.
    EXPECT_EQ(std::memcmp(m_application.renderer.m_viewport, full, sizeof(full)), 0);
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    {
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PFramework::getBackBufferSize(w, h);
    }
    EXPECT_EQ(w, 1920u);
    EXPECT_EQ(h, 1080u);
}

TEST_F(ApplicationResize, SameSizeKeepsRectanglesButStillNotifies) {
    // Two viewports are needed here, since a lone one would be given the whole area and lose its
    // rectangle.
    CountingViewport* a = add(10, 20, 300, 200);
    CountingViewport* b = add(0, 0, 0, 0);
    ASSERT_EQ(m_application.PApplication::resize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ((std::vector<std::uint32_t>{a->x, a->y, a->width, a->height}), (std::vector<std::uint32_t>{10, 20, 300, 200}));
    // Each viewport is told once, the empty one included, although no rectangle has changed.
    EXPECT_EQ(a->changes, 1);
    EXPECT_EQ(b->changes, 1);
}

TEST_F(ApplicationResize, AZeroSizedViewportKeepsItsSizeAndNoSwapChainChangesNothing) {
    CountingViewport* empty = add(640, 360, 0, 0);
    CountingViewport* other = add(0, 0, 100, 100);
    m_application.requestResize(2560, 1440);
    ASSERT_EQ(m_application.PApplication::resize(), Zizuz::ZE_RESULT_NO_ERROR);
    // The position scales by 2560 / 1280 = 2 even when the size is zero: 640 becomes 1280 and 360
    // becomes 720. A size of 0 stays 0.
    EXPECT_EQ((std::vector<std::uint32_t>{empty->x, empty->y, empty->width, empty->height}),
              (std::vector<std::uint32_t>{1280, 720, 0, 0}));
    // A device without a swap chain has no back buffer to scale from: the
    // resize is refused before any viewport is touched.
    {
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
        renderInterface.releaseDevice();
        ASSERT_EQ(renderInterface.createDevice(), Zizuz::ZE_RESULT_NO_ERROR);
    }
    m_application.requestResize(800, 600);
    EXPECT_EQ(m_application.PApplication::resize(), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    // 200 x 200 is what the first resize made of 100 x 100; the refused one to 800 x 600 has left
    // it alone.
    EXPECT_EQ((std::vector<std::uint32_t>{other->x, other->y, other->width, other->height}),
              (std::vector<std::uint32_t>{0, 0, 200, 200}));
}

TEST_F(ApplicationResize, OneViewportTakesTheWholeArea) {
    // Scaled like the others, a width of 10 would become 10 x 1024 / 1280 = 8. A lone viewport
    // gets the full area instead, and its position goes to 0.
    CountingViewport* only = add(5, 5, 10, 10);
    m_application.requestResize(1024, 768);
    ASSERT_EQ(m_application.PApplication::resize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ((std::vector<std::uint32_t>{only->x, only->y, only->width, only->height}),
              (std::vector<std::uint32_t>{0, 0, 1024, 768}));
    EXPECT_EQ(only->changes, 2);
}

TEST(Screenshot, FileNamesTakeTheTestNumberBeforeTheFirstDot) {
    struct Case {
        const char* name;
        int testNumber;
        const char* expected;
    };
    // The number is added as a dash and at least three digits before the first dot, or at the end
    // if there is no dot: "a.b.bmp" with 7 gives "a-007.b.bmp". A number of 0 adds nothing. A
    // comma ends the name, so "a.bmp,x" gives "a.bmp", but a comma in first place is kept as part
    // of it.
    const Case cases[] = {
        {"shot.bmp", 7, "shot-007.bmp"}, {"shot.bmp", 0, "shot.bmp"}, {"a.bmp,x", 0, "a.bmp"},
        {"a.b.bmp", 7, "a-007.b.bmp"},   {"noext", 12, "noext-012"},   {",a.bmp", 0, ",a.bmp"},
        {"a.bmp,x", 3, "a-003.bmp"},
    };
    for (const Case& c : cases) {
        char out[64];
        Zizuz::PFramework::makeScreenshotName(out, sizeof(out), c.name, c.testNumber);
        EXPECT_STREQ(out, c.expected) << c.name;
    }
}

TEST(Screenshot, BitmapMatchesAHandWrittenFile) {
    // A 2 x 2 image: bottom row red, green; top row blue, white.
    const std::uint32_t width = 2;
    const std::uint32_t height = 2;
    // Filled with 0xEE so that a byte left unwritten, such as padding or a reserved header field,
    // shows up in the comparison.
    std::vector<std::uint8_t> file(Zizuz::PFramework::getBitmapFileSize(width, height), 0xEE);
    // The pixels start after 14 bytes of file header and 40 bytes of image header.
    std::uint8_t* rows = file.data() + 54;
    const std::uint8_t rgb[2][6] = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}};
    for (std::uint32_t row = 0; row < height; ++row) {
        // A row has 2 x 3 = 6 bytes of pixels but takes 8, because bitmap rows are padded to a
        // multiple of 4. The last two bytes are still 0xEE here and must come out as 0.
        std::memcpy(rows + row * 8, rgb[row], 6);
    }
    Zizuz::PFramework::convertRowsToBgr(rows, width, height);
    Zizuz::PFramework::writeBitmapHeader(file.data(), width, height);
    // The 70 in the file header is the size of the whole file: 54 + 2 x 8.
    const std::vector<std::uint8_t> expected = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,              // size, width, height, planes, bits
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 0, 255, 0, 0, 0,                                    // bottom row, BGR, 2 bytes of padding
        255, 0, 0, 255, 255, 255, 0, 0,                                // top row
    };
    EXPECT_EQ(file, expected);
    // 1366 x 3 = 4098 is rounded up to 4100, while 4 x 3 = 12 is already a multiple of 4 and gets
    // no padding.
    EXPECT_EQ(Zizuz::PFramework::getBitmapRowSize(1366), 4100u);
    EXPECT_EQ(Zizuz::PFramework::getBitmapRowSize(4), 12u);
}

TEST(Screenshot, WithoutABackBufferCaptureNothingIsWritten) {
    FrameworkTest::RecordingApplication application;
    // The process id keeps test runs side by side from using the same file.
    const std::string path = ::testing::TempDir() + "framework_shot_" + std::to_string(::getpid()) + ".bmp";
    // No renderer was started, so there is no back buffer to read. The call fails without leaving
    // even an empty file behind.
    EXPECT_EQ(application.screenshot(path.c_str()), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    std::ifstream in(path);
    EXPECT_FALSE(in.good());
}

// The bitmap file of a screenshot.
std::vector<std::uint8_t> takeScreenshot(FrameworkTest::RecordingApplication& application, const char* name) {
    const std::string path = ::testing::TempDir() + name + std::to_string(::getpid()) + ".bmp";
    EXPECT_EQ(application.screenshot(path.c_str()), Zizuz::ZE_RESULT_NO_ERROR);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed while the stream is still open, as POSIX permits; the bytes are already in file.
    std::remove(path.c_str());
    return file;
}

TEST(Screenshot, TheBackBufferIsWrittenBottomUpAsBlueGreenRed) {
    FrameworkTest::RecordingApplication application;
    FrameworkTest::StartedRenderer renderer(application);
    // Six pixels make 18 bytes, padded to 20, so these rows have padding to check. Three rows give
    // the first, middle and last a place each.
    application.requestResize(6, 3);
    ASSERT_EQ(application.PApplication::resize(), Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<std::uint8_t> header(54);
    Zizuz::PFramework::writeBitmapHeader(header.data(), 6, 3);
    // A clear recorded for the render thread is in the picture: the
    // screenshot hands the frame over and waits for it first.
    application.renderer.setClearColour(1.0f, 0.5f, 0.0f, 1.0f);
    ASSERT_EQ(application.renderer.beginScene(0x1), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(application.renderer.endScene(), Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<std::uint8_t> file = takeScreenshot(application, "framework_clear_");
    ASSERT_EQ(file.size(), 54u + 20u * 3u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
    // The clear colour of 1.0, 0.5, 0.0 is stored as blue, green, red: 0, 128, 255. As 0.5 x 255 =
    // 127.5 may round either way, green has a tolerance of 1.
    EXPECT_EQ(file[54], 0);
    EXPECT_NEAR(file[55], 128, 1);
    EXPECT_EQ(file[56], 255);
    // Rows of their own colours: the first row of the image is the top one,
    // and the file's first row is the bottom one.
    {
        // The lock covers the direct use of m_context and ends with this block, before the next
        // screenshot is taken.
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
        ID3D11Texture2D* back =
            renderInterface.getInternalTexture(Zizuz::PRendering::PRenderInterface::kBackBufferColour).getTexture(0);
        ASSERT_NE(back, nullptr);
        std::uint8_t texels[3][6][4];
        for (std::uint32_t row = 0; row < 3; ++row) {
            for (std::uint32_t column = 0; column < 6; ++column) {
                // Red tells the row (10 to 12), green the column (20 to 25) and blue the single
                // pixel (30 to 47). The ranges do not overlap, so a swapped row, column or channel
                // gives a wrong byte.
                const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(10 + row), static_cast<std::uint8_t>(20 + column),
                                              static_cast<std::uint8_t>(30 + row * 6 + column), 255};
                std::memcpy(texels[row][column], rgba, 4);
            }
        }
        // The source rows are tightly packed at 6 x 4 = 24 bytes each, unlike the rows in the
        // file, which take 20.
        renderInterface.m_context->UpdateSubresource(back, 0, nullptr, texels, 6 * 4, 0);
    }
    file = takeScreenshot(application, "framework_rows_");
    ASSERT_EQ(file.size(), 54u + 20u * 3u);
    for (std::uint32_t fileRow = 0; fileRow < 3; ++fileRow) {
        // File row 0 is image row 2, the bottom one, and file row 2 is the top.
        const std::uint32_t imageRow = 2 - fileRow;
        const std::uint8_t* pixels = file.data() + 54 + fileRow * 20;
        for (std::uint32_t column = 0; column < 6; ++column) {
            const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(30 + imageRow * 6 + column),
                                         static_cast<std::uint8_t>(20 + column), static_cast<std::uint8_t>(10 + imageRow)};
            EXPECT_EQ(std::memcmp(pixels + column * 3, bgr, 3), 0) << "file row " << fileRow << " column " << column;
        }
        // Bytes 18 and 19 are the padding behind the 6 x 3 = 18 pixel bytes, and are written as 0.
        EXPECT_EQ(pixels[18], 0);
        EXPECT_EQ(pixels[19], 0);
    }
}

}  // namespace
