#include "VistaneException.h"

#include <cstdio>

#include "SOMMethodBindings.h"

namespace {

bool translateVistaneException(SOMErrorInfo_s* error)
{
    try {
        throw;
    } catch (const VistaneException& exception) {
        error->code = static_cast<uint32_t>(kSOMErrorTypedException) + VistaneException::kExceptionId;
        error->extra = exception.getCode();
        error->text = nullptr;
        return true;
    } catch (...) {
        return false;
    }
}

struct InstallAtLoad {
    InstallAtLoad() { VistaneException::install(); }
} g_installAtLoad;

} // namespace

XPString VistaneException::getMessage(const SOMErrorInfo_s* error)
{
    const int32_t code = error ? error->extra : 0;
    switch (code) {
    case NOT_IMPLEMENTED_ERR:
        return XPString("Not implemented");
    case SECURITY_VIOLATION_ERR:
        return XPString("Security violation");
    default: {
        char text[64];
        std::snprintf(text, sizeof text, "Unknown VistaneException code: %d", static_cast<int>(code));
        return XPString(text);
    }
    }
}

void VistaneException::install()
{
    SOMRegisterExceptionTranslator(&translateVistaneException);
    SOMRegisterExceptionMessage(kExceptionId, &VistaneException::getMessage);
}
