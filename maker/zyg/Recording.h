// What a display-list port records: every fill, stroke and image drawn
// into it, with the graphics state it was drawn in (its paths and
// matrices in the list's own space), holding the paints and images it
// needs. A recording is played back into an image port under a matrix
// that places the list's space; pattern servers play theirs for each
// cell they paint.
#ifndef ZYG_RECORDING_H
#define ZYG_RECORDING_H

#include "Images.h"
#include "Ports.h"

#include <functional>

namespace zyg {

struct RecordedDrawing {
    enum class Kind : uint8_t { fill, evenOddFill, stroke, image };

    Kind kind;
    GState state;
    // Images: the image and where its pixels go in the list's space.
    Counted<ZygImage> image;
    Matrix imagePlacement;
};

struct Recording : Shared {
    BinderVector<RecordedDrawing> drawings;
};

// A port whose drawing is recorded: it keeps the state an image port
// keeps, over no pixels.
struct DisplayListPortData : ImagePortData {
    DisplayListPortData(BrixStream* target, Recording* made)
        : ImagePortData(nullptr, Target()), stream(target), recording(made)
    {
    }

    Held<BrixStream> stream;
    Ref<Recording> recording;
};

extern ObjectKind<ZygPort, DisplayListPortData> gDisplayListPorts;

// Records a fill or stroke of the port's current path.
void recordPath(DisplayListPortData& port, RecordedDrawing::Kind kind);
// Records an image drawn with matrix (which may be null).
void recordImage(DisplayListPortData& port, ZygImage* image, const _t_VLMMatrix* matrix);

// Draws the recording into the port, its space mapped to the port's device
// space by placement, with the port's options, within the port's clip.
// Playbacks nest (a pattern paint inside a pattern's cell) only so deep;
// deeper ones draw nothing.
void playBack(const Recording& recording, ImagePortData& into, const Matrix& placement);

// Whether playing the recording back would read the pixels of an image
// that reads answers true for: the images it draws and those its paints
// and alpha servers show, within patterns as deep as playbacks go.
bool readsImage(const Recording& recording, const std::function<bool(const ImageData&)>& reads);

} // namespace zyg

#endif // ZYG_RECORDING_H
