// Stack capture and symbols on Linux.
// Implements: capture with backtrace (dropping this layer's own frames, also
// behind a sanitizer's interceptor); module names from libdw's view of the
// process maps, else dladdr; function names from the symbol tables through
// libdw, else dladdr, demangled and cut before the parameter list; source
// lines from libdw's line tables. Return addresses are looked up one byte
// back, so a call on the last line of a block names its own line; the
// faulting instruction of a crash is looked up as it is.
// Does not: read separate debug files from the network; walk the stacks of
// other threads.
#include "platform/os/stack_trace.h"

#include <cstdlib>
#include <cstring>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <unistd.h>

#include "platform/os/linux/crash_state.h"

namespace Platform {
namespace {

constexpr std::uint32_t kMaximumCapture = 256;

char* g_debugInfoPath = nullptr;
const Dwfl_Callbacks kCallbacks = {
    dwfl_linux_proc_find_elf,
    dwfl_standard_find_debuginfo,
    nullptr,
    &g_debugInfoPath,
};

Dwfl* dwflOf(void* session) {
    return static_cast<Dwfl*>(session);
}

Dwfl_Module* moduleAt(void* session, Dwarf_Addr address) {
    return session != nullptr ? dwfl_addrmodule(dwflOf(session), address) : nullptr;
}

Dwarf_Addr lookupAddress(const void* frame) {
    const auto address = reinterpret_cast<Dwarf_Addr>(frame);
    return frame == currentFaultInstruction() || address == 0 ? address : address - 1;
}

// Stores the first length characters of text, cut to the buffer.
void storeCut(char* buffer, std::size_t size, const char* text, std::size_t length) {
    if (length > size - 1) {
        length = size - 1;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The length of a demangled name up to its parameter list: "ns::f<int>(int)
// const" gives the length of "ns::f<int>". Anonymous namespaces, lambdas and
// operator names keep their own parentheses.
std::size_t nameLength(const char* name) {
    static const char kAnonymous[] = "(anonymous namespace)";
    int depth = 0;
    const char* cursor = name;
    while (*cursor != '\0') {
        if (startsWith(cursor, kAnonymous)) {
            cursor += sizeof(kAnonymous) - 1;
            continue;
        }
        const bool wordStart = cursor == name || cursor[-1] == ':' || cursor[-1] == ' ';
        if (wordStart && startsWith(cursor, "operator")) {
            cursor += 8;
            if (startsWith(cursor, "()")) {
                cursor += 2;
            }
            while (*cursor != '\0' && std::strchr("+-*/%^&|~!=<>[],", *cursor) != nullptr) {
                ++cursor;
            }
            continue;
        }
        const char c = *cursor;
        if (c == '<' || c == '{') {
            ++depth;
        } else if ((c == '>' || c == '}') && depth > 0) {
            --depth;
        } else if (c == '(' && depth == 0) {
            break;
        }
        ++cursor;
    }
    return static_cast<std::size_t>(cursor - name);
}

void storeSymbol(const char* mangled, char* buffer, std::size_t size) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const char* name = status == 0 && demangled != nullptr ? demangled : mangled;
    const std::size_t length = nameLength(name);
    storeCut(buffer, size, name, length != 0 ? length : std::strlen(name));
    std::free(demangled);
}

// The file name without folder and extension.
void storeModuleName(const char* path, char* buffer, std::size_t size) {
    const char* slash = std::strrchr(path, '/');
    const char* base = slash != nullptr ? slash + 1 : path;
    const char* dot = std::strrchr(base, '.');
    storeCut(buffer, size, base,
             dot != nullptr && dot != base ? static_cast<std::size_t>(dot - base) : std::strlen(base));
}

}  // namespace

__attribute__((noinline)) std::uint32_t captureStackBackTrace(std::uint32_t framesToSkip,
                                                               std::uint32_t framesToCapture, void** frames) {
    if (frames == nullptr || framesToCapture == 0) {
        return 0;
    }
    void* raw[kMaximumCapture];
    const int got = ::backtrace(raw, static_cast<int>(kMaximumCapture));
    // The caller's frame is the one holding our return address; anything
    // before it is this function and an interceptor in front of backtrace.
    const void* caller = __builtin_return_address(0);
    std::uint32_t first = got > 0 ? 1 : 0;
    for (int i = 0; i < got; ++i) {
        if (raw[i] == caller) {
            first = static_cast<std::uint32_t>(i);
            break;
        }
    }
    first += framesToSkip;
    std::uint32_t stored = 0;
    for (std::uint32_t i = first; i < static_cast<std::uint32_t>(got) && stored < framesToCapture; ++i) {
        frames[stored++] = raw[i];
    }
    return stored;
}

bool isRuntimeStartupSymbol(const char* symbolName) {
    return symbolName != nullptr &&
           (std::strcmp(symbolName, "_start") == 0 || std::strcmp(symbolName, "__libc_start_main") == 0 ||
            std::strcmp(symbolName, "__libc_start_call_main") == 0);
}

bool isPlatformSymbol(const char* symbolName) {
    return symbolName != nullptr && startsWith(symbolName, "Platform::");
}

SymbolEngine::~SymbolEngine() {
    cleanup();
}

bool SymbolEngine::initialize() {
    cleanup();
    Dwfl* session = dwfl_begin(&kCallbacks);
    if (session == nullptr) {
        return false;
    }
    if (dwfl_linux_proc_report(session, ::getpid()) != 0 || dwfl_report_end(session, nullptr, nullptr) != 0) {
        dwfl_end(session);
        return false;
    }
    m_session = session;
    return true;
}

void SymbolEngine::cleanup() {
    if (m_session != nullptr) {
        dwfl_end(dwflOf(m_session));
        m_session = nullptr;
    }
}

bool SymbolEngine::getModuleName(const void* frame, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return false;
    }
    const Dwarf_Addr address = lookupAddress(frame);
    Dwfl_Module* module = moduleAt(m_session, address);
    const char* name =
        module != nullptr ? dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
                          : nullptr;
    if (name != nullptr && name[0] != '\0') {
        storeModuleName(name, buffer, size);
        return true;
    }
    Dl_info info;
    if (::dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] != '\0') {
        storeModuleName(info.dli_fname, buffer, size);
        return true;
    }
    return false;
}

bool SymbolEngine::getSymbolName(const void* frame, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return false;
    }
    const Dwarf_Addr address = lookupAddress(frame);
    Dwfl_Module* module = moduleAt(m_session, address);
    const char* name = module != nullptr ? dwfl_module_addrname(module, address) : nullptr;
    if (name != nullptr && name[0] != '\0') {
        storeSymbol(name, buffer, size);
        return true;
    }
    Dl_info info;
    if (::dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_sname != nullptr &&
        info.dli_sname[0] != '\0') {
        storeSymbol(info.dli_sname, buffer, size);
        return true;
    }
    return false;
}

bool SymbolEngine::getSourceLine(const void* frame, std::uint32_t* line) {
    if (line == nullptr) {
        return false;
    }
    const Dwarf_Addr address = lookupAddress(frame);
    Dwfl_Module* module = moduleAt(m_session, address);
    Dwfl_Line* source = module != nullptr ? dwfl_module_getsrc(module, address) : nullptr;
    int number = 0;
    if (source == nullptr || dwfl_lineinfo(source, nullptr, &number, nullptr, nullptr, nullptr) == nullptr ||
        number <= 0) {
        return false;
    }
    *line = static_cast<std::uint32_t>(number);
    return true;
}

}  // namespace Platform
