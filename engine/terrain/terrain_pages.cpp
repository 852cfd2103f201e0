// The terrain's page hand-over. No paging thread exists yet, so an
// initialised terrain has no finished pages to hand over.
#include "engine/terrain/terrain_pages.h"

#include <atomic>

namespace Zizuz {
namespace PTerrain {

namespace {
std::atomic<bool> s_initialized{false};
}

PResult submitTerrainPages(PRendering::PRenderer&) {
    return s_initialized.load() ? ZE_RESULT_NO_ERROR : ZE_RESULT_NOT_INITIALIZED;
}

bool isTerrainSystemInitialized() { return s_initialized.load(); }

void setTerrainSystemInitialized(bool initialized) { s_initialized.store(initialized); }

}  // namespace PTerrain
}  // namespace Zizuz
