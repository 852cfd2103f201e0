// The window family's page-wait marker: icon 140 bobbing on the play-time
// sine around a point, with icon 139 below it when asked.
#pragma once

// Centred on (x, y) give or take the bob; nothing without an application.
void drawWaitMarker(float x, float y, float colour[4], bool secondIcon);
