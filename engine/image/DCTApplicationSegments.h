// APPn and COM segments: the Kelvo APP14 segment sets the colour transform
// (and may carry a caption); every other one is kept, in file order, for
// the file layer's block queries.
#ifndef DCT_APPLICATION_SEGMENTS_H
#define DCT_APPLICATION_SEGMENTS_H

#include "DCTDecoder.h"
#include "DCTSegment.h"

// Reads the whole segment.
void DCTReadApplicationSegment(DCTDecoder& decoder, DCTSegment& segment);

#endif // DCT_APPLICATION_SEGMENTS_H
