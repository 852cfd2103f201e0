/*
 * Fills a ring of fixed-size entries through restoreEntry and checks that findEntry returns a slot
 * only once it has been written, that writing past the end starts over at the front, and that
 * clear empties the ring.
 */
#include "game/missions/message_backlog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(MessageBacklog, EntriesAreFoundOnceWrittenAndTheRingWraps) {
    auto backlog = std::make_unique<MessageBacklog>();
    std::uint8_t entry[MessageBacklog::kEntrySize];
    // No byte is zero, so the terminators checked below can come only from restoreEntry.
    std::memset(entry, 'x', sizeof entry);
    EXPECT_EQ(backlog->findEntry(0), nullptr);
    backlog->restoreEntry(entry);
    backlog->restoreEntry(entry);
    ASSERT_NE(backlog->findEntry(1), nullptr);
    EXPECT_EQ(backlog->findEntry(2), nullptr);
    EXPECT_EQ(backlog->findEntry(1600), nullptr);
    // Texts that lost their end are terminated.
    EXPECT_EQ(backlog->findEntry(0)[MessageBacklog::kNameOffset + MessageBacklog::kNameSize - 1], 0);
    EXPECT_EQ(backlog->findEntry(0)[MessageBacklog::kTextOffset + MessageBacklog::kTextSize - 1], 0);

    for (std::uint32_t n = 0; n < MessageBacklog::kEntryCount; ++n) {
        backlog->restoreEntry(entry);
    }
    // Two entries plus a full round bring the head back to 2, while the count stops at the
    // capacity.
    EXPECT_EQ(backlog->getHead(), 2u);
    EXPECT_EQ(backlog->getCount(), MessageBacklog::kEntryCount);
    EXPECT_NE(backlog->findEntry(1599), nullptr);
    backlog->clear();
    EXPECT_EQ(backlog->findEntry(0), nullptr);
}

}  // namespace
