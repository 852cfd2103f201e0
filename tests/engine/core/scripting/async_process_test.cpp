/*
 * Tests the ring that hands out memory for asynchronous work, and the header that runs a pending
 * process on demand. The ring tests pass a frame number to allocate and set m_busyStamp by hand: a
 * block stays busy up to and including the stamped frame, and stamp 0 means free. The scheduler
 * test reaches the same ring through allocateEventData, where the stamp comes from the frame
 * counter. That counter is set through a static function, so the test gives it a known value
 * first.
 */
#include "engine/core/scripting/async_process.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scripting/scheduler.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using Zizuz::PScripting::allocateEventData;
using Zizuz::PScripting::PAsyncProcessBuffer;
using Zizuz::PScripting::PAsyncProcessBufferBlock;
using Zizuz::PScripting::PAsyncProcessHeader;
using Zizuz::PScripting::PScheduler;

unsigned char* bytes(void* address) {
    return static_cast<unsigned char*>(address);
}

TEST(AsyncProcessRing, WithoutStorageNothingIsHandedOut) {
    PAsyncProcessBuffer buffer;
    EXPECT_EQ(buffer.allocate(8, 1), nullptr);
    EXPECT_EQ(allocateEventData(&buffer, 8), nullptr);
    EXPECT_EQ(allocateEventData(nullptr, 8), nullptr);
    // A block's head alone takes 16 bytes, so storage of that size could hold no data.
    EXPECT_EQ(buffer.createStorage(16), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
}

TEST(AsyncProcessRing, LaysBlocksOutBackToBackAndWrapsPastAFiller) {
    PAsyncProcessBuffer buffer;
    ASSERT_EQ(buffer.createStorage(256), Zizuz::ZE_RESULT_NO_ERROR);
    PAsyncProcessBufferBlock* first = buffer.allocate(40, 5);
    // The first block still has stamp 0 and counts as free, yet the second is expected behind it:
    // there is room at the end, so nothing is taken back yet.
    PAsyncProcessBufferBlock* second = buffer.allocate(1, 5);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(bytes(second) - bytes(first), 64) << "40 bytes round up to 48, behind a 16-byte head";
    EXPECT_EQ(first->m_next, second);
    EXPECT_EQ(first->m_size, 40u);
    EXPECT_EQ(first->m_busyStamp, 0u);
    // allocate leaves the stamp at 0, so both blocks are marked busy here, before a later request
    // runs short of room and takes them back.
    first->m_busyStamp = 6;
    second->m_busyStamp = 6;
    // 100 bytes round up to 112 and make 128 with the head. The block starts at offset 64 + 32 =
    // 96 and ends at 224 of 256.
    PAsyncProcessBufferBlock* third = buffer.allocate(100, 5);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(bytes(third) - bytes(second), 32);
    // Stamp 8 keeps this block busy at frame 7, when the two in front of it are already free.
    third->m_busyStamp = 8;
    // 48 bytes are left at the end; 64 do not fit there nor at the busy front.
    EXPECT_EQ(buffer.allocate(48, 5), nullptr);
    EXPECT_EQ(buffer.allocate(48, 6), nullptr) << "busy through frame 6";
    // At frame 7 the first two are free: the 32 bytes left become a filler and writing wraps.
    PAsyncProcessBufferBlock* wrapped = buffer.allocate(48, 7);
    EXPECT_EQ(wrapped, first);
    EXPECT_EQ(buffer.allocate(300, 7), nullptr) << "larger than the ring";
    // 240 bytes and the 16-byte head make exactly 256, which is already too much.
    EXPECT_EQ(buffer.allocate(240, 7), nullptr) << "a block and its head must stay below the capacity";
}

TEST(AsyncProcessRing, StartsOverWhenEveryBlockIsFree) {
    PAsyncProcessBuffer buffer;
    ASSERT_EQ(buffer.createStorage(128), Zizuz::ZE_RESULT_NO_ERROR);
    // Each of the three blocks takes 16 + 16 = 32 bytes, together 96 of 128. The last request
    // needs 64 + 16 = 80 and does not fit in the 32 left.
    PAsyncProcessBufferBlock* first = buffer.allocate(16, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(buffer.allocate(16, 1), nullptr);
    ASSERT_NE(buffer.allocate(16, 1), nullptr);
    // Stamp 0 is free at once: the ring empties and the next block starts at the front.
    EXPECT_EQ(buffer.allocate(64, 1), first);
}

TEST(AsyncProcessRing, EventDataStaysValidUntilTheSchedulerHasUpdatedTwice) {
    ZizuzTest::ensureScriptTestsStarted();
    PScheduler scheduler;
    PScheduler::setFrameCounter(10);
    ASSERT_EQ(scheduler.createAsyncStorage(256), Zizuz::ZE_RESULT_NO_ERROR);
    PAsyncProcessBuffer* buffer = scheduler.getAsyncProcessBuffer();
    void* data = allocateEventData(buffer, 64);
    ASSERT_NE(data, nullptr);
    // Walks back from the data: the process header lies directly in front of it, and the block's
    // head in front of that.
    auto* header = reinterpret_cast<PAsyncProcessHeader*>(bytes(data) - sizeof(PAsyncProcessHeader));
    auto* block = reinterpret_cast<PAsyncProcessBufferBlock*>(bytes(header) - PAsyncProcessBufferBlock::kHeaderSize);
    // Allocated in frame 10, so busy through frame 11.
    EXPECT_EQ(block->m_busyStamp, 11u);
    // The size counts the 40-byte process header and the 64 data bytes. Rounded up to 112 and with
    // the head this makes 128, so two such blocks fill the ring of 256.
    EXPECT_EQ(block->m_size, 104u);
    EXPECT_EQ(header->m_process, nullptr);
    EXPECT_EQ(header->m_state, 0u);
    ASSERT_NE(allocateEventData(buffer, 64), nullptr);
    EXPECT_EQ(allocateEventData(buffer, 64), nullptr) << "full while both are busy";
    ASSERT_EQ(scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(allocateEventData(buffer, 64), nullptr) << "still in use in the frame after";
    ASSERT_EQ(scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR);
    // The counter has now passed stamp 11, so the blocks are free and the front of the ring is
    // handed out again.
    EXPECT_EQ(allocateEventData(buffer, 64), data);

    PScheduler::setFrameCounter(0xFFFFFFFF);
    ASSERT_EQ(scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR);
    // update moves the counter on, so it is put back to its highest value: the next frame number
    // would wrap to 0, and the stamp has to skip that value.
    PScheduler::setFrameCounter(0xFFFFFFFF);
    void* stamped = allocateEventData(buffer, 64);
    ASSERT_NE(stamped, nullptr);
    auto* wrappedBlock =
        reinterpret_cast<PAsyncProcessBufferBlock*>(bytes(stamped) - sizeof(PAsyncProcessHeader) - 16);
    EXPECT_EQ(wrappedBlock->m_busyStamp, 1u) << "0 would mean free";
}

TEST(AsyncProcessHeader, RunsAPendingProcessWhenItsResultIsWanted) {
    ZizuzTest::ensureScriptTestsStarted();
    // A lambda without captures can reach this counter only because it is static. It is reset
    // below so that a repeated run of the test starts from 0.
    static int runs = 0;
    runs = 0;
    PAsyncProcessHeader header;
    header.m_process = [](PAsyncProcessHeader* self) {
        ++runs;
        // The header's own address serves as a recognizable result; it is compared and never used
        // as a PBase.
        self->m_resultObject = reinterpret_cast<Zizuz::PBase*>(self);
        self->m_resultClass = PAsyncProcessHeader::getStaticClassDescriptor();
        return Zizuz::ZE_RESULT_NO_ERROR;
    };
    header.m_state = 1;
    Zizuz::PTypedObject result = header.getAsyncResult();
    EXPECT_EQ(result.m_object, reinterpret_cast<Zizuz::PBase*>(&header));
    EXPECT_EQ(result.m_classDescriptor, PAsyncProcessHeader::getStaticClassDescriptor());
    EXPECT_EQ(header.m_state, PAsyncProcessHeader::kStateDone);
    // The state is done by now, so the second request must return without running the process
    // again.
    header.getAsyncResult();
    EXPECT_EQ(runs, 1);
}

}  // namespace
