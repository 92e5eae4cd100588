/* Supplies the 6 in core()'s sum as text, with nothing to link. */
#define OTHER 6
