/*
 * Checks the texts that PError::getErrorString gives for result codes. A table pins exact messages
 * for chosen codes and for values outside the known range, where 24 and 1000 share one text and
 * the negative codes another. A second test compares the codes 0 to 23 with each other, so a new
 * code without a text of its own is noticed.
 */
#include "engine/core/result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ErrorStringCase {
    std::int32_t code;
    const char* message;
};

TEST(ErrorString, GivesEachCodeItsMessage) {
    const ErrorStringCase cases[] = {
        {0, "No Error"},
        {1, "A pointer argument was set to NULL"},
        {5, "An argument value was invalid"},
        {6, "The data source was corrupt"},
        {9, "The function generated an unknown error"},
        {13, "Application is out of memory"},
        {14, "Unable to allocate or lock resource"},
        {18, "An object with the same name already exists"},
        {19, "The requested object was not found"},
        {21, "Some data required has not been correctly initialized before use"},
        {22, "The function is trying to update a value that can only be set once"},
        {23, "The function could not complete because it tries to use a feature (or set of features) not "
             "currently supported."},
        {24, "PError::getErrorString: Result ID out of known result range"},
        {1000, "PError::getErrorString: Result ID out of known result range"},
        {-1, "UNKNOWN"},
        {-1000, "UNKNOWN"},
    };
    for (const ErrorStringCase& c : cases) {
        EXPECT_STREQ(Zizuz::PError::getErrorString(c.code), c.message) << "code " << c.code;
    }
}

TEST(ErrorString, EveryKnownCodeHasItsOwnMessage) {
    for (std::int32_t a = 0; a <= 23; ++a) {
        // Starting at a + 1 compares each pair once and never a code with itself.
        for (std::int32_t b = a + 1; b <= 23; ++b) {
            // The std::string on the left makes this a comparison of characters; two plain char
            // pointers would be compared by address.
            EXPECT_NE(std::string(Zizuz::PError::getErrorString(a)), Zizuz::PError::getErrorString(b));
        }
        EXPECT_STRNE(Zizuz::PError::getErrorString(a), "UNKNOWN");
    }
}

}  // namespace
