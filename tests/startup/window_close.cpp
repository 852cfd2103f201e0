/*
 * Finds the direct children of the default screen's root window by a part of their title and sends
 * each match a WM_DELETE_WINDOW client message, over a display connection opened for this one
 * call.
 */
#include "tests/startup/window_close.h"

#include <X11/Xlib.h>

#include <cstring>

namespace ZizuzTest {

bool closeWindowsTitled(const char* text) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool sent = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned int n = 0; n < count; ++n) {
            char* name = nullptr;
            // Untitled windows are passed over, as strstr needs a string.
            if (XFetchName(display, children[n], &name) == 0 || name == nullptr) {
                continue;
            }
            const bool wanted = std::strstr(name, text) != nullptr;
            XFree(name);
            if (!wanted) {
                continue;
            }
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[n];
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            // The send stands before the "|| sent", so a later match still gets its message after
            // an earlier success, and a later failure does not clear the result.
            sent = XSendEvent(display, children[n], False, NoEventMask, &event) != 0 || sent;
        }
        XFree(children);
    }
    // Closing the connection also flushes the queued messages to the server, so no XFlush is
    // needed.
    XCloseDisplay(display);
    return sent;
}

}  // namespace ZizuzTest
