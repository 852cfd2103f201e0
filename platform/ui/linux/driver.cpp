// Driving dialogs for tests on GTK 3 and SDL2.
// Implements: clicks through the controls' own signals, key and mouse events
// put into GDK's event queue, a virtual SDL game controller, window pictures
// drawn offscreen into PNG files, pointer warps on X11, and the controls
// whose text GTK shows cut.
// Does not: move the real keyboard, or send events to other programs.
#include "platform/ui/driver.h"
#include "platform/ui/game_pad.h"
#include "platform/ui/linux/gtk_internal.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace Platform::Ui::Driver {
namespace {

// Gives null for an unknown id and for a control that is hidden or greyed out, so the actions
// below fail where a user could not act either. Sensitivity takes the parents into account; the
// visible flag is the widget's own.
GtkWidget* usableControl(Dialog& dialog, int controlId) {
    auto* widget = static_cast<GtkWidget*>(dialog.nativeControl(controlId));
    if (widget == nullptr || !gtk_widget_get_visible(widget) || !gtk_widget_is_sensitive(widget)) {
        return nullptr;
    }
    return widget;
}

// A GTK widget has no GDK window until it is realized, so null here also covers a dialog that
// exists but has not been shown yet.
GdkWindow* dialogWindow(Dialog& dialog) {
    auto* window = static_cast<GtkWidget*>(dialog.nativeWindow());
    return window != nullptr ? gtk_widget_get_window(window) : nullptr;
}

GdkSeat* defaultSeat() {
    return gdk_display_get_default_seat(gdk_display_get_default());
}

// Takes ownership of the event. GDK queues a copy, so the original is freed here, together with
// the window reference it holds. The event is handled when the main loop next runs, not before the
// caller returns.
void putEvent(GdkEvent* event) {
    gdk_display_put_event(gdk_display_get_default(), event);
    gdk_event_free(event);
}

// The control a widget belongs to: the nearest widget up the tree with an id.
int owningControl(GtkWidget* widget) {
    for (; widget != nullptr; widget = gtk_widget_get_parent(widget)) {
        // The id is stored as a pointer value, so an id of 0 cannot be told from no id, and the
        // search goes on to the parent.
        if (gpointer id = g_object_get_data(G_OBJECT(widget), "platform-ui-id")) {
            return GPOINTER_TO_INT(id);
        }
    }
    return 0;
}

bool labelIsCut(GtkLabel* label) {
    PangoLayout* layout = gtk_label_get_layout(label);
    // True only when Pango really replaced text with an ellipsis, not merely because the label is
    // allowed to do so.
    if (pango_layout_is_ellipsized(layout)) {
        return true;
    }
    GtkAllocation allocation;
    gtk_widget_get_allocation(GTK_WIDGET(label), &allocation);
    // A wrapping label fits its width by adding lines, so what shows a cut is text taller than the
    // space given.
    if (gtk_label_get_line_wrap(label)) {
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        return height > allocation.height;
    }
    int needed = 0;
    // For a label on fixed lines, the minimum width is what the text needs; less than that clips
    // it.
    gtk_widget_get_preferred_width(GTK_WIDGET(label), &needed, nullptr);
    return allocation.width < needed;
}

void collectCutText(GtkWidget* widget, std::vector<int>& cut) {
    // Skips the whole subtree of a widget that is hidden or not mapped: its allocation says
    // nothing about what a user sees.
    if (!gtk_widget_is_drawable(widget)) {
        return;
    }
    bool isCut = false;
    if (GTK_IS_LABEL(widget)) {
        isCut = labelIsCut(GTK_LABEL(widget));
    } else if (GTK_IS_COMBO_BOX(widget)) {
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        int natural = 0;
        // Compared with the natural width, not the minimum, since a combo box may be allotted less
        // than its content would like to take.
        gtk_widget_get_preferred_width(widget, nullptr, &natural);
        isCut = allocation.width < natural;
    }
    const int control = owningControl(widget);
    // Several inner widgets can lead to the same control, so each id is listed once. Cut text
    // outside any control with an id is not reported.
    if (isCut && control != 0 && std::find(cut.begin(), cut.end(), control) == cut.end()) {
        cut.push_back(control);
    }
    if (GTK_IS_CONTAINER(widget)) {
        // The "forall" walk also visits internal children, which the plain child list leaves out.
        // GTK takes a C callback, so the lambda captures nothing and the result list travels
        // through the data pointer.
        gtk_container_forall(
            GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) { collectCutText(child, *static_cast<std::vector<int>*>(data)); },
            &cut);
    }
}

// Non-null exactly while the virtual pad is attached and open; the index below is -1 whenever it
// is null.
SDL_Joystick* g_virtualPad = nullptr;
int g_virtualIndex = -1;

}  // namespace

bool click(Dialog& dialog, int controlId) {
    GtkWidget* widget = usableControl(dialog, controlId);
    if (widget == nullptr || !GTK_IS_BUTTON(widget)) {
        return false;
    }
    // Emits the clicked signal at once, so its handlers have run when this returns. If one of them
    // closes the dialog, the caller must not count on the control still being there.
    gtk_button_clicked(GTK_BUTTON(widget));
    return true;
}

bool chooseListItem(Dialog& dialog, int controlId, int index) {
    GtkWidget* widget = usableControl(dialog, controlId);
    if (widget == nullptr || !GTK_IS_COMBO_BOX(widget)) {
        return false;
    }
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(widget));
    // With a null parent the model counts its top-level rows. The check also rejects -1, which GTK
    // would take as "select nothing".
    if (index < 0 || index >= gtk_tree_model_iter_n_children(model, nullptr)) {
        return false;
    }
    // GTK sends no change signal when the active item stays the same, so that case has to notify
    // the dialog directly.
    if (gtk_combo_box_get_active(GTK_COMBO_BOX(widget)) == index) {
        // The user picking the item already shown still tells the dialog.
        dialog.dispatchCommand(controlId, kNotifySelectionChanged);
    } else {
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget), index);
    }
    return true;
}

bool moveSlider(Dialog& dialog, int controlId, int position) {
    GtkWidget* widget = usableControl(dialog, controlId);
    if (widget == nullptr || !GTK_IS_RANGE(widget)) {
        return false;
    }
    // GTK clamps the value to the slider's range, so true does not promise that the slider stands
    // at the requested position.
    gtk_range_set_value(GTK_RANGE(widget), position);
    return true;
}

// Sends one half of a key stroke; a full tap takes a call with down true and then one with false.
// Returns false without queueing anything when the dialog has no window or the virtual key has no
// key value.
bool sendKey(Dialog& dialog, int virtualKey, bool down) {
    GdkWindow* window = dialogWindow(dialog);
    const unsigned keyValue = Internal::keyValueForVirtualKey(virtualKey);
    if (window == nullptr || keyValue == 0) {
        return false;
    }
    GdkEvent* event = gdk_event_new(down ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    // Freeing an event drops a reference to its window. Without the extra one taken here, the
    // dialog's window would lose a reference it still needs.
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyValue;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // The receiving side, virtualKeyFromEvent, translates the hardware key code and group back to
    // a key and uses the key value only as a fallback. The first key that yields the value is
    // used; if the layout has none, both fields stay 0.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyValue, &keys, &count) &&
        count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    // GTK asks input events for their device while dispatching them, so a made-up event must carry
    // one as well.
    gdk_event_set_device(event, gdk_seat_get_keyboard(defaultSeat()));
    putEvent(event);
    return true;
}

bool sendMouseButton(Dialog& dialog, MouseButton button) {
    GdkWindow* window = dialogWindow(dialog);
    if (window == nullptr) {
        return false;
    }
    // Indexed by the value of MouseButton, so the order must follow that enum. GDK numbers the
    // left button 1, the middle one 2 and the right one 3, which is why 3 comes before 2.
    static const guint kButtons[] = {1, 3, 2, 8, 9};
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.button = kButtons[static_cast<int>(button)];
    // A point just inside the top left corner of the window. Only the press is sent; no release
    // follows.
    event->button.x = 2;
    event->button.y = 2;
    gdk_event_set_device(event, gdk_seat_get_pointer(defaultSeat()));
    putEvent(event);
    return true;
}

bool sendMouseWheel(Dialog& dialog, bool awayFromUser) {
    GdkWindow* window = dialogWindow(dialog);
    if (window == nullptr) {
        return false;
    }
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(window));
    event->scroll.send_event = TRUE;
    event->scroll.time = GDK_CURRENT_TIME;
    event->scroll.direction = awayFromUser ? GDK_SCROLL_UP : GDK_SCROLL_DOWN;
    event->scroll.x = 2;
    event->scroll.y = 2;
    gdk_event_set_device(event, gdk_seat_get_pointer(defaultSeat()));
    putEvent(event);
    return true;
}

// Queues the event GDK makes when the window manager asks a window to close, so the dialog's own
// handling decides what happens. The dialog is therefore still open when this returns.
void requestClose(Dialog& dialog) {
    GdkWindow* window = dialogWindow(dialog);
    if (window == nullptr) {
        return;
    }
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(window));
    event->any.send_event = TRUE;
    putEvent(event);
}

bool saveWindowImage(Dialog& dialog, const std::string& path) {
    auto* window = static_cast<GtkWidget*>(dialog.nativeWindow());
    if (window == nullptr || !gtk_widget_get_realized(window)) {
        return false;
    }
    const int width = gtk_widget_get_allocated_width(window);
    const int height = gtk_widget_get_allocated_height(window);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Draws the widget tree into the image instead of copying the screen, so windows lying on top
    // do not show in the picture. The size is in unscaled units, whatever the monitor's scale
    // factor.
    gtk_widget_draw(window, cr);
    cairo_destroy(cr);
    // Cairo hands out a surface in an error state rather than null, so an earlier failure to
    // create it also ends up as false here.
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

bool attachVirtualPad() {
    if (g_virtualPad != nullptr) {
        return true;
    }
    // The result of open() is ignored because it is false when no pad is attached, the usual case
    // here. What counts is whether the system started. The destructor closes any real pad that was
    // opened.
    GamePad starter;  // starts the pad system
    starter.open();
    if (!padSystemStarted()) {
        return false;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    g_virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (g_virtualIndex < 0) {
        return false;
    }
    g_virtualPad = SDL_JoystickOpen(g_virtualIndex);
    if (g_virtualPad == nullptr) {
        // Undoes the attachment so that a later call starts from nothing instead of leaving a
        // second device behind.
        SDL_JoystickDetachVirtual(g_virtualIndex);
        g_virtualIndex = -1;
        return false;
    }
    // An axis value of 0 is the middle of the range, which for a trigger means half pulled, so the
    // triggers have to be set before the first read.
    setVirtualPadButtons(0);
    return true;
}

// Sets the whole state, not a change: a button whose bit is missing is released. SDL applies the
// values at its next joystick update, which GamePad::read triggers.
void setVirtualPadButtons(unsigned buttons, int leftTrigger, int rightTrigger) {
    if (g_virtualPad == nullptr) {
        return;
    }
    static const struct {
        unsigned bit;
        SDL_GameControllerButton button;
    } kButtons[] = {
        {kPadA, SDL_CONTROLLER_BUTTON_A},
        {kPadB, SDL_CONTROLLER_BUTTON_B},
        {kPadX, SDL_CONTROLLER_BUTTON_X},
        {kPadY, SDL_CONTROLLER_BUTTON_Y},
        {kPadBack, SDL_CONTROLLER_BUTTON_BACK},
        {kPadStart, SDL_CONTROLLER_BUTTON_START},
        {kPadLeftThumb, SDL_CONTROLLER_BUTTON_LEFTSTICK},
        {kPadRightThumb, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
        {kPadLeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {kPadRightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {kPadDpadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
        {kPadDpadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {kPadDpadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {kPadDpadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    for (const auto& entry : kButtons) {
        SDL_JoystickSetVirtualButton(g_virtualPad, entry.button, (buttons & entry.bit) != 0 ? 1 : 0);
    }
    // A virtual pad's axes span the full range; a trigger at rest is the minimum.
    auto triggerAxis = [](int value) {
        value = value < 0 ? 0 : value > 255 ? 255 : value;
        // Stretches 0..255 over the 16-bit range: 0 gives -32768, 128 gives 128 and 255 gives
        // 65535 - 32768 = 32767. The clamp above keeps the result within Sint16.
        return static_cast<Sint16>(value * 257 - 32768);
    };
    SDL_JoystickSetVirtualAxis(g_virtualPad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, triggerAxis(leftTrigger));
    SDL_JoystickSetVirtualAxis(g_virtualPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, triggerAxis(rightTrigger));
}

void detachVirtualPad() {
    if (g_virtualPad == nullptr) {
        return;
    }
    SDL_JoystickClose(g_virtualPad);
    // Clearing the pointer lets attachVirtualPad build a new pad and turns a second detach into a
    // no-op.
    g_virtualPad = nullptr;
    SDL_JoystickDetachVirtual(g_virtualIndex);
    g_virtualIndex = -1;
}

void warpPointer(int x, int y) {
    GdkDevice* pointer = gdk_seat_get_pointer(defaultSeat());
    gdk_device_warp(pointer, gdk_screen_get_default(), x, y);
    // Requests to the display server are buffered; flushing sends the move now instead of with
    // some later request.
    gdk_display_flush(gdk_display_get_default());
}

ScreenPoint pointerPosition() {
    ScreenPoint point;
    GdkDevice* pointer = gdk_seat_get_pointer(defaultSeat());
    gdk_device_get_position(pointer, nullptr, &point.x, &point.y);
    return point;
}

// Needs a window that has been laid out and mapped. Before that the list is empty, which looks the
// same as "nothing is cut".
std::vector<int> controlsWithCutText(Dialog& dialog) {
    std::vector<int> cut;
    if (auto* window = static_cast<GtkWidget*>(dialog.nativeWindow())) {
        collectCutText(window, cut);
    }
    return cut;
}

}  // namespace Platform::Ui::Driver
