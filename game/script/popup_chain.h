// The look-ahead of the popup command: whether the commands after a popup's
// text go on with the same speaker's lines (a message wait, a face change
// of sub-operation 4, a popup for the same character, again and again), and
// the largest size the following texts take.
#pragma once

#include <cstdint>

class ScriptThread;

// Lays a continuation's text out as the bubble would, its margins taken off.
using PopupTextMeasure = void (*)(void* bubble, const char* text, float* width, float* height);

// The code at pos (just past a popup's text) is read within the thread's
// image and never marks the thread faulty. With width or height given, the
// largest of the continuations' measured sizes (0 without a measure).
bool continuesPopupChain(const ScriptThread& thread, std::uint32_t pos, std::uint16_t chrId, float* width,
                         float* height, void* bubble, PopupTextMeasure measure);

// The offset just past the message text at pos (control bytes 0x10, 0x17
// and 0x19 carry 2 further bytes, 0x11 and 0x12 four), or 0 when its end
// lies past the image.
std::uint32_t messageTextEnd(const std::uint8_t* image, std::uint32_t size, std::uint32_t pos);
