// Strings handed to a framework travel in the encoding it declared.
#include "SOMFrameworks.h"

#include "XPString.h"

void SOMConvertStringForFramework(int id, SOMVariant_s* variant)
{
    if (!variant || variant->type != kSOMTypeString)
        return;
    const SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    const unsigned encoding = record ? record->framework->stringEncoding : unsigned(kSOMStringUTF8);
    XPString::copyStringVariant(variant, variant, encoding);
}
