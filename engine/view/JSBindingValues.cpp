// Values crossing between scripts and the object model. Only the kind of a
// value is decided here; the object model's invoke converts between
// variant types, so a number passed for a string parameter arrives as a
// number.
#include <js/String.h>

#include <cstring>

#include "JSBindingInternal.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "XPString.h"
#include "XPStringVariant.h"

namespace {

bool stringToValue(JSContext* cx, const SOMVariant_s& variant, JS::MutableHandleValue out)
{
    if (!variant.value.str) {
        // A string with no data is a null string, not an empty one.
        out.setNull();
        return true;
    }
    JSString* text = nullptr;
    if (variant.encoding == kSOMStringUTF16) {
        text = JS_NewUCStringCopyZ(cx, static_cast<const char16_t*>(variant.value.str));
    } else {
        // The framework asks for UTF-16; anything else is converted first.
        SOMVariant_s copy{};
        XPString::copyStringVariant(&variant, &copy, kSOMStringUTF16);
        if (copy.type == kSOMTypeString && copy.value.str)
            text = JS_NewUCStringCopyZ(cx, static_cast<const char16_t*>(copy.value.str));
        XPString::releaseStringVariant(&copy);
    }
    if (!text)
        return false;
    out.setString(text);
    return true;
}

bool objectToVariant(JSContext* cx, JS::HandleObject object, int type, SOMVariant_s* out, bool* imported)
{
    const int framework = JSBindingFramework();
    if (!framework)
        return false;
    if (SOMHandle_s handle = JSBindingHandleOfObject(object)) {
        out->type = SOMGetHandleClass(framework, handle);
        out->value.handle = handle;
        return out->type > 0;
    }
    // Only an interface of the object model can be implemented by a
    // script object.
    if (type <= 0)
        return false;
    if (SOMHandle_s handle = JSBindingImportedHandle(cx, object, type)) {
        out->type = type;
        out->value.handle = handle;
        return true;
    }
    const char* wrap = SOMGetClassAttribute(type, "wrap");
    int kind = 0;
    if (wrap && std::strstr(wrap, "function") && JS_ObjectIsFunction(object))
        kind = 1;
    else if (wrap && std::strstr(wrap, "array"))
        kind = 2;
    SOMHandle_s handle = JSBindingImport(cx, object, type, kind);
    if (!handle)
        return false;
    out->type = type;
    out->value.handle = handle;
    if (imported)
        *imported = true;
    return true;
}

bool stringToVariant(JSContext* cx, JSString* text, SOMVariant_s* out)
{
    JS::RootedString rooted(cx, text);
    JS::UniqueTwoByteChars chars = JS_CopyStringCharsZ(cx, rooted);
    if (!chars)
        return false;
    SOMMakeStringVariantUTF16(out, reinterpret_cast<const unsigned short*>(chars.get()),
                              static_cast<int>(JS_GetStringLength(rooted)));
    return out->type == kSOMTypeString;
}

} // namespace

bool JSBindingVariantToValue(JSContext* cx, const SOMVariant_s& variant, JS::MutableHandleValue out)
{
    switch (variant.type) {
    case kSOMTypeNullObject:
        out.setNull();
        return true;
    case kSOMTypeVoid:
        out.setUndefined();
        return true;
    case kSOMTypeBoolean:
        out.setBoolean(variant.value.b != 0);
        return true;
    case kSOMTypeInt8:
    case kSOMTypeShort:
    case kSOMTypeUnsignedShort:
    case kSOMTypeLong:
    case kSOMTypeUnsignedLong:
        // All 32 bits taken as signed: unsigned values of 2^31 and more
        // reach scripts negative, as they always have.
        out.setInt32(variant.value.i);
        return true;
    case kSOMTypeFloat:
        out.set(JS::CanonicalizedDoubleValue(variant.value.f));
        return true;
    case kSOMTypeDouble:
        out.set(JS::CanonicalizedDoubleValue(variant.value.d));
        return true;
    case kSOMTypeString:
        return stringToValue(cx, variant, out);
    default:
        break;
    }
    if (variant.type <= 0)
        return false;
    if (!variant.value.handle) {
        out.setNull();
        return true;
    }
    return JSBindingWrapOwnHandle(cx, variant.value.handle, out);
}

bool JSBindingValueToVariant(JSContext* cx, JS::HandleValue value, int type, SOMVariant_s* out,
                             bool* imported)
{
    *out = SOMVariant_s{};
    if (imported)
        *imported = false;
    if (value.isUndefined()) {
        out->type = kSOMTypeVoid;
        return true;
    }
    if (value.isNull())
        return true;
    if (value.isObject()) {
        JS::RootedObject object(cx, &value.toObject());
        if (type != kSOMTypeString)
            return objectToVariant(cx, object, type, out, imported);
        // An object where a string is expected gives its toString.
        JS::RootedValue text(cx);
        if (!JS_CallFunctionName(cx, object, "toString", JS::HandleValueArray::empty(), &text))
            return false;
        if (text.isNullOrUndefined())
            return true;
        if (text.isObject())
            return false;
        return JSBindingValueToVariant(cx, text, type, out, imported);
    }
    if (value.isBoolean()) {
        out->type = kSOMTypeBoolean;
        out->value.b = value.toBoolean() ? 1 : 0;
        return true;
    }
    if (value.isInt32()) {
        out->type = kSOMTypeLong;
        out->value.i = value.toInt32();
        return true;
    }
    if (value.isDouble()) {
        out->type = kSOMTypeDouble;
        out->value.d = value.toDouble();
        return true;
    }
    if (value.isString())
        return stringToVariant(cx, value.toString(), out);
    // Symbols and big integers have no variant.
    return false;
}
