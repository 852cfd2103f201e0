// Owned copies of engine texts.
#include "engine/core/engine_string.h"

#include <cstring>

#include "engine/core/memory_base.h"

namespace Zizuz {

char* stringDuplicate(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t bytes = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(memAlignedAlloc(bytes, 2));
    if (copy != nullptr) {
        std::memcpy(copy, text, bytes);
    }
    return copy;
}

PResult PString::assign(char*& field, const char* text) {
    // The copy comes first, so assigning a field its own text is safe.
    char* copy = stringDuplicate(text);
    if (text != nullptr && copy == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    release(field);
    field = copy;
    return ZE_RESULT_NO_ERROR;
}

void PString::release(char*& field) {
    if (isOwned(field)) {
        PMemoryBase::operator delete(field);
    }
    field = nullptr;
}

}  // namespace Zizuz
