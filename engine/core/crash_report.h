// The crash report of engine threads: a back-trace of the program's own
// frames shown in an error box, then the end of the process.
#pragma once

#include <cstdint>

namespace Platform {
struct CrashInfo;
}

namespace Zizuz {
namespace PThreadWin32 {

constexpr std::uint32_t kCrashReportSize = 16384;
constexpr std::uint32_t kCrashLineSize = 256;
constexpr std::uint32_t kCrashFrameCount = 64;
constexpr std::uint32_t kProgramPathSize = 260;

// Reports the crash of the calling thread; returns only when no report could
// be made (1), and then the fault takes its default course.
std::uint32_t reportCrash(const Platform::CrashInfo* info);
// As reportCrash with the program's full path given. Only the first crashing
// thread reports; any other waits here until the process has ended.
std::uint32_t reportStackBackTrace(const Platform::CrashInfo* info, const char* programPath);

}  // namespace PThreadWin32
}  // namespace Zizuz
