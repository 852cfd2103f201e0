// The user's default locale name in the system's form ("ja-JP", "en-US").
#pragma once

#include <string>

namespace Platform::Ui {

// From LC_ALL, LC_MESSAGES or LANG here ("zh_TW.UTF-8" reads "zh-TW"); empty
// when none is set or it is "C" or "POSIX".
std::string userLocaleName();

}  // namespace Platform::Ui
