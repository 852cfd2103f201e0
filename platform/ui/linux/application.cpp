// The user-interface session on GTK 3.
// Implements: display connection, application name, modal message boxes with
// the system's icons and buttons, the modal hook, event pumping, the list of
// open dialogs and the serving of pad device notifications to them.
// Does not: offer message-box button sets other than OK, OK/Cancel and Yes/No.
#include "platform/os/diagnostics.h"
#include "platform/os/process.h"
#include "platform/ui/game_pad.h"
#include "platform/ui/linux/gtk_internal.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Platform::Ui {
namespace {

// State shared by the free functions below, reached through session(). attempted and initialized
// are separate so that a failed GTK start is remembered and not tried again. pendingHooks holds
// the idle sources that have not run yet, and openDialogs is in opening order, so the topmost
// dialog is last.
struct Session {
    bool initialized = false;
    bool attempted = false;
    std::string applicationName;
    ModalHook hook = nullptr;
    void* hookContext = nullptr;
    std::vector<Dialog*> openDialogs;
    std::vector<unsigned> pendingHooks;
    unsigned deviceWatch = 0;
};

Session& session() {
    static Session instance;
    return instance;
}

// Yields an empty string when the path cannot be read. Only the last extension goes, and a leading
// dot stays: "/opt/tool.x86.bin" gives "tool.x86", while "/opt/.tool" gives ".tool".
std::string programBaseName() {
    char buffer[4096];
    if (Platform::getExecutablePath(buffer, sizeof(buffer)) == 0) {
        return "";
    }
    const std::string path(buffer);
    std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

// One scheduled run of the modal hook. Either dialog or box is set, depending on whether a Dialog
// or a message box asked for it. The idle source owns the object and deletes it through
// freeHookCall.
struct HookCall {
    Dialog* dialog;
    MessageBoxView* box;
    unsigned source = 0;
};

gboolean runHook(gpointer data) {
    auto* call = static_cast<HookCall*>(data);
    Session& s = session();
    // The id leaves the list before the hook runs, because the hook may close the very window that
    // scheduled it. The cancelHook() that follows then finds nothing and does not remove a source
    // that is already finishing.
    s.pendingHooks.erase(std::remove(s.pendingHooks.begin(), s.pendingHooks.end(), call->source), s.pendingHooks.end());
    // The hook may have been cleared with setModalHook(nullptr, ...) since this call was
    // scheduled.
    if (s.hook != nullptr) {
        s.hook(s.hookContext, call->dialog, call->box);
    }
    return G_SOURCE_REMOVE;
}

void freeHookCall(gpointer data) {
    delete static_cast<HookCall*>(data);
}

// Returns the source id for cancelHook(), or 0 when no hook is set.
unsigned scheduleHook(Dialog* dialog, MessageBoxView* box) {
    if (session().hook == nullptr) {
        return 0;
    }
    auto* call = new HookCall{dialog, box};
    // Low priority lets the new window's events and drawing go first. The id can be stored after
    // the call because the source runs only once the main loop turns again.
    call->source = g_idle_add_full(G_PRIORITY_LOW, runHook, call, freeHookCall);
    session().pendingHooks.push_back(call->source);
    return call->source;
}

void cancelHook(unsigned source) {
    auto& pending = session().pendingHooks;
    auto found = std::find(pending.begin(), pending.end(), source);
    // Removes only sources that are still pending. GLib complains about an id that no longer
    // exists, which is what a hook that has already run would leave behind.
    if (source != 0 && found != pending.end()) {
        pending.erase(found);
        g_source_remove(source);
    }
}

// What the modal hook sees of a running message box. It lives on messageBox()'s stack, so it is
// valid only until that call returns.
class GtkMessageBoxView : public MessageBoxView {
public:
    GtkMessageBoxView(GtkWidget* widget, std::string text, std::string caption, std::uint32_t flags)
        : m_widget(widget), m_text(std::move(text)), m_caption(std::move(caption)), m_flags(flags) {}
    const std::string& text() const override { return m_text; }
    const std::string& caption() const override { return m_caption; }
    std::uint32_t flags() const override { return m_flags; }
    // Ends the box as a click on the button would: the response makes gtk_dialog_run() return in
    // messageBox(), which maps it back to the same answer. Values other than Yes, No and Cancel
    // count as OK.
    void answer(int answer) override {
        int response = GTK_RESPONSE_OK;
        switch (answer) {
        case kAnswerYes: response = GTK_RESPONSE_YES; break;
        case kAnswerNo: response = GTK_RESPONSE_NO; break;
        case kAnswerCancel: response = GTK_RESPONSE_CANCEL; break;
        default: break;
        }
        gtk_dialog_response(GTK_DIALOG(m_widget), response);
    }

private:
    GtkWidget* m_widget;
    std::string m_text;
    std::string m_caption;
    std::uint32_t m_flags;
};

gboolean serveDeviceChanges(gpointer) {
    bool arrival = false;
    while (nextPadDeviceChange(arrival)) {
        // Every open dialog hears of it, the topmost first, as top-level
        // windows all receive the system's device notification.
        std::vector<Dialog*> dialogs = session().openDialogs;
        // Works on a copy, since a handler may open or close dialogs and so change the list. The
        // check below compares the pointer without following it, so a dialog closed by an earlier
        // handler is skipped.
        for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
            if (Internal::isOpenDialog(*it)) {
                (*it)->dispatchDeviceChange(arrival ? DeviceChange::Arrival : DeviceChange::Removal);
            }
        }
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

bool initialize() {
    Session& s = session();
    if (s.attempted) {
        return s.initialized;
    }
    // Set before the attempt, so later calls return the first outcome. The environment variable
    // has to be in place before GTK starts, and a value the user has already set is kept.
    s.attempted = true;
    // The accessibility bridge is not used and only adds a bus connection.
    ::setenv("NO_AT_BRIDGE", "1", 0);
    s.initialized = gtk_init_check(nullptr, nullptr) != FALSE;
    if (s.applicationName.empty()) {
        s.applicationName = programBaseName();
    }
    return s.initialized;
}

bool isInitialized() {
    return session().initialized;
}

void setApplicationName(const std::string& name) {
    session().applicationName = name;
}

// Falls back to the program's file name, so a caption is available even when initialize() has not
// run or has failed.
const std::string& applicationName() {
    Session& s = session();
    if (s.applicationName.empty()) {
        s.applicationName = programBaseName();
    }
    return s.applicationName;
}

int messageBox(Dialog* owner, const std::string& text, const std::string& caption, std::uint32_t flags) {
    const std::string& title = caption.empty() ? applicationName() : caption;
    // Without a display the box goes to the Platform function of the same name, with the same
    // flags, and the modal hook is not called.
    if (!initialize()) {
        return Platform::messageBox(text.c_str(), title.c_str(), flags);
    }
    GtkMessageType type = GTK_MESSAGE_OTHER;
    // Bits 4 to 7 of the flags choose the icon and bits 0 to 3 the button set. An unknown icon
    // gives a plain box, an unknown button set a single OK.
    switch (flags & 0xF0u) {
    case kMessageBoxIconError: type = GTK_MESSAGE_ERROR; break;
    case kMessageBoxIconQuestion: type = GTK_MESSAGE_QUESTION; break;
    case kMessageBoxIconWarning: type = GTK_MESSAGE_WARNING; break;
    case kMessageBoxIconInformation: type = GTK_MESSAGE_INFO; break;
    default: break;
    }
    const std::uint32_t buttonSet = flags & 0xFu;
    GtkButtonsType buttons = buttonSet == kMessageBoxYesNo      ? GTK_BUTTONS_YES_NO
                             : buttonSet == kMessageBoxOkCancel ? GTK_BUTTONS_OK_CANCEL
                                                                : GTK_BUTTONS_OK;
    GtkWindow* parent = owner != nullptr && owner->nativeWindow() != nullptr ? GTK_WINDOW(owner->nativeWindow()) : nullptr;
    // The text is passed as an argument to "%s", so a percent sign in it is shown as it is and not
    // read as a format.
    GtkWidget* widget = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, buttons, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(widget), title.c_str());
    GtkMessageBoxView view(widget, text, title, flags);
    gtk_widget_show_all(widget);
    unsigned hook = scheduleHook(nullptr, &view);
    int response = gtk_dialog_run(GTK_DIALOG(widget));
    // Must come before the return: a hook still waiting holds a pointer to view, which ends with
    // this function.
    cancelHook(hook);
    gtk_widget_destroy(widget);
    switch (response) {
    case GTK_RESPONSE_YES: return kAnswerYes;
    case GTK_RESPONSE_NO: return kAnswerNo;
    case GTK_RESPONSE_CANCEL: return kAnswerCancel;
    case GTK_RESPONSE_OK: return kAnswerOk;
    default:
        // Closed by the title bar: a Yes/No box answers No, an OK/Cancel box Cancel.
        if (buttonSet == kMessageBoxYesNo) return kAnswerNo;
        if (buttonSet == kMessageBoxOkCancel) return kAnswerCancel;
        return kAnswerOk;
    }
}

void setModalHook(ModalHook hook, void* context) {
    session().hook = hook;
    session().hookContext = context;
}

void pumpEvents(int milliseconds) {
    // The clock counts microseconds, so 5 ms becomes 5000. The test follows the first drain, which
    // means that 0 ms still handles whatever is ready.
    const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(milliseconds) * 1000;
    do {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (g_get_monotonic_time() >= deadline) {
            break;
        }
        // A short sleep between drains keeps the wait from using a whole processor core.
        g_usleep(1000);
    } while (true);
}

namespace Internal {

void registerOpenDialog(Dialog* dialog) {
    // Pads plugged in or removed while no window was open were heard by no
    // one; queued, they would reach this dialog as if they happened now.
    if (session().openDialogs.empty()) {
        for (bool arrival = false; nextPadDeviceChange(arrival);) {
        }
    }
    session().openDialogs.push_back(dialog);
}

// doModal() calls this before it destroys the window, so the device watch no longer reaches a
// dialog that is being taken down.
void unregisterOpenDialog(Dialog* dialog) {
    auto& dialogs = session().openDialogs;
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), dialog), dialogs.end());
}

bool isOpenDialog(const Dialog* dialog) {
    const auto& dialogs = session().openDialogs;
    return std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end();
}

unsigned scheduleModalHook(Dialog* dialog) {
    return scheduleHook(dialog, nullptr);
}

void cancelModalHook(unsigned source) {
    cancelHook(source);
}

void startDeviceWatch() {
    Session& s = session();
    // Repeated calls keep the one timer. It polls every 50 ms, so a change reaches the open
    // dialogs about that long after it is queued, at the latest, while the main loop is free.
    if (s.deviceWatch == 0) {
        s.deviceWatch = g_timeout_add(50, serveDeviceChanges, nullptr);
    }
}

}  // namespace Internal
}  // namespace Platform::Ui
