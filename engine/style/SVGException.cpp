#include "SVGException.h"

#include <cstdio>

#include "SOMMethodBindings.h"

namespace {

bool translateSVGException(SOMErrorInfo_s* error)
{
    try {
        throw;
    } catch (const SVGException& exception) {
        error->code = static_cast<uint32_t>(kSOMErrorTypedException) + SVGException::kExceptionId;
        error->extra = exception.getCode();
        error->text = nullptr;
        return true;
    } catch (...) {
        return false;
    }
}

struct InstallAtLoad {
    InstallAtLoad() { SVGException::install(); }
} g_installAtLoad;

} // namespace

XPString SVGException::getMessage(const SOMErrorInfo_s* error)
{
    const int32_t code = error ? error->extra : 0;
    switch (code) {
    case SVG_WRONG_TYPE_ERR:
        return XPString("Wrong type");
    case SVG_INVALID_VALUE_ERR:
        return XPString("Invalid value");
    case SVG_MATRIX_NOT_INVERTABLE:
        return XPString("Matrix not invertable");
    default: {
        char text[64];
        std::snprintf(text, sizeof text, "Unknown SVGException code: %d", static_cast<int>(code));
        return XPString(text);
    }
    }
}

void SVGException::install()
{
    SOMRegisterExceptionTranslator(&translateSVGException);
    SOMRegisterExceptionMessage(kExceptionId, &SVGException::getMessage);
}
