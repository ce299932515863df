/*
 * Connects exception class 4 to the package at load: constructing a static object runs install,
 * which registers the translator for thrown exceptions and the function that later turns a
 * record's code into text.
 */
#include "VistaneException.h"

#include "SOMMethodBindings.h"

namespace {

struct InstallAtLoad {
    InstallAtLoad() { VistaneException::install(); }
} g_installAtLoad;

} // namespace

XPString VistaneException::getMessage(const SOMErrorInfo_s* error)
{
    // Without a record the code is 0, which gets the unknown-code text.
    const int32_t code = error ? error->extra : 0;
    switch (code) {
    case NOT_IMPLEMENTED_ERR:
        return XPString("Not implemented");
    case SECURITY_VIOLATION_ERR:
        return XPString("Security violation");
    default:
        return SOMUnknownExceptionCodeText("VistaneException", code);
    }
}

void VistaneException::install()
{
    SOMRegisterExceptionTranslator(&SOMTranslateCodedException<VistaneException, kExceptionId>);
    SOMRegisterExceptionMessage(kExceptionId, &VistaneException::getMessage);
}
