// Asynchronous effect loading on the real "EffectLoading" thread, with the
// texture packages read by the file layer's "CacheFileThread": the states of
// one request, its destruction, refusals, and a bounded stress run of loads,
// releases and requests while the thread reads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "platform/os/thread.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/system_data.h"
#include "tests/test_folder.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_images.h"
#include "tools/eff/eff_writer.h"
#include "tools/pkg/pkg_writer.h"

namespace {

// Frame source handed to the loader in SetUp. It ignores its argument, which is null there, and
// reports frame 0 on each call, so the loader sees a frame number that does not move.
std::uint16_t noFrame(void*) { return 0; }

// Holds a real loader and manager for one test. A test writes its packages and effect files first,
// then queues a request, waits for the thread with waitForRead() and moves the request on from the
// test thread with updateLoadRequests() or frame(). Installing effects and registering textures
// therefore happen at points the test chooses, while the reading of the file does not.
class EffectAsyncTest : public ::testing::Test {
protected:
    // The loader is built before the manager because the manager is given a pointer to it as the
    // last step; no request may be queued before that.
    void SetUp() override {
        GameAppTest::startSystemDataReading();
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(initFileSystem(), 0);
        m_loader = new FAssetLoader();
        m_loader->setPresentedFrameSource(noFrame, nullptr);
        m_manager = std::make_unique<KX3EffectMgr>();
        ASSERT_EQ(m_manager->create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        m_manager->setAssetLoader(m_loader);
    }
    // Undoes SetUp in reverse. The manager goes first since it still holds the loader's pointer;
    // then the remaining loads are cancelled and unloads processed while the loader exists, and
    // the file system is closed only after the loader is gone.
    void TearDown() override {
        m_manager->destroy();
        m_manager.reset();
        m_loader->cancelAllAsyncLoads();
        m_loader->processUnloadRequests(true);
        delete m_loader;
        termFileSystem();
        terminateSpriteRenderer();
    }

    // Builds a package with one 2x2 picture, whose entry carries the same name as the package.
    // "I_ASYNC" ends up in data/asset/D3D11/I_ASYNC.pkg, the path being relative to the working
    // directory.
    void writeTexture(const std::string& name) {
        DemoTool::DemoPackage contents;
        DemoTool::Picture picture(2, 2);
        picture.fill(0xFF8040C0u);
        contents.add(name, name + ".tex.clu", "p_texture", DemoTool::textureCluster(picture), PkgTool::Method::Lz4);
        const std::filesystem::path path = std::filesystem::path("data/asset/D3D11") / (name + ".pkg");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(PkgTool::writeFileBytes(path.string(), contents.write()));
    }
    // The model starts from the first texture name, then its whole list is replaced, so names
    // after the first also reach the file. A failed ASSERT here ends this helper and marks the
    // test failed, but the caller goes on.
    void writeEffect(const std::string& name, const std::vector<std::string>& textures) {
        EffTool::EffectModel effect = EffTool::spriteEffect(textures.empty() ? "" : textures[0]);
        effect.textures = textures;
        const std::filesystem::path path = std::filesystem::path("data/effects") / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(EffTool::saveFile(path.string(), EffTool::writeEffect(effect, {})));
    }
    // Waits for the thread to take the request past state 0.
    static bool waitForRead(const EffectLoadRequest* request) {
        // Polls at most 10000 times with a sleep of 1 ms, so a thread that never answers fails the
        // test after ten seconds or a little more instead of hanging it.
        for (int n = 0; n < 10000 && request->getState() == EffectLoadRequest::kWaiting; ++n) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Reads the state again, because the loop also ends when its count runs out; false then
        // means a timeout.
        return request->getState() != EffectLoadRequest::kWaiting;
    }
    // One frame: the loader's asynchronous loads, then one request step.
    void frame() {
        // The loader runs first so that a load finishing in this pass can be seen by the request
        // step of the same frame.
        m_loader->processAsyncLoads();
        m_manager->updateLoadRequests();
    }
    // Drives frames from the test thread until the request completes. The 10000 rounds with pauses
    // of 200 microseconds bound the wait to roughly two seconds plus the work itself; false means
    // that the bound was reached.
    bool runUntilComplete(const EffectLoadRequest* request) {
        for (int n = 0; n < 10000 && !request->isComplete(); ++n) {
            frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return request->isComplete();
    }
    // Counts occupied places, not references: an effect held by two slots with refCount 2 adds 1.
    std::uint32_t loadedCount() const {
        std::uint32_t n = 0;
        for (std::uint32_t k = 0; k < KX3EffectMgr::kLoadedFileCount; ++k) {
            n += m_manager->getLoadedEffect(k) != nullptr ? 1 : 0;
        }
        return n;
    }
    // An entry is taken while its name is not empty. A texture with several users still counts
    // once, so 0 means that each user has given its texture back.
    std::uint32_t usedTextures() const {
        std::uint32_t n = 0;
        for (std::uint32_t k = 0; k < KX3EffectMgr::kTextureCapacity; ++k) {
            n += m_manager->getTextureEntry(k).name[0] != '\0' ? 1 : 0;
        }
        return n;
    }

    // Declared first, so it is constructed before the other members and SetUp, and destroyed after
    // them; the files written under it outlast the objects that read them.
    TestSupport::ScratchRoot m_root{"effect_async"};
    ZizuzTest::RecordingSink m_sink;
    // Owned by the fixture through SetUp and TearDown rather than a smart pointer, which keeps its
    // deletion between the manager's destruction and the closing of the file system.
    FAssetLoader* m_loader = nullptr;
    std::unique_ptr<KX3EffectMgr> m_manager;
};

TEST_F(EffectAsyncTest, ARequestRunsItsFiveStatesOnTheLoadingThread) {
    writeTexture("I_ASYNC");
    writeEffect("async.eff", {"I_ASYNC", "SCREEN"});
    const Platform::WaitHandle thread = m_manager->getLoadThread().getThreadHandle();
    ASSERT_NE(thread, nullptr);
    EXPECT_STREQ(Platform::getThreadName(thread), "EffectLoading");

    KX3EffectData* slot = nullptr;
    // The caller owns the request even while it is queued. It must be unlinked with
    // destroyRequest() before the unique_ptr deletes it, as the end of this test does.
    std::unique_ptr<EffectLoadRequest> request(m_manager->requestLoad(&slot, "async.eff"));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(m_manager->requestLoad(&slot, "other.eff"), nullptr) << "the same slot is queued";
    KX3EffectData* other = nullptr;
    EXPECT_EQ(m_manager->requestLoad(&other, "async.eff"), nullptr) << "the same name is queued";

    ASSERT_TRUE(waitForRead(request.get()));
    EXPECT_EQ(request->getState(), EffectLoadRequest::kFileRead);
    // The thread only read the file: the slot and the tables are untouched.
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(loadedCount(), 0u);
    EXPECT_EQ(m_manager->findTextureIndex("I_ASYNC"), -1);

    // One step moves the request by one state. This one installs the effect in the slot with a
    // first reference and starts its asset loads. Of the two texture names, I_ASYNC and SCREEN,
    // just the first gives a load, hence a pending count of 1.
    m_manager->updateLoadRequests();
    EXPECT_EQ(request->getState(), EffectLoadRequest::kAssetsStarted);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->refCount, 1u);
    EXPECT_STREQ(slot->name, "async.eff");
    EXPECT_EQ(request->getPendingLoadCount(), 1u) << "the special name is never fetched";
    EXPECT_EQ(m_manager->findTextureIndex("I_ASYNC"), -1) << "registered in the last step";

    // The texture loads need the loader to run as well, so whole frames are used from here on. The
    // texture enters the table at the end, with one use for the one effect.
    ASSERT_TRUE(runUntilComplete(request.get()));
    const std::int32_t texture = m_manager->findTextureIndex("I_ASYNC");
    ASSERT_GE(texture, 0);
    EXPECT_NE(m_manager->getTextureEntry(static_cast<std::uint32_t>(texture)).texture, nullptr);
    EXPECT_EQ(m_manager->getTextureEntry(static_cast<std::uint32_t>(texture)).useCount, 1u);

    // Drops earlier messages so that the next check sees just what destroyRequest() logs.
    m_sink.clear();
    m_manager->destroyRequest(request.get());
    EXPECT_FALSE(m_sink.contains(6, "request is not complete"));
    EXPECT_EQ(m_manager->getLoadThread().getHead(), nullptr);
    request.reset();
    // The effect outlives its request: destroying the request left the slot's reference in place,
    // and it takes this release to empty both tables.
    m_manager->releaseEffectFile(slot, false);
    EXPECT_EQ(loadedCount(), 0u);
    EXPECT_EQ(usedTextures(), 0u) << "the effect's release gave its texture back";
}

TEST_F(EffectAsyncTest, DestroyingARequestInStateTwoLogsAndDeletingItCancelsItsLoads) {
    writeTexture("I_LATE");
    writeEffect("late.eff", {"I_LATE"});
    KX3EffectData* slot = nullptr;
    // A raw pointer, because the moment of deletion is itself under test: destroyRequest() unlinks
    // and logs, and the cancelled loads are checked after the delete.
    auto* request = m_manager->requestLoad(&slot, "late.eff");
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(waitForRead(request));
    m_manager->updateLoadRequests();
    ASSERT_EQ(request->getState(), EffectLoadRequest::kAssetsStarted);
    ASSERT_FALSE(m_loader->m_asyncLoads.isEmpty());
    m_manager->destroyRequest(request);
    EXPECT_TRUE(m_sink.contains(6, "EffectASyncLoadThread::destroyRequest: request is not complete\n"));
    EXPECT_EQ(m_manager->getLoadThread().getHead(), nullptr) << "unlinked all the same";
    delete request;
    EXPECT_TRUE(m_loader->m_asyncLoads.isEmpty()) << "its asset loads were cancelled";
    // The effect itself was installed and stays with the slot's owner.
    ASSERT_NE(slot, nullptr);
    m_manager->releaseEffectFile(slot, false);
    EXPECT_EQ(loadedCount(), 0u);
}

TEST_F(EffectAsyncTest, AFileTheThreadCouldNotReadCompletesWithoutAssets) {
    KX3EffectData* slot = nullptr;
    std::unique_ptr<EffectLoadRequest> request(m_manager->requestLoad(&slot, "missing.eff"));
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(waitForRead(request.get()));
    EXPECT_TRUE(m_sink.contains(1, "存在しないエフェクトファイルを読み込もうとしました: data/effects/missing.eff"));
    // A single step is enough here. With no effect to install there are no asset loads to wait
    // for, so the loader need not run, and the slot stays null with nothing to release.
    m_manager->updateLoadRequests();
    EXPECT_TRUE(request->isComplete());
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(loadedCount(), 0u);
    m_manager->destroyRequest(request.get());
}

TEST_F(EffectAsyncTest, AnEffectLoadedMeanwhileIsOnlyCounted) {
    writeTexture("I_BOTH");
    writeEffect("both.eff", {"I_BOTH"});
    KX3EffectData* slot = nullptr;
    std::unique_ptr<EffectLoadRequest> request(m_manager->requestLoad(&slot, "both.eff"));
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(waitForRead(request.get()));
    // The direct load comes between the thread's read and the request's install step. The request
    // then finds the effect present and adds a reference, so both slots hold the same pointer and
    // refCount goes from 1 to 2.
    KX3EffectData* direct = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&direct, "both.eff", true));
    ASSERT_TRUE(runUntilComplete(request.get()));
    EXPECT_EQ(slot, direct);
    EXPECT_EQ(direct->refCount, 2u);
    const std::int32_t texture = m_manager->findTextureIndex("I_BOTH");
    ASSERT_GE(texture, 0);
    EXPECT_EQ(m_manager->getTextureEntry(static_cast<std::uint32_t>(texture)).useCount, 1u) << "not registered twice";
    m_manager->destroyRequest(request.get());
    // Two references need two releases. The texture's single use belongs to the effect and not to
    // a slot, so it is freed with the last of them.
    m_manager->releaseEffectFile(slot, false);
    m_manager->releaseEffectFile(direct, true);
    EXPECT_EQ(loadedCount(), 0u);
    EXPECT_EQ(usedTextures(), 0u);
}

TEST_F(EffectAsyncTest, ReleasingAQueuedRequestsEffectUnlinksTheRequest) {
    writeEffect("held.eff", {});
    KX3EffectData* slot = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&slot, "held.eff", true));
    // The slot already holds held.eff when next.eff is queued for it. Releasing that effect must
    // also take the request off the queue, or a later step could still write to the slot. The
    // unlinked request remains owned by the unique_ptr, which deletes it before TearDown.
    std::unique_ptr<EffectLoadRequest> request(m_manager->requestLoad(&slot, "next.eff"));
    ASSERT_NE(request, nullptr);
    m_manager->releaseEffectFile(slot, true);
    EXPECT_EQ(m_manager->getLoadThread().getHead(), nullptr);
    EXPECT_EQ(loadedCount(), 0u);
}

TEST_F(EffectAsyncTest, TexturesAreSharedAndTheTwoHundredAndFiftySeventhIsRefused) {
    // The inclusive bound writes 257 packages, I_T0 to I_T256, one more than the table holds. The
    // next loop fills entries 0 to 255 in order, which is why the index returned equals n.
    for (std::uint32_t n = 0; n <= KX3EffectMgr::kTextureCapacity; ++n) {
        writeTexture("I_T" + std::to_string(n));
    }
    for (std::uint32_t n = 0; n < KX3EffectMgr::kTextureCapacity; ++n) {
        ASSERT_EQ(m_manager->loadTexture(("I_T" + std::to_string(n)).c_str(), "many.eff"), static_cast<std::int32_t>(n));
    }
    EXPECT_EQ(m_manager->loadTexture("I_T256", "many.eff"), -1);
    EXPECT_TRUE(m_sink.contains(1, "KX3EffectMgr::loadTexture( I_T256 ) エフェクト用テクスチャ管理数不足.\n"));
    EXPECT_EQ(m_manager->loadTexture("I_T5", "other.eff"), 5) << "a second user of a registered texture";
    EXPECT_EQ(m_manager->getTextureEntry(5).useCount, 2u);
    // Entry 5 has two users at this point. The first release brings the count to 1 and keeps the
    // name; the second brings it to 0 and frees the entry, which I_T256 then takes.
    m_manager->releaseTexture("I_T5");
    EXPECT_STREQ(m_manager->getTextureEntry(5).name, "I_T5");
    m_manager->releaseTexture("I_T5");
    EXPECT_STREQ(m_manager->getTextureEntry(5).name, "") << "freed by its last user";
    EXPECT_EQ(m_manager->loadTexture("I_T256", "many.eff"), 5) << "the freed entry is taken";
    EXPECT_EQ(m_manager->loadTexture("stealth", "many.eff"), -1);
    m_sink.clear();
    m_manager->releaseTexture("Capture");
    EXPECT_TRUE(m_sink.lines().empty()) << "special names are never released";
    m_manager->releaseTexture("I_NONE");
    EXPECT_TRUE(m_sink.contains(2, "KX3EffectMgr::releaseTexture( I_NONE ) : 破棄するテクスチャが見つかりません\n"));
    // Covers I_T256 as well, which now sits in entry 5. I_T5 is skipped because both of its uses
    // were released above.
    for (std::uint32_t n = 0; n <= KX3EffectMgr::kTextureCapacity; ++n) {
        if (n != 5) {
            m_manager->releaseTexture(("I_T" + std::to_string(n)).c_str());
        }
    }
    EXPECT_EQ(usedTextures(), 0u);
}

TEST_F(EffectAsyncTest, NodeInstancesBindTheirLayersTextures) {
    writeTexture("I_PLAIN");
    ASSERT_GE(m_manager->loadTexture("I_PLAIN", "t.eff"), 0);
    Zizuz::PRendering::PTexture2D* plain = m_manager->findTexture("I_PLAIN");
    ASSERT_NE(plain, nullptr);
    // Made-up addresses that the test compares and does not read through; distinct values show
    // which image was bound to which layer.
    auto fake = [](std::uintptr_t n) { return reinterpret_cast<Zizuz::PRendering::PTexture2D*>(n); };
    EffectRuntimeImage capture{fake(0x100), 0};
    EffectRuntimeImage screen{fake(0x200), 0};
    // The second value is 1 here and 0 for the other two, which makes this image not usable in the
    // stealth case below.
    EffectRuntimeImage stealth{fake(0x300), 1};
    m_manager->setRuntimeImage(KX3EffectMgr::kCaptureImage, &capture);
    m_manager->setRuntimeImage(KX3EffectMgr::kScreenCopyImage, &screen);
    m_manager->setRuntimeImage(KX3EffectMgr::kStealthImage, &stealth);
    auto layer = [](const char* name) {
        EffectTextureLayer l = {};
        std::strncpy(l.name, name, sizeof l.name);
        return l;
    };
    EffectNode node;
    // The position in this list is the index in overrideTextures. The special names come in mixed
    // case, and "capture" and "Screen" must still find their images.
    for (const char* name : {"capture", "RENDERDAE", "I_PLAIN", "Screen", "I_PLAIN"}) {
        ASSERT_EQ(node.textureLayers.pushBack(layer(name)), Zizuz::ZE_RESULT_NO_ERROR);
    }
    EffectNodeWork& work = m_manager->getNodeWork(0);
    // The work belongs to the manager and is used for three rounds. Each round resets it and sets
    // the node again before resolving, so flags from the round before cannot satisfy a check.
    work.reset();
    work.node = &node;
    work.resolveTextures(*m_manager);
    EXPECT_EQ(work.overrideTextures[0], capture.texture);
    EXPECT_EQ(work.overrideTextures[1], nullptr) << "RENDERDAE is never registered";
    EXPECT_EQ(work.overrideTextures[2], plain);
    EXPECT_EQ(work.overrideTextures[3], screen.texture);
    EXPECT_TRUE(work.needsScreenCopy);
    EXPECT_FALSE(work.needsStealthImage);
    // Render kind 2 takes the stealth image for every layer; not usable, so
    // none is bound, but the node waits for it.
    node.renderKind = 2;
    work.reset();
    work.node = &node;
    work.resolveTextures(*m_manager);
    for (Zizuz::PRendering::PTexture2D* texture : work.overrideTextures) {
        EXPECT_EQ(texture, nullptr);
    }
    EXPECT_TRUE(work.needsStealthImage);
    EXPECT_FALSE(work.needsScreenCopy);
    // Without the images nothing is marked.
    node.renderKind = 9;
    m_manager->setRuntimeImage(KX3EffectMgr::kScreenCopyImage, nullptr);
    work.reset();
    work.node = &node;
    work.resolveTextures(*m_manager);
    EXPECT_FALSE(work.needsScreenCopy);
    // The node is a local of this test while the work outlives it, so the work is reset before
    // returning.
    work.reset();
    m_manager->releaseTexture("I_PLAIN");
}

// Loads, releases and requests at random while the thread reads: nothing is
// lost, nothing is freed twice, and at the end every table is empty.
TEST_F(EffectAsyncTest, RandomLoadsReleasesAndRequestsWhileTheThreadReads) {
    constexpr std::uint32_t kFiles = 6;
    constexpr std::uint32_t kSlots = 8;
    for (std::uint32_t n = 0; n < kFiles; ++n) {
        writeTexture("I_STRESS" + std::to_string(n));
        // Effect n uses textures n and n+1, wrapping at 6: s5.eff uses I_STRESS5 and I_STRESS0.
        // Each texture is thus shared by two effects, and releasing one effect must not free what
        // the other still uses.
        writeEffect("s" + std::to_string(n) + ".eff", {"I_STRESS" + std::to_string(n), "I_STRESS" + std::to_string((n + 1) % kFiles)});
    }
    struct Owner {
        KX3EffectData* slot = nullptr;
        std::unique_ptr<EffectLoadRequest> request;
    };
    // Sized once and not grown afterwards: requests keep the address of an owner's slot, which a
    // reallocation would move.
    std::vector<Owner> owners(kSlots);
    // The fixed seed repeats the same choices on each run; what still varies is how far the thread
    // has got at each step.
    std::mt19937 random(1234);
    std::uint32_t completed = 0;
    std::uint32_t abandoned = 0;
    // The state is read before the request is destroyed, to count which ending it had. Unlinking
    // comes before the deletion, since the thread's queue would otherwise keep a dangling pointer.
    auto giveUp = [&](Owner& owner) {
        if (owner.request != nullptr) {
            (owner.request->isComplete() ? completed : abandoned) += 1;
            m_manager->destroyRequest(owner.request.get());
            owner.request.reset();
        }
    };
    for (std::uint32_t step = 0; step < 600; ++step) {
        Owner& owner = owners[random() % kSlots];
        const std::string name = "s" + std::to_string(random() % kFiles) + ".eff";
        switch (random() % 5) {
        case 0:
            // An owner has at most one request. requestLoad() may refuse, for instance when the
            // name is already queued for another owner; the null result then leaves this owner
            // free to try again.
            if (owner.request == nullptr) {
                owner.request.reset(m_manager->requestLoad(&owner.slot, name.c_str()));
            }
            break;
        case 1:
            // No direct load into a slot that a queued request is still to fill.
            if (owner.request == nullptr) {
                (void)m_manager->loadEffectFile(&owner.slot, name.c_str(), true);
            }
            break;
        case 2:
            // The request goes first, so that it cannot install an effect in the slot after the
            // slot has been released and cleared.
            giveUp(owner);
            if (owner.slot != nullptr) {
                m_manager->releaseEffectFile(owner.slot, random() % 2 == 0);
                owner.slot = nullptr;
            }
            break;
        case 3:
            // The owner gives up its request, whatever its state.
            giveUp(owner);
            break;
        default:
            frame();
            break;
        }
        // A pause on every seventh step gives the loading thread time to finish some reads, so
        // that requests are met in different states.
        if (step % 7 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // All requests are given up before the slots are released, so no queued request refers to a
    // slot while the tables are emptied.
    for (Owner& owner : owners) {
        giveUp(owner);
    }
    // Both kinds of ending were met.
    EXPECT_GT(completed, 0u);
    EXPECT_GT(abandoned, 0u);
    EXPECT_EQ(m_manager->getLoadThread().getHead(), nullptr);
    for (Owner& owner : owners) {
        m_manager->releaseEffectFile(owner.slot, true);
        owner.slot = nullptr;
    }
    EXPECT_EQ(loadedCount(), 0u);
    EXPECT_EQ(usedTextures(), 0u);
    // The loads that were cut short must also have handed back their temporary buffers, so each
    // one is checked and the message names its index.
    for (std::uint32_t n = 0; n < kSpriteTemporaryBufferCount; ++n) {
        EXPECT_EQ(getSpriteTemporaryBuffers()[n].inUse, 0) << n;
    }
}

}  // namespace
