/* Supplies the 5 that gui() adds, fixed when gui.cpp is compiled. */
#define NAMED 5
