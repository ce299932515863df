// For tests that count work instead of timing it: how many blocks the
// engine's allocator has been asked for since the process started
// (svg_malloc, svg_calloc and every svg_realloc to a non-zero size) and how
// many bytes those requests named. Work that copies its growing result again
// and again asks for quadratically many bytes, so these figures grow with it
// whatever the machine's load. The usable bytes of the blocks still held,
// and the most held at once since the peak was last restarted, show what
// a piece of work keeps and what it needs on the way.
#ifndef XP_ALLOCATION_TALLY_H
#define XP_ALLOCATION_TALLY_H

struct SVGAllocationTally {
    unsigned long long requests = 0;
    unsigned long long bytes = 0;
    long long heldBytes = 0;
    long long peakHeldBytes = 0;
};

SVGAllocationTally svgAllocationTally();
// The peak starts again from what is held now.
void svgRestartAllocationPeak();

#endif // XP_ALLOCATION_TALLY_H
