// The camp menu's services that others reach by pointer or by name.
#pragma once

#include <cstdint>

class CampMenu;

// The floor under the two stage models: the field calls it in its 3D pass
// while the camp menu's models draw. Always true.
bool drawStageFloor(void* user);
// The answer of the system page's confirmation: yes asks for the reload
// with the music, the sounds and the screen faded out.
void onSystemConfirm(std::int32_t answer, CampMenu* menu);

// The camp menu's behaviour into the field's camp menu; null again with
// uninstallCampMenu.
void installCampMenu();
void uninstallCampMenu();
