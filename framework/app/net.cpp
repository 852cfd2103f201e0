// FNet and the three services that receive no requests on this platform.
#include "framework/app/net.h"

#include "engine/core/memory_base.h"
#include "framework/app/net_achievement.h"
#include "framework/app/service_bases.h"
#include "framework/core/text_helpers.h"

// Holds the storage work buffer, the achievement job and the lifetimes of the four platform
// services. The storage jobs here fail at once with a result of -1. FNet creates its services in
// initialize and deletes them in terminate. startAchievementJob marks the object busy, and update
// must then be called repeatedly until the job leaves state 2 and the mark is cleared.
FNetStorageBase::~FNetStorageBase() { close(); }

int FNetStorageBase::open() {
    // A buffer kept from an earlier open is reused, so opening twice does not allocate twice.
    if (m_workBuffer == nullptr) {
        m_workBuffer = Zizuz::memAlignedAlloc(kWorkBufferSize, 16);
    }
    if (m_workBuffer == nullptr) {
        frameworkLog(3, "FNetStorageBase::open(): failed to allocate memory: %d\n", static_cast<int>(kWorkBufferSize));
        return 1;
    }
    return 0;
}

void FNetStorageBase::close() {
    if (m_workBuffer != nullptr) {
        Zizuz::PMemoryBase::operator delete(m_workBuffer);
        m_workBuffer = nullptr;
    }
}

bool FNetStorageBase::readJob() {
    m_result = -1;
    return false;
}

bool FNetStorageBase::writeJob() {
    m_result = -1;
    return false;
}

bool FNetStorageBase::deleteJob() {
    m_result = -1;
    return false;
}

FNetBase::~FNetBase() {
    // Only the published object clears the global pointer; destroying another one leaves it alone.
    if (getPlatformServices() == this) {
        setPlatformServices(nullptr);
    }
}

int FNetBase::update() {
    if (m_operation != kOperationAchievementJob || m_achievement == nullptr) {
        return 0;
    }
    m_achievement->updateJob();
    if (m_achievement->m_state != 2) {
        m_lastResult = m_achievement->m_state;
        m_operation = kOperationNone;
    }
    return 0;
}

FNet::~FNet() { terminate(); }

int FNet::initialize() {
    // terminate must come before a second call, which would overwrite the four pointers.
    m_signIn = new FNetSignIn();
    m_achievement = new FNetAchievement();
    m_storage = new FNetStorage();
    m_store = new FNetStore();
    return 0;
}

int FNet::terminate() {
    delete m_signIn;
    delete m_achievement;
    delete m_storage;
    delete m_store;
    // Null pointers make a repeated terminate harmless, such as the one the destructor makes.
    m_signIn = nullptr;
    m_achievement = nullptr;
    m_storage = nullptr;
    m_store = nullptr;
    return 0;
}

std::uint32_t FNet::getUnlockedAchievementCount() const {
    return m_achievement != nullptr ? m_achievement->getUnlockedCount() : 0;
}

int FNet::unlockAchievement(std::int32_t index) {
    return m_achievement != nullptr && m_achievement->unlock(index) ? 0 : 9;
}

int FNet::startAchievementJob(std::int32_t kind, JobCallback, void*) {
    // A second job is refused with 9 until update has ended the first.
    if (m_operation != kOperationNone) {
        return 9;
    }
    m_operation = kOperationAchievementJob;
    if (m_achievement != nullptr && m_achievement->beginJob(kind)) {
        return 0;
    }
    return 9;
}
