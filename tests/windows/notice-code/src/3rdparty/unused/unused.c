/* Returns 4, which is not a term of core()'s sum. */
int unused(void) { return 4; }
