// The bases of the save-data manager and the platform services that the
// framework application creates, starts and stops. Their concrete forms
// come later; the bases keep the folder and the running state, and start
// and stop without failing.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FSaveDataManagerBase : public Zizuz::PMemoryBase {
public:
    FSaveDataManagerBase() = default;
    FSaveDataManagerBase(const FSaveDataManagerBase&) = delete;
    FSaveDataManagerBase& operator=(const FSaveDataManagerBase&) = delete;
    virtual ~FSaveDataManagerBase();

    virtual int initialize();
    virtual int terminate();
    virtual int update();
    // The per-user folder the save files live in (copied, 260 characters).
    void setFolder(const char* path);
    const char* folder() const { return m_folder; }
    bool isRunning() const { return m_running; }
    // The picture written beside saves that have none of their own; the
    // caller keeps the bytes.
    void setThumbnail(const std::uint8_t* data, std::uint32_t size) {
        m_thumbnail = data;
        m_thumbnailSize = size;
    }
    const std::uint8_t* getThumbnail() const { return m_thumbnail; }
    std::uint32_t getThumbnailSize() const { return m_thumbnailSize; }

private:
    char m_folder[260] = {};
    const std::uint8_t* m_thumbnail = nullptr;
    std::uint32_t m_thumbnailSize = 0;
    bool m_running = false;
};

class FSaveDataManager : public FSaveDataManagerBase {};

class FNet : public Zizuz::PMemoryBase {
public:
    FNet() = default;
    FNet(const FNet&) = delete;
    FNet& operator=(const FNet&) = delete;
    virtual ~FNet();

    virtual int initialize();
    virtual int terminate();
    virtual int update();
    bool isRunning() const { return m_running; }

private:
    bool m_running = false;
};

// The program-wide platform-services instance (null before start-up).
FNet* getPlatformServices();
void setPlatformServices(FNet* services);
