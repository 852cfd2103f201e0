// The platform services base: state only.
#include "framework/app/service_bases.h"

namespace {

FNet* g_platformServices = nullptr;

}  // namespace

FNet::~FNet() {
    if (g_platformServices == this) {
        g_platformServices = nullptr;
    }
}

int FNet::initialize() {
    m_running = true;
    return 0;
}

int FNet::terminate() {
    m_running = false;
    return 0;
}

int FNet::update() { return 0; }

FNet* getPlatformServices() { return g_platformServices; }
void setPlatformServices(FNet* services) { g_platformServices = services; }
