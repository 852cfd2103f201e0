// The settings tool's dialog templates, icon and string tables (tessaly.res,
// compiled into the program).
#pragma once

#include "platform/ui/resources.h"

namespace Tessaly {

// Parsed once on first use. A parse failure leaves the set empty and writes
// the reason to standard error.
const Platform::Ui::ResourceSet& toolResources();

}  // namespace Tessaly
