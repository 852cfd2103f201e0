// The platform services that the framework application creates, starts and
// stops (its concrete form comes later: the base keeps the running state and
// starts and stops without failing), beside the save-data manager.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "framework/app/save_data_manager.h"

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
