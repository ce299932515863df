// Conditional processing: requiredFeatures, requiredExtensions and
// systemLanguage. An element whose condition fails is disabled (a failed
// bit of its flags) and neither drawn nor hit.
#include "SVGElementImpl.h"

#include <vector>

#include "SVGAttributeWalk.h"
#include "SVGContext.h"
#include "SVGDocumentAtoms.h"
#include "XPAtom.h"
#include "XPStringUtils.h"

namespace {

const char* const kFeatureStrings[] = {
    "org.w3c.svg",         "org.w3c.svg.static", "org.w3c.svg.animation",
    "org.w3c.svg.dynamic", "org.w3c.svg.all",
};

const char kListBlanks[] = " \r\n\t";

// The attribute of a failed-condition bit.
int conditionAtom(unsigned int bit)
{
    switch (bit) {
    case SVGElementImpl::kFailedRequiredFeatures:
        return kAtomRequiredFeatures;
    case SVGElementImpl::kFailedRequiredExtensions:
        return kAtomRequiredExtensions;
    default:
        return kAtomSystemLanguage;
    }
}

// Calls `accept` with each token of the text between separators; false
// when the text holds no token or `accept` refuses one.
template <class Accept>
bool everyToken(const XPString& text, const char* separators, Accept accept)
{
    bool any = false;
    XPString::size_type start = text.find_first_not_of(separators);
    while (start != XPString::npos) {
        XPString::size_type end = text.find_first_of(separators, start);
        if (!accept(text.substr(start, end == XPString::npos ? XPString::npos : end - start)))
            return false;
        any = true;
        start = end == XPString::npos ? end : text.find_first_not_of(separators, end);
    }
    return any;
}

// The comma-separated language codes of the text, lower-cased and
// trimmed; empty codes are left out.
std::vector<XPString> languageCodes(const XPString& text)
{
    XPString lowered(text);
    XPStringUtils::tolower(lowered);
    std::vector<XPString> codes;
    everyToken(lowered, ",", [&codes](XPString code) {
        XPStringUtils::stripWhitespace(code, true, true);
        if (!code.empty())
            codes.push_back(code);
        return true;
    });
    return codes;
}

// A user's code accepts the same code alone or followed by "-" and more
// (a region); a user's code with a region does not accept the bare
// language.
bool languageAccepts(const XPString& userCode, const XPString& code)
{
    const XPString::size_type length = userCode.length();
    return code.compare(0, length, userCode) == 0
        && (code.length() == length || code[length] == '-');
}

} // namespace

bool SVGElementImpl::isRequiredFeaturesSupported(const XPString& features)
{
    return everyToken(features, kListBlanks, [](const XPString& feature) {
        for (const char* known : kFeatureStrings) {
            if (feature.compare(known) == 0)
                return true;
        }
        return false;
    });
}

bool SVGElementImpl::isRequiredExtensionsSupported(const XPString& extensions)
{
    return everyToken(extensions, kListBlanks, [](const XPString& extension) {
        return extension == XPAtom::atom(kAtomExtensionNamespaceURI)
            || extension == XPAtom::atom(kAtomExtensionNamespace2URI)
            || extension == XPAtom::atom(kAtomExtensionNamespace3URI);
    });
}

bool SVGElementImpl::isSystemLanguageSupported(const XPString& languages) const
{
    SVGContext* context = getSVGContext();
    if (!context)
        return false;
    const std::vector<XPString> userCodes = languageCodes(context->getUserSystemLanguage());
    for (const XPString& code : languageCodes(languages)) {
        for (const XPString& userCode : userCodes) {
            if (languageAccepts(userCode, code))
                return true;
        }
    }
    return false;
}

bool SVGElementImpl::conditionFails(unsigned int bit, const XPString& value) const
{
    switch (bit) {
    case kFailedRequiredFeatures:
        return !isRequiredFeaturesSupported(value);
    case kFailedRequiredExtensions:
        return !isRequiredExtensionsSupported(value);
    case kFailedSystemLanguage:
        return !isSystemLanguageSupported(value);
    default:
        return false;
    }
}

void SVGElementImpl::testConditionsOnInsertion()
{
    // Nearly every element has none of the three: one look at the atoms of
    // its attributes' local names tells, before any search by name.
    bool mayHaveCondition = false;
    SVGVisitAttributes(*this, [&mayHaveCondition](ENamespaceType, const XPNameValuePair& entry) {
        mayHaveCondition = mayHaveCondition || entry.m_atomID == kAtomRequiredFeatures
            || entry.m_atomID == kAtomRequiredExtensions || entry.m_atomID == kAtomSystemLanguage;
    });
    if (!mayHaveCondition)
        return;
    for (unsigned int bit :
         {kFailedRequiredFeatures, kFailedRequiredExtensions, kFailedSystemLanguage}) {
        const XPString& name = XPAtom::atom(conditionAtom(bit));
        if (hasAttribute(name) && conditionFails(bit, getAttribute(name)))
            m_flags |= bit;
    }
}

void SVGElementImpl::updateConditionFlag(unsigned int bit, const XPString& value, bool removed)
{
    setFlags(bit, !removed && conditionFails(bit, value) ? bit : 0);
}
