/*
 * Builds small package files in a scratch folder, loads them by name through FAssetLoader and
 * checks the assets, groups, reference counts, log lines and result codes that come back. The
 * fixture packs clusters with an asset index, and its load() helper formats the package name into
 * the scratch folder's pattern. Time is a fake 16-bit frame counter, so a test ages a deferred
 * unload by setting a number. Tests that need an unload to act at once switch m_deferUnloads off
 * instead. The file system must be up before the loader is made and stay up until the loader is
 * deleted.
 */
#include "framework/core/asset_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/serialization/asset_reference.h"
#include "framework/core/file_system.h"
#include "framework/core/name_hash.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace {

using PkgTool::Bytes;
using PkgTool::Method;
using ZizuzTools::ByteOrder;
using ZizuzTest::PTestComposite;
using ZizuzTest::PTestScalars;

// Matches a part of a line, so a check holds whatever the log puts around that text. The lines are
// held in one local so that both iterators come from the same container.
bool anyLineContains(ZizuzTest::RecordingSink& sink, const std::string& part) {
    const std::vector<std::string> lines = sink.lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Sixteen bits wide, so it wraps from 65535 to 0. It outlives a single test, which is why SetUp
// sets it back to 0.
std::uint16_t g_frame = 0;
// Handed to the loader as its frame source. The pointer argument is unused because the frame lives
// in a global, and SetUp passes nullptr for it.
std::uint16_t testFrame(void*) { return g_frame; }

// Packages of writer-made clusters in a scratch folder, loaded with its pattern.
class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureClusterReading();
        ASSERT_EQ(initFileSystem(), 0);
        m_loader = new FAssetLoader();
        m_loader->setPresentedFrameSource(testFrame, nullptr);
        g_frame = 0;
        // The loader puts the package name in place of %s, so load("pack") reads pack.pkg in the
        // scratch folder.
        m_pattern = m_folder.file("%s.pkg");
        // The two clusters are written in opposite byte orders, so a package holding both takes
        // the reader through each order.
        m_sample = ZizuzTest::makeSampleCluster().write(ByteOrder::kLittle);
        m_large = ZizuzTest::makeLargeCluster(4).write(ByteOrder::kBig);
    }
    // The order matters: pending requests are cancelled first, since they could still load
    // something, then the queued unloads are forced through without waiting for frames. The loader
    // goes before the file system it reads through.
    void TearDown() override {
        m_loader->cancelAllAsyncLoads();
        m_loader->processUnloadRequests(true);
        delete m_loader;
        termFileSystem();
    }

    // Two assets: CHR_A (a scene cluster and a shared texture), CHR_B (the
    // shared texture only).
    void writeTwoAssetPackage(const std::string& name, Method method, const std::string& shared = "shared_tex.clu") {
        // The symbols differ in case on purpose, as the tests look them up in either case. Both
        // assets name the same path for the shared texture, which is what makes them share one
        // container.
        const std::vector<PkgTool::IndexAsset> assets = {
            {"chr_a", {{"data/chr/D3D11/a_mesh.scene.clu", "p_scene"}, {"data/tex/" + shared, "p_texture"}}},
            {"CHR_B", {{"data/tex/" + shared, "p_texture"}}},
        };
        // The archive entries carry bare file names while the index gives folders as well, so a
        // load works only if the two are matched by the file name part.
        m_folder.write(name + ".pkg", PkgTool::writePackage({{"a_mesh.scene.clu", m_sample, method},
                                                              {shared, m_large, method},
                                                              PkgTool::assetIndexEntry(assets, method)}));
    }

    // Returns the loader's result code. Null symbols ask for the whole package, and a caller that
    // doesn't want the group hash gets a throwaway variable, so the loader is handed a valid
    // pointer either way.
    int load(const std::string& name, Zizuz::PArray<const char*>* symbols = nullptr, std::uint32_t* hash = nullptr) {
        std::uint32_t ignored = 0;
        return m_loader->load(name.c_str(), hash != nullptr ? hash : &ignored, symbols, m_pattern.c_str());
    }

    FrameworkTest::ScratchFolder m_folder;
    // A plain pointer, because one test deletes the loader itself and puts a new one here for
    // TearDown.
    FAssetLoader* m_loader = nullptr;
    std::string m_pattern;
    Bytes m_sample;
    Bytes m_large;
};

TEST_F(AssetLoaderTest, LoadsStoredAndCompressedPackagesWithSharedClusters) {
    // The rounds share one loader and write the same package name, so each must leave the loader
    // empty or the next would find the group already loaded and not read its new file.
    for (Method method : {Method::Stored, Method::StoredWithHash, Method::MarkerLz, Method::Lz4, Method::Zstd}) {
        SCOPED_TRACE(static_cast<int>(method));
        ZizuzTest::RecordingSink sink;
        writeTwoAssetPackage("pack", method);
        std::uint32_t hash = 0;
        ASSERT_EQ(load("pack", nullptr, &hash), 0);
        // The group is keyed by the hash of the package name alone, without folder or extension.
        // This is the value unload() takes.
        EXPECT_EQ(hash, nameHashText("pack"));
        FAsset* a = m_loader->findAsset("CHR_A");
        FAsset* b = m_loader->findAsset("chr_b");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->getGroupHash(), hash);
        ASSERT_EQ(a->m_clusters.count(), 2u);
        EXPECT_EQ(a->m_clusters[1], b->m_clusters[0]) << "one container for one path";
        // One reference for each asset that lists the container, here CHR_A and CHR_B.
        EXPECT_EQ(a->m_clusters[1]->m_references, 2);
        FClusterContainer* scene = a->findClusterByType(kClusterScene);
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->m_cluster, nullptr);
        auto* scalars = static_cast<PTestScalars*>(scene->m_cluster->m_instanceLists.first()->getInstance(1));
        EXPECT_EQ(scalars->m_short, ZizuzTest::kSampleShort);
        EXPECT_EQ(a->findClusterByType(kClusterTexture)->m_type, kClusterTexture);
        EXPECT_FALSE(anyLineContains(sink, "failed"));
        // Answers 0 once the request is accepted. The assets go later, in processUnloadRequests.
        EXPECT_EQ(m_loader->unload(hash, 0), 0);
        // The unload was asked for at frame 0, so its age is now 5, one more than the 4 frames
        // that are still too few.
        g_frame = 5;
        m_loader->processUnloadRequests(false);
        // Back to 0 for the next round. Left at 5, that round's unload would be asked for and
        // processed at the same frame, with age 0, and the package would stay loaded.
        g_frame = 0;
        EXPECT_EQ(m_loader->findAsset("CHR_A"), nullptr);
        EXPECT_TRUE(m_loader->m_clusterContainers.isEmpty());
        EXPECT_TRUE(m_loader->m_groups.isEmpty());
    }
}

TEST_F(AssetLoaderTest, LoadingALoadedPackageAgainNeedsTwoUnloads) {
    writeTwoAssetPackage("twice", Method::Lz4);
    std::uint32_t hash = 0;
    ASSERT_EQ(load("twice", nullptr, &hash), 0);
    // With the file gone, the second load can succeed only from what is already in memory, and it
    // must still raise the load count.
    std::filesystem::remove(m_folder.file("twice.pkg"));
    ASSERT_EQ(load("twice"), 0) << "a fully loaded group reads nothing";
    EXPECT_EQ(m_loader->findAsset("chr_a")->m_loadCount, 2);
    // Without deferral unload() does its work inside the call, so the lookups below can follow it
    // directly.
    m_loader->m_deferUnloads = false;
    EXPECT_EQ(m_loader->unload(hash, 0), 0);
    EXPECT_NE(m_loader->findAsset("chr_a"), nullptr);
    EXPECT_EQ(m_loader->unload(hash, 0), 0);
    EXPECT_EQ(m_loader->findAsset("chr_a"), nullptr);
    // The second unload removed the group, so a third finds nothing under that hash and answers
    // 19.
    EXPECT_EQ(m_loader->unload(hash, 0), 19);
}

// The symbol array is both input and output: load() sets each entry it found to null and leaves
// the ones it did not find, so the caller can see which names are missing.
TEST_F(AssetLoaderTest, SymbolsLoadSelectivelyAndAMissingOneAnswers10) {
    writeTwoAssetPackage("sym", Method::Zstd);
    Zizuz::PArray<const char*> symbols;
    symbols.pushBack("chr_b");
    ASSERT_EQ(load("sym", &symbols), 0);
    EXPECT_EQ(symbols[0], nullptr);
    // A null symbol asks about the whole package, which counts as loaded only when none of its
    // assets is missing.
    EXPECT_FALSE(m_loader->isLoaded("sym", nullptr)) << "CHR_A's slot stays empty";
    EXPECT_TRUE(m_loader->isLoaded("sym", "CHR_B"));
    EXPECT_EQ(m_loader->findAsset("chr_a"), nullptr);

    Zizuz::PArray<const char*> more;
    more.pushBack("CHR_B");
    more.pushBack("chr_a");
    more.pushBack("nobody");
    // One unknown name gives the result 10 but doesn't undo the others: chr_a is loaded by this
    // same call.
    ASSERT_EQ(load("sym", &more), 10);
    EXPECT_EQ(more[0], nullptr);
    EXPECT_EQ(more[1], nullptr);
    EXPECT_STREQ(more[2], "nobody");
    EXPECT_TRUE(m_loader->isLoaded("sym", nullptr));
    // Named in both calls, so counted twice, although its data was already there the second time.
    EXPECT_EQ(m_loader->findAsset("chr_b")->m_loadCount, 2);
}

// A package read again lists a symbol another package already holds as that
// package's asset: once the owner frees it, the other listing must not keep
// the freed asset.
TEST_F(AssetLoaderTest, AnAssetAnotherPackageListsLeavesNoListingWhenItsOwnerFreesIt) {
    writeTwoAssetPackage("one", Method::Zstd);
    const std::vector<PkgTool::IndexAsset> assets = {
        {"CHR_B", {{"data/tex/shared_tex.clu", "p_texture"}}},
        {"chr_c", {{"data/chr/D3D11/c_mesh.scene.clu", "p_scene"}}},
    };
    m_folder.write("two.pkg", PkgTool::writePackage({{"c_mesh.scene.clu", m_sample, Method::Zstd},
                                                     {"shared_tex.clu", m_large, Method::Zstd},
                                                     PkgTool::assetIndexEntry(assets, Method::Zstd)}));
    std::uint32_t one = 0;
    std::uint32_t two = 0;
    ASSERT_EQ(load("one", nullptr, &one), 0);
    Zizuz::PArray<const char*> first;
    // Loading chr_c alone leaves the CHR_B slot of package two empty, so the next load can't take
    // the shortcut for a fully loaded group and reads the package again.
    first.pushBack("chr_c");
    ASSERT_EQ(load("two", &first, &two), 0);
    ASSERT_EQ(load("two"), 0) << "read again, it lists package one's CHR_B";
    FAsset* b = m_loader->findAsset("chr_b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getGroupHash(), one);
    // One count from loading package one and one from the full load of package two. The selective
    // load did not name CHR_B and adds none.
    EXPECT_EQ(b->m_loadCount, 2);

    m_loader->m_deferUnloads = false;
    // CHR_B stays in package one's group although package two raised its count, so it takes two
    // unloads of package one to bring it from 2 to 0.
    EXPECT_EQ(m_loader->unload(one, 0), 0);
    EXPECT_EQ(m_loader->unload(one, 0), 0);
    EXPECT_EQ(m_loader->findAsset("chr_b"), nullptr) << "its owner freed it";
    EXPECT_EQ(m_loader->unload(one, 0), 19);
    EXPECT_TRUE(m_loader->isLoaded("two", "chr_c"));
    // Package two's own asset goes with its own unloads; the freed listing
    // is not read (AddressSanitizer) nor released again.
    EXPECT_EQ(m_loader->unload(two, 0), 0);
    // chr_c was loaded twice, once by name and once with the whole package, so its group also
    // needs two unloads.
    EXPECT_EQ(m_loader->unload(two, 0), 0);
    EXPECT_EQ(m_loader->findAsset("chr_c"), nullptr);
    EXPECT_TRUE(m_loader->m_groups.isEmpty());
    EXPECT_TRUE(m_loader->m_clusterContainers.isEmpty());
}

TEST_F(AssetLoaderTest, TwoPackagesShareAClusterUntilBothUnload) {
    writeTwoAssetPackage("one", Method::Stored);
    const std::vector<PkgTool::IndexAsset> assets = {{"OTHER", {{"data/tex/shared_tex.clu", "p_texture"}}}};
    m_folder.write("two.pkg", PkgTool::writePackage({{"shared_tex.clu", m_large, Method::Stored},
                                                      PkgTool::assetIndexEntry(assets)}));
    std::uint32_t one = 0;
    std::uint32_t two = 0;
    ASSERT_EQ(load("one", nullptr, &one), 0);
    ASSERT_EQ(load("two", nullptr, &two), 0);
    FClusterContainer* shared = m_loader->findAsset("OTHER")->m_clusters[0];
    EXPECT_EQ(shared, m_loader->findAsset("CHR_B")->m_clusters[0]);
    // CHR_A and CHR_B from package one and OTHER from package two: three listings of one path,
    // even though each package carries its own copy of the file.
    EXPECT_EQ(shared->m_references, 3);
    m_loader->m_deferUnloads = false;
    ASSERT_EQ(m_loader->unload(one, 0), 0);
    // The pointer may still be read here because OTHER holds the container. After the unload of
    // package two it must not be used.
    EXPECT_NE(shared->m_cluster, nullptr);
    EXPECT_EQ(shared->m_references, 1);
    ASSERT_EQ(m_loader->unload(two, 0), 0);
    EXPECT_TRUE(m_loader->m_clusterContainers.isEmpty());
}

// Unloading one package must not take the clusters another package's
// assets still list: here those of an asset whose load failed, which a
// later load of it reads again.
TEST_F(AssetLoaderTest, AnUnloadKeepsTheClustersOtherAssetsStillList) {
    // The first cluster is in the package and the second is not, so the load fails with one
    // container already filled.
    const std::vector<PkgTool::IndexAsset> broken = {
        {"BROKEN", {{"data/tex/here_tex.clu", "p_texture"}, {"data/tex/missing_tex.clu", "p_texture"}}}};
    m_folder.write("bad.pkg", PkgTool::writePackage({{"here_tex.clu", m_large, Method::Stored},
                                                      PkgTool::assetIndexEntry(broken)}));
    const std::vector<PkgTool::IndexAsset> assets = {{"OTHER", {{"data/tex/other_tex.clu", "p_texture"}}}};
    m_folder.write("two.pkg", PkgTool::writePackage({{"other_tex.clu", m_large, Method::Stored},
                                                      PkgTool::assetIndexEntry(assets)}));
    EXPECT_NE(load("bad"), 0) << "the index names a cluster the package lacks";
    std::uint32_t two = 0;
    ASSERT_EQ(load("two", nullptr, &two), 0);
    m_loader->m_deferUnloads = false;
    // A failed asset can stay listed with containers at zero references, as CUT does in
    // FailuresAnswerTheirCodes. An unload that freed containers by their count alone would take
    // here_tex.clu from under BROKEN.
    ASSERT_EQ(m_loader->unload(two, 0), 0);
    EXPECT_NE(load("bad"), 0) << "the same failure again, from clusters still there";
}

TEST_F(AssetLoaderTest, FailuresAnswerTheirCodes) {
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(load("absent"), 9);
    EXPECT_TRUE(anyLineContains(sink, "failed to mount pkg"));

    m_folder.write("noindex.pkg", PkgTool::writePackage({{"x.clu", m_sample, Method::Stored}}));
    EXPECT_EQ(load("noindex"), 9);
    EXPECT_TRUE(anyLineContains(sink, "'asset_D3D11.xml' not found"));

    // Neither the cluster nor the asset element is closed before the root ends, so the index is
    // found but can't be parsed. That answers 6, not the 9 of a missing index.
    const std::string broken = "<fassets><asset symbol=\"A\"><cluster path=\"x.clu\"></fassets>";
    m_folder.write("malformed.pkg", PkgTool::writePackage({{"x.clu", m_sample, Method::Stored},
                                                            {"asset_D3D11.xml", FrameworkTest::bytesOf(broken)}}));
    EXPECT_EQ(load("malformed"), 6);

    const std::vector<PkgTool::IndexAsset> lacking = {{"LACK", {{"data/missing.clu", "p_scene"}}}};
    m_folder.write("lacking.pkg", PkgTool::writePackage({PkgTool::assetIndexEntry(lacking)}));
    EXPECT_EQ(load("lacking"), 9);
    EXPECT_TRUE(anyLineContains(sink, "failed to load file: data/missing.clu"));

    Bytes cut = m_sample;
    // Cut before packing, so the archive entry itself is well formed and unpacks. The failure
    // comes from the cluster data ending halfway.
    cut.resize(cut.size() / 2);
    const std::vector<PkgTool::IndexAsset> damaged = {{"CUT", {{"cut.clu", "p_scene"}}}};
    m_folder.write("damaged.pkg", PkgTool::writePackage({{"cut.clu", cut, Method::Lz4},
                                                          PkgTool::assetIndexEntry(damaged)}));
    EXPECT_NE(load("damaged"), 0);
    EXPECT_TRUE(anyLineContains(sink, "(packed), result="));
    // The asset can still be found after its load failed, but its container has no reference
    // counted.
    EXPECT_EQ(m_loader->findAsset("CUT")->m_clusters[0]->m_references, 0);
}

TEST_F(AssetLoaderTest, DeferredUnloadsWaitMoreThanFourFramesAcrossTheWrap) {
    writeTwoAssetPackage("wrap", Method::Stored);
    std::uint32_t hash = 0;
    ASSERT_EQ(load("wrap", nullptr, &hash), 0);
    // Two frames before the wrap. At frame 2 the 16-bit difference 2 - 65534 is 4, which is not
    // yet enough; at frame 3 it is 5 and the unload goes through. A plain signed comparison would
    // see a negative age.
    g_frame = 65534;
    ASSERT_EQ(m_loader->unload(hash, 0), 0);
    // The group is looked up when unload() is called, so an unknown hash is answered at once and
    // not found out when the queue is processed.
    EXPECT_EQ(m_loader->unload(0x1234, 0), 19) << "no such group, deferral or not";
    g_frame = 2;
    m_loader->processUnloadRequests(false);
    EXPECT_NE(m_loader->findAsset("CHR_A"), nullptr);
    g_frame = 3;
    m_loader->processUnloadRequests(false);
    EXPECT_EQ(m_loader->findAsset("CHR_A"), nullptr);
}

TEST_F(AssetLoaderTest, AsyncLoadsOneAFrameWithPrefetchAndCancel) {
    writeTwoAssetPackage("async", Method::Zstd);
    FAssetLoadRequest* first = m_loader->loadAsync("async", m_pattern.c_str(), false);
    // The same package while the first request is pending. It starts no read of its own and
    // depends on the one already queued.
    FAssetLoadRequest* second = m_loader->loadAsync("async", m_pattern.c_str(), false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_fileReqId, 0u) << "the read is already queued";
    // The read finishes on another thread, so the loop polls once a millisecond. The limit of 5000
    // rounds makes a stuck read fail the test and not hang it.
    for (int frames = 0; frames < 5000 && !first->m_done; ++frames) {
        m_loader->processAsyncLoads();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(first->m_done);
    EXPECT_EQ(first->m_result, 0);
    EXPECT_FALSE(second->m_done) << "one load completes per frame";
    m_loader->processAsyncLoads();
    EXPECT_TRUE(second->m_done);
    EXPECT_EQ(second->m_result, 0);
    // Each request counts as a load of its own, even though the file was read once.
    EXPECT_EQ(m_loader->findAsset("chr_a")->m_loadCount, 2);
    // Cancelling a finished request with true also gives back its load. Both must be given back
    // before the asset's count of 2 reaches zero.
    m_loader->cancelAsyncLoad(first, true);
    m_loader->cancelAsyncLoad(second, true);
    m_loader->processUnloadRequests(true);
    EXPECT_EQ(m_loader->findAsset("chr_a"), nullptr);

    FAssetLoadRequest* prefetch = m_loader->loadAsync("async", m_pattern.c_str(), true);
    for (int frames = 0; frames < 5000 && !prefetch->m_done; ++frames) {
        m_loader->processAsyncLoads();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The result has to be checked, since the missing asset below would look the same if the load
    // had failed.
    EXPECT_EQ(prefetch->m_result, 0);
    EXPECT_EQ(m_loader->findAsset("chr_a"), nullptr) << "loaded and unloaded in one frame";
    // The prefetch has already dropped its own load, so there is nothing left to give back and the
    // flag is false.
    m_loader->cancelAsyncLoad(prefetch, false);

    FAssetLoadRequest* cancelled = m_loader->loadAsync("async", m_pattern.c_str(), false);
    // Copied first, because the request must not be read once it has been cancelled.
    const std::uint32_t id = cancelled->m_fileReqId;
    m_loader->cancelAsyncLoad(cancelled, true);
    // The state -2 means that no request is known under this id, so the cancel has dropped the
    // file request too. processAsyncLoads never ran for it, so no asset was made.
    EXPECT_EQ(getAsyncFileState(id), -2);
    EXPECT_EQ(m_loader->findAsset("chr_a"), nullptr);
}

TEST_F(AssetLoaderTest, LanguageFoldersFallBackToTheBase) {
    // The default package paths are relative, so the test moves the working folder to the scratch
    // folder. That setting belongs to the whole process and is put back at the end for the tests
    // that follow.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.path());
    const std::vector<PkgTool::IndexAsset> assets = {{"BASE", {{"a.clu", "p_scene"}}}};
    m_folder.write("data/asset/D3D11/lang.pkg",
                   PkgTool::writePackage({{"a.clu", m_sample}, PkgTool::assetIndexEntry(assets)}));
    // Same package name and same cluster name as the base package. Only the symbol, KO or BASE,
    // tells which of the two was read.
    const std::vector<PkgTool::IndexAsset> localised = {{"KO", {{"a.clu", "p_scene"}}}};
    m_folder.write("data/asset_ko/D3D11/lang.pkg",
                   PkgTool::writePackage({{"a.clu", m_sample}, PkgTool::assetIndexEntry(localised)}));
    char path[256];
    m_loader->setLanguage(1);
    m_loader->makePackagePath(path, sizeof path, "lang");
    EXPECT_STREQ(path, "data/asset/D3D11/lang.pkg");
    m_loader->setLanguage(2);
    m_loader->makePackagePath(path, sizeof path, "lang");
    EXPECT_STREQ(path, "data/asset_ko/D3D11/lang.pkg");
    std::uint32_t hash = 0;
    // With a null pattern the loader builds the path itself from the language set above, so this
    // reads the asset_ko package.
    EXPECT_EQ(m_loader->load("lang", &hash, nullptr, nullptr), 0);
    EXPECT_NE(m_loader->findAsset("KO"), nullptr);
    EXPECT_TRUE(m_loader->exists("lang", nullptr));
    // A caller's own pattern, as the downloadable content gives.
    const std::vector<PkgTool::IndexAsset> extra = {{"DLC_COSTUME", {{"a.clu", "p_scene"}}}};
    m_folder.write("data/dlc/pack01/lang_dlc.pkg",
                   PkgTool::writePackage({{"a.clu", m_sample, Method::Zstd}, PkgTool::assetIndexEntry(extra)}));
    // The default folders don't hold this package, so it is found only when the caller's pattern
    // is given, both here and in load().
    EXPECT_FALSE(m_loader->exists("lang_dlc", nullptr));
    EXPECT_TRUE(m_loader->exists("lang_dlc", "data/dlc/pack01/%s.pkg"));
    EXPECT_EQ(m_loader->load("lang_dlc", &hash, nullptr, "data/dlc/pack01/%s.pkg"), 0);
    EXPECT_NE(m_loader->findAsset("dlc_costume"), nullptr);
    // Lookups go by asset symbol. The name of a cluster inside the asset finds nothing.
    EXPECT_EQ(m_loader->findAsset("a.clu"), nullptr);
    std::filesystem::current_path(previous);
}

TEST_F(AssetLoaderTest, LinkPassesResolveImportsAcrossClusters) {
    ZizuzTest::RecordingSink sink;
    const Bytes exporter = ZizuzTest::makeExportingCluster().write(ByteOrder::kLittle);
    const Bytes importer = ZizuzTest::makeImportingCluster().write(ByteOrder::kLittle);
    // The order in the index is the order in m_clusters, so 0 is the exporter and 1 the importer
    // below.
    const std::vector<PkgTool::IndexAsset> assets = {{"PAIR", {{"exp.clu", "p_scene"}, {"imp.clu", "p_scene"}}}};
    m_folder.write("link.pkg", PkgTool::writePackage({{"exp.clu", exporter, Method::StoredWithHash},
                                                       {"imp.clu", importer, Method::MarkerLz},
                                                       PkgTool::assetIndexEntry(assets)}));
    ASSERT_EQ(load("link"), 0);
    FAsset* pair = m_loader->findAsset("PAIR");
    Zizuz::PCluster* exported = pair->m_clusters[0]->m_cluster;
    Zizuz::PCluster* imported = pair->m_clusters[1]->m_cluster;
    auto* wanted = static_cast<PTestScalars*>(exported->m_instanceLists.first()->getInstance(1));
    auto* composite = static_cast<PTestComposite*>(
        imported->m_instanceLists.next(imported->m_instanceLists.first())->getInstance(0));
    // The same address, not an equal copy: the importer's pointer leads straight into the
    // exporter's instance, so the exporter has to stay loaded as long as the importer is used.
    EXPECT_EQ(composite->m_target, wanted);
    EXPECT_NE(imported->m_stateFlags & Zizuz::PCluster::kStateAssetReferencesResolved, 0u);
    EXPECT_NE(imported->m_stateFlags & Zizuz::PCluster::kStateFixupsDone, 0u);
}

TEST_F(AssetLoaderTest, CollectsAssetsAndSplitsPaths) {
    writeTwoAssetPackage("split", Method::Stored);
    std::uint32_t hash = 0;
    ASSERT_EQ(load("split", nullptr, &hash), 0);
    Zizuz::PArray<FAsset*> found;
    // Both assets are in this group, and the name filter "_B" leaves out chr_a.
    EXPECT_EQ(m_loader->collectAssets(found, hash, "_B"), 0);
    ASSERT_EQ(found.count(), 1u);
    EXPECT_STREQ(found[0]->name(), "CHR_B");
    EXPECT_EQ(m_loader->collectAssets(found, 77, nullptr), 19);
    char folder[256], base[256], extension[256];
    FClusterContainer* scene = m_loader->findAsset("chr_a")->findClusterByType(kClusterScene);
    // From data/chr/D3D11/a_mesh.scene.clu the split drops the D3D11 folder and the final .clu,
    // and what stands between the two dots becomes the extension.
    ASSERT_EQ(scene->splitPath(folder, base, extension), 0);
    EXPECT_STREQ(folder, "data/chr");
    EXPECT_STREQ(base, "a_mesh");
    EXPECT_STREQ(extension, "scene");
    // data/tex/shared_tex.clu has neither a D3D11 folder nor a second extension, so it can't be
    // split this way and answers 9.
    EXPECT_EQ(m_loader->findAsset("chr_b")->m_clusters[0]->splitPath(folder, base, extension), 9);
    // With true the name is put in upper case before hashing, which lets symbols match in any
    // case. With false the hash depends on the spelling.
    EXPECT_EQ(hashAssetName("chr_a", true), nameHashText("CHR_A"));
    EXPECT_EQ(hashAssetName("chr_a", false), nameHashText("chr_a"));
    EXPECT_EQ(clusterTypeFromName("p_soundbank"), kClusterSoundBank);
    // Type names, unlike asset symbols, must match in case.
    EXPECT_EQ(clusterTypeFromName("P_SCENE"), kClusterUnknown);
}

TEST_F(AssetLoaderTest, DestructorReportsAndFreesWhatIsLeft) {
    writeTwoAssetPackage("left", Method::Stored);
    ASSERT_EQ(load("left"), 0);
    ZizuzTest::RecordingSink sink;
    // Deleted with a package still loaded, so the destructor has to log and free what no one
    // unloaded.
    delete m_loader;
    // TearDown calls into m_loader and deletes it, so it needs a live one here.
    m_loader = new FAssetLoader();
    EXPECT_TRUE(anyLineContains(sink, "unfreed asset group found: left"));
    // The name is spelled as in the index, chr_a, and the count of 1 is the single load above.
    EXPECT_TRUE(anyLineContains(sink, "unfreed asset found: chr_a(ref=1)"));
}

}  // namespace
