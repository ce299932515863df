// The threads that draw the bands of a region beside the thread that
// renders it. They are started the first time a region has bands to share
// out and kept, asleep between renders, until the library stops: a thread
// started for every path (2,000 dashed curves crossing the picture started
// some six thousand) spent more time in the system making threads, their
// stacks and their pages than the bands took to draw. Each keeps its own
// cell memory from one render to the next.
//
// A render hands its bands' work to as many helpers as it wants; the ones
// that have not taken it by the time the render's own thread has drawn
// every band are not waited for.
#ifndef ZYG_BAND_HELPERS_H
#define ZYG_BAND_HELPERS_H

#include <cstdint>

namespace zyg {

class CellMemory;

// Hands a render's work to up to `helpers` of the kept threads, each of
// which runs work(context, memory) with the cell memory it keeps, while
// the calling thread does its own share. Going out of scope it waits for
// the helpers that took the work to finish it; those that had not taken
// it by then never will. With the threads in another render's hands
// (renders on several threads at once), or stopped, none takes it.
class BandHandOver {
public:
    using Work = void (*)(void* context, CellMemory& memory);

    BandHandOver(unsigned helpers, Work work, void* context);
    ~BandHandOver();
    BandHandOver(const BandHandOver&) = delete;
    BandHandOver& operator=(const BandHandOver&) = delete;

private:
    bool m_handedOut = false;
};

// At the library's start and stop: the threads are stopped and joined
// (each giving back its cell memory), and none starts again before the
// next start; renders meanwhile draw every band themselves.
void startBandHelpers();
void stopBandHelpers();

// How many band helper threads were ever started, and how many are
// running now: what tells that renders reuse them.
uint64_t bandHelperThreadsStarted();
unsigned bandHelperThreadsRunning();

} // namespace zyg

#endif // ZYG_BAND_HELPERS_H
