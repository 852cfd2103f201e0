// Replacing a file so that a process killed at any moment leaves either the
// old or the new content under the name, never a mix: the new bytes go to
// "<name>.new" (every write and the close checked, synced), the old file is
// kept as "<name>.bak", and one rename puts the new file in place before the
// folder is synced. Names are UTF-8; '\' separates folders as well as '/'.
#pragma once

#include <cstdint>

namespace Platform {

// Writes "<name>.new" whole (created or truncated), syncs and closes it. On
// failure the partial "<name>.new" is removed and false returned; "<name>"
// itself is never touched.
bool stageFileReplace(const char* name, const void* data, std::uint32_t size);
// Puts a staged "<name>.new" in place: the current "<name>", when there is
// one, becomes "<name>.bak" (replacing an older one) while staying under its
// own name, then "<name>.new" is renamed over "<name>" and the folder synced.
// False when a step fails; "<name>" then still holds a whole file.
bool commitFileReplace(const char* name);
// Both in turn; false (with the staged file removed) when either fails.
bool replaceFile(const char* name, const void* data, std::uint32_t size);
// Whether "<name>.new" exists (a replace was staged and not committed).
bool hasStagedReplace(const char* name, std::uint64_t* size);
// Removes a staged "<name>.new"; true when none is left.
bool discardStagedReplace(const char* name);

// The steps of a replace in their order; the test seam names them.
enum class ReplaceStep {
    OpenStaged,    // creating "<name>.new"
    WriteStaged,   // its bytes (the seam's byte count cuts the write there)
    SyncStaged,    // syncing it
    CloseStaged,   // closing it
    KeepPrevious,  // "<name>" also named "<name>.bak"
    Rename,        // "<name>.new" over "<name>"
    SyncFolder,    // syncing the folder
};

enum class ReplaceFaultAction {
    None,
    Fail,  // the step reports an error
    Kill,  // the process is killed (SIGKILL) at the step
};

// Test seam: when the step is reached for the (skip + 1)-th time since the
// fault was set, the action happens there. For WriteStaged the first
// byteCount bytes of that file are written before it happens.
// onStrike, when set, is called at the strike, before the action, with the
// step and the pass it struck at (a killed test child reports with it where
// it died, so a kill from elsewhere does not pass for the seam's).
struct ReplaceFault {
    ReplaceStep step = ReplaceStep::OpenStaged;
    std::uint32_t skip = 0;
    std::uint64_t byteCount = 0;
    ReplaceFaultAction action = ReplaceFaultAction::None;
    void (*onStrike)(ReplaceStep step, std::uint32_t pass, void* context) = nullptr;
    void* strikeContext = nullptr;
};
// Null (or action None) removes the fault. One process-wide fault.
void setFileReplaceFault(const ReplaceFault* fault);

}  // namespace Platform
