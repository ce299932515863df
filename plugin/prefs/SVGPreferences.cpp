/*
 * Serves each call with a file object of its own: building it parses the file, and its destruction
 * on return saves a change.
 */
#include "SVGPreferences.h"

#include "SVGUNIXPreferenceFileObject.h"

namespace {

// A null string reads as empty text.
std::string utf8Of(SOM_STR& text)
{
    const char* bytes = text.getUTF8Str();
    return bytes ? std::string(bytes, static_cast<size_t>(text.getUTF8Strlen())) : std::string();
}

} // namespace

SOM_STR SVGPreferences::getPreferenceString(SOM_STR section, SOM_STR key)
{
    SVGUNIXPreferenceFileObject file(SVGUNIXPreferenceFileObject::defaultFileName());
    file.setSection(utf8Of(section));
    const PrefsText value = file.getString(utf8Of(key));
    if (!value)
        return SOM_STR();
    return SOM_STR(value->c_str(), static_cast<int>(value->size()));
}

void SVGPreferences::setPreferenceString(SOM_STR section, SOM_STR key, SOM_STR value)
{
    SVGUNIXPreferenceFileObject file(SVGUNIXPreferenceFileObject::defaultFileName());
    file.setSection(utf8Of(section));
    // Null is tested before utf8Of, which turns null into empty text and would store an empty
    // value instead of removing the key.
    if (!value.getUTF8Str())
        file.clearEntry(utf8Of(key));
    else
        file.setString(utf8Of(key), utf8Of(value));
}
