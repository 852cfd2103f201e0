// The demo data for tests that each start from a fresh folder: the files are
// built once a process for each set of options and written into every
// folder asked for. Their bytes depend neither on the folder nor on the run
// (DemoData.TheCommandWritesTheSameBytesEveryRun), and building them took
// two thirds of each title test's time, seconds under the sanitizers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTest {

// What DemoTool::writeDemoData writes below root, built on the first call
// with these options. False with the problem when the build or a write fails
// (a failed build is tried again on the next call).
inline bool writeDemoData(const std::string& root, std::string* problem, const DemoTool::DemoOptions& options = {}) {
    static std::vector<std::pair<DemoTool::DemoOptions, std::vector<DemoTool::DemoFile>>> built;
    const std::vector<DemoTool::DemoFile>* files = nullptr;
    for (const auto& [builtOptions, builtFiles] : built) {
        if (builtOptions == options) {
            files = &builtFiles;
        }
    }
    if (files == nullptr) {
        std::vector<DemoTool::DemoFile> made;
        if (!DemoTool::buildDemoData(made, problem, options)) {
            return false;
        }
        files = &built.emplace_back(options, std::move(made)).second;
    }
    return DemoTool::writeDemoFiles(root, *files, problem);
}

}  // namespace DemoTest
