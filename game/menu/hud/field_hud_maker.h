// Installs the field HUD's widgets into the field (game/camp/active_menu.h):
// from then on every field scene makes its HUD root and charge gauge.
#pragma once

void installFieldHud();
