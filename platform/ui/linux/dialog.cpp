// Modal dialogs on GTK 3.
// Implements: windows built from templates at their dialog-unit positions
// (units measured from the template's font as the system measures them) as
// the least places, each control grown to show its whole text (after every
// change of a text, a list or a control's visibility; dialog_layout.h), group
// boxes, labels, push and default buttons, check boxes, drop-down lists and
// sliders; notifications only for the user's changes; Enter and Escape as
// confirm and cancel; window timers; mouse buttons and wheel over the client
// area; cursor confinement through a pointer grab on X11.
// Does not: confine the cursor on Wayland, draw the system's visual styles,
// or let the user resize the window.
#include "platform/ui/dialog_layout.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/linux/gtk_internal.h"

#include <cmath>
#include <vector>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace Platform::Ui {

// Gives the GTK callbacks and ComboBox their way to Dialog's m_quiet counter and its layout. While
// quiet is above zero, the signal handlers below send no commands.
struct DialogAccess {
    static int& quiet(Dialog& dialog);
    static void textChanged(Dialog& dialog);
    static void relayoutNow(Dialog& dialog);
};

namespace {

// Reads back the id that buildWindow() attached to the widget under the same key, so one handler
// can serve all controls of a kind.
int controlIdOf(GtkWidget* widget) {
    return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "platform-ui-id"));
}

// One style provider serves the whole screen and is kept for the life of the process. The first
// call needs an open display, so initialize() has to have succeeded.
GtkCssProvider* dialogStyle() {
    static GtkCssProvider* provider = nullptr;
    if (provider == nullptr) {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    return provider;
}

// One font rule per template font, plus compact controls so that they fit the
// templates' small dialog-unit sizes. Returns the window class of the font.
std::string applyTemplateFont(const DialogTemplate& tmpl) {
    static std::vector<std::pair<std::string, int>> fonts;
    static std::string css =
        ".platform-ui-dialog button { padding: 0px 4px; min-height: 0px; min-width: 0px; }\n"
        ".platform-ui-dialog combobox button { padding: 0px 4px; min-height: 0px; }\n"
        ".platform-ui-dialog checkbutton { padding: 0px; min-height: 0px; }\n"
        ".platform-ui-dialog check { margin: 0px 4px 0px 0px; min-width: 12px; min-height: 12px; }\n"
        ".platform-ui-dialog scale { padding: 0px; min-height: 0px; }\n"
        ".platform-ui-dialog scale slider { min-width: 10px; min-height: 14px; margin: -6px; }\n"
        ".platform-ui-dialog frame > border { border-radius: 2px; }\n";
    // Fonts are told apart by name and size together. A known pair reuses its class, and a new one
    // gets the next number: the second font seen becomes "platform-ui-font-2".
    auto key = std::make_pair(tmpl.fontName, tmpl.fontPoints);
    std::size_t index = 0;
    while (index < fonts.size() && fonts[index] != key) {
        ++index;
    }
    const std::string name = "platform-ui-font-" + std::to_string(index + 1);
    if (index == fonts.size()) {
        fonts.push_back(key);
        std::string family = tmpl.fontName;
        for (char& c : family) {
            // Quotes and backslashes would end or alter the quoted family name in the style sheet
            // and could spoil the rules after it.
            if (c == '"' || c == '\\') c = ' ';
        }
        css += "." + name + ", ." + name + " * { font-family: \"" + family + "\", sans-serif; font-size: " +
               std::to_string(tmpl.fontPoints) + "pt; }\n";
        // Loading replaces everything the provider held. That is why css keeps growing and is
        // loaded whole: with the new rule alone, the earlier fonts and the compact control rules
        // would be lost.
        gtk_css_provider_load_from_data(dialogStyle(), css.c_str(), -1, nullptr);
    }
    return name;
}

// Dialog base units from the font: the average width of the Latin letters
// and the line height, as the system computes them.
void measureBaseUnits(GtkWidget* window, const DialogTemplate& tmpl, double& unitX, double& unitY) {
    PangoContext* context = gtk_widget_get_pango_context(window);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, (tmpl.fontName + ",sans-serif").c_str());
    // Pango counts font sizes in units of 1/PANGO_SCALE point.
    pango_font_description_set_size(font, tmpl.fontPoints * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    pango_font_description_free(font);
    // The text has 52 letters, so this is the average width rounded to the nearest pixel. A width
    // of 364 gives 364 / 26 = 14 and (14 + 1) / 2 = 7. An empty measurement falls back to 7 by 16.
    const int baseX = width > 0 ? (width / 26 + 1) / 2 : 7;
    const int baseY = height > 0 ? height : 16;
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. A base of 7 by 16 gives 1.75 and 2 pixels, so a control 50 units wide becomes
    // 88 pixels.
    unitX = baseX / 4.0;
    unitY = baseY / 8.0;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Dialog*>(data)->dispatchClose();
    // TRUE keeps GTK from destroying the window itself. The dialog decides in onClose(), and the
    // window goes only in destroyWindow().
    return TRUE;
}

gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    const int key = Internal::virtualKeyFromEvent(event);
    const bool down = event->type == GDK_KEY_PRESS;
    // Recorded before the dialog sees the key, so a handler that reads the keyboard state finds
    // this key in it. Releases are recorded too but go no further.
    noteKeyEvent(key, down);
    if (down && key != 0) {
        // TRUE stops GTK's own handling of the key. FALSE lets it go on, for example to move the
        // focus or to press the focused button.
        return static_cast<Dialog*>(data)->dispatchKeyDown(key) ? TRUE : FALSE;
    }
    return FALSE;
}

gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    // GTK reports a double click as an extra event on top of the two plain presses. Dropping it
    // leaves one dispatch for each press.
    if (event->type != GDK_BUTTON_PRESS) {
        return FALSE;
    }
    auto* dialog = static_cast<Dialog*>(data);
    switch (event->button) {
    case 1: dialog->dispatchMouseButton(MouseButton::Left); break;
    case 2: dialog->dispatchMouseButton(MouseButton::Middle); break;
    case 3: dialog->dispatchMouseButton(MouseButton::Right); break;
    case 8: dialog->dispatchMouseButton(MouseButton::Extra1); break;
    case 9: dialog->dispatchMouseButton(MouseButton::Extra2); break;
    default: return FALSE;
    }
    return TRUE;
}

gboolean onScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    auto* dialog = static_cast<Dialog*>(data);
    switch (event->direction) {
    case GDK_SCROLL_UP: dialog->dispatchMouseWheel(120); return TRUE;
    case GDK_SCROLL_DOWN: dialog->dispatchMouseWheel(-120); return TRUE;
    case GDK_SCROLL_SMOOTH:
        // Only the sign of a smooth step is used, so any vertical movement counts as one full step
        // of 120. A purely horizontal one is passed on.
        if (event->delta_y != 0.0) {
            dialog->dispatchMouseWheel(event->delta_y < 0.0 ? 120 : -120);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;  // the horizontal wheel
    }
}

void onClicked(GtkButton* button, gpointer data) {
    auto* dialog = static_cast<Dialog*>(data);
    if (DialogAccess::quiet(*dialog) == 0) {
        dialog->dispatchCommand(controlIdOf(GTK_WIDGET(button)), kNotifyClicked);
    }
}

// GTK sends "toggled" after the state has changed, so a handler of this command reads the new
// state from isChecked().
void onToggled(GtkToggleButton* button, gpointer data) {
    auto* dialog = static_cast<Dialog*>(data);
    if (DialogAccess::quiet(*dialog) == 0) {
        dialog->dispatchCommand(controlIdOf(GTK_WIDGET(button)), kNotifyClicked);
    }
}

void onChanged(GtkComboBox* list, gpointer data) {
    auto* dialog = static_cast<Dialog*>(data);
    if (DialogAccess::quiet(*dialog) == 0) {
        dialog->dispatchCommand(controlIdOf(GTK_WIDGET(list)), kNotifySelectionChanged);
    }
}

// What a timer source carries. setTimer() creates it, and freeTimerCall deletes it when GLib drops
// the source. The dialog pointer holds because destroyWindow() removes the timers first.
struct TimerCall {
    Dialog* dialog;
    int timerId;
};

gboolean onTimerTick(gpointer data) {
    auto* call = static_cast<TimerCall*>(data);
    // The handler may kill or restart this very timer. GLib keeps the data until the callback
    // returns, and the CONTINUE below does not revive a removed source.
    call->dialog->dispatchTimer(call->timerId);
    return G_SOURCE_CONTINUE;
}

void freeTimerCall(gpointer data) {
    delete static_cast<TimerCall*>(data);
}

void setGrab(GtkWidget* window, bool grab) {
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    // Does nothing before the window is realized or when the display is not X11, so callers need
    // not ask which system is in use.
    if (gdkWindow == nullptr || !GDK_IS_X11_WINDOW(gdkWindow)) {
        return;
    }
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdkWindow));
    if (grab) {
        ::Window xid = GDK_WINDOW_XID(gdkWindow);
        // The second xid is the window that the pointer is confined to. With owner events on
        // (True), the program's own windows go on getting their mouse events as usual.
        XGrabPointer(display, xid, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, xid, None, CurrentTime);
    } else {
        XUngrabPointer(display, CurrentTime);
    }
    // Sends the request at once instead of leaving it in Xlib's buffer until later traffic.
    XFlush(display);
#else
    (void)window;
    (void)grab;
#endif
}

gboolean onMapped(GtkWidget* window, GdkEvent*, gpointer data) {
    // X refuses a grab on a window that is not viewable. A confinement asked for earlier, such as
    // in onInitDialog(), is therefore only noted by confineCursor() and takes effect here.
    if (static_cast<Dialog*>(data)->isCursorConfined()) {
        setGrab(window, true);
    }
    return FALSE;
}

gboolean onRelayout(gpointer data) {
    DialogAccess::relayoutNow(*static_cast<Dialog*>(data));
    return G_SOURCE_REMOVE;
}

// A template label of one line keeps to one line and grows; taller ones wrap
// within their width.
constexpr int kOneLineUnits = 16;

// Controls whose width follows their text.
bool growsWithText(const ControlTemplate& control) {
    switch (control.kind) {
    // A label 8 units high stays on one line and may widen. One of 16 units or more keeps its
    // template width and wraps. buildWindow() and relayout() both ask here, so wrapping and
    // measuring agree.
    case ControlKind::Label: return control.height < kOneLineUnits;
    case ControlKind::Slider: return false;
    default: return true;
    }
}

}  // namespace

int& DialogAccess::quiet(Dialog& dialog) {
    return dialog.m_quiet;
}

void DialogAccess::textChanged(Dialog& dialog) {
    dialog.scheduleRelayout();
}

void DialogAccess::relayoutNow(Dialog& dialog) {
    // This source ends by its own return value. Its id is dropped first so that relayout() does
    // not remove it as if it were still waiting, and so that a later change can schedule a new
    // one.
    dialog.m_relayoutSource = 0;
    dialog.relayout();
}

// ComboBox -------------------------------------------------------------------

void ComboBox::resetContent() {
    if (m_widget == nullptr) return;
    int& quiet = DialogAccess::quiet(*m_owner);
    // Clearing a list that has a selection makes GTK emit "changed" during the call. The counter
    // holds that back from onChanged(). It is a count and not a flag, so quiet sections can nest.
    ++quiet;
    gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(m_widget));
    --quiet;
    DialogAccess::textChanged(*m_owner);
}

int ComboBox::addString(const std::string& text) {
    if (m_widget == nullptr) return -1;
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(m_widget), text.c_str());
    DialogAccess::textChanged(*m_owner);
    // The text was added at the end, so its index is the new count less one. An unbound list
    // returns -1.
    return getCount() - 1;
}

int ComboBox::getCount() const {
    if (m_widget == nullptr) return 0;
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(m_widget));
    return model != nullptr ? gtk_tree_model_iter_n_children(model, nullptr) : 0;
}

std::string ComboBox::getItemText(int index) const {
    if (m_widget == nullptr) return "";
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(m_widget));
    GtkTreeIter iter;
    if (model == nullptr || index < 0 || !gtk_tree_model_iter_nth_child(model, &iter, nullptr, index)) {
        return "";
    }
    gchar* text = nullptr;
    // Column 0 of the list's model holds the text. GTK hands out a copy, which has to be freed
    // here.
    gtk_tree_model_get(model, &iter, 0, &text, -1);
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

void ComboBox::setCurSel(int index) {
    if (m_widget == nullptr) return;
    int& quiet = DialogAccess::quiet(*m_owner);
    ++quiet;
    // An index outside the list clears the selection: with three entries, 3 and -1 both leave
    // nothing selected. The change sends no command, because the program made it.
    gtk_combo_box_set_active(GTK_COMBO_BOX(m_widget), index >= 0 && index < getCount() ? index : -1);
    --quiet;
}

int ComboBox::getCurSel() const {
    return m_widget != nullptr ? gtk_combo_box_get_active(GTK_COMBO_BOX(m_widget)) : -1;
}

// Slider ---------------------------------------------------------------------

void Slider::setRange(int minimum, int maximum) {
    if (m_widget == nullptr || maximum < minimum) return;
    // A reversed range is ignored above. Equal ends are spread by 1e-9, which is too little to
    // show in getPos(): a range of 5 to 5 still reads as 5.
    gtk_range_set_range(GTK_RANGE(m_widget), minimum, maximum == minimum ? minimum + 1e-9 : maximum);
}

void Slider::setPos(int position) {
    // GTK clamps the value to the current range, so set the range first. On a new slider, which
    // runs from 0 to 100, position 150 would become 100. No signal is connected to sliders, so
    // moving one sends no command.
    if (m_widget != nullptr) gtk_range_set_value(GTK_RANGE(m_widget), position);
}

int Slider::getPos() const {
    return m_widget != nullptr ? static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(m_widget)))) : 0;
}

// Dialog ---------------------------------------------------------------------

Dialog::Dialog(const ResourceSet& resources, int templateId) : m_resources(resources), m_templateId(templateId) {}

Dialog::~Dialog() {
    // After a finished doModal() the window is already gone and this returns at once.
    destroyWindow();
}

// Creates the window and its controls at their template places without showing the window.
// relayout() widens and moves them later, once the dialog has filled in its texts.
void Dialog::buildWindow(Dialog* parent) {
    const DialogTemplate& tmpl = *m_template;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    m_window = window;
    GtkStyleContext* style = gtk_widget_get_style_context(window);
    gtk_style_context_add_class(style, "platform-ui-dialog");
    gtk_style_context_add_class(style, applyTemplateFont(tmpl).c_str());
    // Needs the window, whose Pango context it measures with, and must precede every conversion
    // from dialog units below, including clientWidth() and clientHeight().
    measureBaseUnits(window, tmpl, m_unitX, m_unitY);

    gtk_window_set_title(GTK_WINDOW(window), tmpl.caption.c_str());
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    if (parent != nullptr && parent->m_window != nullptr) {
        gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(parent->m_window));
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    }
    // GDK delivers only the kinds of event a window has asked for, so the mouse and key handlers
    // connected below depend on this mask.
    gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK |
                                      GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(window, "key-release-event", G_CALLBACK(onKey), this);
    g_signal_connect(window, "button-press-event", G_CALLBACK(onButtonPress), this);
    g_signal_connect(window, "scroll-event", G_CALLBACK(onScroll), this);
    g_signal_connect(window, "map-event", G_CALLBACK(onMapped), this);

    GtkWidget* fixed = gtk_fixed_new();
    // No layout has been made yet, so clientWidth() gives the template's width here.
    gtk_widget_set_size_request(fixed, clientWidth(), clientHeight());
    gtk_container_add(GTK_CONTAINER(window), fixed);
    gtk_widget_show(fixed);

    auto px = [](int units, double scale) { return static_cast<int>(std::lround(units * scale)); };
    for (const ControlTemplate& control : tmpl.controls) {
        GtkWidget* widget = nullptr;
        int height = px(control.height, m_unitY);
        switch (control.kind) {
        case ControlKind::GroupBox:
            widget = gtk_frame_new(control.text.c_str());
            break;
        case ControlKind::Label: {
            widget = gtk_label_new(control.text.c_str());
            GtkLabel* label = GTK_LABEL(widget);
            if (!growsWithText(control)) {
                gtk_label_set_line_wrap(label, TRUE);
                gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
            }
            // Right alignment wins when both style bits are set. The alignment places the text as
            // a block, while the justification below arranges the lines of a wrapped label among
            // themselves.
            float align = (control.style & kStyleAlignRight) != 0 ? 1.0f : (control.style & kStyleAlignCentre) != 0 ? 0.5f : 0.0f;
            gtk_label_set_xalign(label, align);
            gtk_label_set_yalign(label, 0.0f);
            gtk_label_set_justify(label, align == 1.0f ? GTK_JUSTIFY_RIGHT : align == 0.5f ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
            widget = gtk_button_new_with_label(control.text.c_str());
            g_signal_connect(widget, "clicked", G_CALLBACK(onClicked), this);
            if (control.kind == ControlKind::DefaultPushButton) {
                // GTK accepts a widget as the window's default only if this is set, and only once
                // it sits inside the window. The default is therefore taken further down, after
                // the control has been placed.
                gtk_widget_set_can_default(widget, TRUE);
            }
            break;
        case ControlKind::CheckBox:
            widget = gtk_check_button_new_with_label(control.text.c_str());
            g_signal_connect(widget, "toggled", G_CALLBACK(onToggled), this);
            break;
        case ControlKind::DropDownList: {
            widget = gtk_combo_box_text_new();
            g_signal_connect(widget, "changed", G_CALLBACK(onChanged), this);
            // The template gives the opened list's height; the closed list is one line.
            height = px(12, m_unitY);
            break;
        }
        case ControlKind::Slider:
            widget = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
            gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
            gtk_scale_set_digits(GTK_SCALE(widget), 0);
            break;
        }
        // Signal handlers find the control's id through controlIdOf(), which reads this value.
        g_object_set_data(G_OBJECT(widget), "platform-ui-id", GINT_TO_POINTER(control.id));
        if ((control.style & kStyleNoTabStop) != 0) {
            gtk_widget_set_can_focus(widget, FALSE);
        }
        gtk_widget_set_size_request(widget, px(control.width, m_unitX), height);
        gtk_fixed_put(GTK_FIXED(fixed), widget, px(control.x, m_unitX), px(control.y, m_unitY));
        // A hidden control still gets its widget and its map entry, so showItem() can bring it up
        // later.
        if ((control.style & kStyleHidden) == 0) {
            gtk_widget_show(widget);
        }
        // The map is how every later call finds a control. If an id comes up again, the later
        // widget replaces the earlier one here.
        m_controls[control.id] = widget;
        if (control.kind == ControlKind::DefaultPushButton) {
            gtk_widget_grab_default(widget);
        }
    }
}

void Dialog::destroyWindow() {
    if (m_window == nullptr) {
        return;
    }
    // Timers and a waiting relayout hold a bare pointer to this dialog, so they have to go before
    // it does.
    for (const auto& timer : m_timers) {
        g_source_remove(timer.second);
    }
    m_timers.clear();
    if (m_relayoutSource != 0) {
        g_source_remove(m_relayoutSource);
        m_relayoutSource = 0;
    }
    // Called while the window and the controls still exist, so the handler can read final values
    // from them.
    onDestroy();
    if (m_confineCursor) {
        // The grab is released while the window still has its X window, which setGrab() needs to
        // find the display.
        setGrab(static_cast<GtkWidget*>(m_window), false);
        m_confineCursor = false;
    }
    gtk_widget_destroy(static_cast<GtkWidget*>(m_window));
    m_window = nullptr;
    // A later doModal() builds a fresh window and must start from the template's width, not from
    // the last layout.
    m_laidClientWidth = 0;
    m_controls.clear();
    m_colours.clear();
}

// Runs the dialog in a main loop of its own and returns what endDialog() was given. The result is
// -1 when the template is unknown, GTK cannot start, or this dialog is already open.
int Dialog::doModal(Dialog* parent) {
    m_template = m_resources.findDialog(m_templateId);
    if (m_template == nullptr || !initialize() || m_window != nullptr) {
        return -1;
    }
    m_ended = false;
    m_result = -1;
    buildWindow(parent);
    doDataExchange();
    onInitDialog();
    // Laid out before it is shown, so the window first appears in its final size with the texts
    // that onInitDialog() set.
    relayout();
    // onInitDialog() may already have called endDialog(). The window is then never shown, and the
    // result is returned directly.
    if (!m_ended) {
        GtkWidget* window = static_cast<GtkWidget*>(m_window);
        gtk_widget_show(window);
        gtk_window_present(GTK_WINDOW(window));
        Internal::registerOpenDialog(this);
        unsigned hook = Internal::scheduleModalHook(this);
        GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
        m_loop = loop;
        // An endDialog() made before m_loop was set had no loop to quit. Without this second test
        // the loop would start and wait for an end that has already happened.
        if (!m_ended) {
            g_main_loop_run(loop);
        }
        // Cleared before the loop is released, so a late endDialog() does not try to quit a loop
        // that no longer exists.
        m_loop = nullptr;
        g_main_loop_unref(loop);
        // A hook that has not run yet still holds this dialog's pointer and must not fire after
        // the return.
        Internal::cancelModalHook(hook);
        Internal::unregisterOpenDialog(this);
    }
    destroyWindow();
    return m_result;
}

// Hides the window and stops the loop, but leaves the destruction to doModal(). The handler that
// called this can therefore still use the controls. If it is called more than once, the last
// result counts.
void Dialog::endDialog(int result) {
    m_result = result;
    m_ended = true;
    if (m_window != nullptr) {
        gtk_widget_hide(static_cast<GtkWidget*>(m_window));
    }
    if (m_loop != nullptr) {
        g_main_loop_quit(static_cast<GMainLoop*>(m_loop));
    }
}

void Dialog::setCaption(const std::string& text) {
    if (m_window != nullptr) gtk_window_set_title(GTK_WINDOW(m_window), text.c_str());
}

std::string Dialog::caption() const {
    const char* title = m_window != nullptr ? gtk_window_get_title(GTK_WINDOW(m_window)) : nullptr;
    return title != nullptr ? title : "";
}

void Dialog::setIcon(int iconId) {
    const IconResource* icon = m_resources.findIcon(iconId);
    if (m_window == nullptr || icon == nullptr) {
        return;
    }
    // The icon is drawn as rows of palette characters, size by size. A character that the palette
    // lacks becomes a transparent pixel.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, icon->size, icon->size);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < icon->size; ++y) {
        for (int x = 0; x < icon->size; ++x) {
            // Rows are stepped by the stride, since the pixbuf may pad each row beyond its size *
            // 4 bytes.
            guchar* pixel = pixels + y * stride + x * 4;
            auto colour = icon->palette.find(icon->rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
            const bool opaque = colour != icon->palette.end();
            const std::uint32_t rgb = opaque ? colour->second : 0;
            // Colours are stored as 0xRRGGBB: 0x336699 is written as the bytes 0x33, 0x66, 0x99,
            // followed by an alpha of 255.
            pixel[0] = static_cast<guchar>(rgb >> 16);
            pixel[1] = static_cast<guchar>(rgb >> 8);
            pixel[2] = static_cast<guchar>(rgb);
            pixel[3] = opaque ? 255 : 0;
        }
    }
    gtk_window_set_icon(GTK_WINDOW(m_window), pixbuf);
    g_object_unref(pixbuf);
}

void Dialog::setTimer(int timerId, int periodMs) {
    if (m_window == nullptr) return;
    // Setting a timer again under the same id restarts it with the new period. A period of zero or
    // less becomes 1 ms.
    killTimer(timerId);
    m_timers[timerId] = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(periodMs > 0 ? periodMs : 1), onTimerTick,
                                           new TimerCall{this, timerId}, freeTimerCall);
}

void Dialog::killTimer(int timerId) {
    auto found = m_timers.find(timerId);
    if (found != m_timers.end()) {
        g_source_remove(found->second);
        m_timers.erase(found);
    }
}

bool Dialog::isActiveWindow() const {
    return m_window != nullptr && gtk_window_is_active(GTK_WINDOW(m_window));
}

// Gives the control's place in screen pixels, or a default ScreenRect when there is no such
// control.
ScreenRect Dialog::itemScreenRect(int controlId) const {
    ScreenRect rect;
    GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId));
    if (widget == nullptr) return rect;
    GtkWidget* window = static_cast<GtkWidget*>(m_window);
    int originX = 0, originY = 0;
    if (GdkWindow* gdkWindow = gtk_widget_get_window(window)) {
        gdk_window_get_origin(gdkWindow, &originX, &originY);
    } else {
        gtk_window_get_position(GTK_WINDOW(window), &originX, &originY);
    }
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0, y = 0;
    // Translating fails while the widgets are not realized. The template's position and size are
    // used then, without any widening that relayout() has made.
    if (!gtk_widget_translate_coordinates(widget, window, 0, 0, &x, &y)) {
        const ControlTemplate* control = m_template->findControl(controlId);
        x = static_cast<int>(std::lround(control->x * m_unitX));
        y = static_cast<int>(std::lround(control->y * m_unitY));
        allocation.width = static_cast<int>(std::lround(control->width * m_unitX));
        allocation.height = static_cast<int>(std::lround(control->height * m_unitY));
    }
    rect.left = originX + x;
    rect.top = originY + y;
    rect.right = rect.left + allocation.width;
    rect.bottom = rect.top + allocation.height;
    return rect;
}

int Dialog::clientWidth() const {
    // Makes the getter correct right after a setItemText(), without waiting for the idle call. It
    // does not recurse: relayout() clears the source id first and asks only for clientHeight().
    if (m_relayoutSource != 0) {
        // Texts changed since the last layout: the width they need now.
        const_cast<Dialog*>(this)->relayout();
    }
    if (m_laidClientWidth > 0) {
        return m_laidClientWidth;
    }
    return m_template != nullptr ? static_cast<int>(std::lround(m_template->width * m_unitX)) : 0;
}

void Dialog::scheduleRelayout() {
    // One waiting source covers any number of changes, so setting ten texts in a row costs one
    // layout.
    if (m_window != nullptr && m_relayoutSource == 0) {
        // Before GTK sizes and draws the window again.
        m_relayoutSource = g_idle_add_full(G_PRIORITY_HIGH_IDLE, onRelayout, this, nullptr);
    }
}

// Starts from the template's places each time, not from the current ones. Repeated layouts do not
// add up, and a control shrinks back when its text gets shorter.
void Dialog::relayout() {
    // A direct call does the waiting work as well, so the scheduled one is dropped.
    if (m_relayoutSource != 0) {
        g_source_remove(m_relayoutSource);
        m_relayoutSource = 0;
    }
    if (m_window == nullptr) {
        return;
    }
    auto px = [](int units, double scale) { return static_cast<int>(std::lround(units * scale)); };
    std::vector<LayoutBox> boxes;
    std::vector<GtkWidget*> widgets;
    for (const ControlTemplate& control : m_template->controls) {
        auto* widget = static_cast<GtkWidget*>(nativeControl(control.id));
        if (widget == nullptr) {
            continue;
        }
        LayoutBox box;
        box.x = px(control.x, m_unitX);
        box.y = px(control.y, m_unitY);
        box.width = px(control.width, m_unitX);
        // A list's template height is that of its opened list; closed it is one line.
        box.height = control.kind == ControlKind::DropDownList ? px(12, m_unitY) : px(control.height, m_unitY);
        box.group = control.kind == ControlKind::GroupBox;
        box.shown = gtk_widget_get_visible(widget);
        if (box.shown && growsWithText(control)) {
            // The width request of the last layout would count as part of the wanted width.
            // Clearing it with -1 makes the measurement below depend on the text alone.
            gtk_widget_set_size_request(widget, -1, box.height);
            gtk_widget_get_preferred_width(widget, nullptr, &box.needed);
        }
        boxes.push_back(box);
        widgets.push_back(widget);
    }
    // Takes the places and needed widths, fills in laidX and laidWidth for each box, and returns
    // the client width that results. Heights and vertical positions stay as the template has them.
    m_laidClientWidth = layOutToFit(boxes, px(m_template->width, m_unitX));
    GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(m_window));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // boxes and widgets were filled side by side, so the same index means the same control.
        gtk_widget_set_size_request(widgets[i], boxes[i].laidWidth, boxes[i].height);
        gtk_fixed_move(GTK_FIXED(fixed), widgets[i], boxes[i].laidX, boxes[i].y);
    }
    // The window cannot be resized by the user and takes its size from this request, so it grows
    // and shrinks with the layout.
    gtk_widget_set_size_request(fixed, m_laidClientWidth, clientHeight());
}

int Dialog::clientHeight() const {
    return m_template != nullptr ? static_cast<int>(std::lround(m_template->height * m_unitY)) : 0;
}

void Dialog::moveWindow(int left, int top) {
    if (m_window == nullptr) return;
    // Drops the centring chosen in buildWindow(), so that it does not compete with the position
    // given here.
    gtk_window_set_position(GTK_WINDOW(m_window), GTK_WIN_POS_NONE);
    gtk_window_move(GTK_WINDOW(m_window), left, top);
}

ScreenPoint Dialog::windowPosition() const {
    ScreenPoint point;
    if (m_window != nullptr) {
        if (GdkWindow* gdkWindow = gtk_widget_get_window(static_cast<GtkWidget*>(m_window))) {
            gdk_window_get_origin(gdkWindow, &point.x, &point.y);
        } else {
            gtk_window_get_position(GTK_WINDOW(m_window), &point.x, &point.y);
        }
    }
    return point;
}

void Dialog::confineCursor(bool confine) {
    if (m_window == nullptr || confine == m_confineCursor) return;
    m_confineCursor = confine;
    GtkWidget* window = static_cast<GtkWidget*>(m_window);
    // Before the window is mapped the wish is only stored, and onMapped() makes the grab.
    // destroyWindow() lifts a grab that is still held.
    if (gtk_widget_get_mapped(window)) {
        setGrab(window, confine);
    }
}

bool Dialog::hasItem(int controlId) const {
    return m_controls.count(controlId) != 0;
}

void* Dialog::nativeControl(int controlId) const {
    auto found = m_controls.find(controlId);
    return found != m_controls.end() ? found->second : nullptr;
}

void Dialog::setItemText(int controlId, const std::string& text) {
    GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId));
    if (widget == nullptr) return;
    if (GTK_IS_LABEL(widget)) {
        gtk_label_set_text(GTK_LABEL(widget), text.c_str());
    } else if (GTK_IS_FRAME(widget)) {
        // For a group box this is the title in its frame. Check boxes are GTK buttons too and are
        // covered by the next branch, while lists and sliders have no text to set here.
        gtk_frame_set_label(GTK_FRAME(widget), text.c_str());
    } else if (GTK_IS_BUTTON(widget)) {
        gtk_button_set_label(GTK_BUTTON(widget), text.c_str());
    }
    scheduleRelayout();
}

std::string Dialog::itemText(int controlId) const {
    GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId));
    const char* text = nullptr;
    if (widget == nullptr) {
        return "";
    } else if (GTK_IS_LABEL(widget)) {
        text = gtk_label_get_text(GTK_LABEL(widget));
    } else if (GTK_IS_FRAME(widget)) {
        text = gtk_frame_get_label(GTK_FRAME(widget));
    } else if (GTK_IS_COMBO_BOX_TEXT(widget)) {
        // A list reports its selected entry, or an empty string if there is none. GTK returns a
        // new string here, unlike the labels and buttons, so it is copied and freed before the
        // return.
        gchar* active = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(widget));
        std::string result = active != nullptr ? active : "";
        g_free(active);
        return result;
    } else if (GTK_IS_BUTTON(widget)) {
        text = gtk_button_get_label(GTK_BUTTON(widget));
    }
    return text != nullptr ? text : "";
}

void Dialog::showItem(int controlId, bool show) {
    if (GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId))) {
        gtk_widget_set_visible(widget, show);
        // Visibility matters to the layout, because relayout() measures only the controls that are
        // shown.
        scheduleRelayout();
    }
}

bool Dialog::isItemVisible(int controlId) const {
    GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId));
    return widget != nullptr && gtk_widget_get_visible(widget);
}

void Dialog::enableItem(int controlId, bool enable) {
    if (GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId))) gtk_widget_set_sensitive(widget, enable);
}

bool Dialog::isItemEnabled(int controlId) const {
    GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId));
    return widget != nullptr && gtk_widget_get_sensitive(widget);
}

void Dialog::setCheck(int controlId, bool checked) {
    GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId));
    if (widget == nullptr || !GTK_IS_TOGGLE_BUTTON(widget)) return;
    int& quiet = DialogAccess::quiet(*this);
    // GTK emits "toggled" inside the call below if the state changes. The counter keeps
    // onToggled() from reporting it as a click.
    ++quiet;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), checked);
    --quiet;
}

bool Dialog::isChecked(int controlId) const {
    GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId));
    return widget != nullptr && GTK_IS_TOGGLE_BUTTON(widget) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget));
}

void Dialog::setItemTextColour(int controlId, std::uint32_t rgb) {
    GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId));
    if (widget == nullptr || !GTK_IS_LABEL(widget)) return;
    PangoAttrList* attributes = pango_attr_list_new();
    // Pango wants 16 bits per channel. Multiplying by 257 repeats the byte, so 0xFF becomes 0xFFFF
    // and 0x80 becomes 0x8080, and full brightness stays full.
    pango_attr_list_insert(attributes, pango_attr_foreground_new(static_cast<guint16>(((rgb >> 16) & 0xFF) * 257),
                                                                 static_cast<guint16>(((rgb >> 8) & 0xFF) * 257),
                                                                 static_cast<guint16>((rgb & 0xFF) * 257)));
    gtk_label_set_attributes(GTK_LABEL(widget), attributes);
    pango_attr_list_unref(attributes);
    // Kept for itemTextColour(), with the top byte cleared. A label with no colour of its own
    // reads as 0xFFFFFFFF there, which no stored colour can equal, not even white.
    m_colours[controlId] = rgb & 0xFFFFFFu;
}

std::uint32_t Dialog::itemTextColour(int controlId) const {
    auto found = m_colours.find(controlId);
    return found != m_colours.end() ? found->second : 0xFFFFFFFFu;
}

void Dialog::bindControl(int controlId, ComboBox& list) {
    GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId));
    // If the id is unknown or belongs to another kind of control, the list stays unbound. Its
    // methods then do nothing or return empty values.
    list.m_widget = widget != nullptr && GTK_IS_COMBO_BOX_TEXT(widget) ? widget : nullptr;
    list.m_owner = this;
}

void Dialog::bindControl(int controlId, Slider& slider) {
    GtkWidget* widget = static_cast<GtkWidget*>(nativeControl(controlId));
    slider.m_widget = widget != nullptr && GTK_IS_SCALE(widget) ? widget : nullptr;
}

// Default handling of commands: a click on the OK or Cancel id runs onOk() or onCancel(). The
// return value tells whether the command was used.
bool Dialog::onCommand(int controlId, int notification) {
    if (notification != kNotifyClicked) {
        return false;
    }
    if (controlId == kResultOk) {
        onOk();
        return true;
    }
    if (controlId == kResultCancel) {
        onCancel();
        return true;
    }
    return false;
}

void Dialog::dispatchCommand(int controlId, int notification) {
    // Like the other dispatch methods, this drops events that arrive after endDialog(), when the
    // window is hidden but not yet destroyed.
    if (m_window != nullptr && !m_ended) onCommand(controlId, notification);
}

void Dialog::dispatchClose() {
    if (!m_ended) onClose();
}

void Dialog::dispatchTimer(int timerId) {
    // The timer must still be registered, so a tick for an id that has been killed does not reach
    // onTimer().
    if (!m_ended && m_timers.count(timerId) != 0) onTimer(timerId);
}

void Dialog::dispatchDeviceChange(DeviceChange change) {
    if (!m_ended) onDeviceChange(change);
}

void Dialog::dispatchMouseButton(MouseButton button) {
    if (!m_ended) onMouseButtonDown(button);
}

void Dialog::dispatchMouseWheel(int delta) {
    if (!m_ended && delta != 0) onMouseWheel(delta);
}

bool Dialog::dispatchKeyDown(int virtualKey) {
    // Keys that arrive after the end are swallowed, so GTK does not act on them either.
    if (m_ended) return true;
    // The dialog gets each key before Escape and Enter take their usual meaning, so it can claim
    // even those two.
    if (preTranslateKeyDown(virtualKey)) return true;
    if (virtualKey == kVkEscape) {
        // Sent whether or not the template has a Cancel button.
        onCommand(kResultCancel, kNotifyClicked);
        return true;
    }
    if (virtualKey == kVkReturn) {
        // A focused push button takes Enter itself.
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(m_window));
        // FALSE lets GTK press the focused button, and the command then arrives through
        // onClicked(). Check boxes are toggle buttons and are left out, so Enter on one confirms
        // the dialog instead of switching it.
        if (focus != nullptr && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) {
            return false;
        }
        // Enter goes to the template's default button, the last one if there are several, or to
        // the OK id if there is none.
        int target = kResultOk;
        for (const ControlTemplate& control : m_template->controls) {
            if (control.kind == ControlKind::DefaultPushButton) target = control.id;
        }
        // A disabled default button blocks Enter, just as it could not be clicked. A target
        // without a control is still sent, so a dialog with no OK button can be confirmed.
        if (hasItem(target) && !isItemEnabled(target)) return true;
        onCommand(target, kNotifyClicked);
        return true;
    }
    return false;
}

}  // namespace Platform::Ui
