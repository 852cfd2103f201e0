// The start-up installs the maker of the mission screen the field's
// extra-screen set opens.
#pragma once

void installMissionScreen();
