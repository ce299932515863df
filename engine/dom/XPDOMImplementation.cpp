/*
 * Answers feature queries by name and version, refuses every creation request with an exception,
 * and counts the uses of the library so that the last terminate frees the shared character data.
 */
#include "XPDOMImplementation.h"

#include "XPCharacterData.h"
#include "XPContext.h"
#include "XPDOMException.h"
#include "XPDOMStrings.h"

namespace {

int32_t s_useCount = 0;

} // namespace

XPDOMImplementation::XPDOMImplementation()
    : m_context(nullptr)
{
}

XPDOMImplementation::~XPDOMImplementation()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    // The context hears of the deletion only if external data is attached, and before the pointer
    // is cleared, so it can still read it.
    if (getExternalContextData()) {
        if (m_context)
            m_context->implementationDeleted(this);
        setExternalContextData(nullptr);
    }
}

bool XPDOMImplementation::hasFeature(const XPString& feature, const XPString& version) const
{
    const XPString lowered = XPLowerCaseASCII(feature);
    // Only "xml" accepts version 1.0; "Core" with "1.0" answers false.
    if (lowered.compare("xml") == 0
        && (version.empty() || version.compare("1.0") == 0 || version.compare("2.0") == 0))
        return true;
    if (version.empty() || version.compare("2.0") == 0) {
        return lowered.compare("core") == 0 || lowered.compare("events") == 0
            || lowered.compare("uievents") == 0 || lowered.compare("mouseevents") == 0;
    }
    return false;
}

XPDocumentType* XPDOMImplementation::createDocumentType(const XPString&, const XPString&,
                                                        const XPString&)
{
    XPCheckErr::ThrowDOMException(UNIMPLEMENTED_DOM_ERR);
}

XPDocument* XPDOMImplementation::createDocument(const XPString&, const XPString&,
                                                XPDocumentType*)
{
    XPCheckErr::ThrowDOMException(UNIMPLEMENTED_DOM_ERR);
}

XPDocument* XPDOMImplementation::createDocument(const XPString&)
{
    XPCheckErr::ThrowDOMException(UNIMPLEMENTED_DOM_ERR);
}

int XPDOMInit()
{
    ++s_useCount;
    return 1;
}

int XPDOMTerminate()
{
    // The first test keeps an unmatched terminate from taking the count below zero. After two
    // inits, only the second terminate releases.
    if (s_useCount > 0 && --s_useCount == 0)
        XPCharacterData::releaseStatics();
    return 1;
}
