// pkg: writes, lists, extracts and damages ".pkg" archives. Listing and
// extraction go through the game's own reader, so a damaged archive shows
// the reader's result code and log line.
//   pkg create OUT [-m stored|hash|lz|lzhash|lz4|zstd|zstd-unsized] FILE... [--asset SYMBOL CLUSTER[:TYPE]...]
//   pkg list FILE
//   pkg extract FILE [NAME] DIR
//   pkg damage IN KIND [ROW] OUT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "framework/core/name_hash.h"
#include "framework/core/packed_file.h"
#include "platform/os/file_system.h"
#include "tools/pkg/pkg_writer.h"

namespace {

// Keeps the reader's last complaint so that failures name its line.
class ReaderLog : public Zizuz::PTTYCallback {
public:
    // Only levels 1, 3 and 6 are kept, and each kept line replaces the one before it. Callers
    // clear m_last before a step, so that whatever it holds afterwards came from that step.
    void output(std::uint32_t level, const char* text) override {
        if (level == 1 || level == 3 || level == 6) {
            m_last = text;
        }
    }
    // Every level is reported as enabled, which leaves the choice to the test in output.
    bool isLevelEnabled(std::uint32_t) override { return true; }
    std::string m_last;
};

int usage() {
    std::fprintf(stderr,
                 "usage: pkg create OUT [-m stored|hash|lz|lzhash|lz4|zstd|zstd-unsized] FILE... [--asset SYMBOL CLUSTER[:TYPE]...]\n"
                 "       pkg list FILE\n"
                 "       pkg extract FILE [NAME] DIR\n"
                 "       pkg damage IN KIND [ROW] OUT   (KIND: truncate flip-hash unpacked-size offset-past-end\n"
                 "                                        table-past-end count-zero count-overflow)\n");
    // Status 2 marks a wrong command line; work that was understood but failed gives 1.
    return 2;
}

// Matches the whole name, case included. On an unknown name *method keeps its old value and the
// result is false.
bool parseMethod(const std::string& text, PkgTool::Method* method) {
    static const struct {
        const char* name;
        PkgTool::Method method;
    } kMethods[] = {
        {"stored", PkgTool::Method::Stored}, {"hash", PkgTool::Method::StoredWithHash},
        {"lz", PkgTool::Method::MarkerLz},   {"lzhash", PkgTool::Method::MarkerLzWithHash},
        {"lz4", PkgTool::Method::Lz4},       {"zstd", PkgTool::Method::Zstd},
        {"zstd-unsized", PkgTool::Method::ZstdUnsized},
    };
    for (const auto& entry : kMethods) {
        if (text == entry.name) {
            *method = entry.method;
            return true;
        }
    }
    return false;
}

// Cuts after the last slash or backslash, whichever comes later: "a\b/c.bin" gives "c.bin". A path
// without either comes back whole.
std::string baseName(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Returns an exit status, 0 or 1, and appends to entries only when both checks have passed, so a
// failed file leaves the list as it was.
int addFile(std::vector<PkgTool::Entry>& entries, const std::string& path, PkgTool::Method method) {
    PkgTool::Entry entry;
    entry.name = baseName(path);
    entry.method = method;
    // A table row has 64 bytes for the name, the last one a zero. writePackage would cut a longer
    // name at 63 characters without a word, so it is refused here.
    if (entry.name.size() > 63) {
        std::fprintf(stderr, "pkg: name longer than 63 characters: %s\n", entry.name.c_str());
        return 1;
    }
    if (!PkgTool::readFileBytes(path, entry.data)) {
        std::fprintf(stderr, "pkg: cannot read %s\n", path.c_str());
        return 1;
    }
    entries.push_back(std::move(entry));
    return 0;
}

// Arguments are taken strictly from left to right, and -m holds for the files after it until the
// next -m. With "a.bin -m lz b.bin --asset hero c.xml:mesh", a.bin is stored plain, b.bin and
// c.xml are packed with marker LZ, and so is the index, which takes the last method set.
int create(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string out = argv[2];
    PkgTool::Method method = PkgTool::Method::Stored;
    std::vector<PkgTool::Entry> entries;
    std::vector<PkgTool::IndexAsset> assets;
    for (int index = 3; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "-m" && index + 1 < argc) {
            if (!parseMethod(argv[++index], &method)) {
                return usage();
            }
        } else if (argument == "--asset" && index + 1 < argc) {
            // Opens a new asset with no clusters. From here on, arguments that are not options are
            // clusters of the latest asset, so plain files have to come before the first --asset.
            assets.push_back({argv[++index], {}});
        } else if (!assets.empty()) {
            // CLUSTER[:TYPE]: listed in the index and packed under its file name.
            const std::size_t colon = argument.rfind(':');
            // The last colon separates the type: "fx/c.xml:mesh" gives the path "fx/c.xml" and the
            // type "mesh". Without a colon the type stays empty and the index leaves the attribute
            // out.
            PkgTool::IndexCluster cluster{argument, ""};
            if (colon != std::string::npos) {
                cluster.path = argument.substr(0, colon);
                cluster.type = argument.substr(colon + 1);
            }
            assets.back().clusters.push_back(cluster);
            // The comparison uses the bare file name because that is what the archive stores. A
            // cluster shared by two assets is therefore listed under both but packed once.
            bool packed = false;
            for (const PkgTool::Entry& entry : entries) {
                packed = packed || entry.name == baseName(cluster.path);
            }
            if (!packed && addFile(entries, cluster.path, method) != 0) {
                return 1;
            }
        } else if (addFile(entries, argument, method) != 0) {
            return 1;
        }
    }
    if (!assets.empty()) {
        // The index goes in last, when the cluster lists are complete.
        entries.push_back(PkgTool::assetIndexEntry(assets, method));
    }
    if (entries.empty()) {
        std::fprintf(stderr, "pkg: nothing to pack\n");
        return 1;
    }
    // OUT is opened only here, after all inputs have been read, so an earlier failure leaves an
    // existing file untouched.
    if (!PkgTool::writeFileBytes(out, PkgTool::writePackage(entries))) {
        std::fprintf(stderr, "pkg: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// The log must already be installed as the TTY callback, since the text printed after the code is
// the line it caught during mount. The reader's code is passed back, 0 meaning mounted.
int mountForReading(FPackedFile& archive, const char* path, ReaderLog& log) {
    const int result = archive.mount(path, 0);
    if (result != 0) {
        std::fprintf(stderr, "pkg: error %d: %s", result, log.m_last.empty() ? "\n" : log.m_last.c_str());
    }
    return result;
}

// Checks each entry by really extracting it and throwing the data away. The exit status tells only
// whether the archive mounted; trouble with a single entry shows in its own row.
int list(const char* path) {
    ReaderLog log;
    Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&log);
    FPackedFile archive;
    int status = mountForReading(archive, path, log) == 0 ? 0 : 1;
    // The status test keeps the loop from asking an archive that did not mount for its entries.
    for (std::uint32_t index = 0; status == 0 && index < archive.entryCount(); ++index) {
        const FPackedFileEntry& entry = archive.entry(index);
        // Without this, a complaint about one entry would also mark the entries after it.
        log.m_last.clear();
        std::uint8_t* buffer = nullptr;
        std::uint32_t size = 0;
        const int result = archive.extract(&buffer, &size, entry.m_name);
        // The buffer comes from the engine's reader, so it goes back through the engine's operator
        // delete rather than delete[].
        Zizuz::PMemoryBase::operator delete(buffer);
        // Three outcomes: a nonzero code is "error", a zero code with a kept log line is
        // "mismatch", and a zero code with no line is "ok".
        const char* check = result != 0 ? "error" : !log.m_last.empty() ? "mismatch" : "ok";
        std::printf("%-40s flags=0x%02x unpacked=%u packed=%u offset=%u %s", entry.m_name, entry.m_flags,
                    entry.m_unpackedSize, entry.m_packedSize, entry.m_offset, check);
        if (result != 0 || !log.m_last.empty()) {
            std::printf(" (%d: %s)", result, log.m_last.empty() ? "" : log.m_last.c_str());
            // A logged line may bring its own line break; one is added only where it is absent, so
            // that each entry ends its row.
            if (log.m_last.empty() || log.m_last.back() != '\n') {
                std::printf("\n");
            }
        } else {
            std::printf("\n");
        }
    }
    archive.close();
    // The callback points at a local object, so the previous one must be back in place before this
    // function returns.
    Zizuz::setTTYCallback(previous);
    return status;
}

// A null name selects all entries; otherwise only entries whose name matches exactly are written.
int extract(const char* path, const char* name, const char* folder) {
    ReaderLog log;
    Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&log);
    FPackedFile archive;
    int status = mountForReading(archive, path, log) == 0 ? 0 : 1;
    Platform::createDirectory(folder, true);
    for (std::uint32_t index = 0; status == 0 && index < archive.entryCount(); ++index) {
        const FPackedFileEntry& entry = archive.entry(index);
        if (name != nullptr && std::strcmp(name, entry.m_name) != 0) {
            continue;
        }
        log.m_last.clear();
        std::uint8_t* buffer = nullptr;
        std::uint32_t size = 0;
        const int result = archive.extract(&buffer, &size, entry.m_name);
        if (result != 0) {
            std::fprintf(stderr, "pkg: error %d: %s", result, log.m_last.c_str());
            // The loop condition tests status, so the continue below ends the loop: the first
            // failure stops the extraction, and files written before it stay.
            status = 1;
            continue;
        }
        // Entry names carry no folders; one that tries is refused.
        if (std::strchr(entry.m_name, '/') != nullptr || std::strchr(entry.m_name, '\\') != nullptr ||
            std::strcmp(entry.m_name, "..") == 0 || entry.m_name[0] == '\0') {
            std::fprintf(stderr, "pkg: refusing entry name %s\n", entry.m_name);
            // The name is checked after extraction, so this path has a buffer to release too.
            Zizuz::PMemoryBase::operator delete(buffer);
            status = 1;
            continue;
        }
        // The data is copied first, so the engine's buffer can be released before the write,
        // whatever the write returns.
        PkgTool::Bytes bytes(buffer, buffer + size);
        Zizuz::PMemoryBase::operator delete(buffer);
        if (!PkgTool::writeFileBytes(std::string(folder) + "/" + entry.m_name, bytes)) {
            std::fprintf(stderr, "pkg: cannot write %s\n", entry.m_name);
            status = 1;
        }
    }
    archive.close();
    Zizuz::setTTYCallback(previous);
    return status;
}

// Five arguments mean IN KIND OUT and six mean IN KIND ROW OUT, so OUT is read from the end. The
// change is made in memory and IN is only read.
int damage(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        return usage();
    }
    PkgTool::Damage kind{};
    if (!PkgTool::parseDamage(argv[3], &kind)) {
        return usage();
    }
    // A row that is left out, or that does not start with a number, becomes row 0.
    const std::uint32_t row = argc == 6 ? static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10)) : 0;
    PkgTool::Bytes image;
    if (!PkgTool::readFileBytes(argv[2], image)) {
        std::fprintf(stderr, "pkg: cannot read %s\n", argv[2]);
        return 1;
    }
    if (!PkgTool::damagePackage(image, kind, row)) {
        std::fprintf(stderr, "pkg: that damage does not apply to %s\n", argv[2]);
        return 1;
    }
    return PkgTool::writeFileBytes(argv[argc - 1], image) ? 0 : 1;
}

}  // namespace

// The commands with a fixed shape are matched together with their argument count, so a wrong count
// falls through to usage; create and damage check their own.
int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    if (command == "create") {
        return create(argc, argv);
    }
    if (command == "list" && argc == 3) {
        return list(argv[2]);
    }
    if (command == "extract" && (argc == 4 || argc == 5)) {
        // The optional NAME stands before DIR, so DIR is taken from the end and NAME is null when
        // absent.
        return extract(argv[2], argc == 5 ? argv[3] : nullptr, argv[argc - 1]);
    }
    if (command == "damage") {
        return damage(argc, argv);
    }
    return usage();
}
