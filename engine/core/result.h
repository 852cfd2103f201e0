// Engine result codes: 0 for success, otherwise one of the fixed failure kinds,
// each with a fixed message.
#pragma once

#include <cstdint>

namespace Zizuz {

enum PResult : std::uint32_t {
    ZE_RESULT_NO_ERROR = 0,
    ZE_RESULT_NULL_POINTER_ARGUMENT = 1,
    ZE_RESULT_NEGATIVE_ARGUMENT = 2,
    ZE_RESULT_ARGUMENT_OUT_OF_RANGE = 3,
    ZE_RESULT_EMPTY_STRING_ARGUMENT = 4,
    ZE_RESULT_INVALID_ARGUMENT = 5,
    ZE_RESULT_CORRUPT_DATA_SOURCE = 6,
    ZE_RESULT_INSUFFICIENT_INFORMATION = 7,
    ZE_RESULT_OBSOLETE_FUNCTION = 8,
    ZE_RESULT_UNKNOWN_ERROR = 9,
    ZE_RESULT_FILE_NOT_FOUND = 10,
    ZE_RESULT_FILE_ACCESS_DENIED = 11,
    ZE_RESULT_FILE_WRITE_PROTECTED = 12,
    ZE_RESULT_OUT_OF_MEMORY = 13,
    ZE_RESULT_RESOURCE_UNAVAILABLE = 14,
    ZE_RESULT_DLL_NOT_LOADED = 15,
    ZE_RESULT_DLL_WRONG_VERSION = 16,
    ZE_RESULT_INSUFFICIENT_DATA = 17,
    ZE_RESULT_NAME_EXISTS = 18,
    ZE_RESULT_OBJECT_NOT_FOUND = 19,
    ZE_RESULT_WRONG_TYPE = 20,
    ZE_RESULT_NOT_INITIALIZED = 21,
    ZE_RESULT_ALREADY_SET = 22,
    ZE_RESULT_UNSUPPORTED = 23,
};

namespace PError {
// The fixed message of a result code; the text is static.
const char* getErrorString(std::int32_t code);
}  // namespace PError

}  // namespace Zizuz
