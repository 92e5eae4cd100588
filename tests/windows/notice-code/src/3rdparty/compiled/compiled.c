/* Supplies the 1 in core()'s sum, linked by its C name. */
int compiled(void) { return 1; }
