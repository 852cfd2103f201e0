// The platform's online services as the framework reaches them: FNet owns
// sign-in, achievements, title storage and commerce. Only the achievement
// service does real work on this platform (through the store client's user
// statistics); the other three exist and receive no requests.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FNetAchievement;

class FNetSignInBase : public Zizuz::PMemoryBase {
public:
    virtual ~FNetSignInBase() = default;
    virtual bool isSignedIn() const { return false; }
    virtual int getUserCount() const { return 0; }
    std::int32_t m_state = 2;
    std::int32_t m_result = 1;
};
class FNetSignIn : public FNetSignInBase {};

class FNetStorageBase : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kWorkBufferSize = 512 * 1024;
    virtual ~FNetStorageBase();
    // 1 (logged) when the work buffer cannot be had.
    virtual int open();
    virtual void close();
    // The three job bodies: no title storage here.
    virtual bool readJob();
    virtual bool writeJob();
    virtual bool deleteJob();
    std::int32_t m_jobState = 0;
    std::int32_t m_jobKind = 0;
    std::int32_t m_result = 0;
    void* m_workBuffer = nullptr;
    bool m_running = false;
};
class FNetStorage : public FNetStorageBase {};

class FNetStoreBase : public Zizuz::PMemoryBase {
public:
    virtual ~FNetStoreBase() = default;
    virtual bool beginJob(std::int32_t) { return false; }
    virtual bool updateJob() { return false; }
    std::int32_t m_state = 1;
    std::int32_t m_result = 1;
};
class FNetStore : public FNetStoreBase {};

class FNetBase : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kOperationNone = 0;
    static constexpr std::int32_t kOperationAchievementJob = 2;

    FNetBase() = default;
    FNetBase(const FNetBase&) = delete;
    FNetBase& operator=(const FNetBase&) = delete;

    virtual bool isSignInRequired() const { return false; }
    virtual bool isSignInPending() const { return false; }
    virtual ~FNetBase();
    virtual bool isServiceAvailable(std::int32_t) const { return false; }
    virtual int initialize() { return 0; }
    virtual int terminate() { return 0; }
    // Runs the current operation.
    virtual int update();

    std::int32_t getCurrentOperation() const { return m_operation; }
    std::int32_t getLastResult() const { return m_lastResult; }
    FNetAchievement* getAchievementService() const { return m_achievement; }

protected:
    std::int32_t m_operation = kOperationNone;
    std::int32_t m_lastResult = 1;
    FNetSignIn* m_signIn = nullptr;
    FNetAchievement* m_achievement = nullptr;
    FNetStorage* m_storage = nullptr;
    FNetStore* m_store = nullptr;
};

class FNet : public FNetBase {
public:
    using JobCallback = void (*)(void* user, std::int32_t result);

    ~FNet() override;
    // Creates the four services; 0.
    int initialize() override;
    // Deletes them; 0.
    int terminate() override;

    // 0 before the statistics have arrived.
    std::uint32_t getUnlockedAchievementCount() const;
    // 0 when the store took it, 9 otherwise.
    int unlockAchievement(std::int32_t index);
    // 9 while another operation runs or when the service refuses the job.
    int startAchievementJob(std::int32_t kind, JobCallback callback, void* user);
};
