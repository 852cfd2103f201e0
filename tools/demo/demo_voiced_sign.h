// The orchard keeper's sign: a look point by the tree near the orchard's
// front wall, straight ahead of the fast-travel arrival and far from the
// board, the console, the viewpoint and the way back, whose message is
// spoken (the first quest voice), so that the message log holds a page
// with a voice to replay.
#pragma once

#include <cstdint>
#include <string>

namespace DemoTool {

constexpr const char* kDemoVoicedSignLookPoint = "LP_keeper";
constexpr float kDemoVoicedSignAt[3] = {1.0f, 0.0f, 10.2f};
// The sign's message as the player reads it, and as the log keeps it.
constexpr const char* kDemoVoicedSignText = "Keeper: mind the kite over the trees.";

// The sign's line in the orchard's look points.
std::string voicedSignLookPoint();
// Its function: the spoken message, waited on and closed.
std::string voicedSignSource();
// The message as the script's text operand writes it: the voice's code and
// id first, the page end last.
std::string voicedSignMessage();

}  // namespace DemoTool
