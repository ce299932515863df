// One SMIL timing value: an entry of an animation's begin or end list, or
// a single duration-like time such as dur. Offsets are in milliseconds;
// event and syncbase names are kept as atom ids.
#ifndef SVG_SPECIFIED_TIME_H
#define SVG_SPECIFIED_TIME_H

#include <cstdint>

#include "XPString.h"

class SVGSpecifiedTime {
public:
    enum Type : int32_t {
        kIndefinite = 1,
        kOffset = 2,
        kSyncbase = 3,
        kEvent = 4,
        kAccessKey = 5
    };

    // What callers prepare before parsing: indefinite, no id, no keyword,
    // no offset, no repeat.
    SVGSpecifiedTime() = default;

    // Parses one value into `time`. With `noEvents` (plain times such as
    // dur) only clock values and "indefinite" are valid. False for an
    // invalid value; `time` may then be partly changed.
    static bool parseSpecifiedTime(XPString text, bool noEvents, SVGSpecifiedTime& time);

    // Same type, id, keyword and offset, and the same repeat number when
    // the keyword is repeat.
    bool operator==(const SVGSpecifiedTime& other) const;
    bool operator!=(const SVGSpecifiedTime& other) const { return !(*this == other); }

    int32_t type = kIndefinite;
    // The id before the '.' of a syncbase or event value.
    XPString elementId;
    // The atom of the syncbase keyword or the (mapped) event name; the
    // character of an access key; -1 when none.
    int32_t keyword = -1;
    int32_t offset = 0;
    // n of a repeat(n) value.
    int32_t repeatIteration = 0;
};

#endif // SVG_SPECIFIED_TIME_H
