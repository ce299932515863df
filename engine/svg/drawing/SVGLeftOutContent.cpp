/*
 * Gathers the kinds of content a walk leaves out as bits of the innermost scope, and turns them
 * into status lines when that scope ends. Scopes form a stack through s_current and m_outer, so
 * they have to end in the reverse order of their making. A kind's number is both its bit and its
 * place in kTexts, so the enum and the table must keep the same order.
 */
#include "SVGLeftOutContent.h"

#include <cstring>
#include <new>

#include "SVGContext.h"
#include "XPString.h"
#include "XPZString.h"

SVGLeftOutContent::Scope* SVGLeftOutContent::s_current = nullptr;

namespace {

// In the order of the kinds. The numbers are those of SVGDescentGuard,
// SVGDrawUse, SVGDrawFilterElement and libZyg's dashes; they change
// together.
const char* const kTexts[SVGLeftOutContent::kKindCount] = {
    "$$$/Error/NestedTooDeep=content nested more than 256 levels deep is not drawn",
    "$$$/Error/MasksNestedTooDeep=masks nested more than 256 levels deep: the elements they mask "
    "are not drawn",
    "$$$/Error/UseInstancesNestedTooDeep=use instances nested more than 32 deep are not drawn",
    "$$$/Error/TooManyUseInstances=too many use instances: some are not drawn",
    "$$$/Error/ImageBudget=groups, masks and patterns past the drawing's budget of pixels: some "
    "groups are drawn without their opacity and some masked or patterned content is not drawn",
    "$$$/Error/TooMuchReferencedContent=too much content drawn through masks, markers and "
    "clip paths: some is not drawn",
    "$$$/Error/TooMuchText=text elements of more than 4194304 characters and elements: the rest "
    "of their text is not drawn",
    "$$$/Error/FilterTooLarge=filters past 20000 pixels a side or 9000000 in all, 1000 primitives "
    "or their work limit, or without memory for their pixels: the elements they filter are not "
    "drawn",
    "$$$/Error/NotFiniteGeometry=shapes, clips and text whose coordinates overflow to infinity are "
    "not drawn",
    "$$$/Error/DashesTooFine=dash patterns of more than 8 dashes and gaps a pixel of path, or "
    "1000000 in view: their dashes are not drawn, their strokes are lines of the dashes' average "
    "coverage",
};

} // namespace

void SVGLeftOutContent::note(Kind kind)
{
    // A bit makes repeats harmless: kUseInstances is 3, so a thousand notes of it still add just
    // the value 8.
    if (s_current && kind >= 0 && kind < kKindCount)
        s_current->m_kinds |= 1u << kind;
}

const char* SVGLeftOutContent::text(Kind kind)
{
    return kind >= 0 && kind < kKindCount ? kTexts[kind] : "";
}

SVGLeftOutContent::Scope::Scope(SVGContext* context, unsigned kinds)
    : m_context(context), m_outer(s_current), m_kinds(kinds)
{
    // The initialiser list has already kept the enclosing scope in m_outer; from here on notes go
    // to this one.
    s_current = this;
}

SVGLeftOutContent::Scope::~Scope()
{
    // Comes before the early return, so that a scope without a context also hands notes back to
    // the enclosing one.
    s_current = m_outer;
    if (!m_context)
        return;
    // An exception leaving a destructor would end the program.
    try {
        // Lines follow the order of the kinds, not of the notes: m_kinds 9 tells kind 0, then kind
        // 3.
        for (int kind = 0; kind < kKindCount; ++kind) {
            if (!(m_kinds & (1u << kind)))
                continue;
            const XPZString message(kTexts[kind], std::strlen(kTexts[kind]));
            m_context->setDefaultStatus(message.unicode_str(), kStatusPriority);
        }
    } catch (const std::bad_alloc&) {
        // Without memory for the text the host hears nothing more; the
        // walk itself is over.
    }
}

void SVGLeftOutContent::reportUnusable(SVGContext* context, const char* message, const char* nameKey,
                                       const XPString& url)
{
    if (!context)
        return;
    const size_t kLongest = 80;
    try {
        XPString name(nameKey);
        // A URL of 80 characters stays whole; one of 81 becomes its first 77 and three dots. The
        // name key is not counted.
        if (url.length() > kLongest) {
            name += url.substr(0, kLongest - 3);
            name += "...";
        } else {
            name += url;
        }
        XPZString text(message, std::strlen(message));
        text.zstring().Replace(1, ZString(name.c_str(), name.length()));
        context->setDefaultStatus(text.unicode_str(), kStatusPriority);
    } catch (const std::bad_alloc&) {
        // Without memory for the text the host hears nothing more.
    }
}
