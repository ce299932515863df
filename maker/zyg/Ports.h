// Ports: image ports that draw into an image, and display-list ports that
// record into a stream. Both answer every port method; drawing itself is
// not offered yet.
#ifndef ZYG_PORTS_H
#define ZYG_PORTS_H

#include "ObjectKind.h"

namespace zyg {

struct ImagePortData {
    explicit ImagePortData(ZygImage* target) : image(target) {}
    Held<ZygImage> image;
};

struct DisplayListPortData {
    explicit DisplayListPortData(BrixStream* target) : stream(target) {}
    Held<BrixStream> stream;
};

extern ObjectKind<ZygPort, ImagePortData> gImagePorts;
extern ObjectKind<ZygPort, DisplayListPortData> gDisplayListPorts;

} // namespace zyg

#endif // ZYG_PORTS_H
