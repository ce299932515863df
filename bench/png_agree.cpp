// png_agree [--over-white] A.png B.png
//
// Whether two renderings of one picture agree (see PngAgreement.h; colours
// compared premultiplied, so that the colour of a transparent pixel does
// not count; with --over-white both are composited over white, as a window
// shows a picture). Prints the larger share of off pixels of the two
// directions as a percentage; exit status 0 when the pictures agree, 1 when
// they do not, 2 when they cannot be compared.
#include <cstdio>
#include <cstring>

#include "PngAgreement.h"

int main(int argc, char** argv)
{
    const bool overWhite = argc == 4 && std::strcmp(argv[1], "--over-white") == 0;
    if (argc != 3 && !overWhite) {
        std::fprintf(stderr, "usage: png_agree [--over-white] A.png B.png\n");
        return 2;
    }
    const char* first = argv[argc - 2];
    const char* second = argv[argc - 1];
    PngAgreement::Picture a;
    PngAgreement::Picture b;
    const PngAgreement::Backdrop backdrop = overWhite ? PngAgreement::Backdrop::kWhite : PngAgreement::Backdrop::kNone;
    const double share = PngAgreement::load(first, backdrop, a) && PngAgreement::load(second, backdrop, b)
                             ? PngAgreement::disagreement(a, b)
                             : -1;
    if (share < 0) {
        std::printf("not comparable\n");
        return 2;
    }
    std::printf("%.3f\n", share * 100);
    return PngAgreement::agree(share) ? 0 : 1;
}
