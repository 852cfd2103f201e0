/*
 * Plugs a virtual pad in and out through Driver and checks both ways of noticing it. GamePad is
 * polled: open it once, then read its current state. Dialogs are told instead, and record arrivals
 * and removals while they are open. The pad system has to be started by a GamePad before such
 * changes are watched.
 */
#include "platform/ui/application.h"
#include "platform/ui/driver.h"
#include "platform/ui/game_pad.h"
#include "tests/platform/ui/modal_script.h"
#include "tests/platform/ui/test_dialog.h"
#include "tests/platform/ui/virtual_pad.h"

#include <gtest/gtest.h>

namespace {

namespace Driver = Platform::Ui::Driver;
using Platform::Ui::DeviceChange;
using Platform::Ui::PadState;

class GamePadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Platform::Ui::initialize()) << "no display"; }
    // Runs after a failed assertion too, so a pad left attached by one test can't be found by the
    // next.
    void TearDown() override { TestSupport::removeVirtualPad(); }
};

TEST_F(GamePadTest, NoPadOpensNothing) {
    Platform::Ui::GamePad pad;
    EXPECT_FALSE(pad.open());
    PadState state;
    // Reading after a failed open has to be refused, not just reading a pad that was removed.
    EXPECT_FALSE(pad.read(state));
}

TEST_F(GamePadTest, ReadsButtonsAndTriggersOfThePad) {
    ASSERT_TRUE(Driver::attachVirtualPad());
    Platform::Ui::GamePad pad;
    ASSERT_TRUE(pad.open());
    // The triggers get the two ends of the pressed range, 255 and 1. The right one is only
    // required to read above 0, which shows that a slight pull isn't lost.
    Driver::setVirtualPadButtons(Platform::Ui::kPadA | Platform::Ui::kPadDpadLeft | Platform::Ui::kPadRightShoulder, 255, 1);
    PadState state;
    ASSERT_TRUE(pad.read(state));
    EXPECT_EQ(state.buttons, Platform::Ui::kPadA | Platform::Ui::kPadDpadLeft | Platform::Ui::kPadRightShoulder);
    EXPECT_EQ(state.leftTrigger, 255);
    EXPECT_GT(state.rightTrigger, 0);
    // Without trigger arguments the call lets go of both triggers as well, as the zeros below
    // confirm.
    Driver::setVirtualPadButtons(0);
    ASSERT_TRUE(pad.read(state));
    EXPECT_EQ(state.buttons, 0);
    EXPECT_EQ(state.leftTrigger, 0);
    EXPECT_EQ(state.rightTrigger, 0);
    Driver::detachVirtualPad();
    EXPECT_FALSE(pad.read(state)) << "a removed pad still read";
}

TEST_F(GamePadTest, OpenDialogsHearOfPadsArrivingAndLeaving) {
    Platform::Ui::GamePad starter;
    starter.open();  // starts the pad system, so that arrivals are watched
    TestSupport::RecordingDialog dialog;
    TestSupport::ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
        ASSERT_TRUE(Driver::attachVirtualPad());
        // The arrival must be seen before the pad is detached, so that the two changes are
        // recorded separately and in order.
        EXPECT_TRUE(TestSupport::pumpUntil([&] { return dialog.deviceChanges.size() == 1; }));
        Driver::detachVirtualPad();
        EXPECT_TRUE(TestSupport::pumpUntil([&] { return dialog.deviceChanges.size() == 2; }));
        Driver::click(dialog, 2);
    });
    dialog.doModal();
    EXPECT_EQ(dialog.deviceChanges, (std::vector<DeviceChange>{DeviceChange::Arrival, DeviceChange::Removal}));
}

TEST_F(GamePadTest, ChangesWhileNoDialogIsOpenAreNotHeardByTheNextDialog) {
    Platform::Ui::GamePad starter;
    starter.open();
    // Both changes happen before the dialog exists; pumping events once it is open gives any
    // leftover notice time to arrive.
    ASSERT_TRUE(Driver::attachVirtualPad());
    Driver::detachVirtualPad();
    TestSupport::RecordingDialog dialog;
    TestSupport::ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
        Platform::Ui::pumpEvents(200);
        Driver::click(dialog, 2);
    });
    dialog.doModal();
    EXPECT_TRUE(dialog.deviceChanges.empty());
}

}  // namespace
