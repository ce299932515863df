// The decoder's geometry and its one memory block: planned at the frame
// header, where the image limits are checked, and allocated when the first
// scan starts.
#ifndef DCT_MEMORY_H
#define DCT_MEMORY_H

#include "DCTDecoder.h"

// Sets the MCU and component geometry from the frame and works out the
// memory block's size (64-bit). Raises the image-too-large error when the
// image passes the image limits.
void DCTPlanFrame(DCTDecoder& decoder);

// At the first scan: decides the colour transform (raising its error when
// the Kelvo segment asks for one the components cannot take), decides
// whether the scans are read ahead of the lines, and allocates and lays out
// the memory block.
void DCTPrepareFirstScan(DCTDecoder& decoder);

#endif // DCT_MEMORY_H
