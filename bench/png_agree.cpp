// png_agree A.png B.png
//
// Whether two renderings of one picture agree (see PngAgreement.h; colours
// compared premultiplied, so that the colour of a transparent pixel does
// not count). Prints the larger share of off pixels of the two directions
// as a percentage; exit status 0 when the pictures agree, 1 when they do
// not, 2 when they cannot be compared.
#include <cstdio>

#include "PngAgreement.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_agree A.png B.png\n");
        return 2;
    }
    PngAgreement::Picture a;
    PngAgreement::Picture b;
    const PngAgreement::Backdrop backdrop = PngAgreement::Backdrop::kNone;
    const double share = PngAgreement::load(argv[1], backdrop, a) && PngAgreement::load(argv[2], backdrop, b)
                             ? PngAgreement::disagreement(a, b)
                             : -1;
    if (share < 0) {
        std::printf("not comparable\n");
        return 2;
    }
    std::printf("%.3f\n", share * 100);
    return PngAgreement::agree(share) ? 0 : 1;
}
