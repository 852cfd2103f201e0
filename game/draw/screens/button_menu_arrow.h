// The button menus' arrow as a waving sprite widget.
#pragma once

// Makes every button menu's createCursor build its arrow from here on.
void installButtonMenuArrow();
