/*
 * Keeps fills, strokes and images as a list of drawings, each with a copy of the port's graphics
 * state, and replays that list into an image port through paintShape and drawImageAt. Recorded
 * paths and image placements are already in the list's space, so replaying maps them by the
 * placement alone. A playback overwrites the target port's state for each drawing and leaves the
 * last one there. The search for images follows the same drawings without painting, down into
 * pattern paints' lists.
 */
#include "Recording.h"

#include "Paints.h"

#include <utility>

namespace zyg {

namespace {

// How many playbacks may run inside one another: a pattern whose cell
// holds a pattern, and so on (or one that holds itself).
constexpr int kMaxPlaybackDepth = 4;
int s_playbackDepth = 0;

struct PlaybackLevel {
    PlaybackLevel() { ++s_playbackDepth; }
    ~PlaybackLevel() { --s_playbackDepth; }
    PlaybackLevel(const PlaybackLevel&) = delete;
    PlaybackLevel& operator=(const PlaybackLevel&) = delete;
};

// The recorded clip placed on the device, within the clip there already.
Ref<Shape> placedClip(const Ref<Shape>& within, const Ref<ClipPath>& recorded, const Matrix& placement,
                      bool antialias)
{
    // Each path of the chain narrows the clip further; with nothing recorded the port's own clip
    // comes back as it is, null included.
    Ref<Shape> clip = within;
    for (const ClipPath* path = recorded.get(); path; path = path->next.get())
        clip = intersectionOf(clip, fillShape(path->path->transformedBy(placement), path->evenOdd, antialias));
    return clip;
}

bool paintReadsImage(const ZygPaint* paint, const std::function<bool(const ImageData&)>& reads, int depth);

bool readsImageWithin(const Recording& recording, const std::function<bool(const ImageData&)>& reads, int depth)
{
    // The outermost recording is depth 0, so depths 0 to 3 are searched, the four levels playBack
    // allows; this also ends the search in a pattern that holds itself.
    if (depth >= kMaxPlaybackDepth)
        return false;
    for (const RecordedDrawing& drawing : recording.drawings) {
        const ImageData* image = gImages.instance(drawing.image.get());
        if ((image && reads(*image)) || paintReadsImage(drawing.state.paint.get(), reads, depth) ||
            paintReadsImage(drawing.state.alphaServer.get(), reads, depth))
            return true;
    }
    return false;
}

bool paintReadsImage(const ZygPaint* paint, const std::function<bool(const ImageData&)>& reads, int depth)
{
    const PaintData* data = gPaints.instance(paint);
    if (!data)
        return false;
    if (data->type == PaintType::image) {
        const ImageData* image = gImages.instance(data->image.get());
        return image && reads(*image);
    }
    const DisplayListPortData* list =
        data->type == PaintType::pattern ? gDisplayListPorts.instance(data->displayList.get()) : nullptr;
    return list && readsImageWithin(*list->recording, reads, depth + 1);
}

} // namespace

bool readsImage(const Recording& recording, const std::function<bool(const ImageData&)>& reads)
{
    return readsImageWithin(recording, reads, 0);
}

void recordPath(DisplayListPortData& port, RecordedDrawing::Kind kind)
{
    port.recording->drawings.push_back({kind, port.state, Counted<ZygImage>(), Matrix()});
}

void recordImage(DisplayListPortData& port, ZygImage* image, const _t_VLMMatrix* matrix)
{
    // Without a matrix the image keeps to the list's device pixels, whatever the port's matrix.
    // With one, a translation by 5 under a port matrix translating by 10 puts the image's origin
    // at 15.
    const Matrix placement = matrix ? Matrix::from(*matrix).then(port.state.matrix) : Matrix();
    port.recording->drawings.push_back(
        {RecordedDrawing::Kind::image, port.state, Counted<ZygImage>(image), placement});
}

void playBack(const Recording& recording, ImagePortData& into, const Matrix& placement)
{
    if (s_playbackDepth >= kMaxPlaybackDepth)
        return;
    const PlaybackLevel level;
    // Taken before the loop, because each drawing overwrites the whole state, the clip with it.
    const Ref<Shape> within = into.state.clip;
    const ClipPath* lastRecordedClip = nullptr;
    Ref<Shape> clip = within;
    for (const RecordedDrawing& drawing : recording.drawings) {
        GState& state = into.state;
        state = drawing.state;
        state.matrix = drawing.state.matrix.then(placement);
        state.recordedClip = nullptr;
        // The clip is placed again only when the chain's address changes: drawings under A, A,
        // none, A place it three times, and none gives back the port's own clip.
        if (drawing.state.recordedClip.get() != lastRecordedClip) {
            lastRecordedClip = drawing.state.recordedClip.get();
            clip = placedClip(within, drawing.state.recordedClip, placement, into.antialias());
        }
        state.clip = clip;
        switch (drawing.kind) {
        case RecordedDrawing::Kind::fill:
        case RecordedDrawing::Kind::evenOddFill:
            if (drawing.state.path) {
                const bool evenOdd = drawing.kind == RecordedDrawing::Kind::evenOddFill;
                paintShape(into, *fillShape(drawing.state.path->transformedBy(placement), evenOdd, into.antialias()));
            }
            break;
        case RecordedDrawing::Kind::stroke:
            // The path is mapped by the placement alone, while the stroke style goes with
            // state.matrix, which already includes the placement.
            if (drawing.state.path)
                paintShape(into, *strokeShape(drawing.state.path->transformedBy(placement), state.stroke,
                                              state.matrix, into.antialias()));
            break;
        case RecordedDrawing::Kind::image:
            drawImageAt(into, drawing.image.get(), drawing.imagePlacement.then(placement));
            break;
        }
    }
}

} // namespace zyg
