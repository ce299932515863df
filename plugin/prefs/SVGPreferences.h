// The instance's access to the preferences file: every read parses the
// file afresh and every change writes it back at once, so two instances
// (or two browsers) never work from a stale copy.
#ifndef SVG_PREFERENCES_H
#define SVG_PREFERENCES_H

#include "SOM_STR.h"

class SVGPreferences {
public:
    // The value, or a null string when the section or key does not exist.
    static SOM_STR getPreferenceString(SOM_STR section, SOM_STR key);
    // A null value removes the key; an empty one is stored as empty.
    // A text that cannot be written as one line is refused: nothing is
    // written.
    static void setPreferenceString(SOM_STR section, SOM_STR key, SOM_STR value);
};

#endif // SVG_PREFERENCES_H
