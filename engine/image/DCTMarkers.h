// Reads marker segments from the decoder's source: the frame, tables,
// restart interval, APPn and COM segments, up to the start of a scan.
#ifndef DCT_MARKERS_H
#define DCT_MARKERS_H

#include "DCTDecoder.h"

// True at an SOS, whose scan is then set up to be decoded; false at EOI.
bool DCTReadMarkersToScan(DCTDecoder& decoder);

#endif // DCT_MARKERS_H
