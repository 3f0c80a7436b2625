#pragma once

// The desk runs one copy per workstation. Switches the guard on for this run (tests leave it off
// because they run many copies at once) and ends a second copy here, silently, before any window
// is made.
void enforceSingleInstance();
