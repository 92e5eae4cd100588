/* Static, so core.cpp gets a private copy by including this source. */
static int included(void) { return 2; }
