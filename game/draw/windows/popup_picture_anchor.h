// Where a speech bubble points when its speaker is shown in a character
// picture slot: the field installs the lookup of its slots (with its own
// context); without one, or when no slot shows the character, bubbles point
// at the speaker.
#pragma once

class CharWork;

using PopupPictureAnchor = bool (*)(void* context, const CharWork& speaker, float out[2]);
void setPopupPictureAnchor(PopupPictureAnchor lookup, void* context);
// The lookup is cleared only by the context that installed it.
void clearPopupPictureAnchor(void* context);
bool findPopupPictureAnchor(const CharWork& speaker, float out[2]);
