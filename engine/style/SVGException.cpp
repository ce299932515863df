/*
 * Ties SVGException to the package's error reporting: a static object's constructor calls
 * install() at load, which registers the translator for the thrown object and getMessage() for its
 * text.
 */
#include "SVGException.h"

#include "SOMMethodBindings.h"

namespace {

struct InstallAtLoad {
    InstallAtLoad() { SVGException::install(); }
} g_installAtLoad;

} // namespace

XPString SVGException::getMessage(const SOMErrorInfo_s* error)
{
    // A null record reads as code 0 and so yields "Wrong type".
    const int32_t code = error ? error->extra : 0;
    switch (code) {
    case SVG_WRONG_TYPE_ERR:
        return XPString("Wrong type");
    case SVG_INVALID_VALUE_ERR:
        return XPString("Invalid value");
    case SVG_MATRIX_NOT_INVERTABLE:
        return XPString("Matrix not invertable");
    default:
        return SOMUnknownExceptionCodeText("SVGException", code);
    }
}

void SVGException::install()
{
    SOMRegisterExceptionTranslator(&SOMTranslateCodedException<SVGException, kExceptionId>);
    SOMRegisterExceptionMessage(kExceptionId, &SVGException::getMessage);
}
