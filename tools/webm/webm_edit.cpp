/*
 * Turns the nested elements of a WebM file into a flat list and prints or patches the file by
 * means of it. The table of known elements steers everything: which ids are entered as containers,
 * how a payload is shown and how a new value is encoded. The list holds offsets into the file,
 * with each payload size limited to what its parent has left, and the later reads and writes rely
 * on that limit without checking again. Nothing is kept between calls; printing and patching each
 * make a new list.
 */
#include "tools/webm/webm_edit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace WebmEdit {
namespace {

// walk enters only kContainer. The other kinds are leaves and select the text form in valueOf and
// the encoding in patchElement.
enum class Kind { kContainer, kUnsigned, kFloat, kString, kBinary };

// The id keeps its length marker bits, so it can be compared directly with what readNumber gives
// for ids.
struct KnownElement {
    std::uint64_t id;
    const char* name;
    Kind kind;
};

// An id that is not listed is treated as a leaf: it is shown by its hex id without a value, and
// nothing inside it is listed. Marking an entry as a container makes walk read its payload as
// elements, so that kind fits only payloads made of elements. Names must stay unique, as
// elementIdOf takes the first match.
constexpr KnownElement kKnown[] = {
    {0x1A45DFA3, "EBML", Kind::kContainer},
    {0x4282, "DocType", Kind::kString},
    {0x4287, "DocTypeVersion", Kind::kUnsigned},
    {0x18538067, "Segment", Kind::kContainer},
    {0x114D9B74, "SeekHead", Kind::kContainer},
    {0x4DBB, "Seek", Kind::kContainer},
    {0x1549A966, "Info", Kind::kContainer},
    {0x2AD7B1, "TimecodeScale", Kind::kUnsigned},
    {0x4489, "Duration", Kind::kFloat},
    {0x1654AE6B, "Tracks", Kind::kContainer},
    {0xAE, "TrackEntry", Kind::kContainer},
    {0xD7, "TrackNumber", Kind::kUnsigned},
    {0x83, "TrackType", Kind::kUnsigned},
    {0x86, "CodecID", Kind::kString},
    {0x63A2, "CodecPrivate", Kind::kBinary},
    {0xE0, "Video", Kind::kContainer},
    {0xB0, "PixelWidth", Kind::kUnsigned},
    {0xBA, "PixelHeight", Kind::kUnsigned},
    {0xE1, "Audio", Kind::kContainer},
    {0xB5, "SamplingFrequency", Kind::kFloat},
    {0x9F, "Channels", Kind::kUnsigned},
    {0x6264, "BitDepth", Kind::kUnsigned},
    {0x1F43B675, "Cluster", Kind::kContainer},
    {0xE7, "Timecode", Kind::kUnsigned},
    {0xA3, "SimpleBlock", Kind::kBinary},
    {0xA0, "BlockGroup", Kind::kContainer},
    {0xA1, "Block", Kind::kBinary},
    {0x1C53BB6B, "Cues", Kind::kContainer},
    {0xBB, "CuePoint", Kind::kContainer},
    {0xB7, "CueTrackPositions", Kind::kContainer},
    {0x1254C367, "Tags", Kind::kContainer},
    {0x7373, "Tag", Kind::kContainer},
    {0x63C0, "Targets", Kind::kContainer},
    {0x67C8, "SimpleTag", Kind::kContainer},
    {0x45A3, "TagName", Kind::kString},
    {0x4487, "TagString", Kind::kString},
};

const KnownElement* find(std::uint64_t id) {
    for (const KnownElement& known : kKnown) {
        if (known.id == id) {
            return &known;
        }
    }
    return nullptr;
}

// A variable-length number at offset: its width and value (the marker bit
// kept for ids, removed for sizes). Width 0 when it does not fit before end.
int readNumber(const std::vector<std::uint8_t>& file, std::uint64_t offset, std::uint64_t end, bool keepMarker,
               std::uint64_t* value, bool* allOnes) {
    if (offset >= end) {
        return 0;
    }
    const std::uint8_t first = file[offset];
    int width = 1;
    // The width is one more than the number of leading zero bits: 0x1A is 00011010, so four bytes.
    // A first byte of 0 has no marker, ends at 9 and is refused below.
    while (width <= 8 && (first & (0x80 >> (width - 1))) == 0) {
        ++width;
    }
    if (width > 8 || offset + width > end) {
        return 0;
    }
    // For a size, the bytes 41 F4 have width 2; the marker 0x40 is removed and 0x01F4, or 500,
    // remains. For an id, 42 82 stays 0x4282.
    std::uint64_t number = keepMarker ? first : (first & ((0x80u >> (width - 1)) - 1));
    // A size whose value bits are all ones, such as the single byte FF, stands for "unknown". With
    // the marker kept this can never be true, so the flag has a meaning only for sizes.
    bool ones = number == ((0x80u >> (width - 1)) - 1);
    for (int i = 1; i < width; ++i) {
        number = (number << 8) | file[offset + i];
        ones = ones && file[offset + i] == 0xFF;
    }
    *value = number;
    if (allOnes != nullptr) {
        *allOnes = ones;
    }
    return width;
}

// Lists the elements between begin and end, each parent before its children. Each level of
// containers is one level of recursion. A false from any level ends the whole walk, but what was
// listed up to then stays in elements.
bool walk(const std::vector<std::uint8_t>& file, std::uint64_t begin, std::uint64_t end, int depth,
          std::vector<Element>& elements) {
    std::uint64_t offset = begin;
    while (offset < end) {
        Element element;
        element.offset = offset;
        element.depth = depth;
        const int idWidth = readNumber(file, offset, end, true, &element.id, nullptr);
        if (idWidth == 0) {
            return false;
        }
        bool unknown = false;
        std::uint64_t size = 0;
        const int sizeWidth = readNumber(file, offset + idWidth, end, false, &size, &unknown);
        if (sizeWidth == 0) {
            return false;
        }
        element.payload = offset + idWidth + sizeWidth;
        // Cannot wrap: readNumber accepted both numbers only because they fit before end, so the
        // payload starts at end at the latest.
        const std::uint64_t room = end - element.payload;
        // The limit that keeps each listed payload inside its parent and so inside the file. With
        // 100 bytes left, a stated size of 500 becomes 100.
        element.size = unknown || size > room ? room : size;
        // Added before the checks below, so an element that is cut off still appears in the list.
        elements.push_back(element);
        const KnownElement* known = find(element.id);
        // The children are read before an overrun is reported, so a Segment cut short still shows
        // its contents.
        if (known != nullptr && known->kind == Kind::kContainer &&
            !walk(file, element.payload, element.payload + element.size, depth + 1, elements)) {
            return false;
        }
        // An unknown size legitimately takes all the room; only a stated size that is too large is
        // an error.
        if (!unknown && size > room) {
            return false;
        }
        // An id and a size take at least one byte each, so the offset moves on even for an empty
        // element and the loop ends.
        offset = element.payload + element.size;
    }
    return true;
}

// Gives the text behind the element's line, or nothing for kinds without a printable value.
std::string valueOf(const std::vector<std::uint8_t>& file, const Element& element, Kind kind) {
    char text[64];
    const std::uint8_t* bytes = file.data() + element.payload;
    switch (kind) {
    case Kind::kUnsigned: {
        std::uint64_t value = 0;
        for (std::uint64_t i = 0; i < element.size && i < 8; ++i) {
            value = (value << 8) | bytes[i];
        }
        std::snprintf(text, sizeof text, " = %llu", static_cast<unsigned long long>(value));
        return text;
    }
    // Only widths of 4 and 8 are floats. The big-endian bytes are gathered in an integer and
    // copied over as bits: 44 7A 00 00 becomes 0x447A0000, which prints as 1000.
    case Kind::kFloat:
        if (element.size == 4) {
            std::uint32_t bits = 0;
            for (int i = 0; i < 4; ++i) {
                bits = (bits << 8) | bytes[i];
            }
            float value;
            std::memcpy(&value, &bits, 4);
            std::snprintf(text, sizeof text, " = %g", static_cast<double>(value));
            return text;
        }
        if (element.size == 8) {
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) {
                bits = (bits << 8) | bytes[i];
            }
            double value;
            std::memcpy(&value, &bits, 8);
            std::snprintf(text, sizeof text, " = %g", value);
            return text;
        }
        return "";
    case Kind::kString: {
        // The payload need not end in a zero, so it is first copied by its size. The copy has a
        // terminator, which bounds the strlen that cuts off the zero padding.
        std::string value(reinterpret_cast<const char*>(bytes), element.size);
        value.resize(std::strlen(value.c_str()));
        return " = \"" + value + "\"";
    }
    default:
        return "";
    }
}

// Two digits make a byte: "00ff10" gives three. An empty value is valid and gives none. On false,
// bytes may already hold the pairs before the bad one.
bool parseHexBytes(const std::string& value, std::vector<std::uint8_t>& bytes) {
    if (value.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < value.size(); i += 2) {
        char pair[3] = {value[i], value[i + 1], 0};
        char* end = nullptr;
        const unsigned long byte = std::strtoul(pair, &end, 16);
        // Both characters must have been used; "0g" stops after the first and is refused.
        if (end != pair + 2) {
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return true;
}

}  // namespace

bool listElements(const std::vector<std::uint8_t>& file, std::vector<Element>& elements) {
    return walk(file, 0, file.size(), 0, elements);
}

std::string describeTree(const std::vector<std::uint8_t>& file) {
    std::vector<Element> elements;
    // The listing stays usable when it is incomplete, so the tree is printed anyway and the note
    // is put at its end.
    const bool complete = listElements(file, elements);
    std::string out;
    for (const Element& element : elements) {
        const KnownElement* known = find(element.id);
        char line[128];
        char name[32];
        if (known != nullptr) {
            std::snprintf(name, sizeof name, "%s", known->name);
        } else {
            std::snprintf(name, sizeof name, "0x%llX", static_cast<unsigned long long>(element.id));
        }
        // The empty string printed with a width of twice the depth makes the indentation. snprintf
        // cuts the line at the buffer's size, so deep nesting cannot overrun it.
        std::snprintf(line, sizeof line, "%*s%s @%llu size %llu", element.depth * 2, "", name,
                      static_cast<unsigned long long>(element.offset), static_cast<unsigned long long>(element.size));
        out += line;
        // Appended to out and not to line, so a long string is not limited by the buffer.
        if (known != nullptr) {
            out += valueOf(file, element, known->kind);
        }
        out += "\n";
    }
    if (!complete) {
        out += "(the file ends inside an element)\n";
    }
    return out;
}

std::uint64_t elementIdOf(const std::string& name) {
    for (const KnownElement& known : kKnown) {
        if (name == known.name) {
            return known.id;
        }
    }
    // Free to mean "unknown", since no entry in the table has the id 0.
    return 0;
}

bool patchElement(std::vector<std::uint8_t>& file, std::uint64_t id, std::uint32_t index, const std::string& value,
                  std::string* error) {
    // The result of the listing is ignored, so a file that is already damaged can be patched as
    // well. Every check below comes before the first write: on false the file is unchanged. error
    // must not be null here.
    std::vector<Element> elements;
    listElements(file, elements);
    const Element* target = nullptr;
    std::uint32_t seen = 0;
    for (const Element& element : elements) {
        // seen counts only elements with this id, at any depth and in file order, so index 1 is
        // the second of them.
        if (element.id == id && seen++ == index) {
            target = &element;
            break;
        }
    }
    const KnownElement* known = find(id);
    // The payload of a container is its child elements, so overwriting it as a value is refused.
    if (target == nullptr || known == nullptr || known->kind == Kind::kContainer) {
        *error = "no such element";
        return false;
    }
    std::uint8_t* payload = file.data() + target->payload;
    switch (known->kind) {
    case Kind::kString:
        if (value.size() > target->size) {
            *error = "the string is longer than the element";
            return false;
        }
        // Clears the old text first, so that no end of a longer string stays behind a shorter one.
        std::memset(payload, 0, target->size);
        std::memcpy(payload, value.data(), value.size());
        return true;
    case Kind::kUnsigned: {
        const unsigned long long number = std::strtoull(value.c_str(), nullptr, 0);
        // 255 fits one byte, 300 does not, as 300 >> 8 is 1. Eight bytes hold any value and skip
        // the shift, which by 64 bits would be undefined.
        if (target->size == 0 || target->size > 8 || (target->size < 8 && number >> (8 * target->size) != 0)) {
            *error = "the number does not fit the element";
            return false;
        }
        // Fills from the last byte backwards, with zeros in front: 500 in three bytes is 00 01 F4.
        for (std::uint64_t i = 0; i < target->size; ++i) {
            payload[target->size - 1 - i] = static_cast<std::uint8_t>(number >> (8 * i));
        }
        return true;
    }
    case Kind::kFloat: {
        const double number = std::strtod(value.c_str(), nullptr);
        std::uint64_t bits = 0;
        // The width of the element decides, not the value: 48000 in four bytes is rounded to a
        // float and stored as 47 3B 80 00.
        if (target->size == 4) {
            const float single = static_cast<float>(number);
            std::uint32_t word;
            std::memcpy(&word, &single, 4);
            bits = word;
        } else if (target->size == 8) {
            std::memcpy(&bits, &number, 8);
        } else {
            *error = "the element is no float";
            return false;
        }
        for (std::uint64_t i = 0; i < target->size; ++i) {
            payload[target->size - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
        return true;
    }
    default: {
        std::vector<std::uint8_t> bytes;
        if (!parseHexBytes(value, bytes) || bytes.size() > target->size) {
            *error = "the hex bytes do not fit the element";
            return false;
        }
        // Shorter hex replaces only the start; unlike with strings, the bytes after it keep their
        // old values.
        std::memcpy(payload, bytes.data(), bytes.size());
        return true;
    }
    }
}

}  // namespace WebmEdit
