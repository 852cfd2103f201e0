// The windows' camera placement for the headset view is the scripts' own
// sprite placement in front of the field camera.
#pragma once

// Installed with the field map; the routine finds the field when it runs.
void installFieldWindowViewPlacer();
