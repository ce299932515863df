/*
 * Starts inflation with zlib parsing the header, so decodeHeader ignores its arguments.
 */
#include "ZLibDecoder.h"

ZLibDecoder::ZLibDecoder(Decoder* next)
    : ZLibBasedDecoder(next)
{
}

int ZLibDecoder::decodeHeader(const char*, int)
{
    return initialiseInflation(MAX_WBITS) ? 0 : -1;
}
