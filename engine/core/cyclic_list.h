// A check for singly linked chains from damaged data that must not be walked.
#pragma once

namespace Zizuz {

// True when following next from head comes back to an element (Floyd's two
// walkers); false for a chain that ends in null.
template <class T, class Next>
bool isCyclic(T* head, Next next) {
    T* slow = head;
    T* fast = head;
    while (fast != nullptr && next(fast) != nullptr) {
        slow = next(slow);
        fast = next(next(fast));
        if (slow == fast) {
            return true;
        }
    }
    return false;
}

}  // namespace Zizuz
