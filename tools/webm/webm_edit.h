// Reading and editing the element tree of WebM files, for damaged test
// movies: the tree printed, one element's payload overwritten in place (the
// file keeps its layout), or the file cut short.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace WebmEdit {

struct Element {
    std::uint64_t id = 0;
    // Offset of the element's header, of its payload, and the payload size
    // (to the parent's end for an element of unknown size).
    std::uint64_t offset = 0;
    std::uint64_t payload = 0;
    std::uint64_t size = 0;
    int depth = 0;
};

// Every element in file order; containers are entered. False when a header
// runs past its parent (the elements read so far are kept).
bool listElements(const std::vector<std::uint8_t>& file, std::vector<Element>& elements);

// One line per element: indentation, name (or the id in hex), offset, size,
// and the value of numbers and strings.
std::string describeTree(const std::vector<std::uint8_t>& file);

// The id of a name the tree shows ("CodecID", "CodecPrivate",
// "SamplingFrequency", "PixelWidth", ...), or 0.
std::uint64_t elementIdOf(const std::string& name);

// Overwrites the payload of the index-th element with that id: strings
// zero-padded, unsigned numbers big-endian, floats in the element's own
// width, binary as hex bytes over its start. False when there is no such
// element or the value does not fit the payload.
bool patchElement(std::vector<std::uint8_t>& file, std::uint64_t id, std::uint32_t index, const std::string& value,
                  std::string* error);

}  // namespace WebmEdit
