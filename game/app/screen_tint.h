// The scripts' screen tint and screen dim as the field frame draws them over
// its layers.
#pragma once

class KX3App;

// The tint over the whole virtual screen in its current colour, blended by
// its alpha; nothing while the alpha is 0.
void drawScreenTint(KX3App& app);

// The dim: black over the whole virtual screen with the dim's current
// strength (held to 0-1) as its alpha; nothing while it is 0.
void drawScreenDim(KX3App& app);
