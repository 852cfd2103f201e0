// Partially-resident textures and their request queue on the null device
// with the render thread running: set-up, the page tree and its ring,
// lookups, the streaming thread's loads and the per-frame commits.
#include "engine/terrain/pr_texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/pending_use.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/texture_format.h"
#include "engine/terrain/pr_texture_flush.h"
#include "engine/terrain/pr_texture_request_queue.h"
#include "engine/terrain/utility_terrain.h"
#include "platform/d3d11/null_device.h"
#include "platform/os/thread.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tools/cluster/post_effect_writer.h"
#include "tools/terrain/terrain_effect.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain::PInternal;
using PPageDesc = PPRTexture2DPageTable::PPageDesc;

// What the test callbacks saw.
struct Seen {
    // Guards the members below, because reads arrive on the streaming thread while commits are
    // noted on the thread that calls step or commitPages.
    std::mutex m_lock;
    std::vector<PPRTextureRegion> m_reads;
    std::vector<PPRCommitRecord> m_commits;
    // Makes noteCommits mark its records as failed, to play a page that could not be filled.
    bool m_failCommits = false;
    // The thread the last read ran on.
    std::string m_readerName;
};

// Fills the region with its level + 1 in every byte of the first texel row.
void readPattern(const PPRTextureRegion& region, const PTerrain::PTerrainRegionDestination& destination, void* user) {
    auto* seen = static_cast<Seen*>(user);
    // A region is given in level 0 texels, so its size is shifted down to the level's own: 264
    // texels at level 1 are 132 columns.
    const std::uint32_t columns = region.m_width >> region.m_level;
    const std::uint32_t rows = region.m_height >> region.m_level;
    for (std::uint32_t row = 0; row < rows; ++row) {
        // Level + 1 keeps even level 0 apart from zeroed memory. Only the region's columns are
        // written in a row, four bytes a texel, and the pitch carries on to the next row, so
        // neighbouring pages in the same buffer stay untouched.
        std::memset(static_cast<std::uint8_t*>(destination.m_data) + std::uint64_t{row} * destination.m_rowPitch,
                    static_cast<int>(region.m_level + 1), std::uint64_t{columns} * 4);
    }
    std::lock_guard<std::mutex> guard(seen->m_lock);
    seen->m_reads.push_back(region);
    seen->m_readerName = Platform::currentThreadName();
}

PResult noteCommits(PRendering::PRendererBase&, PPRCommitRecord* records, std::uint32_t count, void* user) {
    auto* seen = static_cast<Seen*>(user);
    std::lock_guard<std::mutex> guard(seen->m_lock);
    for (std::uint32_t index = 0; index < count; ++index) {
        // The result is written into the caller's record first and the copy is taken after it, so
        // m_commits holds what the texture gets to see. A failed page is told through its record;
        // the call still returns no error.
        records[index].m_failed = seen->m_failCommits ? 1 : 0;
        seen->m_commits.push_back(records[index]);
    }
    return ZE_RESULT_NO_ERROR;
}

// Fixture for the textures and their queue. m_seen is the user data of the textures that
// configure() sets up, and it must outlive them, since the callbacks write to it.
class PRTextures : public ZizuzTest::RenderingModuleFixture {
protected:
    void SetUp() override {
        ZizuzTest::RenderingModuleFixture::SetUp();
        PTerrain::registerTerrainClasses();
    }
    // A 1024 x 1024 "RGBA8" texture of 128-texel pages.
    void configure(PPRTexture2D& texture, bool reads) {
        // 1024 / 128 gives 8 x 8 pages at level 0 and a single page at level 3. Tests that want
        // borders set the padding afterwards, before initialize.
        texture.m_format = PRendering::findBuiltInTextureFormat("RGBA8");
        texture.m_width = 1024;
        texture.m_height = 1024;
        texture.m_pageSize = 128;
        texture.m_userData = &m_seen;
        texture.m_commitCallback = &noteCommits;
        // With a null read callback a page needs no loading and is made by its commit alone.
        texture.m_readCallback = reads ? &readPattern : nullptr;
    }
    // Polls until the condition holds, at most two seconds.
    static bool eventually(const std::function<bool()>& condition) {
        for (int attempt = 0; attempt < 2000; ++attempt) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last look after the last sleep, so that a condition met during it still counts.
        return condition();
    }
    // The entries of both lists, or of one: with the thread running, only a
    // list it does not hold may be read.
    static std::uint32_t entriesOf(const PPRTextureRequestQueue& queue, const PPRTexture2D* texture, std::uint32_t state,
                                   int only = -1) {
        // Counts entries by texture address and state; the comparisons bind before the
        // conditional, so an entry adds 1 when both hold. Pass a list index as only to keep off
        // the list that the thread is working on.
        std::uint32_t found = 0;
        for (std::uint32_t list = 0; list < 2; ++list) {
            if (only >= 0 && list != static_cast<std::uint32_t>(only)) {
                continue;
            }
            for (const PPRTextureRequest& entry : queue.list(list).m_entries) {
                found += entry.m_texture == texture && entry.m_state == state ? 1 : 0;
            }
        }
        return found;
    }

    Seen m_seen;
};

TEST_F(PRTextures, InitializeRefusesWhatCannotWork) {
    struct Case {
        const char* what;
        std::function<void(PPRTexture2D&)> change;
        PResult expected;
    };
    // The sizes 1000 and 100 are not powers of two. Four levels have 64 + 16 + 4 + 1 = 85
    // descriptors, too few for 16 x 16 = 256 physical pages, and 4 x 4 physical pages hold just
    // one batch of 4 x 4 uploads where two are needed.
    const Case cases[] = {
        {"no format", [](PPRTexture2D& t) { t.m_format = nullptr; }, ZE_RESULT_INSUFFICIENT_INFORMATION},
        {"the unknown format", [](PPRTexture2D& t) { t.m_format = PRendering::getUnknownTextureFormat(); },
         ZE_RESULT_INSUFFICIENT_INFORMATION},
        {"nothing fills the pages", [](PPRTexture2D& t) { t.m_readCallback = nullptr; t.m_commitCallback = &flushIntermediatePages; },
         ZE_RESULT_INSUFFICIENT_INFORMATION},
        {"a width of 1000", [](PPRTexture2D& t) { t.m_width = 1000; }, ZE_RESULT_INVALID_ARGUMENT},
        {"pages of 100", [](PPRTexture2D& t) { t.m_pageSize = 100; }, ZE_RESULT_INVALID_ARGUMENT},
        {"16 x 16 pages on 85 descriptors", [](PPRTexture2D& t) { t.m_physicalPagesAcross = t.m_physicalPagesDown = 16; },
         ZE_RESULT_INVALID_ARGUMENT},
        {"4 x 4 uploads on 4 x 4 pages", [](PPRTexture2D& t) { t.m_physicalPagesAcross = t.m_physicalPagesDown = 4; },
         ZE_RESULT_INVALID_ARGUMENT},
        {"no upload buffer", [](PPRTexture2D& t) { t.m_uploadBufferCount = 0; }, ZE_RESULT_ARGUMENT_OUT_OF_RANGE},
    };
    for (const Case& entry : cases) {
        // Each case starts from a new texture that would be accepted, so the one change decides
        // the result.
        PPRTexture2D texture;
        configure(texture, true);
        entry.change(texture);
        EXPECT_EQ(texture.initialize(), entry.expected) << entry.what;
        EXPECT_FALSE(texture.m_initialized) << entry.what;
    }
    // 8 x 8 pages take two batches of 4 x 4; a commit of its own needs no reads.
    PPRTexture2D texture;
    configure(texture, false);
    EXPECT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(texture.m_initialized);
    EXPECT_EQ(texture.m_pagesPerBatch, 16u);
    // Nothing is read, so nothing has to be uploaded and no buffer is made.
    EXPECT_EQ(texture.m_uploadBuffers.count(), 0u);
}

TEST_F(PRTextures, TheTreeHandsOutItsPagesDepthFirstAndRingsThem) {
    // The counter is shared by all textures, so the test measures the difference and not the
    // total.
    const std::uint32_t inUse = getPageDescriptorsInUse();
    PPRTexture2D texture;
    configure(texture, true);
    ASSERT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    // Level 3 is the first at which the texture fits one page: 1024 >> 3 = 128.
    EXPECT_EQ(texture.m_topLevel, 3u);
    EXPECT_EQ(texture.m_pageTable.countDescriptors(), 85u);
    EXPECT_EQ(getPageDescriptorsInUse(), inUse + 85);
    EXPECT_EQ(texture.getMainMemorySize(), 85u * 64u);
    // Depth first, children in index order: pages 0 to 63, then none.
    std::vector<std::int32_t> pages;
    // A std::function, because the lambda has to call itself. A descriptor is noted before its
    // children, which gives the depth-first order that the page numbers are compared with.
    std::function<void(const PPageDesc*)> visit = [&](const PPageDesc* descriptor) {
        pages.push_back(descriptor->m_physicalPage);
        for (const PPageDesc* child : descriptor->m_children) {
            if (child != nullptr) {
                visit(child);
            }
        }
    };
    visit(texture.m_pageTable.m_root);
    ASSERT_EQ(pages.size(), 85u);
    for (std::size_t index = 0; index < 85; ++index) {
        // There are 8 x 8 = 64 physical pages for 85 descriptors, so the first 64 visited get one
        // and the last 21 keep -1.
        EXPECT_EQ(pages[index], index < 64 ? static_cast<std::int32_t>(index) : -1) << index;
    }
    // The ring runs through them in that order and closes on the root.
    const PPageDesc* walk = texture.m_pageTable.m_lruHead;
    EXPECT_EQ(walk, texture.m_pageTable.m_root);
    // Exactly 64 steps lead back to the root, so the descriptors without a page are not in the
    // ring.
    for (std::int32_t page = 0; page < 64; ++page) {
        ASSERT_EQ(walk->m_physicalPage, page);
        walk = walk->m_lruNext;
    }
    EXPECT_EQ(walk, texture.m_pageTable.m_root);
    // Page 9 of 8 x 8 lies at column 1, row 1 of the one physical texture.
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    // 9 = 1 x 8 + 1, counted row by row.
    EXPECT_EQ(texture.physicalTextureOf(9, column, row), &texture.m_physicalTextures[0]);
    EXPECT_EQ(column, 1u);
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(texture.m_physicalTextures[0].m_width, 8u * 128u);
    // Physical and upload textures: 1024 x 1024 and 512 x 512 texels of 4 bytes.
    EXPECT_EQ(texture.getVideoMemorySize(), (1024u * 1024u + 512u * 512u) * 4u);
}

// Follows one location through its states: nothing resident, then only the root, then positions
// outside the texture. The streaming thread is not started in this test, so both lists of the
// queue can be read freely.
TEST_F(PRTextures, AFinerSampleUsesTheCoarserPageAndAsksForTheMissingOnes) {
    PPRTexture2D texture;
    configure(texture, false);
    ASSERT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    PPRTextureRequestQueue& queue = getPRTextureRequestQueue();
    // Nothing resident: every level from the root down is asked for, urgently.
    PPRPageDescription description = texture.sample(300, 700, 0);
    EXPECT_EQ(description.m_state, PPRPageDescription::kStateMissing);
    EXPECT_EQ(entriesOf(queue, &texture, PPRTextureRequest::kStateLoaded), 4u) << "no read callback: loaded at once";
    std::vector<PPRTextureRequest> asked;
    // Copies the requests out of the list, because the release further down purges the originals.
    // Entries marked free are passed over, since the array keeps them in place.
    for (const PPRTextureRequest& entry : queue.list(queue.fillIndex()).m_entries) {
        if (entry.m_texture == &texture && entry.m_state != PPRTextureRequest::kStateFree) {
            asked.push_back(entry);
            EXPECT_NE(entry.m_flags & PPRTextureRequest::kFlagUrgent, 0) << entry.m_level;
            EXPECT_NE(entry.m_flags & PPRTextureRequest::kFlagNoReadCallback, 0);
        }
    }
    ASSERT_EQ(asked.size(), 4u);
    // A second lookup asks nothing more: each page's request is under way.
    texture.sample(300, 700, 0);
    EXPECT_EQ(entriesOf(queue, &texture, PPRTextureRequest::kStateLoaded), 4u);

    // Commit the root alone (level 3).
    PPRTextureRequest root;
    for (const PPRTextureRequest& entry : asked) {
        if (entry.m_level == 3) {
            root = entry;
        }
    }
    // A request's size is in level 0 texels: a 128-texel page at level 3 spans 128 << 3 = 1024.
    EXPECT_EQ(root.m_width, 1024u);
    // Release and set-up give a tree without requests under way, so that levels 0 to 2 can be
    // asked for again below. The copied root request still names the same texture and stays
    // usable.
    texture.release();
    ASSERT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(entriesOf(queue, &texture, PPRTextureRequest::kStateLoaded), 0u) << "release purged them";
    ASSERT_EQ(texture.commitPages(m_renderer, &root, 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_seen.m_commits.size(), 1u);
    EXPECT_EQ(m_seen.m_commits[0].m_pageLevel, 3u);
    EXPECT_EQ(texture.m_pageTable.m_root->m_resident, 1);

    description = texture.sample(300, 700, 0);
    EXPECT_EQ(description.m_state, PPRPageDescription::kStateCoarser);
    EXPECT_EQ(description.m_level, 3u);
    // One texel of level 3 stands for 8 texels of level 0, hence 1 / 8.
    EXPECT_FLOAT_EQ(description.m_xScale, 0.125f);
    EXPECT_FLOAT_EQ(description.m_levelUsed, 3.0f);
    EXPECT_FLOAT_EQ(description.m_physicalWidth, 1024.0f);
    EXPECT_NE(description.m_physicalTexture, nullptr);
    // Levels 0 to 2 are asked for, no longer urgently: the root is resident.
    std::uint32_t waiting = 0;
    for (const PPRTextureRequest& entry : queue.list(queue.fillIndex()).m_entries) {
        if (entry.m_texture == &texture && entry.m_state != PPRTextureRequest::kStateFree) {
            ++waiting;
            EXPECT_LT(entry.m_level, 3u);
            // Urgent marks a lookup that found nothing to show; with the root resident there is a
            // coarse page to fall back on.
            EXPECT_EQ(entry.m_flags & PPRTextureRequest::kFlagUrgent, 0) << entry.m_level;
        }
    }
    EXPECT_EQ(waiting, 3u);
    PPRPageDescription levels[4];
    EXPECT_EQ(texture.sampleLevels(300, 700, 0, levels, 4), 4u) << "the root serves every level";
    // Level 3 is the root's own level, so it counts as found and not as coarser.
    EXPECT_EQ(levels[3].m_state, PPRPageDescription::kStateFound);

    ZizuzTest::RecordingSink sink;
    // Valid positions run from 0 to 1023, so 1024 is the first one outside. Both calls return
    // without a page and write one line each.
    EXPECT_EQ(texture.sample(1024, 0, 0).m_state, PPRPageDescription::kStateMissing);
    EXPECT_EQ(texture.sampleLevels(0, 1024, 0, levels, 4), 0u);
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{"Sampling invalid location (1024x0) from the 2D partially-resident texture\n",
                                                      "Sampling invalid location (0x1024) from the 2D partially-resident texture\n"}));
    EXPECT_EQ(sink.levels(), (std::vector<std::uint32_t>{3, 3}));

    // Keeping every ancestor (all ones) still asks for the levels from the
    // finest one up, rather than wrapping round to none.
    texture.release();
    ASSERT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    // Set after initialize and before the lookup. Starting at level 1 of 0 to 3, three requests
    // are expected, although the level plus all ones would overflow 32 bits.
    texture.m_pageTable.m_ancestorLevels = 0xFFFFFFFFu;
    EXPECT_EQ(texture.sampleLevels(300, 700, 1, levels, 2), 0u);
    EXPECT_EQ(entriesOf(queue, &texture, PPRTextureRequest::kStateLoaded), 3u) << "levels 1 to 3";
}

// Commits one page twice, directly on the texture: the first commit fails and must change nothing
// in the ring, the second succeeds and takes the page of the least recently used descriptor.
TEST_F(PRTextures, ACommitTakesTheLeastRecentlyUsedPagesAndAFailedOneIsAskedForAgain) {
    PPRTexture2D texture;
    configure(texture, false);
    ASSERT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    // Page (0, 896) of level 0, in the last quadrant at every level, is the
    // 85th descriptor visited: it has no page.
    PPageDesc* last = texture.m_pageTable.find(0, 896, 0, 128);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_physicalPage, -1);
    PPRTextureRequest request;
    request.m_texture = &texture;
    request.m_x = 0;
    request.m_y = 896;
    request.m_width = request.m_height = 128;
    m_seen.m_failCommits = true;
    // Set by hand to stand for a request under way, as the request was not made by a lookup. If
    // the failed commit left it set, the page could not be asked for again.
    last->m_requestLock.store(1);
    ASSERT_EQ(texture.commitPages(m_renderer, &request, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(last->m_resident, 0);
    EXPECT_EQ(last->m_requestLock.load(), 0u) << "free to be asked for again";
    // The victim may lose its page only when the commit succeeds, so the target still has none
    // here.
    EXPECT_EQ(last->m_physicalPage, -1);
    // The head (the root, page 0) is the victim: it gives its page away and
    // leaves the ring, the target joins it at the most recent end.
    m_seen.m_failCommits = false;
    PPageDesc* root = texture.m_pageTable.m_root;
    ASSERT_EQ(texture.commitPages(m_renderer, &request, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(last->m_physicalPage, 0);
    EXPECT_EQ(last->m_resident, 1);
    EXPECT_EQ(root->m_physicalPage, -1);
    // The root has left the ring altogether, so its links are cleared and the head is now the
    // descriptor of page 1. In a ring, the one before the head is the most recently used, here the
    // target.
    EXPECT_EQ(root->m_lruNext, nullptr);
    EXPECT_EQ(texture.m_pageTable.m_lruHead->m_physicalPage, 1);
    EXPECT_EQ(texture.m_pageTable.m_lruHead->m_lruPrevious, last);
    const PPRCommitRecord& record = m_seen.m_commits.back();
    EXPECT_EQ(record.m_physicalX, 0u);
    EXPECT_EQ(record.m_physicalY, 0u);
    EXPECT_EQ(record.m_pageY, 896u);
    EXPECT_EQ(record.m_pageSize, 128u);
}

// Walks two requests through the queue by single steps: handed to the thread, read into the mapped
// upload buffer, handed back and committed. Each change of list is waited for before the next
// step, since the thread works at its own pace.
TEST_F(PRTextures, TheThreadLoadsRunsIntoTheMappedBufferAndTheStepCommitsThemTwoStepsLater) {
    // A queue of the test's own, so requests are added by hand and the shared queue takes no part.
    PPRTextureRequestQueue queue;
    ASSERT_EQ(queue.start(), ZE_RESULT_NO_ERROR);
    PPRTexture2D texture;
    configure(texture, true);
    texture.m_padding = 4;
    ASSERT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.m_freeUploadBuffers.load(), 1);
    PPRUploadBuffer* upload = texture.m_uploadBuffers[0];
    ASSERT_NE(upload->m_mapped.load(), nullptr) << "mapped at set-up";
    PPRTextureRequest request;
    request.m_texture = &texture;
    // A 128-texel page at level 1 spans 256 texels of level 0.
    request.m_width = request.m_height = 256;
    request.m_x = 256;
    request.m_level = 1;
    ASSERT_TRUE(queue.addRequest(request));
    // Added second and therefore read first: the list is served from its newest entry.
    request.m_x = 0;
    ASSERT_TRUE(queue.addRequest(request));

    ASSERT_EQ(queue.step(m_renderer), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(queue.getCommittedInLastStep(), 0u);
    // The load takes the texture's one free buffer.
    ASSERT_TRUE(eventually([&] { return texture.m_freeUploadBuffers.load() == 0; }));
    {
        std::lock_guard<std::mutex> guard(m_seen.m_lock);
        ASSERT_EQ(m_seen.m_reads.size(), 2u);
        EXPECT_EQ(m_seen.m_readerName, "ZizuzEngineTerrainThread");
        // Newest first; the page at x 0 loses its left border to the edge.
        EXPECT_EQ(m_seen.m_reads[0].m_x, 0u);
        // A border of 4 texels at level 1 is 8 at level 0. The page at 0 has a right border only,
        // 256 + 8 = 264; the page at 256 has both and runs from 248 over 272 texels.
        EXPECT_EQ(m_seen.m_reads[0].m_width, 256u + 8u);
        EXPECT_EQ(m_seen.m_reads[1].m_x, 256u - 8u);
        EXPECT_EQ(m_seen.m_reads[1].m_width, 256u + 16u);
    }
    // Slot 0 starts past its cut borders; slot 1 holds its whole padded page.
    const std::uint8_t* mapped = upload->m_mapped.load();
    const std::uint32_t stride = texture.getStride();
    // With 4 bytes a texel, row 4 and column 4 are the first inside the borders cut off at the top
    // and the left. The value is level 1 + 1 = 2.
    EXPECT_EQ(mapped[upload->m_rowPitch * 4 + 4 * 4], 2) << "row 4, column 4 of slot 0";
    EXPECT_EQ(mapped[upload->m_rowPitch * 4 + stride * 4], 2) << "slot 1, below its top border (y 0)";
    // The stride is 128 + 2 x 4 = 136. The 264 level 0 texels make 132 columns starting at 4, so
    // they end at 135, right before slot 1.
    EXPECT_EQ(mapped[upload->m_rowPitch * 4 + stride * 4 - 4], 2) << "slot 0's last column";

    ASSERT_EQ(queue.step(m_renderer), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(queue.getCommittedInLastStep(), 0u) << "the thread's list is not the one being filled";
    // Handed back: the thread has moved on to the other list.
    ASSERT_TRUE(eventually([&] { return queue.fillIndex() == 0; }));
    // Reads list 0 alone, since the thread may be holding the other one.
    EXPECT_EQ(entriesOf(queue, &texture, PPRTextureRequest::kStateLoaded, 0), 2u);
    ASSERT_EQ(queue.step(m_renderer), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(queue.getCommittedInLastStep(), 2u);
    ASSERT_EQ(m_seen.m_commits.size(), 2u);
    EXPECT_EQ(m_seen.m_commits[0].m_uploadTexture, &upload->m_texture);
    // The second request of the batch sits in the second slot of the upload buffer, one padded
    // page to the right.
    EXPECT_EQ(m_seen.m_commits[1].m_uploadX, stride);

    // Until the render thread maps the buffer again, a new page waits.
    ASSERT_TRUE(eventually([&] { return queue.fillIndex() == 1; }));
    // Same size and level as before, but the one upload buffer has just been committed from and is
    // not yet free again, so the thread must leave this request waiting.
    request.m_x = 512;
    ASSERT_TRUE(queue.addRequest(request));
    run();
    EXPECT_EQ(upload->m_mapped.load(), nullptr) << "unmapped by the commit's callback";
    ASSERT_EQ(queue.step(m_renderer), ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(eventually([&] { return queue.fillIndex() == 0; }));
    // One more hand-over, and the list the thread passed over is back.
    ASSERT_EQ(queue.step(m_renderer), ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(eventually([&] { return queue.fillIndex() == 1; }));
    EXPECT_EQ(entriesOf(queue, &texture, PPRTextureRequest::kStateWaiting, 1), 1u);
    // Plays the callback that maps the buffer again, which a step has recorded; with it the
    // texture has a free buffer once more.
    run();
    EXPECT_EQ(texture.m_freeUploadBuffers.load(), 1);
    EXPECT_NE(upload->m_mapped.load(), nullptr);
    // The request still waiting points at the texture and lies in this test's queue, so it is
    // purged before the texture is released.
    queue.purge(&texture);
    texture.release();
    EXPECT_EQ(queue.stop(), ZE_RESULT_NO_ERROR);
}

// Uses the queue in three states: before its start, running, and stopped. The purges in between
// show that no entry of a texture is left that a later step could commit.
TEST_F(PRTextures, FullListsRefuseAndReleasedOrMadeOnCommitPagesLeaveTheQueue) {
    PPRTextureRequestQueue queue;
    PPRTexture2D made;
    configure(made, false);
    ASSERT_EQ(made.initialize(), ZE_RESULT_NO_ERROR);
    PPRTextureRequest request;
    request.m_texture = &made;
    request.m_width = request.m_height = 128;
    // Set by hand, because addRequest is called here without a lookup that would set it.
    request.m_flags = PPRTextureRequest::kFlagNoReadCallback;
    for (std::uint32_t index = 0; index < PPRTextureRequestQueue::kListCapacity; ++index) {
        // The positions repeat after 64 requests, so the 128 entries hold each page twice; the
        // queue itself does not turn duplicates away.
        request.m_x = (index % 8) * 128;
        request.m_y = (index / 8 % 8) * 128;
        ASSERT_TRUE(queue.addRequest(request)) << index;
    }
    EXPECT_FALSE(queue.addRequest(request)) << "the 129th is refused";
    EXPECT_EQ(queue.step(m_renderer), ZE_RESULT_NOT_INITIALIZED) << "21 before start-up";
    // Stopped: a purge frees the entries at once.
    queue.purge(&made);
    EXPECT_EQ(entriesOf(queue, &made, PPRTextureRequest::kStateLoaded), 0u);
    // With no thread running, the purge also resets the count, so the full list can take requests
    // again.
    EXPECT_EQ(queue.list(0).m_count, 0u);

    ASSERT_EQ(queue.start(), ZE_RESULT_NO_ERROR);
    // Made on commit: loaded from the start, committed by the first step,
    // a batch (16) of them, never read.
    for (std::uint32_t index = 0; index < 20; ++index) {
        request.m_x = (index % 8) * 128;
        request.m_y = (index / 8) * 128;
        ASSERT_TRUE(queue.addRequest(request));
    }
    ASSERT_EQ(queue.step(m_renderer), ZE_RESULT_NO_ERROR);
    // A step commits at most one batch per texture, 4 x 4 = 16 pages, so 4 of the 20 are left in
    // the queue for the purge below.
    EXPECT_EQ(queue.getCommittedInLastStep(), 16u);
    EXPECT_TRUE(m_seen.m_reads.empty());
    // A released texture's queued pages go uncommitted.
    PPRTexture2D streamed;
    configure(streamed, true);
    ASSERT_EQ(streamed.initialize(), ZE_RESULT_NO_ERROR);
    request.m_texture = &streamed;
    request.m_flags = 0;
    // Reuses the last position, (384, 256), for a page that does need reading, and gives it up
    // before a step can hand it to the thread.
    ASSERT_TRUE(queue.addRequest(request));
    queue.purge(&streamed);
    queue.purge(&made);
    // Noted after the purges. Two steps follow so that both lists get their turn, and neither the
    // 4 leftover pages nor the streamed one may be committed.
    const std::size_t commits = m_seen.m_commits.size();
    ASSERT_EQ(queue.step(m_renderer), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(queue.step(m_renderer), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_seen.m_commits.size(), commits);
    // Joined, the thread holds neither list.
    EXPECT_EQ(queue.stop(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(entriesOf(queue, &streamed, PPRTextureRequest::kStateWaiting), 0u);
    EXPECT_EQ(entriesOf(queue, &made, PPRTextureRequest::kStateLoaded), 0u);
}

// A run of 500 frames with 18 random lookups each, on the shared queue with its thread. Lookups,
// loads, commits and a release in mid-stream overlap as they do in a running program, and the test
// asks only that no step fails and pages arrive.
TEST_F(PRTextures, ThreeTexturesStreamForFiveHundredFramesWhileOneIsReleasedAndMadeAgain) {
    ASSERT_EQ(PTerrain::getUtilityTerrain().initialize(), ZE_RESULT_NO_ERROR);
    PPRTextureRequestQueue& queue = getPRTextureRequestQueue();
    PPRTexture2D textures[3];
    for (PPRTexture2D& texture : textures) {
        configure(texture, true);
        texture.m_padding = 2;
        texture.m_uploadBufferCount = 2;
        ASSERT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    }
    // The fixed seed gives the same lookups in each run; the moments at which the thread finishes
    // its loads still vary.
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> location(0, 1023);
    std::uniform_int_distribution<std::uint32_t> level(0, 3);
    std::uint32_t found = 0;
    for (int frame = 0; frame < 500; ++frame) {
        for (PPRTexture2D& texture : textures) {
            for (int probe = 0; probe < 6; ++probe) {
                const PPRPageDescription description = texture.sample(location(random), location(random), level(random));
                found += description.m_state == PPRPageDescription::kStateFound ? 1 : 0;
            }
        }
        ASSERT_EQ(queue.step(m_renderer), ZE_RESULT_NO_ERROR);
        // The render thread plays the maps and unmaps the step recorded.
        run();
        if (frame == 250) {
            // At this point the queue may hold requests of the texture and the thread may be
            // loading for it, so the release has to deal with both before the object is set up
            // again.
            ASSERT_EQ(textures[1].release(), ZE_RESULT_NO_ERROR);
            ASSERT_EQ(textures[1].initialize(), ZE_RESULT_NO_ERROR);
        }
    }
    // How many lookups succeed depends on the thread's pace, so a bare minimum is checked.
    EXPECT_GT(found, 0u) << "pages became resident";
    EXPECT_FALSE(m_seen.m_commits.empty());
    for (PPRTexture2D& texture : textures) {
        // The textures are released while the queue's thread still runs, and the module is ended
        // after them.
        texture.release();
    }
    EXPECT_EQ(PTerrain::getUtilityTerrain().terminate(), ZE_RESULT_NO_ERROR);
}

// The kernel keeps 15 characters of a thread's name.
bool terrainThreadRuns() {
    const std::filesystem::path tasks = "/proc/self/task";
    // With an error code a folder that cannot be opened gives an empty loop, and so false, instead
    // of an exception.
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // Compares with "ZizuzEngineTerr", the first 15 characters. A thread that ends between the
        // listing and the read has no name to give and is passed over.
        if (std::getline(comm, name) && name == std::string("ZizuzEngineTerrainThread").substr(0, 15)) {
            return true;
        }
    }
    return false;
}

// Textures can be streamed before any terrain exists (sprites, composite
// pages), so the module's start runs the thread with no terrain made.
TEST_F(PRTextures, TheModuleStartsTheStreamingThreadWithNoTerrainAndItsEndStopsIt) {
    // Without this check a thread left by an earlier test would make the later checks pass by
    // mistake.
    ASSERT_FALSE(terrainThreadRuns());
    ASSERT_EQ(PTerrain::getUtilityTerrain().initialize(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(getPRTextureRequestQueue().isStarted());
    // Polled because a new thread needs a moment to show up under its name; the end is polled as
    // well, since the kernel may list a thread a little longer than it runs.
    EXPECT_TRUE(eventually([] { return terrainThreadRuns(); }));
    EXPECT_EQ(PTerrain::getUtilityTerrain().terminate(), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(getPRTextureRequestQueue().isStarted());
    EXPECT_TRUE(eventually([] { return !terrainThreadRuns(); }));
}

// Releases a texture between the recording and the playing of its buffer callbacks. The buffer is
// reference-counted for this: the texture drops its share and the callbacks keep the object alive
// until they have run.
TEST_F(PRTextures, AReleaseWithCallbacksInFlightLeavesTheUploadBufferToThem) {
    PPRTexture2D texture;
    configure(texture, true);
    ASSERT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    PPRUploadBuffer* upload = texture.m_uploadBuffers[0];
    PPRTextureRequest request;
    request.m_texture = &texture;
    request.m_width = request.m_height = 128;
    // Called directly on the test's thread, so no queue is involved and the order of load, commit
    // and release is fixed.
    ASSERT_EQ(texture.loadPages(&request, 1), ZE_RESULT_NO_ERROR);
    // Unmap and map callbacks recorded, not yet played.
    ASSERT_EQ(texture.commitPages(m_renderer, &request, 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.mapNextUploadBuffer(m_renderer), ZE_RESULT_NO_ERROR);
    // One reference is the texture's and one belongs to each of the two recorded callbacks.
    EXPECT_EQ(upload->m_references.load(), 3);
    ASSERT_EQ(texture.release(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(texture.m_uploadBuffers.count(), 0u);
    EXPECT_EQ(texture.m_freeUploadBuffers.load(), 0);
    // The callbacks run on a buffer that is still there, and the last frees it.
    run();
    EXPECT_EQ(texture.m_freeUploadBuffers.load(), 0) << "a released texture gets no buffer back";
}

TEST_F(PRTextures, ABatchOfMoreThanSixtyFourPagesCommitsEveryPage) {
    // 9 x 8 upload pages on 16 x 16 physical pages of a 2048 texture: a
    // batch beyond what a commit keeps on the stack.
    PPRTexture2D texture;
    configure(texture, true);
    // 2048 / 128 = 16 pages a side, so the 16 x 16 physical pages have more than enough
    // descriptors and leave room for several batches of 72.
    texture.m_width = texture.m_height = 2048;
    texture.m_physicalPagesAcross = texture.m_physicalPagesDown = 16;
    texture.m_uploadPagesAcross = 9;
    texture.m_uploadPagesDown = 8;
    ASSERT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    std::vector<PPRTextureRequest> requests(72);
    for (std::uint32_t index = 0; index < 72; ++index) {
        requests[index].m_texture = &texture;
        requests[index].m_x = 128 * (index % 16);
        requests[index].m_y = 128 * (index / 16);
        requests[index].m_width = requests[index].m_height = 128;
    }
    // The pages are committed without having been loaded; noteCommits does not look at the upload
    // texture, so the records alone matter.
    ASSERT_EQ(texture.commitPages(m_renderer, requests.data(), 72), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_seen.m_commits.size(), 72u);
    // Slots are counted row by row, 9 to a row: 71 = 7 x 9 + 8, which is column 8 of row 7.
    EXPECT_EQ(m_seen.m_commits[71].m_uploadX, 8u * 128);
    EXPECT_EQ(m_seen.m_commits[71].m_uploadY, 7u * 128);
    // A lookup for each request shows that the pages beyond the sixty-fourth became resident as
    // well and did not just reach the callback.
    for (const PPRTextureRequest& request : requests) {
        EXPECT_EQ(texture.sample(request.m_x, request.m_y, 0).m_state, PPRPageDescription::kStateFound)
            << request.m_x << ", " << request.m_y;
    }
    run();
}

// The pattern reader behind a flush program's owner, as the terrain's
// textures read through theirs.
void readBehindProgram(const PPRTextureRegion& region, const PTerrain::PTerrainRegionDestination& destination, void* user) {
    // The flush takes the texture's user data as its program, so the reader goes through m_owner
    // to reach the Seen object. m_owner must be set before the first load.
    readPattern(region, destination, static_cast<PPRFlushProgram*>(user)->m_owner);
}

// Two pages of 132 texels (128 and padding 2) loaded into the upload
// buffer, on the default flush through program.
void loadTwoPages(PPRTexture2D& texture, PPRFlushProgram& program, PPRTextureRequest (&requests)[2]) {
    // Replaces the callbacks that configure() put in, and has to do so before initialize. A failed
    // ASSERT ends this helper alone, so the callers check HasFatalFailure().
    texture.m_commitCallback = &flushIntermediatePages;
    texture.m_readCallback = &readBehindProgram;
    texture.m_userData = &program;
    texture.m_padding = 2;
    ASSERT_EQ(texture.initialize(), ZE_RESULT_NO_ERROR);
    for (std::uint32_t index = 0; index < 2; ++index) {
        requests[index].m_texture = &texture;
        requests[index].m_x = 128 * index;
        requests[index].m_width = requests[index].m_height = 128;
    }
    ASSERT_EQ(texture.loadPages(requests, 2), ZE_RESULT_NO_ERROR);
}

TEST_F(PRTextures, TheDefaultFlushCopiesEachPaddedPageOnceTheUploadIsUnmapped) {
    PPRTexture2D texture;
    configure(texture, true);
    // A program without an effect of the flush pass copies.
    PPRFlushProgram program;
    program.m_owner = &m_seen;
    PPRTextureRequest requests[2];
    loadTwoPages(texture, program, requests);
    ASSERT_FALSE(HasFatalFailure());
    PPRUploadBuffer* upload = texture.m_uploadBuffers[0];
    // Plays what set-up has recorded, so that the cleared log holds this commit's commands alone.
    run();
    commandLog().clear();
    ASSERT_EQ(texture.commitPages(m_renderer, requests, 2), ZE_RESULT_NO_ERROR);
    // The device pointers are fetched before the release takes them from the texture, and serve
    // below only for comparing addresses.
    const ID3D11Texture2D* source = upload->m_texture.getTexture(0);
    const ID3D11Texture2D* destination = texture.m_physicalTextures[0].getTexture(0);
    // The release before the list plays leaves the device textures to it.
    ASSERT_EQ(texture.release(), ZE_RESULT_NO_ERROR);
    run();
    const Platform::D3D11::NullCommandLog& log = commandLog();
    std::vector<const Platform::D3D11::NullCommand*> copies;
    // The log's size stands for no unmap seen yet. A copy that came before the first unmap would
    // have an index below it and fail the check.
    std::size_t unmapAt = log.size();
    for (std::size_t index = 0; index < log.size(); ++index) {
        if (log[index].kind == Platform::D3D11::NullCommandKind::CopySubresourceRegion) {
            copies.push_back(&log[index]);
            EXPECT_GT(index, unmapAt) << "copied after the upload was unmapped";
        } else if (log[index].kind == Platform::D3D11::NullCommandKind::Unmap && unmapAt == log.size()) {
            unmapAt = index;
        }
    }
    ASSERT_EQ(copies.size(), 2u);
    // The two least recently used pages, 0 and 1, at columns 0 and 1 of
    // 132-texel pages; the upload slots likewise.
    EXPECT_EQ(copies[0]->objects[0], destination);
    EXPECT_EQ(copies[0]->objects[1], source);
    // args[1] and args[2] are the target's x and y: the second page starts one padded page to the
    // right, at 128 + 2 x 2 = 132.
    EXPECT_EQ(copies[0]->args[1], 0u);
    EXPECT_EQ(copies[1]->args[1], 132u);
    EXPECT_EQ(copies[1]->args[2], 0u);
}

// Follows the flush from its recorded dispatches to the device's log, for a program that has the
// flush pass. Checked are the pass put back afterwards, the two blocks used in turn and the order
// after the unmap.
TEST_F(PRTextures, TheDefaultFlushDispatchesTheFlushPassPerPageWithItsTwoBlocksInTurn) {
    PCluster cluster;
    PRendering::PEffectVariant* effect = ZizuzTools::buildTerrainEffect(cluster);
    ASSERT_NE(effect, nullptr);
    PPRFlushProgram program;
    program.m_owner = &m_seen;
    ASSERT_EQ(program.setUp(&cluster, effect), ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(program.isReady());
    // Kept to compare with the second setUp, which must not make new blocks for an effect it
    // already has.
    PRendering::PMaterial* blocks[2] = {program.m_blocks[0], program.m_blocks[1]};
    ASSERT_EQ(program.setUp(&cluster, effect), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(program.m_blocks[0], blocks[0]) << "the same effect keeps its blocks";

    PPRTexture2D texture;
    configure(texture, true);
    PPRTextureRequest requests[2];
    loadTwoPages(texture, program, requests);
    ASSERT_FALSE(HasFatalFailure());
    run();
    commandLog().clear();
    // The flush puts its own pass into the renderer while it records, so the current one is noted
    // to see that it is restored.
    PRendering::PSceneRenderPassType* framePass = m_renderer.m_sceneRenderPass;
    ASSERT_EQ(texture.commitPages(m_renderer, requests, 2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.m_sceneRenderPass, framePass) << "the frame's pass comes back";
    // The index alternates between 0 and 1, so an even number of pages leads back to 0.
    EXPECT_EQ(program.m_next, 0u) << "two pages, both blocks";
    std::vector<const PRendering::PRenderCommand*> dispatches;
    // The list holds this commit's commands alone: the last run played the rest.
    for (const PRendering::PRenderCommand* command = m_renderer.m_listFirst;
         command != nullptr && command < m_renderer.m_listEnd; ++command) {
        if (command->m_opcode == PRendering::kOpcodeDispatch) {
            dispatches.push_back(command);
        }
    }
    ASSERT_EQ(dispatches.size(), 2u);
    for (const PRendering::PRenderCommand* command : dispatches) {
        EXPECT_EQ(command->get<std::uint32_t>(64), 17u) << "ceil(132 / 8)";
        EXPECT_EQ(command->get<std::uint32_t>(68), 17u);
        EXPECT_EQ(command->get<std::uint32_t>(72), 1u);
    }
    // Until the list plays, the physical texture is in use: a release waits.
    PRendering::PTexture2D& physical = texture.m_physicalTextures[0];
    // One use for each of the two recorded dispatches. Playing the list gives both back, and the
    // count must return to 0 or a release would wait on.
    EXPECT_EQ(PRendering::readPendingUse(&physical.m_buffers.at(0)->m_useCount), 2);
    // The views are fetched before the list plays, to be found again in the log by address.
    const ID3D11UnorderedAccessView* written = physical.getUnorderedAccessView(0);
    const ID3D11ShaderResourceView* read = texture.m_uploadBuffers[0]->m_texture.getShaderResourceView(0);
    run();
    EXPECT_EQ(PRendering::readPendingUse(&physical.m_buffers.at(0)->m_useCount), 0);
    const Platform::D3D11::NullCommandLog& log = commandLog();
    std::size_t unmapAt = log.size();
    std::uint32_t played = 0;
    bool writesPhysical = false;
    bool readsUpload = false;
    for (std::size_t index = 0; index < log.size(); ++index) {
        const Platform::D3D11::NullCommand& command = log[index];
        EXPECT_NE(command.kind, Platform::D3D11::NullCommandKind::CopySubresourceRegion) << "no copy beside the pass";
        if (command.kind == Platform::D3D11::NullCommandKind::Unmap && unmapAt == log.size()) {
            unmapAt = index;
        } else if (command.kind == Platform::D3D11::NullCommandKind::Dispatch) {
            EXPECT_GT(index, unmapAt) << "dispatched after the upload was unmapped";
            ++played;
        } else if (command.kind == Platform::D3D11::NullCommandKind::SetUnorderedAccessViews) {
            // Gathered over the whole log, since other commands may bind other views; one matching
            // bind is enough.
            writesPhysical = writesPhysical || command.objects[0] == written;
        } else if (command.kind == Platform::D3D11::NullCommandKind::SetShaderResources &&
                   command.stage == Platform::D3D11::NullStage::Compute) {
            readsUpload = readsUpload || command.objects[0] == read;
        }
    }
    EXPECT_EQ(played, 2u);
    EXPECT_TRUE(writesPhysical) << "the physical texture is the program's u0";
    EXPECT_TRUE(readsUpload) << "the upload texture is its t0";
    // The descriptors took their pages: both resident.
    EXPECT_EQ(texture.sample(0, 0, 0).m_state, PPRPageDescription::kStateFound);
    EXPECT_EQ(texture.sample(128, 0, 0).m_state, PPRPageDescription::kStateFound);
    // The texture goes first, as its user data is the program whose blocks were made in the
    // cluster.
    ASSERT_EQ(texture.release(), ZE_RESULT_NO_ERROR);
    cluster.releaseContents();
}

// A null effect and an effect without the flush pass are both accepted without an error and leave
// the program not ready. The flush then falls back on copying, so callers ask isReady() and not
// the result of setUp.
TEST_F(PRTextures, AFlushProgramIsOnlyMadeFromAnEffectWithTheFlushPass) {
    PCluster cluster;
    PPRFlushProgram program;
    EXPECT_EQ(program.setUp(&cluster, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(program.isReady());
    PRendering::PEffectVariant* other = ZizuzTools::buildPostEffect(cluster, ZizuzTools::fxaaEffectDescription());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(program.setUp(&cluster, other), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(program.isReady()) << "its pages are copied";
    cluster.releaseContents();
}

}  // namespace
