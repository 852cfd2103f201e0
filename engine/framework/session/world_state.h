// The serialised state of a world for the play-session checks: every live
// instance of every cluster in world order (clusters, then their instance
// lists, then slots), each with its registered data members by value:
// numbers by their bits, texts by content, embedded objects and arrays
// element by element, and pointers as the class and world index of the
// instance they lead into (types and named values by name). Members that
// are not registered are the runtime's own and are left out.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

namespace Zizuz {
class PClassDescriptor;
class PWorld;
namespace PFramework {

class PSessionState;

// Where each instance of a world lies, rebuilt once a frame in storage that
// is kept from frame to frame.
class PWorldStateIndex {
public:
    struct Instance {
        const unsigned char* m_start;
        const unsigned char* m_end;
        void* m_basePointer;
        PClassDescriptor* m_class;
        std::uint32_t m_index;
    };

    // 13 when the index cannot grow; the index is empty then.
    PResult build(PWorld& world);
    // Frees the storage.
    void release();
    // The instance that holds the address, or null.
    const Instance* find(const void* address) const;
    std::uint32_t count() const { return m_count; }
    // In world order.
    const Instance& instance(std::uint32_t index) const { return m_byOrder[index]; }

private:
    PArray<Instance> m_byOrder;
    PArray<Instance> m_byAddress;
    std::uint32_t m_count = 0;
};

// Adds every instance of the index's world to the state (the index must have
// been built for the world this frame).
void addWorldState(const PWorldStateIndex& index, PSessionState& state);

}  // namespace PFramework
}  // namespace Zizuz
