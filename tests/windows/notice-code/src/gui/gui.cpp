/*
 * Adds a macro's value to core()'s result: 19 + 5 = 24.
 */
#include "../3rdparty/named/used.h"
#include "../core/core.h"
int gui() { return core() + NAMED; }
