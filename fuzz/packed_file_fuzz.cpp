// Fuzz target of the packed-archive reader: any bytes mount as an image or
// are refused, and every entry of a mounted image extracts or fails with a
// code, never reading or writing out of range.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "framework/core/packed_file.h"
#include "fuzz/fuzz_support.h"

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::QuietSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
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
            if (archive.extract(&buffer, &extracted, archive.entry(index).m_name) == 0) {
                Zizuz::PMemoryBase::operator delete(buffer);
            }
        }
    }
    return 0;
}
