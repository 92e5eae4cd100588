// Read by gui as well: this header and the one it includes are the core DLL's own, listed among
// its sources, and so not gui's code.
#include "../3rdparty/owned/owned.h"
int core();
