// The orchard's staged scene: a camera flight over the orchard that its
// viewpoint plays once. The scene's nodes under "Root": the camera
// "orchard_cam", its aim "orchard_cam_aim" and "orchard_cam_fov" (whose
// scale keys the near clip, far clip and field of view in degrees), and two
// locators, "kite" (which the clip "flight" flies round the orchard) and
// "perch" (still, above the notice board). The flight lifts the camera from
// behind the arrival over the trees to the front wall while its aim crosses
// the orchard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

constexpr const char* kDemoOrchardScenePackage = "SCN_DEMO02";
constexpr const char* kDemoOrchardSceneSymbol = "SCN_DEMO02_FLIGHT";
constexpr const char* kDemoOrchardSceneClip = "flight";
constexpr const char* kDemoOrchardCamera = "orchard_cam";
constexpr const char* kDemoOrchardKite = "kite";
constexpr const char* kDemoOrchardPerch = "perch";
constexpr float kDemoOrchardFlightSeconds = 4.0f;
// The camera's and its aim's places at the flight's start, middle and end
// (the orchard's own coordinates).
constexpr float kDemoOrchardCameraPath[3][3] = {{0.0f, 3.0f, -3.5f}, {-5.0f, 7.0f, 4.0f}, {0.0f, 6.0f, 11.5f}};
constexpr float kDemoOrchardAimPath[3][3] = {{0.0f, 1.0f, 4.0f}, {2.0f, 0.5f, 6.0f}, {0.0f, 1.0f, 2.0f}};
constexpr float kDemoOrchardKitePath[3][3] = {{-4.0f, 3.0f, 9.0f}, {4.0f, 4.0f, 6.0f}, {-2.0f, 3.0f, 1.0f}};
constexpr float kDemoOrchardPerchAt[3] = {1.2f, 1.4f, 2.4f};
// Near clip, far clip, field of view in degrees.
constexpr float kDemoOrchardLens[3] = {0.4f, 800.0f, 40.0f};
// The work value that says the flight was seen.
constexpr std::uint32_t kDemoOrchardSceneWork = 228;
// The viewpoint: a look point against the right wall near the back, far
// from the arrival, the board's look point and the way back.
constexpr const char* kDemoOrchardViewLookPoint = "LP_view";
constexpr float kDemoOrchardViewAt[3] = {7.5f, 0.0f, -2.5f};

// The scene's cluster file; empty on failure. Needs the scene and
// animation classes registered.
Bytes orchardSceneCluster();
// The package file of the scene (its symbol's asset); false with a problem.
bool addOrchardScene(std::vector<DemoFile>& files, std::string* problem);
// The orchard's viewpoint look point (a description line) and the function
// it runs: the first time, the flight with the camera on its nodes and the
// kite tracked, waited on, then everything given back.
std::string orchardViewLookPoint();
std::string orchardViewSource();

}  // namespace DemoTool
