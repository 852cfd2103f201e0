/*
 * Checks the keyboard state table, which holds one byte per virtual key. Events reach it in two
 * ways: as real key input sent to an open dialog, or directly through noteKeyEvent. The table is
 * shared by the whole process, so it is reset before each test.
 */
#include "platform/ui/application.h"
#include "platform/ui/driver.h"
#include "platform/ui/keyboard.h"
#include "tests/platform/ui/modal_script.h"
#include "tests/platform/ui/test_dialog.h"

#include <gtest/gtest.h>

namespace {

namespace Driver = Platform::Ui::Driver;
using TestSupport::ModalScript;

// The top bit, 0x80, marks a key as down. The key must lie in 0 to 255. Reading isn't free of
// effects: a short tap is reported by one read and gone at the next, so two calls in a row may
// differ.
bool isDown(int virtualKey) {
    std::uint8_t state[256];
    Platform::Ui::readKeyboardState(state);
    return (state[virtualKey] & 0x80) != 0;
}

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Platform::Ui::initialize()) << "no display";
        Platform::Ui::resetKeyboardState();
    }
};

TEST_F(KeyboardTest, KeyEventsReachTheStateByVirtualKey) {
    // Keys whose translation matters to the settings tool's key table.
    const int keys[] = {'A', 'Z', '0', '9', 0x70 /* F1 */, 0x7B /* F12 */, 0x25, 0x26, 0x27, 0x28, 0x60 /* numpad 0 */,
                        0x69, 0x6F, 0x6A, 0x6D, 0x6B, 0x6E, 0x0D, 0x20, 0x1B, 0x09, 0x08, 0x2D, 0x2E, 0x24, 0x23,
                        0x21, 0x22, 0xBF, 0xBE, 0xBD, 0xBC, 0xBB, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4};
    TestSupport::RecordingDialog dialog;
    ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
        for (int key : keys) {
            // Enter and Escape end the dialog; space opens the focused list.
            if (key == 0x0D || key == 0x1B || key == 0x20) continue;
            ASSERT_TRUE(Driver::sendKey(dialog, key, true)) << std::hex << key;
            // Input arrives through the event queue, so the state is polled. Waiting for the
            // release as well means that no key is still down when the next one is tried.
            EXPECT_TRUE(TestSupport::pumpUntil([&] { return isDown(key); }, 1000)) << std::hex << key;
            Driver::sendKey(dialog, key, false);
            EXPECT_TRUE(TestSupport::pumpUntil([&] { return !isDown(key); }, 1000)) << std::hex << key;
        }
        Driver::click(dialog, 2);
    });
    dialog.doModal();
}

TEST_F(KeyboardTest, SidedModifiersAlsoSetTheSharedKey) {
    Platform::Ui::noteKeyEvent(Platform::Ui::kVkRightShift, true);
    std::uint8_t state[256];
    Platform::Ui::readKeyboardState(state);
    EXPECT_EQ(state[Platform::Ui::kVkShift], 0x80);
    EXPECT_EQ(state[Platform::Ui::kVkRightShift], 0x80);
    EXPECT_EQ(state[Platform::Ui::kVkLeftShift], 0);
    // The left key goes down before the right one comes up, so one of them is held throughout and
    // the shared key must stay at 0x80. It drops to 0 when the left one is released too.
    Platform::Ui::noteKeyEvent(Platform::Ui::kVkLeftShift, true);
    Platform::Ui::noteKeyEvent(Platform::Ui::kVkRightShift, false);
    Platform::Ui::readKeyboardState(state);
    EXPECT_EQ(state[Platform::Ui::kVkShift], 0x80);
    Platform::Ui::noteKeyEvent(Platform::Ui::kVkLeftShift, false);
    Platform::Ui::readKeyboardState(state);
    EXPECT_EQ(state[Platform::Ui::kVkShift], 0);
}

TEST_F(KeyboardTest, ATapBetweenTwoReadsReadsAsDownOnce) {
    Platform::Ui::noteKeyEvent('Q', true);
    Platform::Ui::noteKeyEvent('Q', false);
    // Both events came before the first read. That read still reports the key as down so that a
    // quick tap isn't missed, and the second finds it up.
    EXPECT_TRUE(isDown('Q'));
    EXPECT_FALSE(isDown('Q'));
}

}  // namespace
