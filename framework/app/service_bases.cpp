// The program-wide platform-services pointer.
#include "framework/app/service_bases.h"

namespace {

// A plain pointer: setPlatformServices replaces it without freeing the object it pointed to.
FNet* g_platformServices = nullptr;

}  // namespace

FNet* getPlatformServices() { return g_platformServices; }
void setPlatformServices(FNet* services) { g_platformServices = services; }
