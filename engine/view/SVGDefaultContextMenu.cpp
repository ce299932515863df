/*
 * Builds the starting context menu as a document tree from a fixed table.
 * SVGBuildDefaultContextMenu makes the root, adds the header and then goes through the table once,
 * creating a separator or a labelled item for each entry; labelled and append do the work common
 * to them.
 */
#include "SVGDefaultContextMenu.h"

#include <cstring>
#include <memory>

#include "SVGScriptXML.h"
#include "XPElement.h"
#include "XPText.h"
#include "XPZString.h"

namespace {

// One entry of the menu: an item with its action, or a separator (no
// action).
struct Entry {
    const char* action;
    const char* label;
};

// The table order is the menu order. Separators take no item number in the menu walk, so with
// nothing hidden Open is 1, OpenNew 2 and ZoomIn 3. A new entry moves the numbers of the items
// after it.
const Entry kEntries[] = {
    {"Open", "$$$/MenuItems/Windows/ID_MENUITEM_OPEN=Op&en"},
    {"OpenNew", "$$$/MenuItems/Windows/ID_MENUITEM_OPEN_IN_NEW_WINDOW=Open in &New Window"},
    {nullptr, nullptr},
    {"ZoomIn", "$$$/MenuItems/Windows/ID_MENUITEM_ZOOMIN=Zoom &In"},
    {"ZoomOut", "$$$/MenuItems/Windows/ID_MENUITEM_ZOOMOUT=Zoom &Out"},
    {"OriginalView", "$$$/MenuItems/Windows/ID_MENUITEM_ORIGINAL_VIEW=Original Vie&w"},
    {nullptr, nullptr},
    {"Quality", "$$$/MenuItems/Windows/ID_MENUITEM_ANTIALIAS=Higher &Quality"},
    {"Pause", "$$$/MenuItems/Windows/ID_MENUITEM_PAUSE=&Pause"},
    {"Mute", "$$$/MenuItems/Windows/ID_MENUITEM_MUTE=&Mute"},
    {nullptr, nullptr},
    {"Find", "$$$/MenuItems/Windows/ID_MENUITEM_FIND=&Find..."},
    {"FindAgain", "$$$/MenuItems/Windows/ID_MENUITEM_FINDNEXT=Find &Again"},
    {nullptr, nullptr},
    {"Copy", "$$$/MenuItems/Windows/ID_MENUITEM_COPY_SELECTED_TEXT=&Copy Selected Text"},
    {"CopySVG", "$$$/MenuItems/Windows/ID_MENUITEM_COPY=&Copy SVG"},
    {"ViewSVG", "$$$/MenuItems/Windows/ID_MENUITEM_VIEW=View SV&G"},
    {"ViewSource", "$$$/MenuItems/Windows/ID_MENUITEM_VIEW_SOURCE=&View Source"},
    {"SaveAs", "$$$/MenuItems/UNIX/ID_MENUITEM_SAVE=&Save SVG"},
    {nullptr, nullptr},
    {"Help", "$$$/MenuItems/Windows/ID_MENUITEM_HELP=&Help"},
    {"About", "$$$/MenuItems/Windows/ID_MENUITEM_ABOUT=A&bout Kelvo Vistane..."},
};

const char kHeader[] = "$$$/MenuItems/Windows/ID_MENUITEM_HEADER=Kelvo Vistane";

XPString localised(const char* key)
{
    return XPZString(key, std::strlen(key)).xp_string();
}

// Appends the child and the line break that follows every child.
void append(XPDocument& document, XPElement& menu, XPNode* child)
{
    // The line break is a text node of the menu itself; the menu walk steps over it because it
    // stops only at elements.
    menu.appendXPChild(child);
    menu.appendXPChild(document.createTextNode(XPString("\n")));
}

XPElement* labelled(XPDocument& document, const char* name, const char* label)
{
    XPElement* element = document.createElement(XPString(name));
    element->appendXPChild(document.createTextNode(localised(label)));
    return element;
}

} // namespace

SVGScriptXMLDocument* SVGBuildDefaultContextMenu(SVGScriptableRenderer* view)
{
    // The unique_ptr deletes the document if building it throws; release at the end hands it to
    // the caller, who then owns it.
    std::unique_ptr<SVGScriptXMLDocument> document(new SVGScriptXMLDocument(view));
    XPElement* menu = document->createElement(XPString("menu"));
    document->appendXPChild(menu);
    // The header has to go in first, because the menu walk takes a title only from the first
    // element child and otherwise shows "untitled".
    append(*document, *menu, labelled(*document, "header", kHeader));
    for (const Entry& entry : kEntries) {
        if (!entry.action) {
            append(*document, *menu, document->createElement(XPString("separator")));
            continue;
        }
        XPElement* item = labelled(*document, "item", entry.label);
        item->setAttribute(XPString("action"), XPString(entry.action));
        // The id equals the action, so each action may appear only once in the table if ids are to
        // stay unique.
        item->setAttribute(XPString("id"), XPString(entry.action));
        append(*document, *menu, item);
    }
    return document.release();
}
