// The save transfer's cool-down: after a transfer the dialog holds the next
// one back for a while; the application's tick counts the time down.
#pragma once

// Counts the cool-down down by dt to 0; reaching 0 is told with a line.
void saveTransferCooldown(float dt);
// The seconds left, and a new cool-down of that many seconds (the transfer
// dialog starts it).
float getSaveTransferCooldown();
void setSaveTransferCooldown(float seconds);
