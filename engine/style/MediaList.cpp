/*
 * Keeps an ordered list of distinct media names, each a heap string the list owns. Short lists are
 * scanned; from kIndexedFrom names on, the first search builds a hash index that refers to the
 * same strings, and later appends and deletions keep it in step. Setting the list from text goes
 * through the style sheet parser, and the parsed names come back in through appendMedium.
 */
#include "MediaList.h"

#include <new>

#include "CSSAtoms.h"
#include "CSSOwnedString.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSTextParser.h"
#include "StyleSheet.h"

namespace {

// Lists shorter than this are searched medium by medium.
constexpr unsigned long kIndexedFrom = 8;

} // namespace

MediaList::~MediaList()
{
    deleteAllMedia();
}

void MediaList::deleteAllMedia()
{
    // The index holds pointers to the strings freed below, so it goes first.
    delete m_index;
    m_index = nullptr;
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
    // Wraps the text in an empty rule so that the sheet parser does the work: "screen,print" is
    // parsed as "@media screen,print{}".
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
    // The old names go only once a media rule was found, which is what leaves the list unchanged
    // on other text.
    if (parsed != nullptr && parsed != this) {
        deleteAllMedia();
        for (unsigned long i = 0; i < parsed->getLength(); ++i)
            appendMedium(parsed->item(i));
    }
    // The rule and its media list belong to the sheet, so it must outlive the copying above.
    delete sheet;
}

void MediaList::indexMedium(XPString* medium) const
{
    // A partly filled index would miss listed media, so a failed insert drops it whole and
    // searches fall back to scanning. Does nothing while there is no index.
    if (m_index && !m_index->insert(XPHashIndex::hash(*medium), reinterpret_cast<XPHashIndex::Value>(medium))) {
        delete m_index;
        m_index = nullptr;
    }
}

XPString* MediaList::findMedium(const XPString& medium) const
{
    // Once built, the index stays in use even if deletions take the list below the threshold. The
    // loop tests m_index each time because indexMedium may delete it.
    if (m_index == nullptr && getLength() >= kIndexedFrom) {
        m_index = new (std::nothrow) XPHashIndex();
        for (unsigned long i = 0; m_index != nullptr && i < getLength(); ++i)
            indexMedium(static_cast<XPString*>(m_media.item(i)));
    }
    XPString* found = nullptr;
    if (m_index == nullptr) {
        for (unsigned long i = 0; found == nullptr && i < getLength(); ++i) {
            auto* listed = static_cast<XPString*>(m_media.item(i));
            if (*listed == medium)
                found = listed;
        }
        return found;
    }
    // A medium is listed once: at most one entry matches.
    m_index->forEach(XPHashIndex::hash(medium), [&](XPHashIndex::Value value) {
        // Different texts can share a hash, so the text is compared as well; returning true
        // continues with the next entry.
        auto* listed = reinterpret_cast<XPString*>(value);
        if (*listed != medium)
            return true;
        found = listed;
        return false;
    });
    return found;
}

void MediaList::deleteMedium(const XPString& medium)
{
    XPString* listed = findMedium(medium);
    if (listed == nullptr)
        return;
    // Must run before the string is freed, since the hash is computed from its text.
    if (m_index != nullptr)
        m_index->remove(XPHashIndex::hash(*listed), reinterpret_cast<XPHashIndex::Value>(listed));
    m_media.remove(static_cast<void*>(listed));
    CSSDeleteString(listed);
}

void MediaList::appendMedium(const XPString& medium)
{
    // Removing an equal name first keeps the names distinct: appending "screen" to "screen,print"
    // gives "print,screen".
    deleteMedium(medium);
    XPString* copy = CSSNewString(medium);
    // The copy has no owner until the list takes it, so a failed append must free it here.
    try {
        m_media.append(copy);
    } catch (...) {
        CSSDeleteString(copy);
        throw;
    }
    indexMedium(copy);
}

bool MediaList::containsMediumOrAll(const XPString& medium) const
{
    return findMedium(medium) != nullptr || findMedium(CSSAtomText(kCSSAtomAll)) != nullptr;
}
