// The demo data for tests that each start from a fresh folder: the files are
// built once a build for each program and set of options (in the folder the
// build's test processes share, tests/support/shared_test_folder.h; once a
// process when run without one) and written into every folder asked for.
// Their bytes depend neither on the folder nor on the run
// (DemoData.TheCommandWritesTheSameBytesEveryRun), and building them took
// two thirds of each title test's time, seconds under the sanitizers.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/support/shared_test_folder.h"
#include "tools/demo/demo_data.h"

namespace DemoTest {

// What DemoTool::buildDemoData builds with these options, built on the first
// call in this process. Null with the problem when the build fails (a failed
// build is tried again on the next call).
inline const std::vector<DemoTool::DemoFile>* builtDemoFiles(std::string* problem, const DemoTool::DemoOptions& options) {
    static std::vector<std::pair<DemoTool::DemoOptions, std::vector<DemoTool::DemoFile>>> built;
    for (const auto& [builtOptions, builtFiles] : built) {
        if (builtOptions == options) {
            return &builtFiles;
        }
    }
    std::vector<DemoTool::DemoFile> made;
    if (!DemoTool::buildDemoData(made, problem, options)) {
        return nullptr;
    }
    return &built.emplace_back(options, std::move(made)).second;
}

// What DemoTool::writeDemoData writes below root. False with the problem
// when the build or a write fails.
inline bool writeDemoData(const std::string& root, std::string* problem, const DemoTool::DemoOptions& options = {}) {
    const std::string program = ZizuzTest::ownProgramPath();
    const std::string slot = "demo writer of " + program + "\nencounter " + (options.encounter ? "1" : "0") + " fonts " +
                             (options.fonts ? "1" : "0");
    std::string failure;
    const ZizuzTest::SharedFolderUse shared = ZizuzTest::useSharedTestFolder(
        slot, program.empty() ? std::string() : ZizuzTest::fileIdentity(program),
        [&](const std::filesystem::path& folder) {
            const std::vector<DemoTool::DemoFile>* files = builtDemoFiles(&failure, options);
            return files != nullptr && DemoTool::writeDemoFiles(folder.string(), *files, &failure);
        },
        [&](const std::filesystem::path& folder) {
            std::error_code error;
            std::filesystem::create_directories(root, error);
            std::filesystem::copy(folder, root,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing,
                                  error);
            if (error) {
                failure = "copying the demo data into " + root + ": " + error.message();
            }
            return !error;
        });
    if (shared == ZizuzTest::SharedFolderUse::kNoSharedRoot) {
        const std::vector<DemoTool::DemoFile>* files = builtDemoFiles(problem, options);
        return files != nullptr && DemoTool::writeDemoFiles(root, *files, problem);
    }
    if (shared == ZizuzTest::SharedFolderUse::kFailed && problem != nullptr) {
        *problem = failure;
    }
    return shared == ZizuzTest::SharedFolderUse::kUsed;
}

}  // namespace DemoTest
