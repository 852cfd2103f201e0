// A dialog for the layer's tests that records what reaches it.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"

#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// Parses the template on the first call and returns the same set afterwards. The set is static, so
// the reference outlives the dialogs the tests build from it.
inline const Platform::Ui::ResourceSet& testResources() {
    static Platform::Ui::ResourceSet resources = [] {
        Platform::Ui::ResourceSet parsed;
        std::string error;
        Platform::Ui::parseResources(R"(
dialog 100 200 110 "Sans" 9 "Test dialog"
  list 13 7 7 80 60
  label 10 100 7 90 8 "Label"
  button 11 7 25 50 14 "Press"
  check 12 7 45 80 10 "Check"
  slider 14 100 45 60 12
  label 15 7 62 100 8 hidden "Note"
  button 2 80 90 50 14 "Cancel"
  defbutton 1 140 90 50 14 "OK"
end
)",
                                     parsed, error);
        return parsed;
    }();
    return resources;
}

// Keeps what the handlers receive in public members, so a test can drive the dialog and read the
// record afterwards. onCommand and onClose pass the event on to the base class, while the timer,
// destroy, device and mouse handlers only record it.
class RecordingDialog : public Platform::Ui::Dialog {
public:
    RecordingDialog() : Dialog(testResources(), 100) {}

    std::vector<std::pair<int, int>> commands;
    std::vector<Platform::Ui::MouseButton> buttons;
    std::vector<int> wheel;
    std::vector<Platform::Ui::DeviceChange> deviceChanges;
    int ticks = 0;
    bool closed = false;
    bool destroyed = false;
    Platform::Ui::ComboBox list;
    Platform::Ui::Slider slider;

protected:
    void doDataExchange() override {
        // onInitDialog fills the list and the slider through these members, so the binding has to
        // come before it.
        bindControl(13, list);
        bindControl(14, slider);
    }
    bool onInitDialog() override {
        // Programmatic changes must not reach onCommand.
        setCheck(12, true);
        list.addString("zero");
        list.addString("one");
        list.setCurSel(0);
        // The range is set first because 15 is meant as a position within 2 to 25.
        slider.setRange(2, 25);
        slider.setPos(15);
        return true;
    }
    bool onCommand(int id, int notification) override {
        // Recorded before the base class acts, so the entry exists even when the command ends the
        // dialog.
        commands.emplace_back(id, notification);
        return Dialog::onCommand(id, notification);
    }
    void onClose() override {
        closed = true;
        Dialog::onClose();
    }
    void onTimer(int) override { ++ticks; }
    void onDestroy() override { destroyed = true; }
    void onDeviceChange(Platform::Ui::DeviceChange change) override { deviceChanges.push_back(change); }
    void onMouseButtonDown(Platform::Ui::MouseButton button) override { buttons.push_back(button); }
    void onMouseWheel(int delta) override { wheel.push_back(delta); }
};

}  // namespace TestSupport
