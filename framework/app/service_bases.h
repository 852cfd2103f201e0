// The program-wide platform services (FNet, framework/app/net.h) that the
// framework application creates, starts and stops, beside the save-data manager.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "framework/app/net.h"
#include "framework/app/save_data_manager.h"

// The program-wide platform-services instance (null before start-up).
FNet* getPlatformServices();
void setPlatformServices(FNet* services);
