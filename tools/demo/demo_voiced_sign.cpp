// The orchard keeper's spoken sign.
#include "tools/demo/demo_voiced_sign.h"

#include <cstdio>

#include "tools/demo/demo_quests.h"

namespace DemoTool {

std::string voicedSignLookPoint() {
    const float* at = kDemoVoicedSignAt;
    return "    LookPoint name=\"" + std::string(kDemoVoicedSignLookPoint) + "\" flag=0x1 pos=" + std::to_string(at[0]) +
           "," + std::to_string(at[1]) + "," + std::to_string(at[2]) + " radius=1.0\n";
}

std::string voicedSignMessage() {
    // Code 0x11 and the voice id's four bytes, lowest first, each written
    // as the assembler's "\xHH".
    std::string text = "\\x11";
    const std::uint32_t voice = kDemoQuestFirstVoice;
    for (int n = 0; n < 4; ++n) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>((voice >> (8 * n)) & 0xFFu));
        text += hex;
    }
    return text + kDemoVoicedSignText + "\\x02";
}

std::string voicedSignSource() {
    const std::string name = kDemoVoicedSignLookPoint;
    return name + ":\n  msg_show 0xFFFF \"" + voicedSignMessage() + "\"\n  message_wait\n  msg_close 0\n  return\n";
}

}  // namespace DemoTool
