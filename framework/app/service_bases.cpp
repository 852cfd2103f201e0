// The service bases: state only.
#include "framework/app/service_bases.h"

#include <cstring>

namespace {

FNet* g_platformServices = nullptr;

}  // namespace

FSaveDataManagerBase::~FSaveDataManagerBase() = default;

int FSaveDataManagerBase::initialize() {
    m_running = true;
    return 0;
}

int FSaveDataManagerBase::terminate() {
    m_running = false;
    return 0;
}

int FSaveDataManagerBase::update() { return 0; }

void FSaveDataManagerBase::setFolder(const char* path) {
    std::strncpy(m_folder, path != nullptr ? path : "", sizeof m_folder - 1);
    m_folder[sizeof m_folder - 1] = '\0';
}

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
