// How many allocations of the engine's allocator (svg_malloc, svg_calloc, a
// growing svg_realloc or svg_strdup) have answered null so far. Work that
// degrades where memory runs out instead of failing compares the count
// before and after, so that what it left out is reported rather than
// passed off as done. Counted across threads.
#ifndef XP_ALLOCATION_FAILURES_H
#define XP_ALLOCATION_FAILURES_H

unsigned long svgAllocationFailures();

#endif // XP_ALLOCATION_FAILURES_H
