/* Supplies the 3 in core()'s sum, through an external C symbol. */
int linked(void) { return 3; }
