// The party inventory inside a save image: its used entries run from the
// front up to the first entry whose count is 0.
#pragma once

#include <cstdint>

// The number of used inventory entries (0-3,584).
std::uint32_t countSaveImageInventory(const std::uint8_t* image);
// Adds one of the item: an entry with the id gains 1, else a new entry is
// appended; false when the list is full.
bool addToSaveImageInventory(std::uint8_t* image, std::uint16_t item);
// Every quartz and equipment slot of the 64 characters that holds an item is
// emptied (9999) into the inventory. A slot whose item finds no room stays
// equipped, so nothing is lost; the number of such slots is returned and
// logged.
std::uint32_t unequipAllInSaveImage(std::uint8_t* image);
