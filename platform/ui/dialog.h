// Modal dialogs built from dialog templates: the controls of a template, data
// exchange binding lists and sliders to their ids, command and timer handling.
#pragma once

#include "platform/ui/resources.h"

#include <cstdint>
#include <map>
#include <string>

namespace Platform::Ui {

class Dialog;

// Dialog results and command notifications, with the system's values.
enum DialogResult : int { kResultOk = 1, kResultCancel = 2 };
enum CommandNotification : int { kNotifyClicked = 0, kNotifySelectionChanged = 1 };

enum class DeviceChange { Arrival, Removal };
enum class MouseButton { Left, Right, Middle, Extra1, Extra2 };

struct ScreenPoint {
    int x = 0, y = 0;
};
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A drop-down list bound to a control id of a dialog.
class ComboBox {
public:
    void resetContent();
    int addString(const std::string& text);  // the item's position
    int getCount() const;
    std::string getItemText(int index) const;
    // Selects the item (-1 for none) without notifying the dialog.
    void setCurSel(int index);
    int getCurSel() const;  // -1 when none is selected

private:
    friend class Dialog;
    void* m_widget = nullptr;
    Dialog* m_owner = nullptr;
};

// A horizontal slider bound to a control id of a dialog.
class Slider {
public:
    void setRange(int minimum, int maximum);
    void setPos(int position);
    int getPos() const;

private:
    friend class Dialog;
    void* m_widget = nullptr;
};

class Dialog {
public:
    Dialog(const ResourceSet& resources, int templateId);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Builds the window from the template, runs data exchange and set-up, shows
    // it over `parent` (none when null) and runs until endDialog. Returns the
    // result passed to endDialog, or -1 when the template is missing.
    int doModal(Dialog* parent = nullptr);
    void endDialog(int result);
    bool isOpen() const { return m_window != nullptr && !m_ended; }
    int templateId() const { return m_templateId; }

    // Window.
    void setCaption(const std::string& text);
    std::string caption() const;
    void setIcon(int iconId);
    void setTimer(int timerId, int periodMs);
    void killTimer(int timerId);
    bool isActiveWindow() const;
    // The control's rectangle in screen pixels; all zero when it is unknown.
    // Controls are at least as large as the template says, wider where their
    // text needs it (and what stands right of them moves over).
    ScreenRect itemScreenRect(int controlId) const;
    // The client area as laid out for the current texts.
    int clientWidth() const;
    int clientHeight() const;
    // Moves the window's top-left corner to the screen point, keeping its size.
    void moveWindow(int left, int top);
    ScreenPoint windowPosition() const;
    // Keeps the mouse pointer inside the client area while the window is shown.
    void confineCursor(bool confine);
    bool isCursorConfined() const { return m_confineCursor; }

    // Controls by id.
    bool hasItem(int controlId) const;
    void setItemText(int controlId, const std::string& text);
    std::string itemText(int controlId) const;
    void showItem(int controlId, bool show);
    bool isItemVisible(int controlId) const;
    void enableItem(int controlId, bool enable);
    bool isItemEnabled(int controlId) const;
    // Ticks or clears a check box without notifying the dialog.
    void setCheck(int controlId, bool checked);
    bool isChecked(int controlId) const;
    void setItemTextColour(int controlId, std::uint32_t rgb);
    std::uint32_t itemTextColour(int controlId) const;  // 0xFFFFFFFF for the default

    // Called by the layer's event handling; public so that input can be
    // delivered (see driver.h).
    void dispatchCommand(int controlId, int notification);
    void dispatchClose();
    void dispatchTimer(int timerId);
    void dispatchDeviceChange(DeviceChange change);
    void dispatchMouseButton(MouseButton button);
    void dispatchMouseWheel(int delta);
    // True when the key was taken as a dialog command or swallowed.
    bool dispatchKeyDown(int virtualKey);

    // For the layer's Linux implementation.
    void* nativeWindow() const { return m_window; }
    void* nativeControl(int controlId) const;

protected:
    // Binds lists and sliders to their ids (called before onInitDialog).
    virtual void doDataExchange() {}
    void bindControl(int controlId, ComboBox& list);
    void bindControl(int controlId, Slider& slider);

    // Set-up before the window is shown. The result is the focus report.
    virtual bool onInitDialog() { return true; }
    // Every command; the default sends clicks of 1 to onOk and 2 to onCancel.
    virtual bool onCommand(int controlId, int notification);
    virtual void onOk() { endDialog(kResultOk); }
    virtual void onCancel() { endDialog(kResultCancel); }
    // The window's close command; the default acts as the cancel button.
    virtual void onClose() { onCommand(kResultCancel, kNotifyClicked); }
    virtual void onTimer(int) {}
    virtual void onDestroy() {}
    virtual void onDeviceChange(DeviceChange) {}
    // Mouse buttons and wheel turns over the client area (not over a button).
    virtual void onMouseButtonDown(MouseButton) {}
    virtual void onMouseWheel(int) {}
    // A key-down before the dialog's own keys (Enter = confirm, Escape = cancel);
    // true swallows it.
    virtual bool preTranslateKeyDown(int) { return false; }

    const ResourceSet& resources() const { return m_resources; }

private:
    void buildWindow(Dialog* parent);
    void destroyWindow();
    // Places the controls so that every text shows whole, now or before the
    // window is next sized.
    void relayout();
    void scheduleRelayout();

    const ResourceSet& m_resources;
    int m_templateId;
    const DialogTemplate* m_template = nullptr;
    void* m_window = nullptr;
    std::map<int, void*> m_controls;
    std::map<int, std::uint32_t> m_colours;
    std::map<int, unsigned> m_timers;
    void* m_loop = nullptr;
    bool m_ended = false;
    bool m_confineCursor = false;
    int m_quiet = 0;  // programmatic changes under way: no notifications
    int m_result = -1;
    double m_unitX = 1.5, m_unitY = 1.75;  // pixels per dialog unit
    int m_laidClientWidth = 0;              // once laid out: the width the controls need
    unsigned m_relayoutSource = 0;

    friend struct DialogAccess;
};

}  // namespace Platform::Ui
