// The primary display on GDK.
// Implements: the mode list of the primary output through RandR when the
// display is an X11 one, else the primary monitor's current mode; the desktop
// size as the primary monitor's size in device pixels.
// Does not: list modes of other monitors.
#include "platform/ui/application.h"
#include "platform/ui/display.h"

#include <cmath>
#include <gtk/gtk.h>

#ifdef GDK_WINDOWING_X11
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>
#endif

namespace Platform::Ui {
namespace {

// Falls back to the first monitor because a display need not name a primary one. The result is
// null only when no monitor can be had, so both callers test it before asking for its geometry.
GdkMonitor* primaryMonitor(GdkDisplay* display) {
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    return monitor;
}

#ifdef GDK_WINDOWING_X11
// Fills the list and returns true only if it holds something. The caller passes an empty list, so
// false also means nothing was added and the GDK path can start clean.
bool randrModes(GdkDisplay* gdkDisplay, std::vector<DisplayModeInfo>& modes) {
    if (!GDK_IS_X11_DISPLAY(gdkDisplay)) {
        return false;
    }
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) {
        return false;
    }
    ::Window root = DefaultRootWindow(display);
    // The "Current" form takes the configuration the X server already holds instead of making it
    // probe the outputs again, which can be slow.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) {
        return false;
    }
    RROutput output = XRRGetOutputPrimary(display, root);
    // RandR may have no primary output set; the first listed output then stands in. If that one
    // has no modes, the list stays empty and the caller turns to GDK.
    if (output == None && resources->noutput > 0) {
        output = resources->outputs[0];
    }
    XRROutputInfo* info = output != None ? XRRGetOutputInfo(display, resources, output) : nullptr;
    if (info != nullptr) {
        for (int i = 0; i < info->nmode; ++i) {
            // The output lists its modes by id only. Sizes and timings are in the screen-wide
            // table, so each id is looked up there, which keeps the output's own order.
            for (int m = 0; m < resources->nmode; ++m) {
                const XRRModeInfo& mode = resources->modes[m];
                if (mode.id != info->modes[i]) continue;
                // Frames per second are the pixel clock divided by the pixels of a whole frame,
                // blanking included: 148500000 / (2200 * 1125) = 60. Interlaced modes draw half
                // the lines per pass, so 74250000 / (2200 * 562.5) is 60 too. A mode without
                // totals keeps rate 0 instead of dividing by zero.
                double rate = 0.0;
                if (mode.hTotal != 0 && mode.vTotal != 0) {
                    double lines = mode.vTotal;
                    if ((mode.modeFlags & RR_DoubleScan) != 0) lines *= 2;
                    if ((mode.modeFlags & RR_Interlace) != 0) lines /= 2;
                    rate = static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
                }
                // Rounding can make two modes equal: 59.94 and 60 Hz both become 60.
                modes.push_back({static_cast<int>(mode.width), static_cast<int>(mode.height),
                                 static_cast<int>(std::lround(rate))});
            }
        }
        XRRFreeOutputInfo(info);
    }
    XRRFreeScreenResources(resources);
    return !modes.empty();
}
#endif

}  // namespace

std::vector<DisplayModeInfo> primaryDisplayModes() {
    std::vector<DisplayModeInfo> modes;
    if (!initialize()) {
        return modes;
    }
    GdkDisplay* display = gdk_display_get_default();
#ifdef GDK_WINDOWING_X11
    if (randrModes(display, modes)) {
        return modes;
    }
#endif
    if (GdkMonitor* monitor = primaryMonitor(display)) {
        GdkRectangle geometry;
        gdk_monitor_get_geometry(monitor, &geometry);
        const int scale = gdk_monitor_get_scale_factor(monitor);
        // Geometry is in scaled units, so 1280x720 at scale 2 is listed as 2560x1440. GDK gives
        // the rate in millihertz; adding 500 rounds to the nearest hertz, so 59940 becomes 60.
        modes.push_back({geometry.width * scale, geometry.height * scale,
                         (gdk_monitor_get_refresh_rate(monitor) + 500) / 1000});
    }
    return modes;
}

// Width and height are written only on success; after false they hold what the caller put there.
bool desktopSize(int& width, int& height) {
    if (!initialize()) {
        return false;
    }
    GdkMonitor* monitor = primaryMonitor(gdk_display_get_default());
    if (monitor == nullptr) {
        return false;
    }
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    width = geometry.width * scale;
    height = geometry.height * scale;
    return true;
}

}  // namespace Platform::Ui
