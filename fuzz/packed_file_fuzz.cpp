// Fuzz target of the packed-archive reader: any bytes mount as an image or
// are refused, and every entry of a mounted image extracts or fails with a
// code, never reading or writing out of range. Each cluster entry (".clu")
// then goes to the cluster reader as the asset loader hands it over: what
// was extracted from memory, and a stored entry also straight from the
// archive through its stream; a cluster that loads is fixed up and released.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "framework/core/packed_file.h"
#include "fuzz/cluster_fuzz_setup.h"
#include "fuzz/fuzz_support.h"

namespace {

bool isCluster(const FPackedFileEntry& entry) {
    const std::size_t length = strnlen(entry.m_name, sizeof entry.m_name);
    return length >= 4 && std::memcmp(entry.m_name + length - 4, ".clu", 4) == 0;
}

void readAndRelease(Zizuz::PSerialization::PStreamReader& stream) {
    auto* cluster = new Zizuz::PCluster();
    if (Zizuz::PSerialization::readCluster(stream, *cluster) == Zizuz::ZE_RESULT_NO_ERROR) {
        cluster->resolveAssetReferences();
        (void)cluster->runFixups();
    }
    delete cluster;
    Zizuz::PPostProcessing::getPostProcessingCluster()->releaseContents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::QuietSink sink;
    static const bool started = ClusterFuzz::startModules(sink);
    (void)started;
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    // An exact-size copy, so that any read past the image is seen by the sanitizer.
    auto* image = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(size != 0 ? size : 1, 16));
    if (image == nullptr) {
        return 0;
    }
    std::memcpy(image, data, size);
    FPackedFile archive;
    if (archive.mountImage("fuzz.pkg", image, static_cast<std::uint32_t>(size), nullptr) == 0) {
        for (std::uint32_t index = 0; index < archive.entryCount(); ++index) {
            std::uint8_t* buffer = nullptr;
            std::uint32_t extracted = 0;
            const FPackedFileEntry& entry = archive.entry(index);
            if (archive.extract(&buffer, &extracted, entry.m_name) == 0) {
                if (isCluster(entry)) {
                    Zizuz::PSerialization::PStreamReaderMemory stream(buffer, extracted);
                    readAndRelease(stream);
                }
                Zizuz::PMemoryBase::operator delete(buffer);
            }
            if (isCluster(entry) && !entry.isCompressed()) {
                PStreamReaderFPackedFile stream(&archive, &entry);
                readAndRelease(stream);
            }
        }
    }
    return 0;
}
