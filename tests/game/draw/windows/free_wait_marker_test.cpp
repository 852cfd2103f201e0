// The free page-wait marker: hidden, placed with its fade, drawn as the
// application's icon 140 centred on its point.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/windows/free_wait_marker.h"

namespace {

// Records what a marker asks to have drawn, so placement, fade and hiding are judged without a
// renderer. IconApp stands in for the application and stores each drawIcon call; the marker is
// never handed the app, so an IconApp has to exist before draw() runs. The tests place the marker,
// advance its fade with update(), draw, and then look at the stored icons.
class IconApp : public KX3App {
public:
    struct Icon {
        std::int32_t id;
        float x, y, width, height, alpha;
    };
    std::int32_t drawIcon(std::int32_t icon, float x, float y, float width, float height, float colour[4], float,
                          const float*) override {
        // Only the opacity is kept from the colour; red, green and blue are dropped.
        icons.push_back({icon, x, y, width, height, colour[3]});
        return 0;
    }
    std::vector<Icon> icons;
};

TEST(FreeWaitMarker, HiddenAtMinusOneWhateverItsOpacity) {
    IconApp app;
    FreeWaitMarker marker;
    marker.alpha.current = 1.0f;
    marker.draw();
    EXPECT_TRUE(app.icons.empty());
    marker.place(-1.0f, 300.0f);
    (void)marker.update(0.2f);
    marker.draw();
    EXPECT_TRUE(app.icons.empty()) << "x -1 is hidden";
}

TEST(FreeWaitMarker, PlacingFadesInFromTheCurrentOpacity) {
    IconApp app;
    FreeWaitMarker marker;
    marker.place(500.0f, 400.0f);
    // A full fade takes 0.1 s, and (1 - cos(pi / 2)) / 2 is 0.5 at 0.05 s.
    EXPECT_EQ(marker.update(0.05f), 0.5f) << "cosine ease: halfway at half the time";
    marker.place(600.0f, 420.0f);
    EXPECT_EQ(marker.alpha.start, 0.5f) << "a new placement starts from where it stands";
    EXPECT_EQ(marker.alpha.elapsed, 0.0f);
    EXPECT_EQ(marker.update(0.1f), 1.0f);
    marker.draw();
    ASSERT_EQ(app.icons.size(), 1u);
    EXPECT_EQ(app.icons[0].id, 140);
    // The icon is passed by its corner: 600 - 48 / 2 = 576, and 420 - 48 / 2 = 396 for y.
    EXPECT_EQ(app.icons[0].x, 576.0f);
    EXPECT_EQ(app.icons[0].y, 396.0f) << "no bob at time 0";
    EXPECT_EQ(app.icons[0].width, 48.0f);
    EXPECT_EQ(app.icons[0].alpha, 1.0f);
    marker.hide();
    EXPECT_EQ(marker.alpha.current, 0.0f);
    EXPECT_EQ(marker.alpha.target, 1.0f) << "the end value stays";
    marker.draw();
    EXPECT_EQ(app.icons.size(), 1u);
}

}  // namespace
