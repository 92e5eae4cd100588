/*
 * Adds up values that are linked, included or expanded from a macro: 1 + 3 + 2 + 7 + 6 = 19.
 */
#include "core.h"
// C linkage keeps the C++ compiler from mangling the name, which would not match the C definition.
extern "C" int compiled(void);
extern "C" int linked(void);
#include "../3rdparty/included/included.c"
#include "../3rdparty/named/other.h"
int core() { return compiled() + linked() + included() + owned() + OTHER; }
