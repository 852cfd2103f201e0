// Fuzz target of the file-backed stream: the input ends with a script of
// reads and skips (its last byte counts the two-byte steps before it) and
// what comes before the script is written as a file. The file reader must
// give exactly the file's bytes wherever the steps take it, short counts
// only at the end, and a reopened reader the whole file again. The file is
// then read as a cluster through the reader, which gives no view of its
// bytes, so the cluster reader copies everything it reads, and a cluster
// that loads is fixed up and released.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/file_stream.h"
#include "engine/serialization/stream.h"
#include "fuzz/cluster_fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::PSerialization::PStreamReaderFile;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

const std::string& inputPath() {
    static const std::string path = FuzzSupport::scratchPath("file_stream_fuzz", ".clu").string();
    return path;
}

// One step: kind 0-1 read, 2 skip, 3 a read through readExact; the size
// byte squared reaches past small files and across their end.
void runSteps(PStreamReaderFile& reader, const std::uint8_t* steps, std::size_t count,
              const std::vector<std::uint8_t>& file) {
    std::uint64_t at = 0;
    std::vector<std::uint8_t> buffer;
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint8_t kind = steps[2 * n] & 3u;
        const std::uint64_t size = static_cast<std::uint64_t>(steps[2 * n + 1]) * steps[2 * n + 1];
        const std::uint64_t left = at < file.size() ? file.size() - at : 0;
        if (kind == 2) {
            const std::uint64_t moved = reader.skip(size);
            check(moved == size);
            at += moved;
            continue;
        }
        buffer.assign(size, 0xA5);
        if (kind == 3) {
            reader.m_position = at;
            const Zizuz::PResult result = Zizuz::PSerialization::readExact(reader, buffer.data(), size);
            check((result == Zizuz::ZE_RESULT_NO_ERROR) == (size <= left));
            const std::uint64_t got = reader.m_position - at;
            check(got == std::min(size, left));
            check(got == 0 || std::memcmp(buffer.data(), file.data() + at, got) == 0);
            at += got;
            continue;
        }
        const std::uint64_t got = reader.read(buffer.data(), size);
        check(got == std::min(size, left));
        check(got == 0 || std::memcmp(buffer.data(), file.data() + at, got) == 0);
        check(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(),
                          [](std::uint8_t byte) { return byte == 0xA5; }));
        at += got;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::QuietSink sink;
    static const bool started = ClusterFuzz::startModules(sink);
    (void)started;
    if (size == 0 || size > 1u << 20) {
        return 0;
    }
    const std::size_t steps = std::min<std::size_t>(data[size - 1], (size - 1) / 2);
    const std::size_t fileSize = size - 1 - 2 * steps;
    const std::vector<std::uint8_t> file(data, data + fileSize);
    if (!TblTool::writeFileBytes(inputPath(), TblTool::Bytes(file.begin(), file.end()))) {
        return 0;
    }

    PStreamReaderFile reader(inputPath().c_str());
    check(reader.isOpen());
    check(reader.m_streamSize == file.size());
    runSteps(reader, data + fileSize, steps, file);

    // Reopened, the reader starts again and gives the whole file.
    check(reader.reopen());
    check(reader.m_position == 0);
    Zizuz::PArray<std::uint8_t> all;
    check(Zizuz::PSerialization::readAll(reader, all, false) == Zizuz::ZE_RESULT_NO_ERROR);
    check(all.count() == file.size());
    check(file.empty() || std::memcmp(all.begin(), file.data(), file.size()) == 0);

    check(reader.reopen());
    auto* cluster = new Zizuz::PCluster();
    if (Zizuz::PSerialization::readCluster(reader, *cluster) == Zizuz::ZE_RESULT_NO_ERROR) {
        cluster->resolveAssetReferences();
        (void)cluster->runFixups();
    }
    delete cluster;
    // What loaded post effects made for themselves goes with them.
    Zizuz::PPostProcessing::getPostProcessingCluster()->releaseContents();
    reader.close();
    check(!reader.isOpen());
    std::uint8_t byte = 0;
    check(reader.read(&byte, 1) == 0);
    return 0;
}
