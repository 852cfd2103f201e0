/*
 * Checks the file reader and writer streams against real files on disk. The fixture gives each
 * test an empty folder, and its helpers create and inspect files through the standard library, so
 * the streams are not judged by their own output. Tests look at return values, at the public state
 * fields and, for writers, at the bytes left after closing. The central difference is that closing
 * a writer cuts the file at its position, while closing a reader leaves the file as it was.
 */
#include "engine/serialization/file_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>
#include "tests/test_folder.h"

namespace {

using Zizuz::PSerialization::PStreamReaderFile;
using Zizuz::PSerialization::PStreamWriterFile;

class FileStreamTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = TestSupport::testFolder("korvane_file_stream");
        // Leftovers of an interrupted run must go first, since create_directories accepts a folder
        // that already has files in it.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test opens it.
    static void writeText(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
    static std::string readText(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_folder;
};

TEST_F(FileStreamTest, ReaderReadsSkipsAndKnowsItsSize) {
    writeText(path("data.bin"), "0123456789");
    PStreamReaderFile reader(path("data.bin").c_str());
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.m_result, Zizuz::ZE_RESULT_FILE_ACCESS_DENIED);  // no open() has run
    EXPECT_EQ(reader.m_streamSize, 10u);
    // The string given to the constructor is already destroyed here, so the reader needs its own
    // copy of the name.
    EXPECT_STREQ(reader.m_fileName, path("data.bin").c_str());
    char buffer[16] = {};
    EXPECT_EQ(Zizuz::PSerialization::readExact(reader, buffer, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(Zizuz::PSerialization::skipCount(reader, 4), 4u);
    // 3 bytes read and 4 skipped leave 3 of the 10, so a request for 16 comes back short with
    // "789".
    EXPECT_EQ(Zizuz::PSerialization::readCount(reader, buffer, 16), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(reader.m_position, 10u);
    EXPECT_EQ(reader.read(buffer, 0), 0u);

    // Rewinding the bare handle moves the file back to its start but bypasses the reader, so
    // m_position stays at 10 although the next bytes are "01".
    ASSERT_TRUE(Zizuz::PSerialization::rewind(reader.m_file));
    EXPECT_EQ(reader.m_position, 10u);
    EXPECT_EQ(reader.read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "01");

    // Unlike the bare rewind, reopen() also resets m_position, and it sets m_result.
    ASSERT_TRUE(reader.reopen());
    EXPECT_EQ(reader.m_position, 0u);
    EXPECT_EQ(reader.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(reader.read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], '0');
    EXPECT_TRUE(reader.close());
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.read(buffer, 1), 0u);
    EXPECT_EQ(reader.skip(1), 0u);
    EXPECT_FALSE(Zizuz::PSerialization::rewind(reader.m_file));
}

TEST_F(FileStreamTest, ClosingAReaderNeverChangesTheFile) {
    writeText(path("keep.bin"), "0123456789");
    {
        PStreamReaderFile reader(path("keep.bin").c_str());
        char buffer[4];
        // Stopping at 4 of 10 bytes matters: a cut at the read position would leave "0123".
        ASSERT_EQ(reader.read(buffer, 4), 4u);
        reader.close();
    }
    EXPECT_EQ(readText(path("keep.bin")), "0123456789");
}

TEST_F(FileStreamTest, OpenFailuresGiveTheirCodes) {
    PStreamReaderFile reader;
    EXPECT_FALSE(reader.isOpen());
    EXPECT_FALSE(reader.open(path("missing.bin").c_str()));
    EXPECT_EQ(reader.m_result, Zizuz::ZE_RESULT_FILE_NOT_FOUND);
    EXPECT_EQ(reader.m_streamSize, Zizuz::PSerialization::kStreamSizeUnknown);
    EXPECT_FALSE(reader.open(nullptr));
    EXPECT_EQ(reader.m_result, Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);

    writeText(path("readonly.bin"), "locked");
    ::chmod(path("readonly.bin").c_str(), 0444);
    PStreamWriterFile writer;
    EXPECT_FALSE(writer.open(path("readonly.bin").c_str()));
    EXPECT_EQ(writer.m_result, Zizuz::ZE_RESULT_FILE_WRITE_PROTECTED);
    EXPECT_FALSE(writer.isOpen());
    // A refused open must not have emptied the file.
    EXPECT_EQ(readText(path("readonly.bin")), "locked");

    // The writer does not create missing parent folders.
    EXPECT_FALSE(writer.open(path("no_such_folder/new.bin").c_str()));
    EXPECT_EQ(writer.m_result, Zizuz::ZE_RESULT_FILE_NOT_FOUND);
}

TEST_F(FileStreamTest, WriterCutsTheFileAtTheLastWritePosition) {
    writeText(path("out.bin"), "a much longer old content");
    // The caller owns the returned writer and deletes it below.
    PStreamWriterFile* writer = Zizuz::PSerialization::createFileWriter(path("out.bin").c_str());
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->isOpen());
    EXPECT_EQ(Zizuz::PSerialization::writeExact(*writer, "short", 5), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(writer->m_position, 5u);
    // An empty write succeeds and must not move the position, or the cut below would miss 5.
    EXPECT_TRUE(writer->write("", 0));
    // Until it is closed the old tail is still there.
    EXPECT_EQ(readText(path("out.bin")).substr(0, 5), "short");
    EXPECT_TRUE(writer->close());
    EXPECT_EQ(readText(path("out.bin")), "short");
    EXPECT_EQ(Zizuz::PSerialization::writeExact(*writer, "x", 1), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    delete writer;
}

TEST_F(FileStreamTest, WriterReopenStartsAgain) {
    PStreamWriterFile writer(path("again.bin").c_str());
    ASSERT_TRUE(writer.isOpen());
    ASSERT_EQ(Zizuz::PSerialization::writeExact(writer, "first pass", 10), Zizuz::ZE_RESULT_NO_ERROR);
    // The second pass starts at 0, and closing cuts at 3, so nothing of the 10 earlier bytes
    // survives behind "2nd".
    ASSERT_TRUE(writer.reopen());
    EXPECT_EQ(writer.m_position, 0u);
    ASSERT_EQ(Zizuz::PSerialization::writeExact(writer, "2nd", 3), Zizuz::ZE_RESULT_NO_ERROR);
    writer.close();
    EXPECT_EQ(readText(path("again.bin")), "2nd");
}

TEST_F(FileStreamTest, ForgottenCloseStillReleasesAndCuts) {
    writeText(path("forgot.bin"), "0123456789");
    {
        // The inner scope makes the destructor run before the file is read back; it has to cut the
        // 10 bytes to 2.
        PStreamWriterFile writer(path("forgot.bin").c_str());
        Zizuz::PSerialization::writeExact(writer, "ab", 2);
    }
    EXPECT_EQ(readText(path("forgot.bin")), "ab");
}

TEST_F(FileStreamTest, Utf8NamesAndInvalidSequences) {
    const std::string name = path("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.bin");  // katakana
    writeText(name, "kana");
    PStreamReaderFile reader(name.c_str());
    ASSERT_TRUE(reader.isOpen());
    char buffer[4];
    EXPECT_EQ(reader.read(buffer, 4), 4u);

    // A surrogate code point cuts the name where the conversion stops.
    writeText(path("cut"), "cut here");
    const std::string broken = path("cut") + "\xED\xA0\x80rest.bin";
    PStreamReaderFile cut(broken.c_str());
    ASSERT_TRUE(cut.isOpen());
    // 8 is the length of "cut here", which shows that the shortened name was the one opened and
    // "rest.bin" was dropped.
    EXPECT_EQ(cut.m_streamSize, 8u);
}

TEST_F(FileStreamTest, ReadAllOfAFile) {
    std::string text(5000, 'z');
    // A distinct last byte reveals a lost or misplaced end.
    text[4999] = 'e';
    writeText(path("all.txt"), text);
    PStreamReaderFile reader(path("all.txt").c_str());
    Zizuz::PArray<std::uint8_t> array;
    ASSERT_EQ(Zizuz::PSerialization::readAll(reader, array, true), Zizuz::ZE_RESULT_NO_ERROR);
    // Passing true adds one element after the 5000 bytes. It has to be zero, because the next line
    // reads the array as a C string.
    ASSERT_EQ(array.count(), 5001u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(array.m_els)), text);
}

}  // namespace
