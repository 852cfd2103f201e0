/*
 * Sets the three locale variables case by case and checks the name made from them: the first one
 * with a value wins, in the order LC_ALL, LC_MESSAGES, LANG.
 */
#include "platform/ui/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Locale, NameComesInTheSystemsForm) {
    // A null entry unsets the variable and "" sets it to nothing; both are passed over.
    // "ko_KR.UTF-8@euro" loses everything from the dot on and becomes "ko-KR".
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", "ja-JP"},
        {nullptr, "zh_TW.UTF-8", "ja_JP.UTF-8", "zh-TW"},
        {"ko_KR.UTF-8@euro", "zh_TW", "ja_JP", "ko-KR"},
        {nullptr, nullptr, "C", ""},
        {nullptr, nullptr, "POSIX", ""},
        {nullptr, nullptr, nullptr, ""},
        {"", "", "en_US", "en-US"},
    };
    for (const auto& testCase : cases) {
        // Every variable is set or unset in each round, so no value carries over from the case
        // before.
        auto set = [](const char* name, const char* value) {
            if (value != nullptr) ::setenv(name, value, 1);
            else ::unsetenv(name);
        };
        set("LC_ALL", testCase.all);
        set("LC_MESSAGES", testCase.messages);
        set("LANG", testCase.lang);
        EXPECT_EQ(Platform::Ui::userLocaleName(), testCase.expected);
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
}

}  // namespace
