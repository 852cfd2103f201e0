// Fuzz target of the asset index: the fuzzed bytes are the "asset_D3D11.xml"
// of a package whose clusters are writer-made; the load answers a code, and
// every group, asset and cluster it made goes again with the loader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/serialization/asset_reference.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "fuzz/fuzz_support.h"
#include "tests/engine/serialization/asset_test_support.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/pkg/pkg_writer.h"

namespace {

// Each cluster goes in with its own storage method, and one of the four is big-endian, so a fuzzed
// index can name entries that take different reading paths.
std::vector<PkgTool::Entry> clusterEntries() {
    using ZizuzTools::ByteOrder;
    return {
        {"scene.clu", ZizuzTest::makeSampleCluster().write(ByteOrder::kLittle), PkgTool::Method::Stored},
        {"large.clu", ZizuzTest::makeLargeCluster(3).write(ByteOrder::kBig), PkgTool::Method::Lz4},
        {"exp.clu", ZizuzTest::makeExportingCluster().write(ByteOrder::kLittle), PkgTool::Method::StoredWithHash},
        {"imp.clu", ZizuzTest::makeImportingCluster().write(ByteOrder::kLittle), PkgTool::Method::MarkerLz},
    };
}

}  // namespace

// The one-time setup fills the static entries and folder; each run then writes a package, loads it
// and unloads it. Both results of the load are valid outcomes, so the target looks for crashes and
// not for a certain code.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::QuietSink sink;
    static std::vector<PkgTool::Entry> entries;
    static std::string folder;
    // A static initialiser runs once per process, so the setup calls and the building of the
    // clusters are not repeated for each input. It assigns entries and folder, which therefore
    // have to be declared above it.
    static const bool started = [] {
        Zizuz::setTTYCallback(&sink);
        ZizuzTest::ensureClusterReading();
        ZizuzTest::ensureAssetClassesStarted();
        Zizuz::PAssetReference::initializeRegistryLock();
        initFileSystem();
        entries = clusterEntries();
        folder = FuzzSupport::scratchPath("korvane_asset_index_fuzz").string();
        return true;
    }();
    (void)started;
    // A copy for this run: adding the fuzzed index to the static list itself would pile up one
    // more index entry with every input.
    std::vector<PkgTool::Entry> package = entries;
    package.push_back({"asset_D3D11.xml", PkgTool::Bytes(data, data + size), PkgTool::Method::Zstd});
    // The path is the same for each run, so the package on disk is replaced and not multiplied.
    const std::string path = folder + ".pkg";
    if (!PkgTool::writeFileBytes(path, PkgTool::writePackage(package))) {
        return 0;
    }
    FAssetLoader loader;
    loader.m_deferUnloads = false;
    std::uint32_t hash = 0;
    // The load gets the address of hash, and the unload uses that value to say what to drop. It is
    // called only after code 0, as a refused load has nothing to hand back by hash.
    if (loader.load("fuzz", &hash, nullptr, (folder + ".pkg").c_str()) == 0) {
        loader.unload(hash, 0);
    }
    return 0;
}
