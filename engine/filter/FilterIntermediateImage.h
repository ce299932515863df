// The filter's intermediate image: the pixels of the sub-port the filter
// pushed, into which the inputs that draw (the filtered element, feImage)
// draw one at a time, each clearing it first and copying it out after.
#ifndef FILTER_INTERMEDIATE_IMAGE_H
#define FILTER_INTERMEDIATE_IMAGE_H

struct _SVGImageRecord;
class SVGPort;

namespace filterimage {

// The port's image record, or null without pixels.
const _SVGImageRecord* pixelsOf(SVGPort* port);
// Sets every pixel to 0.
void clear(SVGPort* port);
// The image's rows into a buffer of width x height pixels without gaps, as
// far as both reach, and clears the rest of the buffer: the buffer is
// written once, not cleared first and then overwritten.
void copyInto(SVGPort* port, unsigned char* block, int width, int height);

} // namespace filterimage

#endif // FILTER_INTERMEDIATE_IMAGE_H
