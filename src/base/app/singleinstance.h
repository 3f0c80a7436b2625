#pragma once

// The desk runs one copy per user (data/instanceguard.h). Switches the guard on for this run
// (tests leave it off because they run many copies at once) and takes this user's place before
// any window is made. A second copy asks the open one to come forward, tells the clerk why it
// does not start, and ends here.
void enforceSingleInstance();
