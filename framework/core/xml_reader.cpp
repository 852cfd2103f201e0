// Expat fed piece by piece; errors are logged at level 6 and end the parse.
#include "framework/core/xml_reader.h"

#include <expat.h>

#include <cstring>

#include "engine/serialization/memory_stream.h"
#include "framework/core/file.h"
#include "framework/core/text_helpers.h"

bool XmlReader::parse(void* userData, XmlStartHandler start, XmlEndHandler end) {
    m_failed = false;
    // When both sources are set this check passes and the stream is the one read, because the loop
    // looks at m_sourceStream first.
    if (m_sourceFile == nullptr && m_sourceStream == nullptr) {
        return false;
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) {
        frameworkLog(6, "XML_ParserCreate() failed: %s\n", m_fileName);
        return false;
    }
    XML_SetUserData(parser, userData);
    XML_SetElementHandler(parser, start, end);
    for (;;) {
        // Expat owns this buffer, and the piece is read straight into it. It has to be requested
        // again for each piece, since XML_ParseBuffer consumes what the last request handed out.
        void* buffer = XML_GetBuffer(parser, kPieceSize);
        if (buffer == nullptr) {
            frameworkLog(6, "XML_GetBuffer() failed: %s\n", m_fileName);
            m_failed = true;
            break;
        }
        const std::uint64_t got = m_sourceStream != nullptr
                                      ? Zizuz::PSerialization::readCount(*m_sourceStream, buffer, kPieceSize)
                                                            : m_sourceFile->read(buffer, kPieceSize);
        // A read of zero bytes marks the end. The empty final call is still needed, because only
        // then can Expat report a document that stops with elements open. With full reads, 10000
        // bytes go in as 8192, 1808 and 0.
        const bool final = got == 0;
        if (XML_ParseBuffer(parser, static_cast<int>(got), final ? 1 : 0) == XML_STATUS_ERROR) {
            frameworkLog(6, "XML_ParseBuffer() failed: fname=%s(%d) errCode=%s\n", m_fileName,
                         static_cast<int>(XML_GetCurrentLineNumber(parser)), XML_ErrorString(XML_GetErrorCode(parser)));
            m_failed = true;
            break;
        }
        if (final) {
            break;
        }
    }
    // The loop is left only through break, so errors and the normal end both release the parser
    // here.
    XML_ParserFree(parser);
    return true;
}

bool parseXmlFile(const char* path, void* userData, XmlStartHandler start, XmlEndHandler end) {
    FFile file;
    if (path == nullptr || !file.open(path, 0)) {
        return false;
    }
    XmlReader reader;
    // At most 255 characters are copied into the zero-filled array, so a longer path is cut and
    // still ends with a NUL.
    std::strncpy(reader.m_fileName, path, sizeof reader.m_fileName - 1);
    reader.m_sourceFile = &file;
    const bool result = reader.parse(userData, start, end);
    file.close();
    return result;
}

bool parseXmlMemory(const char* text, std::uint32_t length, void* userData, XmlStartHandler start, XmlEndHandler end) {
    if (text == nullptr) {
        return false;
    }
    Zizuz::PSerialization::PStreamReaderMemory stream(text, length);
    XmlReader reader;
    // No file name is set here, so errors logged for a memory text show an empty name.
    reader.m_sourceStream = &stream;
    return reader.parse(userData, start, end);
}
