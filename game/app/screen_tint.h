// The scripts' screen tint as the field frame draws it over its layers.
#pragma once

class KX3App;

// The tint over the whole virtual screen in its current colour, blended by
// its alpha; nothing while the alpha is 0.
void drawScreenTint(KX3App& app);
