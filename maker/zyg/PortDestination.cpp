// The destination profile of an image port: the space its pixels are in,
// into which colours of calibrated spaces are converted.
#include "ProfileTransforms.h"
#include "PortAccess.h"

namespace zyg {

namespace {

// The colours of the current and the saved states, made again for the
// port's destination.
void resolveColors(ImagePortData& port)
{
    const ProfileData* destination = port.destinationProfile();
    auto resolve = [&](GState& state) {
        if (state.paint.get())
            state.solid = solidColorOf(state.paint.get(), destination, state.color);
    };
    resolve(port.state);
    for (GState& saved : port.saved)
        resolve(saved);
}

} // namespace

// Null goes back to the built-in sRGB. A profile whose space colours cannot
// be converted into (not RGB or gray, or not usable as output) is refused
// and the destination stays as it was. Nonzero when the profile was taken.
int32_t RasterPortProcedures::SetDstProfile(ZygPort* port, ZygColorProfile* profile, int32_t)
{
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return 0;
    const ProfileData* read = gColorProfiles.instance(profile);
    if (profile && (!read || !orOnFailure(false, [&] { return canBeDestination(read->icc); })))
        return 0;
    data->dstProfile = Counted<ZygColorProfile>(profile);
    unlessOutOfMemory([&] { resolveColors(*data); });
    return 1;
}

} // namespace zyg
