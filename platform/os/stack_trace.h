// Stack capture and symbols: the return addresses of the calling thread and,
// for each, its module, function name (demangled) and source line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// Stores up to framesToCapture addresses, the caller's own frame first (after
// skipping framesToSkip), and returns how many were stored.
std::uint32_t captureStackBackTrace(std::uint32_t framesToSkip, std::uint32_t framesToCapture, void** frames);

// True for the run-time start-up function below which the stack belongs to the
// system's program start-up.
bool isRuntimeStartupSymbol(const char* symbolName);
// True for functions of this platform layer, which crash reports leave out.
bool isPlatformSymbol(const char* symbolName);

// Resolves captured addresses. Names are cut to the buffer size.
class SymbolEngine {
public:
    SymbolEngine() = default;
    ~SymbolEngine();
    SymbolEngine(const SymbolEngine&) = delete;
    SymbolEngine& operator=(const SymbolEngine&) = delete;

    // Loads the modules of this process; false when that fails.
    bool initialize();
    void cleanup();

    // The module's file name without folder and extension.
    bool getModuleName(const void* frame, char* buffer, std::size_t size);
    // The function's qualified name without its parameter list.
    bool getSymbolName(const void* frame, char* buffer, std::size_t size);
    bool getSourceLine(const void* frame, std::uint32_t* line);

private:
    void* m_session = nullptr;
};

}  // namespace Platform
