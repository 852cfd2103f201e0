// A folder the test processes of one build folder share: what is costly to
// make and the same for every process (the demo data, seconds under the
// sanitizers) is made once a build instead of once a process. CTest names
// the place (KORVANE_TEST_SHARED_DIR, set for every test program); a program
// run by hand, without it, has no shared folder and makes its own.
//
// A folder belongs to a slot (what is made, for which program) and carries
// the identity of what made it (the program's size and time): a program
// built again makes its slot's folder afresh, so a developer's build folder
// holds one folder a slot, never one a build. Making and using a slot's
// folder hold its lock, so that processes running side by side never see a
// half-made one and the first of them makes it for the others.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

namespace ZizuzTest {

// The place CTest gives the build's test processes, empty without one.
inline std::filesystem::path sharedTestRoot() {
    const char* root = std::getenv("KORVANE_TEST_SHARED_DIR");
    return root != nullptr && root[0] != '\0' ? std::filesystem::path(root) : std::filesystem::path();
}

// A file's size and modification time as one string ("" when it cannot be
// read): what tells a program or command built again from the one before.
inline std::string fileIdentity(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return "";
    }
    const auto time = std::filesystem::last_write_time(file, error);
    if (error) {
        return "";
    }
    return std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
}

// The running program's file ("" when it cannot be read).
inline std::string ownProgramPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

// A slot's folder name: FNV-1a of the slot in hex, the same in every run.
inline std::string sharedSlotName(const std::string& slot) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : slot) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char name[17];
    std::snprintf(name, sizeof(name), "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

// How a shared folder was used.
enum class SharedFolderUse {
    kNoSharedRoot,  // no place was given (or it cannot be written): nothing ran
    kUsed,          // make (when needed) and use succeeded
    kFailed,        // make or use failed
};

// Runs use(folder) on the slot's folder under the shared root, after
// make(folder) has filled it in an empty folder when it is missing, was
// left half-made, or was made for another identity. A failed make leaves
// no folder behind. An empty identity (one that cannot be read) shares
// nothing.
inline SharedFolderUse useSharedTestFolder(const std::string& slot, const std::string& identity,
                                           const std::function<bool(const std::filesystem::path&)>& make,
                                           const std::function<bool(const std::filesystem::path&)>& use) {
    const std::filesystem::path root = sharedTestRoot();
    if (root.empty() || identity.empty()) {
        return SharedFolderUse::kNoSharedRoot;
    }
    std::error_code error;
    std::filesystem::create_directories(root, error);
    const std::string name = sharedSlotName(slot);
    const std::filesystem::path folder = root / name;
    const std::filesystem::path made = root / (name + ".made");
    const int lock = ::open((root / (name + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) {
        return SharedFolderUse::kNoSharedRoot;
    }
    if (::flock(lock, LOCK_EX) != 0) {
        ::close(lock);
        return SharedFolderUse::kNoSharedRoot;
    }
    // The mark holds the slot and the identity; it is written only once the
    // folder is complete.
    const std::string mark = slot + "\n" + identity + "\n";
    std::string found;
    if (std::ifstream in{made, std::ios::binary}; in) {
        found.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool ready = found == mark && std::filesystem::is_directory(folder, error);
    if (!ready) {
        std::filesystem::remove(made, error);
        std::filesystem::remove_all(folder, error);
        std::filesystem::create_directories(folder, error);
        if (!error && make(folder)) {
            std::ofstream out{made, std::ios::binary | std::ios::trunc};
            out << mark;
            ready = static_cast<bool>(out.flush());
        }
        if (!ready) {
            std::filesystem::remove(made, error);
            std::filesystem::remove_all(folder, error);
        }
    }
    const bool used = ready && use(folder);
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return used ? SharedFolderUse::kUsed : SharedFolderUse::kFailed;
}

}  // namespace ZizuzTest
