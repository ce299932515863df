// Entropy decoding of scans: sequential scans straight into the strips
// through the inverse transform, or any scan into the coefficient store,
// with restart intervals and the four progressive scan kinds (DC first and
// refinement, AC first and refinement).
#ifndef DCT_SCAN_DECODER_H
#define DCT_SCAN_DECODER_H

#include <cstdint>

#include "DCTDecoder.h"

// Sets up the scan whose header was just read; at the first scan, also the
// memory block.
void DCTStartScan(DCTDecoder& decoder);

// Decodes every unit of the current scan into the coefficient store.
void DCTDecodeScanToStore(DCTDecoder& decoder);

// A sequential image whose one scan holds every component: decodes the
// units that make up strip stripIndex (8 x vMax lines) into the strips.
void DCTDecodeStrip(DCTDecoder& decoder, uint32_t stripIndex);

#endif // DCT_SCAN_DECODER_H
