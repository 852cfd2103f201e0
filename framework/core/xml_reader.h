// The XML reading front end over Expat: a file (through FFile) or an engine
// stream is fed to the parser in 8192-byte pieces.
#pragma once

#include <cstdint>

#include "engine/serialization/stream.h"

class FFile;

using XmlStartHandler = void (*)(void* userData, const char* element, const char** attributes);
using XmlEndHandler = void (*)(void* userData, const char* element);

class XmlReader {
public:
    static constexpr std::uint32_t kPieceSize = 8192;

    // False without a source or when no parser can be made; true otherwise,
    // also after a logged parse error (the handlers saw what came before it).
    bool parse(void* userData, XmlStartHandler start, XmlEndHandler end);

    char m_fileName[256] = {};
    FFile* m_sourceFile = nullptr;
    Zizuz::PSerialization::PStreamReader* m_sourceStream = nullptr;
    // Whether the last parse met a malformed document (for callers that refuse those).
    bool m_failed = false;
};

bool parseXmlFile(const char* path, void* userData, XmlStartHandler start, XmlEndHandler end);
bool parseXmlMemory(const char* text, std::uint32_t length, void* userData, XmlStartHandler start, XmlEndHandler end);
