/*
 * Decodes the picture track of a WebM file with libvpx into one run of raw plane bytes. A first
 * pass over the element list from WebmEdit finds the track's number and codec, and a second feeds
 * that track's simple blocks to a single decoder. The decoder carries state from frame to frame,
 * so the blocks must go in file order and none may be left out. Planes are appended as frames come
 * out, so after a failure the caller's vector still holds those of the earlier frames.
 */
#include "tools/webm/webm_decode.h"

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "tools/webm/webm_edit.h"

namespace WebmDecode {
namespace {

// The ids include their length marker bits, as listElements stores them.
constexpr std::uint64_t kTrackNumber = 0xD7;
constexpr std::uint64_t kTrackType = 0x83;
constexpr std::uint64_t kCodecId = 0x86;
constexpr std::uint64_t kSimpleBlock = 0xA3;

// Returns false so that a caller can report and return, or clear its own flag, in one expression.
// A null error drops the message.
bool fail(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

// Big-endian, so 01 F4 gives 500. An empty payload gives 0, and bytes after the eighth are
// ignored.
std::uint64_t readUnsigned(const std::vector<std::uint8_t>& file, const WebmEdit::Element& element) {
    std::uint64_t value = 0;
    for (std::uint64_t n = 0; n < element.size && n < 8; ++n) {
        value = value << 8 | file[element.payload + n];
    }
    return value;
}

// The frame's planes, cropped to its display size.
void appendPlanes(const vpx_image_t& image, std::vector<std::uint8_t>& planes) {
    // Odd sizes round the chroma up: a 5x3 frame gives 15 bytes of Y and 3x2 each of U and V, 27
    // in all.
    const std::uint32_t sizes[3][2] = {{image.d_w, image.d_h},
                                       {(image.d_w + 1) / 2, (image.d_h + 1) / 2},
                                       {(image.d_w + 1) / 2, (image.d_h + 1) / 2}};
    for (int plane = 0; plane < 3; ++plane) {
        for (std::uint32_t row = 0; row < sizes[plane][1]; ++row) {
            // Rows lie stride bytes apart, which may be more than the visible width, so each row
            // is copied by itself.
            const std::uint8_t* from = image.planes[plane] + std::size_t{row} * image.stride[plane];
            planes.insert(planes.end(), from, from + sizes[plane][0]);
        }
    }
}

}  // namespace

bool decodePictures(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& planes, std::string* error) {
    // The result of the listing is ignored, so a file that ends early is decoded as far as its
    // elements were read.
    std::vector<WebmEdit::Element> elements;
    (void)WebmEdit::listElements(file, elements);
    // The last track number seen. The list is flat, so a type or codec is matched to its track by
    // order: the number must come before both in its entry, and the type before the codec.
    std::uint64_t number = 0;
    std::uint64_t pictureTrack = 0;
    std::string codec;
    for (const WebmEdit::Element& element : elements) {
        if (element.id == kTrackNumber) {
            number = readUnsigned(file, element);
        } else if (element.id == kTrackType && readUnsigned(file, element) == 1) {
            pictureTrack = number;
        } else if (element.id == kCodecId && pictureTrack == number && pictureTrack != 0 && codec.empty()) {
            codec.assign(file.begin() + static_cast<std::ptrdiff_t>(element.payload),
                         file.begin() + static_cast<std::ptrdiff_t>(element.payload + element.size));
            // The string may be padded with zeros, as patchElement leaves it, and would then fail
            // the comparison below.
            codec.resize(codec.find('\0') == std::string::npos ? codec.size() : codec.find('\0'));
        }
    }
    if (pictureTrack == 0 || (codec != "V_VP8" && codec != "V_VP9")) {
        return fail(error, "no VP8 or VP9 picture track");
    }
    vpx_codec_ctx_t decoder{};
    vpx_codec_dec_cfg_t config{};
    config.threads = 1;
    if (vpx_codec_dec_init(&decoder, codec == "V_VP8" ? vpx_codec_vp8_dx() : vpx_codec_vp9_dx(), &config, 0) !=
        VPX_CODEC_OK) {
        return fail(error, "the decoder did not start");
    }
    bool ok = true;
    for (const WebmEdit::Element& element : elements) {
        // Our blocks: a one-byte track number, the time and the flags.
        if (element.id != kSimpleBlock || element.size < 4 || (file[element.payload] & 0x7F) != pictureTrack) {
            continue;
        }
        // Steps over the four header bytes; the size test above keeps the subtraction below from
        // wrapping.
        const std::uint8_t* data = file.data() + element.payload + 4;
        if (vpx_codec_decode(&decoder, data, static_cast<unsigned int>(element.size - 4), nullptr, 0) != VPX_CODEC_OK) {
            ok = fail(error, std::string("a frame does not decode: ") + vpx_codec_error(&decoder));
            break;
        }
        // The iterator must start at null for each block. A block may give no picture at all, and
        // the pictures belong to the decoder, so their planes are copied before the next decode
        // call.
        vpx_codec_iter_t iterator = nullptr;
        while (const vpx_image_t* image = vpx_codec_get_frame(&decoder, &iterator)) {
            // appendPlanes relies on this format: one byte per sample and chroma halved both ways.
            if (image->fmt != VPX_IMG_FMT_I420) {
                ok = fail(error, "a frame is not 4:2:0");
                break;
            }
            appendPlanes(*image, planes);
        }
        // The break above leaves only the inner loop, so the flag has to end the outer one.
        if (!ok) {
            break;
        }
    }
    // Errors in the loop break instead of returning, so that the decoder is released on every path
    // after its start.
    vpx_codec_destroy(&decoder);
    return ok;
}

}  // namespace WebmDecode
