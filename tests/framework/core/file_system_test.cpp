#include "framework/core/file_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/memory_base.h"
#include "framework/core/file.h"
#include "framework/core/name_hash.h"
#include "framework/core/packed_file.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"

namespace {

using FrameworkTest::bytesOf;

class FileSystem : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(initFileSystem(), 0); }
    void TearDown() override { EXPECT_EQ(termFileSystem(), 0); }

    // Waits (bounded) while the request is pending.
    static std::int32_t settle(std::uint32_t id) {
        for (int tries = 0; tries < 5000; ++tries) {
            const std::int32_t state = getAsyncFileState(id);
            if (state != 1) {
                return state;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 1;
    }

    static std::string readAll(const char* path) {
        FFile file;
        if (!file.open(path, 0)) {
            return "<closed>";
        }
        std::string text(file.m_size, '\0');
        text.resize(file.read(text.data(), file.m_size));
        file.close();
        return text;
    }

    FrameworkTest::ScratchFolder m_folder;
};

TEST_F(FileSystem, RegistryServesByFileNamePartFromAnyFolder) {
    const std::string path = m_folder.write("sub/shared.txt", bytesOf("registered"));
    FMemoryFile* entry = loadMemoryFile(path.c_str(), 0, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_references, 1);
    EXPECT_EQ(loadMemoryFile(path.c_str(), 0, 0), entry);
    EXPECT_EQ(entry->m_references, 2);
    std::filesystem::remove(path);
    EXPECT_EQ(readAll("elsewhere/SHARED.TXT"), "registered");
    std::uint32_t size = 0;
    EXPECT_TRUE(FFile::fileExists("x\\shared.txt", 0, &size));
    EXPECT_EQ(size, 10u);
    entry->release();
    releaseMemoryFile("other/shared.txt");
    EXPECT_FALSE(FFile::fileExists("x/shared.txt", 0, nullptr));
    releaseMemoryFile("never/registered.txt");
}

TEST_F(FileSystem, MemoryFileReadsAndSeeks) {
    const std::string path = m_folder.write("m.txt", bytesOf("0123456789"));
    ASSERT_NE(loadMemoryFile(path.c_str(), 0, 0), nullptr);
    FFile file;
    ASSERT_TRUE(file.open("m.txt", 0));
    char text[16] = {};
    EXPECT_EQ(file.seek(7, 0), 7u);
    EXPECT_EQ(file.read(text, 16), 3u);
    EXPECT_STREQ(text, "789");
    EXPECT_EQ(file.read(text, 1), 0u);
    EXPECT_EQ(file.seek(-4, 1), static_cast<std::uint32_t>(-4));
    EXPECT_EQ(file.tell(), 6u);
    EXPECT_EQ(file.write("x", 1), 0u);
    file.close();
    EXPECT_FALSE(file.isOpen());
    releaseMemoryFile(path.c_str());
}

TEST_F(FileSystem, DiskLookupFoldersAndEmptyFiles) {
    const std::string empty = m_folder.write("empty.bin", {});
    std::uint32_t size = 99;
    EXPECT_TRUE(FFile::fileExists(m_folder.path().string().c_str(), 0, &size));
    EXPECT_TRUE(FFile::fileExists(empty.c_str(), 0, &size));
    EXPECT_EQ(size, 0u);
    std::uint8_t* buffer = nullptr;
    EXPECT_EQ(readWholeFile(empty.c_str(), &buffer, 0, 16), 0u);
    EXPECT_EQ(buffer, nullptr);
    const std::uint32_t id = requestAsyncFileLoad(empty.c_str(), 0, false);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(settle(id), -1);
    releaseAsyncFileRequest(id);
    EXPECT_FALSE(FFile::fileExists(m_folder.file("missing").c_str(), 0, nullptr));
    EXPECT_FALSE(loadPNG(nullptr, m_folder.file("missing.png").c_str()));
}

TEST_F(FileSystem, DiskFilesOf4GiBOrMoreAreRefused) {
    // Sparse files: the sizes cost no disk space.
    const std::string below = m_folder.write("below.bin", {});
    const std::string huge = m_folder.write("huge.pkg", {});
    std::filesystem::resize_file(below, 0xFFFFFFFFull);
    std::filesystem::resize_file(huge, 0x100000000ull);
    FFile file;
    EXPECT_TRUE(file.open(below.c_str(), 0));
    EXPECT_EQ(file.m_size, 0xFFFFFFFFu);
    file.close();
    EXPECT_FALSE(file.open(huge.c_str(), 0));
    FPackedFile archive;
    EXPECT_EQ(archive.mount(huge.c_str(), 0), 9);
    EXPECT_EQ(mountPackedFile(huge.c_str(), 0, true, false), nullptr);
}

TEST_F(FileSystem, RequestsAreServedOnceAndReleased) {
    const std::string path = m_folder.write("req.bin", bytesOf("request body"));
    const std::uint32_t id = requestAsyncFileLoad(path.c_str(), 0, false);
    EXPECT_EQ(id, nameHashText(path.c_str()));
    EXPECT_EQ(requestAsyncFileLoad(path.c_str(), 0, false), 0u);
    ASSERT_EQ(settle(id), 0);
    EXPECT_EQ(readAll("req.bin"), "request body");
    FFileRequest* request = findFileRequest(id, true);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->m_state, 0);
    unlockFileRequests();
    releaseAsyncFileRequest(id);
    EXPECT_EQ(getAsyncFileState(id), -2);
    EXPECT_FALSE(FFile::fileExists("req.bin", 0, nullptr));
}

TEST_F(FileSystem, PendingReleaseLeavesNoEntryBehind) {
    // A large file keeps the worker busy long enough to release first.
    const std::string big = m_folder.write("big.bin", FrameworkTest::sampleBytes(8 << 20));
    const std::string small = m_folder.write("small.bin", bytesOf("s"));
    const std::uint32_t bigId = requestAsyncFileLoad(big.c_str(), 0, false);
    const std::uint32_t smallId = requestAsyncFileLoad(small.c_str(), 0, false);
    releaseAsyncFileRequest(smallId);
    EXPECT_EQ(getAsyncFileState(smallId), -2);
    ASSERT_EQ(settle(bigId), 0);
    releaseAsyncFileRequest(bigId);
    // The worker serves in order; a fresh request behind both proves it is past them.
    const std::string marker = m_folder.write("after.bin", bytesOf("a"));
    const std::uint32_t markerId = requestAsyncFileLoad(marker.c_str(), 0, false);
    ASSERT_EQ(settle(markerId), 0);
    releaseAsyncFileRequest(markerId);
    std::filesystem::remove(small);
    EXPECT_FALSE(FFile::fileExists("small.bin", 0, nullptr));
}

TEST_F(FileSystem, AutoReleasedRequestKeepsItsEntry) {
    const std::string path = m_folder.write("auto.bin", bytesOf("kept"));
    const std::uint32_t id = requestAsyncFileLoad(path.c_str(), 0, true);
    ASSERT_NE(id, 0u);
    for (int tries = 0; tries < 5000 && getAsyncFileState(id) != -2; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(getAsyncFileState(id), -2);
    std::filesystem::remove(path);
    EXPECT_EQ(readAll("auto.bin"), "kept");
    releaseMemoryFile("auto.bin");
}

// A second thread registers and releases memory files, as the DLC thread
// does, while this one requests and reads; every other round it takes the
// very entries the requests register, so their counts race on one entry.
TEST_F(FileSystem, RegistryAndRequestsFromTwoThreads) {
    constexpr int kFiles = 8;
    for (int index = 0; index < kFiles; ++index) {
        m_folder.write("r" + std::to_string(index) + ".bin", bytesOf("request" + std::to_string(index)));
        m_folder.write("d" + std::to_string(index) + ".bin", bytesOf("dlc" + std::to_string(index)));
    }
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::thread dlc([&] {
        for (int round = 0; round < 400 && !stop; ++round) {
            const bool shared = round % 2 == 1;
            const std::string path = m_folder.file((shared ? "r" : "d") + std::to_string(round % kFiles) + ".bin");
            FMemoryFile* entry = loadMemoryFile(path.c_str(), 0, 0);
            if (entry == nullptr || entry->m_size != (shared ? 8u : 4u)) {
                ++failures;
            }
            if (entry != nullptr) {
                entry->release();
            }
        }
    });
    for (int round = 0; round < 200; ++round) {
        const std::string name = "r" + std::to_string(round % kFiles) + ".bin";
        const std::uint32_t id = requestAsyncFileLoad(m_folder.file(name).c_str(), 0, false);
        if (id == 0 || settle(id) != 0 || readAll(name.c_str()) != "request" + std::to_string(round % kFiles)) {
            ++failures;
        }
        releaseAsyncFileRequest(id);
    }
    stop = true;
    dlc.join();
    EXPECT_EQ(failures.load(), 0);
}

// Starts both callers at once, many times over: one path asked for by two
// threads is queued once, served once, and leaves one reference behind.
TEST_F(FileSystem, TwoThreadsAskingForOnePathQueueItOnce) {
    const std::string path = m_folder.write("twice.bin", bytesOf("asked twice"));
    const std::uint32_t expected = nameHashText(path.c_str());
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> ready{0};
        std::uint32_t ids[2] = {};
        auto ask = [&](int which) {
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            ids[which] = requestAsyncFileLoad(path.c_str(), 0, false);
        };
        std::thread other(ask, 1);
        ask(0);
        other.join();
        ASSERT_EQ((ids[0] == expected) + (ids[1] == expected), 1) << ids[0] << " " << ids[1];
        ASSERT_EQ(ids[0] + ids[1], expected) << "the other caller is answered 0";
        ASSERT_EQ(settle(expected), 0);
        const FMemoryFile* entry = findMemoryFile("twice.bin", nullptr);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->m_references, 1) << "served once";
        releaseAsyncFileRequest(expected);
        ASSERT_EQ(getAsyncFileState(expected), -2) << "no second request stays queued";
        ASSERT_EQ(findMemoryFile("twice.bin", nullptr), nullptr);
    }
}

// A request released while the worker reads it and asked again at once is
// its own request: the worker drops the first read and serves the second.
TEST_F(FileSystem, ARequestAskedAgainWhileItsFirstIsReadIsServedOnItsOwn) {
    const std::string big = m_folder.write("again.bin", FrameworkTest::sampleBytes(8 << 20));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::uint32_t id = requestAsyncFileLoad(big.c_str(), 0, false);
        ASSERT_NE(id, 0u);
        releaseAsyncFileRequest(id);
        ASSERT_EQ(requestAsyncFileLoad(big.c_str(), 0, false), id);
        ASSERT_EQ(settle(id), 0);
        const FMemoryFile* entry = findMemoryFile("again.bin", nullptr);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_references, 1);
        releaseAsyncFileRequest(id);
        EXPECT_EQ(findMemoryFile("again.bin", nullptr), nullptr);
    }
}

// The owner of a registry entry releases it on another thread while a file
// opened on it is read: the open file keeps the bytes until it is closed,
// and the entry goes with that close.
TEST_F(FileSystem, AnOpenFileKeepsItsMemoryEntryWhileTheOwnerReleasesIt) {
    const PkgTool::Bytes bytes = FrameworkTest::sampleBytes(1 << 16);
    const std::string path = m_folder.write("held.bin", bytes);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        FMemoryFile* entry = loadMemoryFile(path.c_str(), 0, 0);
        ASSERT_NE(entry, nullptr);
        FFile file;
        ASSERT_TRUE(file.open("elsewhere/held.bin", 0));
        std::thread owner([entry] { entry->release(); });
        std::string read(bytes.size(), '\0');
        std::uint32_t got = 0;
        while (got < bytes.size()) {
            const std::uint32_t n = file.read(read.data() + got, 997);
            ASSERT_NE(n, 0u);
            got += n;
        }
        owner.join();
        EXPECT_EQ(read, std::string(bytes.begin(), bytes.end()));
        EXPECT_NE(findMemoryFile("held.bin", nullptr), nullptr) << "the open file holds it";
        file.close();
        EXPECT_EQ(findMemoryFile("held.bin", nullptr), nullptr) << "the close was the last reference";
    }
}

// termFileSystem while another thread still holds a registry entry (and an
// open file on another): the holder reads on and releases after the end,
// every lock still works, the entries are freed, and a new start finds the
// registry empty. A release after that is a logged no-op.
TEST_F(FileSystem, EntriesHeldPastTheEndAreReleasedSafely) {
    const std::string first = m_folder.write("kept1.bin", bytesOf("first kept"));
    const std::string second = m_folder.write("kept2.bin", bytesOf("second kept"));
    ZizuzTest::RecordingSink sink;
    // The first entry is a request's, which the end releases, and the
    // holder's; the second one loaded here, and the holder's open file's.
    const std::uint32_t id = requestAsyncFileLoad(first.c_str(), 0, false);
    ASSERT_EQ(settle(id), 0);
    FMemoryFile* entry = loadMemoryFile(first.c_str(), 0, 0);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(loadMemoryFile(second.c_str(), 0, 0), nullptr);
    FFile file;
    ASSERT_TRUE(file.open("kept2.bin", 0));
    std::atomic<bool> ended{false};
    std::string seen;
    std::thread holder([&] {
        while (!ended.load()) {
        }
        seen.assign(reinterpret_cast<const char*>(entry->m_data), entry->m_size);
        char text[16] = {};
        seen += "|" + std::string(text, file.read(text, sizeof text));
        entry->release();
        file.close();
    });
    ASSERT_EQ(termFileSystem(), 0);
    ended = true;
    holder.join();
    EXPECT_EQ(seen, "first kept|second kept");
    EXPECT_TRUE(sink.contains(1, "2 memory files are still held"));
    EXPECT_FALSE(sink.contains(7, "ERROR")) << "no lock on a destroyed mutex";
    releaseMemoryFile(first.c_str());
    EXPECT_TRUE(sink.contains(1, "releaseMemoryFile: the file system has ended"));
    ASSERT_EQ(initFileSystem(), 0);
    EXPECT_EQ(findMemoryFile("kept1.bin", nullptr), nullptr);
    EXPECT_EQ(findMemoryFile("kept2.bin", nullptr), nullptr);
}

// A start while an entry from the last run is still held carries on with that
// registry: the entry stays found and its release frees it.
TEST_F(FileSystem, AStartWhileAnEntryIsHeldKeepsTheRegistry) {
    const std::string path = m_folder.write("carried.bin", bytesOf("carried"));
    // One reference the end drops, and a holder's.
    ASSERT_NE(loadMemoryFile(path.c_str(), 0, 0), nullptr);
    FMemoryFile* entry = loadMemoryFile(path.c_str(), 0, 0);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(termFileSystem(), 0);
    ASSERT_EQ(initFileSystem(), 0);
    std::filesystem::remove(path);
    EXPECT_EQ(readAll("carried.bin"), "carried");
    std::thread holder([entry] { entry->release(); });
    holder.join();
    EXPECT_EQ(findMemoryFile("carried.bin", nullptr), nullptr);
}

TEST(FileSystemPool, ImagesComeFromTheFilePool) {
    FrameworkTest::ScratchFolder folder;
    setFilePoolSize(1 << 20);
    ASSERT_EQ(initFileSystem(), 0);
    ASSERT_NE(getFilePool(), nullptr);
    const std::string path = folder.write("pooled.bin", bytesOf("pooled bytes"));
    FMemoryFile* entry = loadMemoryFile(path.c_str(), 0, 16);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->m_fromPool);
    entry->release();
    termFileSystem();
    setFilePoolSize(0);
    EXPECT_EQ(getFilePool(), nullptr);
}

}  // namespace
