// The field minimap's work is save data the application holds for the field
// scene; its layout lives with the application.
#pragma once

#include "game/app/minimap_work.h"
