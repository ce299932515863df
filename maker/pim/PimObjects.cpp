/*
 * Reaches the handle sets through the shared state, and makes a profile handle only once Little
 * CMS has read the bytes.
 */
#include "PimObjects.h"

#include "PimState.h"

namespace pim {

LiveObjects<PimProfile>& liveProfiles()
{
    return pimState().profiles;
}

LiveObjects<PimString>& liveStrings()
{
    return pimState().strings;
}

PimProfile* newProfile(std::vector<uint8_t> bytes)
{
    // Also catches the empty vector that builtInSRGBBytes gives on failure.
    if (bytes.size() < kMinProfileLength)
        return nullptr;
    std::optional<ProfileFacts> facts = readProfileFacts(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!facts)
        return nullptr;
    return liveProfiles().adopt(std::make_unique<PimProfile>(std::move(bytes), std::move(*facts)));
}

} // namespace pim
