#include "PimProcedures.h"

#include "ProfileDatabase.h"

#include <algorithm>
#include <cstring>

namespace pim {

namespace {

// The built-in sRGB profile, with a reference of the engine's own while it
// runs; null while it is stopped.
PimProfile* s_sRGB = nullptr;

// Runs a procedure's work while the engine runs; any failure, an
// exception included, is the general error.
template <class Work>
PimErr guarded(Work&& work) noexcept
{
    if (!s_sRGB)
        return kPimErrGeneral;
    try {
        return work() ? kPimNoErr : kPimErrGeneral;
    } catch (...) {
        return kPimErrGeneral;
    }
}

// Hands a new reference to a profile (or string) to the caller.
template <class Object>
bool giveOut(Object** out, Object* object)
{
    if (!object)
        return false;
    *out = object;
    return true;
}

PimProfile* newReferenceTo(PimProfile* profile)
{
    return liveProfiles().reference(profile) ? profile : nullptr;
}

PimErr Unimplemented()
{
    return kPimErrUnimplemented;
}

// Profiles: every output is cleared first, so that a failure never leaves
// an old handle in the caller's variable.
template <class Find>
PimErr findProfile(PimProfile** out, Find&& find)
{
    if (out)
        *out = nullptr;
    return guarded([&] { return out && giveOut(out, find()); });
}

PimErr BuildDatabase(uint32_t, void*)
{
    return guarded([] {
        installedProfiles().build();
        return true;
    });
}

PimErr MakeString(PimString** out, const char* text, uint32_t)
{
    if (out)
        *out = nullptr;
    return guarded([&] {
        return out && text && giveOut(out, liveStrings().adopt(std::make_unique<PimString>(std::string(text))));
    });
}

PimErr UnReferenceString(PimString* string)
{
    return guarded([&] { return liveStrings().unreference(string); });
}

// The text's bytes, at most size and at most *length of them: only their
// count with a null buffer, else copied without a terminator.
PimErr StringASCII(PimString* string, char* buffer, uint32_t* length, uint32_t size)
{
    return guarded([&] {
        const PimString* found = liveStrings().find(string);
        if (!found || !length)
            return false;
        const uint32_t count = static_cast<uint32_t>(std::min<size_t>({found->text.size(), size, *length}));
        if (buffer)
            std::memcpy(buffer, found->text.data(), count);
        *length = count;
        return true;
    });
}

PimErr ProfileFromDescription(PimProfile** out, PimString* description)
{
    return findProfile(out, [&]() -> PimProfile* {
        const PimString* text = liveStrings().find(description);
        if (!text)
            return nullptr;
        installedProfiles().build();
        if (PimProfile* installed = installedProfiles().findByDescription(text->text))
            return installed;
        return text->text == s_sRGB->facts.description ? newReferenceTo(s_sRGB) : nullptr;
    });
}

PimErr ProfileFromCode(PimProfile** out, uint32_t code)
{
    return findProfile(out, [&] { return code == kPimCodeSRGB ? newReferenceTo(s_sRGB) : nullptr; });
}

PimErr ProfileFromID(PimProfile** out, const uint8_t id[16])
{
    return findProfile(out, [&]() -> PimProfile* {
        if (!id)
            return nullptr;
        ProfileId wanted;
        std::copy(id, id + wanted.size(), wanted.begin());
        installedProfiles().build();
        if (PimProfile* installed = installedProfiles().findById(wanted))
            return installed;
        return !isZero(wanted) && wanted == s_sRGB->facts.id ? newReferenceTo(s_sRGB) : nullptr;
    });
}

// No display profile is read: the main display is taken to be sRGB.
PimErr MainMonitorProfile(PimProfile** out)
{
    return findProfile(out, [] { return newReferenceTo(s_sRGB); });
}

// The bytes are checked before Little CMS reads them, and only the
// header's length of them is copied and kept.
PimErr MakeBufferProfile(PimProfile** out, const void* bytes, uint32_t length)
{
    return findProfile(out, [&]() -> PimProfile* {
        const uint8_t* data = static_cast<const uint8_t*>(bytes);
        const std::optional<uint32_t> declared = profileLength(data, length);
        return declared ? newProfile(std::vector<uint8_t>(data, data + *declared)) : nullptr;
    });
}

PimErr ReferenceProfile(PimProfile* profile)
{
    return guarded([&] { return liveProfiles().reference(profile); });
}

PimErr UnReferenceProfile(PimProfile* profile)
{
    return guarded([&] { return liveProfiles().unreference(profile); });
}

PimErr ProfileSize(PimProfile* profile, uint32_t* size)
{
    return guarded([&] {
        const PimProfile* found = liveProfiles().find(profile);
        if (!found || !size)
            return false;
        *size = static_cast<uint32_t>(found->bytes.size());
        return true;
    });
}

// The whole profile, into a buffer of at least its size.
PimErr ProfileData(PimProfile* profile, void* buffer, uint32_t size)
{
    return guarded([&] {
        const PimProfile* found = liveProfiles().find(profile);
        if (!found || !buffer || size < found->bytes.size())
            return false;
        std::memcpy(buffer, found->bytes.data(), found->bytes.size());
        return true;
    });
}

PimErr ProfileDescription(PimProfile* profile, PimString** out)
{
    if (out)
        *out = nullptr;
    return guarded([&] {
        const PimProfile* found = liveProfiles().find(profile);
        return found && out && giveOut(out, liveStrings().adopt(std::make_unique<PimString>(found->facts.description)));
    });
}

PimErr ProfileID(PimProfile* profile, uint8_t id[16])
{
    return guarded([&] {
        const PimProfile* found = liveProfiles().find(profile);
        if (!found || !id)
            return false;
        std::copy(found->facts.id.begin(), found->facts.id.end(), id);
        return true;
    });
}

// The procedures that do something, each checked against its type.
#define PIM_IMPLEMENTED(Name) {#Name, reinterpret_cast<void*>(static_cast<Pim_##Name##Proc2Ptr>(&Name))}
const struct {
    const char* name;
    void* proc;
} kImplemented[] = {
    PIM_IMPLEMENTED(BuildDatabase),     PIM_IMPLEMENTED(MakeString),
    PIM_IMPLEMENTED(UnReferenceString), PIM_IMPLEMENTED(StringASCII),
    PIM_IMPLEMENTED(ProfileFromDescription), PIM_IMPLEMENTED(ProfileFromCode),
    PIM_IMPLEMENTED(ProfileFromID),     PIM_IMPLEMENTED(MainMonitorProfile),
    PIM_IMPLEMENTED(MakeBufferProfile), PIM_IMPLEMENTED(ReferenceProfile),
    PIM_IMPLEMENTED(UnReferenceProfile), PIM_IMPLEMENTED(ProfileSize),
    PIM_IMPLEMENTED(ProfileData),       PIM_IMPLEMENTED(ProfileDescription),
    PIM_IMPLEMENTED(ProfileID),
};
#undef PIM_IMPLEMENTED

void* procedureNamed(const char* name)
{
    for (const auto& row : kImplemented) {
        if (std::strcmp(row.name, name) == 0)
            return row.proc;
    }
    return reinterpret_cast<void*>(&Unimplemented);
}

} // namespace

bool startProcedures()
{
    if (s_sRGB)
        return true;
    if (!startLittleCms())
        return false;
    try {
        s_sRGB = newProfile(builtInSRGBBytes());
    } catch (...) {
        s_sRGB = nullptr;
    }
    if (!s_sRGB)
        stopLittleCms();
    return s_sRGB != nullptr;
}

void stopProcedures()
{
    installedProfiles().clear();
    liveStrings().clear();
    liveProfiles().clear();
    s_sRGB = nullptr;
    stopLittleCms();
}

std::vector<_t_BrixFTabRegEntry> procedureRows()
{
    static const _t_BrixFTabEntry kDescriptions[] = {PIM_INTERFACE2_PROCS(MAKER_PROC_DESCRIPTION)};
    std::vector<_t_BrixFTabRegEntry> rows;
    for (const _t_BrixFTabEntry& description : kDescriptions)
        rows.push_back({description.name, description.type, procedureNamed(description.name)});
    return rows;
}

} // namespace pim
