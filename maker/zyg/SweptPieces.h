// A stroke's closed pieces gathered where they repeat. A wide pen over
// many short segments that repeat a pattern (a zigzag, a line drawn over
// and over, a hatching) makes the same piece again and again, each moved a
// little along a line from the one before: every segment's piece and
// every join's put lines across the whole pen, and so cost the pen's width
// for each segment however little of them shows.
//
// Such a run of pieces covers exactly the region the first one sweeps on
// its way to the last, less the notch between each two neighbours where
// their sides part: at the height, across the line, where the piece is
// narrower along the line than the step between them. That region and the
// notches, wound against it, are handed on in place of the pieces. Under
// the non-zero rule they cover what the pieces cover, and the cells count
// each point once, as for one piece, where the pieces counted it as often
// as they overlap there: the pen's width is crossed once for the run, and
// each notch costs the little outline where neighbours part, which is what
// shows of them. A notch too shallow to show is left filled.
#ifndef ZYG_SWEPT_PIECES_H
#define ZYG_SWEPT_PIECES_H

#include "Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyg {

class SweptPieces {
public:
    class Output {
    public:
        // A closed polygon covering what it encloses, or (subtracts)
        // taking it away again from what the others cover.
        virtual void polygon(const Point* corners, size_t count, bool subtracts) = 0;

    protected:
        ~Output() = default;
    };

    // The most corners of a piece that is gathered (the arc of a round
    // join or cap under a wide pen); larger ones are handed on as they
    // come.
    static constexpr size_t kMostCorners = 256;
    // The fewest pieces a run is swept for: shorter runs save little, and
    // their pieces are handed on as they came.
    static constexpr size_t kLeastRun = 4;

    // Throws std::bad_alloc without memory for the runs it holds.
    explicit SweptPieces(Output& output);
    ~SweptPieces();
    SweptPieces(const SweptPieces&) = delete;
    SweptPieces& operator=(const SweptPieces&) = delete;
    // A closed convex piece, its corners turning either way; a piece
    // without area adds nothing. Without memory to hold a run of pieces
    // larger than any before, the piece is handed on as it came.
    void add(const Point* corners, size_t count);
    // Hands on the runs still held; call once every piece is added.
    void finish();

private:
    struct Run;

    // Gathers piece (area above 0, corners from the one its key starts
    // at) into run, which holds pieces of the same shape; false where it
    // neither lies where the run's last does nor overlaps it further
    // along the run's line.
    bool extend(Run& run, const Point* piece);
    // Finds the corners where the run's outline turns from the side facing
    // back along its line to the side facing ahead and back; false unless
    // there is one of each (the piece is convex).
    static bool findSides(Run& run);
    // The notches between the piece placed from and to along the run's
    // line, handed on where handOn says; false, handing on nothing, where
    // the two do not overlap.
    bool notches(const Run& run, double from, double to, bool handOn);
    // The notch at the top (the side the run's line has on its left) or
    // at the bottom between the piece and itself moved gap along the line,
    // relative to the first corner of the run's first piece, into corners:
    // none where their sides meet there already or it is too shallow to
    // show; false where the sides never meet.
    bool notch(const Run& run, bool top, double gap, std::vector<Point>& corners);
    // Hands on what the run covers and forgets it.
    void flush(Run& run);

    Output& m_output;
    std::vector<Run> m_runs;
    uint32_t m_clock = 0;
    // Room for a piece's corners and key as add works on them, and for the
    // notches and the swept region.
    std::vector<Point> m_piece;
    std::vector<int64_t> m_units;
    std::vector<int32_t> m_key;
    std::vector<Point> m_notches[2];
    std::vector<Point> m_aheadSide, m_backSide;
};

} // namespace zyg

#endif // ZYG_SWEPT_PIECES_H
