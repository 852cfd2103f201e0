// The save image's allocation, header, seal and check.
#include "game/app/save/save_image.h"

#include <cstring>

#include "engine/core/memory_base.h"
#include "framework/core/name_hash.h"
#include "framework/core/text_helpers.h"
#include "game/app/save/save_image_bytes.h"

// Makes, stamps, seals and checks the memory block that holds a save. A build allocates a zeroed
// image, has its contents and header written, and is sealed last, since the seal hashes everything
// after the header. On the way back the check must pass before the contents are used. The caller
// owns the block until it hands it to releaseSaveImage.
std::uint8_t* createSaveImage() {
    auto* image = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(kSaveImageSize, 16));
    if (image != nullptr) {
        std::memset(image, 0, kSaveImageSize);
    }
    return image;
}

void releaseSaveImage(std::uint8_t* image) { Zizuz::PMemoryBase::operator delete(image); }

// The header is left out because it holds the hash itself; storing the hash therefore does not
// change what is hashed.
std::uint32_t computeSaveImageHash(const std::uint8_t* image) {
    return nameHash(image + kSaveImageHeaderSize, kSaveImageSize - kSaveImageHeaderSize);
}

void writeSaveImageHeader(std::uint8_t* image) {
    SaveBytes::putU32(image + kSaveImageVersionOffset, kSaveImageVersion);
    SaveBytes::putU32(image + kSaveImageFormatOffset, kSaveImageFormatTag);
    SaveBytes::putU32(image + kSaveImageSizeOffset, kSaveImageSize);
}

void sealSaveImage(std::uint8_t* image) {
    SaveBytes::putU32(image + kSaveImageHashOffset, computeSaveImageHash(image));
}

SaveImageCheck checkSaveImage(const std::uint8_t* image, std::uint32_t size) {
    // The length is tested first because the later steps read the header and then hash the full
    // image size. Extra bytes beyond that size are accepted and ignored.
    if (image == nullptr || size < kSaveImageSize) {
        frameworkLog(1, "save image refused: %u bytes of %u\n", image != nullptr ? size : 0u, kSaveImageSize);
        return SaveImageCheck::TooShort;
    }
    const std::uint32_t version = SaveBytes::getU32(image + kSaveImageVersionOffset);
    // Only a higher version is refused here; an equal or lower one goes on to the format test.
    if (version > kSaveImageVersion) {
        frameworkLog(1, "save image refused: version %u is newer than %u\n", version, kSaveImageVersion);
        return SaveImageCheck::NewerVersion;
    }
    const std::uint32_t tag = SaveBytes::getU32(image + kSaveImageFormatOffset);
    const std::uint32_t stored = SaveBytes::getU32(image + kSaveImageSizeOffset);
    if (tag != kSaveImageFormatTag || stored != kSaveImageSize) {
        frameworkLog(1, "save image refused: format %u, size %u\n", tag, stored);
        return SaveImageCheck::WrongFormat;
    }
    const std::uint32_t hash = computeSaveImageHash(image);
    if (hash != SaveBytes::getU32(image + kSaveImageHashOffset)) {
        frameworkLog(1, "save image refused: damaged (hash %08x, stored %08x)\n", hash,
                         SaveBytes::getU32(image + kSaveImageHashOffset));
        return SaveImageCheck::HashMismatch;
    }
    return SaveImageCheck::Ok;
}
