/*
 * Feeds generated XML to the parser from memory, from a file on disk and from a mounted archive,
 * and counts what the handlers receive. The context pointer passed to each parse is a Seen record,
 * which onStart and onEnd fill in. The malformed case drives XmlReader directly so it can look at
 * the failure flag.
 */
#include "framework/core/xml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serialization/memory_stream.h"
#include "framework/core/file_system.h"
#include "framework/core/packed_file.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"

namespace {

struct Seen {
    std::vector<std::string> starts;
    int ends = 0;
    std::string lastValue;
};

void onStart(void* context, const char* element, const char** attributes) {
    auto* seen = static_cast<Seen*>(context);
    seen->starts.push_back(element);
    // Attributes arrive as name, value, name, value, ending with null, so index 1 is the first
    // attribute's value. Elements without attributes leave lastValue alone.
    if (attributes[0] != nullptr) {
        seen->lastValue = attributes[1];
    }
}

void onEnd(void* context, const char*) { static_cast<Seen*>(context)->ends += 1; }

std::string manyElements(int count) {
    std::string text = "<root>";
    for (int index = 0; index < count; ++index) {
        text += "<item value=\"" + std::to_string(index) + "\"/>";
    }
    return text + "</root>";
}

TEST(XmlReader, ParsesMoreThanOnePieceFromMemoryAndFiles) {
    const std::string text = manyElements(2000);
    // Guards the test itself: the text must span several pieces, or the joins between them would
    // go untested.
    ASSERT_GT(text.size(), 3u * XmlReader::kPieceSize);
    Seen memory;
    ASSERT_TRUE(parseXmlMemory(text.data(), static_cast<std::uint32_t>(text.size()), &memory, onStart, onEnd));
    // 2000 items and the root make 2001.
    EXPECT_EQ(memory.starts.size(), 2001u);
    EXPECT_EQ(memory.ends, 2001);
    EXPECT_EQ(memory.lastValue, "1999");

    FrameworkTest::ScratchFolder folder;
    const std::string path = folder.write("big.xml", FrameworkTest::bytesOf(text));
    Seen file;
    ASSERT_TRUE(parseXmlFile(path.c_str(), &file, onStart, onEnd));
    EXPECT_EQ(file.starts.size(), 2001u);
    EXPECT_FALSE(parseXmlFile(folder.file("missing.xml").c_str(), &file, onStart, onEnd));
}

TEST(XmlReader, MalformedTextIsLoggedAndTheHandlersKeepWhatCameBefore) {
    ZizuzTest::RecordingSink sink;
    const std::string text = "<root><a/>\n<b></root>";
    Seen seen;
    XmlReader reader;
    Zizuz::PSerialization::PStreamReaderMemory stream(text.data(), text.size());
    reader.m_sourceStream = &stream;
    // Malformed text still returns true; m_failed is what tells. The reader returns false when it
    // has no stream, as below.
    EXPECT_TRUE(reader.parse(&seen, onStart, onEnd));
    EXPECT_TRUE(reader.m_failed);
    // "b" was already reported when the mismatched closing tag was met.
    EXPECT_EQ(seen.starts, (std::vector<std::string>{"root", "a", "b"}));
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.levels()[0], 6u);
    EXPECT_EQ(sink.lines()[0].rfind("XML_ParseBuffer() failed: fname=(2) errCode=", 0), 0u);
    XmlReader empty;
    EXPECT_FALSE(empty.parse(&seen, onStart, onEnd));
}

TEST(XmlReader, ReadsAnEntryOfAMountedArchive) {
    ASSERT_EQ(initFileSystem(), 0);
    FrameworkTest::ScratchFolder folder;
    const std::string path = folder.write(
        "x.pkg", PkgTool::writePackage({{"map.ops", FrameworkTest::bytesOf(manyElements(900)), PkgTool::Method::Zstd}}));
    ASSERT_NE(mountPackedFile(path.c_str(), 0, true, false), nullptr);
    Seen seen;
    // The end handler may be null. The entry packed as map.ops is found under data/map/.
    EXPECT_TRUE(parseXmlFile("data/map/map.ops", &seen, onStart, nullptr));
    EXPECT_EQ(seen.starts.size(), 901u);
    termFileSystem();
}

}  // namespace
