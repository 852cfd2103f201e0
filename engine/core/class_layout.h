// How classes are laid out on a target platform: the running program's
// layout by default, another one when a cluster is written for another target.
#pragma once

#include <cstdint>

namespace Zizuz {

class PClassDescriptor;

class PClassLayoutInterface {
public:
    virtual ~PClassLayoutInterface();
    virtual std::uint32_t getPointerSize();
    virtual std::uint32_t getClassSize(PClassDescriptor* descriptor);
    virtual std::uint32_t getClassAlignment(PClassDescriptor* descriptor);

    // The running program's layout.
    static PClassLayoutInterface* getDefault();
};

}  // namespace Zizuz
