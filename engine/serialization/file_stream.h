// Streams over files: a reader, a writer, and the opening rules they share.
#pragma once

#include <cstdint>

#include "engine/serialization/stream.h"
#include "platform/os/file.h"

namespace Zizuz {
namespace PSerialization {

// The file part of file readers and writers.
struct PStreamFilePart {
    std::uint64_t m_fileSize = 0;
    bool m_sizeKnown = false;
    Platform::FileHandle m_handle = Platform::kInvalidFileHandle;
};

// Opens the named file (UTF-8) into the file part: 0; 1 for a null name; 10
// when it cannot be opened; 12 when a file to be written exists but may not be
// written (the part then stays closed).
PResult openFileHandle(PStreamFilePart& file, const char* name, bool forReading);
// Moves the file pointer back to the start; false when closed or on failure.
// The stream position is left as it is.
bool rewind(PStreamFilePart& file);

class PStreamReaderFile : public PStreamReader {
public:
    PStreamReaderFile();
    // Opens the file for reading when name is not null (m_result stays 11).
    explicit PStreamReaderFile(const char* name);
    // Closes a handle the owner forgot to close.
    ~PStreamReaderFile() override;

    // A reader only closes its handle: the file it reads is never changed.
    bool close() override;
    bool isOpen() override;
    bool open(const char* name) override;
    bool reopen() override;
    std::uint64_t read(void* buffer, std::uint64_t n) override;
    std::uint64_t skip(std::uint64_t n) override;

    PStreamFilePart m_file;
};

class PStreamWriterFile : public PStream {
public:
    PStreamWriterFile();
    // Opens the file for writing when name is not null.
    explicit PStreamWriterFile(const char* name);
    // Closes a handle the owner forgot to close, cutting the file where the
    // writing ended as close does.
    ~PStreamWriterFile() override;

    // Ends the file at the current write position and closes it.
    bool close() override;
    bool isOpen() override;
    bool open(const char* name) override;
    bool reopen() override;
    bool write(const void* buffer, std::uint64_t n);

    PStreamFilePart m_file;
};

// A file writer in the engine heap, or null when memory is short.
PStreamWriterFile* createFileWriter(const char* name);

}  // namespace PSerialization
}  // namespace Zizuz
