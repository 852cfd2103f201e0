// Messages of the engine result codes.
#include "engine/core/result.h"

namespace Zizuz {
namespace {

// Turns a result code into a fixed English text. The lookup first turns away codes above the last
// known one, then walks the table until a value matches or the null message ends it. The table is
// constant and the texts are literals, so calls share no changing state and the caller must not
// free what it gets.
struct PErrorEntry {
    const char* message;
    std::int32_t value;
};

// Searched by value; ends with a null message.
const PErrorEntry kErrorTable[] = {
    {"No Error", ZE_RESULT_NO_ERROR},
    {"A pointer argument was set to NULL", ZE_RESULT_NULL_POINTER_ARGUMENT},
    {"An argument value was negative", ZE_RESULT_NEGATIVE_ARGUMENT},
    {"An argument value was out of range", ZE_RESULT_ARGUMENT_OUT_OF_RANGE},
    {"An argument string was empty", ZE_RESULT_EMPTY_STRING_ARGUMENT},
    {"An argument value was invalid", ZE_RESULT_INVALID_ARGUMENT},
    {"The data source was corrupt", ZE_RESULT_CORRUPT_DATA_SOURCE},
    {"Insufficient information was given to the function", ZE_RESULT_INSUFFICIENT_INFORMATION},
    {"This function is now obsolete", ZE_RESULT_OBSOLETE_FUNCTION},
    {"The function generated an unknown error", ZE_RESULT_UNKNOWN_ERROR},
    {"The file does not exist", ZE_RESULT_FILE_NOT_FOUND},
    {"Access to the file was denied", ZE_RESULT_FILE_ACCESS_DENIED},
    {"The file is write protected", ZE_RESULT_FILE_WRITE_PROTECTED},
    {"Application is out of memory", ZE_RESULT_OUT_OF_MEMORY},
    {"Unable to allocate or lock resource", ZE_RESULT_RESOURCE_UNAVAILABLE},
    {"The DLL required is not loaded", ZE_RESULT_DLL_NOT_LOADED},
    {"The loaded DLL is an incorrect version", ZE_RESULT_DLL_WRONG_VERSION},
    {"Insufficient data was available from the array or file", ZE_RESULT_INSUFFICIENT_DATA},
    {"An object with the same name already exists", ZE_RESULT_NAME_EXISTS},
    {"The requested object was not found", ZE_RESULT_OBJECT_NOT_FOUND},
    {"The object was of the wrong type", ZE_RESULT_WRONG_TYPE},
    {"Some data required has not been correctly initialized before use", ZE_RESULT_NOT_INITIALIZED},
    {"The function is trying to update a value that can only be set once", ZE_RESULT_ALREADY_SET},
    {"The function could not complete because it tries to use a feature (or set of features) not "
     "currently supported.",
     ZE_RESULT_UNSUPPORTED},
    {nullptr, 0},
};

}  // namespace

const char* PError::getErrorString(std::int32_t code) {
    // The cast keeps the comparison signed: without it, -1 would count as 4294967295 and be
    // reported as out of range. A code added behind ZE_RESULT_UNSUPPORTED needs this bound moved
    // as well as a table entry.
    if (code > static_cast<std::int32_t>(ZE_RESULT_UNSUPPORTED)) {
        return "PError::getErrorString: Result ID out of known result range";
    }
    // The null message marks the end, not the value, because the closing entry's 0 is also
    // ZE_RESULT_NO_ERROR.
    for (const PErrorEntry* entry = kErrorTable; entry->message != nullptr; ++entry) {
        if (entry->value == code) {
            return entry->message;
        }
    }
    // Codes 0 to 23 all have entries, so negative codes end here.
    return "UNKNOWN";
}

}  // namespace Zizuz
