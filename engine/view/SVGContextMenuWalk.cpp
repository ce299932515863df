/*
 * Turns a menu element tree into calls on the host's menu support, or finds the item behind a
 * number, with one loop for both. build and find each make a short-lived Walk, run it once and
 * read its result. run steps through the tree and hands entries to enter, leave, addItem and
 * addSeparator, which share the item counter and the separator flag. A number given out by build
 * finds the same item only while the order of the items and their "display" values stay as they
 * were.
 */
#include "SVGContextMenuWalk.h"

#include <climits>

#include "HostInterfaces.h"
#include "XPElement.h"

namespace {

XPElement* elementFrom(XPNode* node)
{
    // Text and other nodes between the elements are stepped over; a null start, or no element
    // left, gives null.
    while (node && node->getXPNodeType() != ELEMENT_NODE)
        node = node->getXPNextSibling();
    return static_cast<XPElement*>(node);
}

XPElement* firstElementChild(const XPElement* element)
{
    return elementFrom(element->getXPFirstChild());
}

XPElement* nextElementSibling(const XPElement* element)
{
    return elementFrom(element->getXPNextSibling());
}

unsigned long flagsOf(const XPElement& element)
{
    unsigned long flags = 0;
    // A missing "checked" sets neither check flag, which is not the same as "no": enabled="no"
    // with checked="yes" gives 1 | 2 = 3, while an item with neither attribute gives 0.
    if (SVGContextMenuWalk::attributeIs(element, "enabled", "no"))
        flags |= SVGContextMenuWalk::MENU_ITEM_DISABLED;
    if (SVGContextMenuWalk::attributeIs(element, "checked", "yes"))
        flags |= SVGContextMenuWalk::MENU_ITEM_CHECKED;
    else if (SVGContextMenuWalk::attributeIs(element, "checked", "no"))
        flags |= SVGContextMenuWalk::MENU_ITEM_UNCHECKED;
    return flags;
}

// The title a menu shows: its header's text, when its first element child
// is one.
XPString titleOf(const XPElement& menu)
{
    // Only the first element child is looked at, so a header placed after an item gives no title.
    const XPElement* first = firstElementChild(&menu);
    if (SVGContextMenuWalk::isNamed(first, "header"))
        return SVGContextMenuWalk::textOf(*first);
    return XPString("untitled");
}

// One walk in either mode: with a support it builds, without one it looks
// the wanted number up.
class Walk {
public:
    Walk(MenuSupport* support, long x, long y, const SVGContextMenuWalk::ItemPreparer* prepare, int wanted)
        : m_support(support), m_x(x), m_y(y), m_prepare(prepare), m_wanted(wanted)
    {
    }

    void run(XPElement* root)
    {
        // For a null or differently named root nothing is entered, and chosen stays -1 and found
        // stays null.
        if (!SVGContextMenuWalk::isNamed(root, "menu"))
            return;
        enter(*root);
        XPElement* menu = root;
        XPElement* next = firstElementChild(root);
        for (;;) {
            // The end of a menu's children: leave it and go on after it.
            while (!next) {
                leave();
                if (menu == root)
                    return;
                // The sibling has to be read before menu moves up to the parent, because the place
                // to go on from is known only through the menu being left.
                next = nextElementSibling(menu);
                menu = static_cast<XPElement*>(menu->getXPParentNode());
            }
            XPElement* element = next;
            next = nextElementSibling(element);
            const bool item = SVGContextMenuWalk::isNamed(element, "item");
            // Runs before the display test so that the preparer can hide or show the item. Lookup
            // prepares nothing and counts by the state the document already has.
            if (item && m_support && m_prepare)
                (*m_prepare)(*element);
            // A hidden menu is skipped with all it holds, so the items inside it take no number.
            if (SVGContextMenuWalk::attributeIs(*element, "display", "none"))
                continue;
            if (SVGContextMenuWalk::isNamed(element, "menu")) {
                enter(*element);
                menu = element;
                next = firstElementChild(element);
            } else if (item) {
                // True comes back only in lookup mode; a build therefore always runs to the end of
                // the root, and each menuBegin gets its menuEnd.
                if (addItem(*element))
                    return;
            } else if (SVGContextMenuWalk::isNamed(element, "separator")) {
                addSeparator();
            }
        }
    }

    short chosen() const { return m_chosen; }
    XPElement* found() const { return m_found; }

private:
    void enter(const XPElement& menu)
    {
        if (m_support)
            m_support->menuBegin(titleOf(menu), flagsOf(menu));
        m_separatorAllowed = false;
    }
    void leave()
    {
        // The outermost menu is left last: its answer is the one kept.
        if (m_support)
            m_chosen = m_support->menuEnd(m_x, m_y);
        // The nested menu just closed counts as an entry of its parent, so a separator may follow
        // it.
        m_separatorAllowed = true;
    }
    // True when the walk has found what it looked for.
    bool addItem(XPElement& item)
    {
        // Numbers the host can answer end at the largest short; later
        // items could not be told apart from earlier ones.
        if (m_number == SHRT_MAX)
            return false;
        ++m_number;
        if (!m_support) {
            if (m_number != m_wanted)
                return false;
            m_found = &item;
            return true;
        }
        m_support->menuAddItem(SVGContextMenuWalk::textOf(item), flagsOf(item), static_cast<short>(m_number));
        m_separatorAllowed = true;
        return false;
    }
    // Never a separator at the top of a menu, nor two in a row.
    void addSeparator()
    {
        if (m_support && m_separatorAllowed)
            m_support->menuAddSeparator();
        m_separatorAllowed = false;
    }

    MenuSupport* m_support;
    long m_x;
    long m_y;
    const SVGContextMenuWalk::ItemPreparer* m_prepare;
    int m_wanted;
    int m_number = 0;
    bool m_separatorAllowed = false;
    short m_chosen = -1;
    XPElement* m_found = nullptr;
};

} // namespace

short SVGContextMenuWalk::build(XPElement* root, MenuSupport& support, long x, long y, const ItemPreparer& prepare)
{
    Walk walk(&support, x, y, &prepare, 0);
    walk.run(root);
    return walk.chosen();
}

XPElement* SVGContextMenuWalk::find(XPElement* root, int number)
{
    // Numbers start at 1, as addItem counts up before it compares.
    if (number <= 0)
        return nullptr;
    Walk walk(nullptr, 0, 0, nullptr, number);
    walk.run(root);
    return walk.found();
}

XPString SVGContextMenuWalk::attribute(const XPElement& element, const char* name)
{
    // A null value becomes an empty string, so attributeIs can compare without a null check; it
    // cannot tell a missing attribute from an empty one.
    const XPString value = element.getAttribute(XPString(name));
    return value.isNull() ? XPString("") : value;
}

bool SVGContextMenuWalk::attributeIs(const XPElement& element, const char* name, const char* value)
{
    return attribute(element, name).compare(value) == 0;
}

bool SVGContextMenuWalk::isNamed(const XPElement* element, const char* name)
{
    return element && element->isNodeNameEqual(XPString(name));
}

XPString SVGContextMenuWalk::textOf(const XPElement& element)
{
    // Only direct children are joined: words inside a nested element do not become part of the
    // label.
    XPString text("");
    for (const XPNode* child = element.getXPFirstChild(); child; child = child->getXPNextSibling()) {
        const uint16_t type = child->getXPNodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
            text += child->getNodeValue();
    }
    return text;
}
