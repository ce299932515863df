#include "MediaList.h"

#include "CSSAtoms.h"
#include "CSSOwnedString.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSTextParser.h"
#include "StyleSheet.h"

MediaList::~MediaList()
{
    deleteAllMedia();
}

void MediaList::deleteAllMedia()
{
    while (m_media.getLength() != 0)
        CSSDeleteString(static_cast<XPString*>(m_media.remove(m_media.getLength() - 1)));
}

XPString MediaList::item(unsigned long index) const
{
    const XPString* medium = static_cast<const XPString*>(m_media.item(index));
    return medium ? *medium : XPString::emptyNonNullXPString();
}

XPString MediaList::getMediaText() const
{
    XPString text = XPString::emptyNonNullXPString();
    for (unsigned long i = 0; i < getLength(); ++i) {
        if (i != 0)
            text += ",";
        text += *static_cast<const XPString*>(m_media.item(i));
    }
    return text;
}

void MediaList::setMediaText(const XPString& text)
{
    XPString source("@media ");
    source += text;
    source += "{}";
    CSSStyleSheet* sheet = CSSTextParser::get().parseString(
        source.c_str(), static_cast<long>(source.length()), nullptr, nullptr,
        XPString::emptyNonNullXPString(), XPString::emptyNonNullXPString(), nullptr);
    if (sheet == nullptr)
        return;
    const CSSRuleList* rules = sheet->getCSSRules();
    const CSSMediaRule* mediaRule = nullptr;
    for (unsigned long i = 0; rules != nullptr && i < rules->getLength(); ++i) {
        const CSSRule* rule = rules->item(i);
        if (rule != nullptr && rule->getType() == CSSRule::MEDIA_RULE) {
            mediaRule = static_cast<const CSSMediaRule*>(rule);
            break;
        }
    }
    const MediaList* parsed = mediaRule ? mediaRule->getMedia() : nullptr;
    if (parsed != nullptr && parsed != this) {
        deleteAllMedia();
        for (unsigned long i = 0; i < parsed->getLength(); ++i)
            appendMedium(parsed->item(i));
    }
    delete sheet;
}

void MediaList::deleteMedium(const XPString& medium)
{
    for (unsigned long i = 0; i < getLength(); ++i) {
        if (*static_cast<const XPString*>(m_media.item(i)) == medium) {
            CSSDeleteString(static_cast<XPString*>(m_media.remove(i)));
            return;
        }
    }
}

void MediaList::appendMedium(const XPString& medium)
{
    deleteMedium(medium);
    XPString* copy = CSSNewString(medium);
    try {
        m_media.append(copy);
    } catch (...) {
        CSSDeleteString(copy);
        throw;
    }
}

bool MediaList::containsMediumOrAll(const XPString& medium) const
{
    const XPString all = CSSAtomText(kCSSAtomAll);
    for (unsigned long i = 0; i < getLength(); ++i) {
        const XPString& listed = *static_cast<const XPString*>(m_media.item(i));
        if (listed == medium || listed == all)
            return true;
    }
    return false;
}
