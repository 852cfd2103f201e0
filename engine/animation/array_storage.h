// Moving the storage of a freshly built engine array into the array it
// replaces: the callers build the new contents aside first, so a failure
// leaves the old array as it was.
#pragma once

namespace Zizuz {
namespace PAnimation {

template <class Array>
void replaceStorage(Array& target, Array& fresh) {
    target.reset();
    target.adopt(fresh.m_els, fresh.m_count);
    fresh.m_els = nullptr;
    fresh.m_count = 0;
}

}  // namespace PAnimation
}  // namespace Zizuz
