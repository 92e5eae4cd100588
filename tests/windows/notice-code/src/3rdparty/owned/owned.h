/* Inline, so several sources may include this definition without clashing at link time. */
inline int owned() { return 7; }
