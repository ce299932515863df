// One entry of a popup menu as the engine describes it: a command, a
// submenu (an entry with children) or a separator, in a tree that the menu
// owns from the first menuBegin until the menu closes.
#ifndef XT_MENU_ITEM_H
#define XT_MENU_ITEM_H

#include <cstdint>

#include "SOM_STR.h"
#include "XPMemory.h"

struct XtMenuItem : public XPAllocated {
    // The engine's item bits.
    enum : uint32_t { kDisabled = 1, kChecked = 2, kUnchecked = 4, kEngineFlags = 7 };
    // Bits the menu keeps for itself.
    enum : uint32_t { kSeparator = 0x1000, kHighlighted = 0x2000 };

    XtMenuItem* next = nullptr;
    // The submenu entry this item belongs to; null at the top level.
    XtMenuItem* parent = nullptr;
    uint32_t flags = 0;
    int16_t command = 0;
    SOM_STR label;
    XtMenuItem* firstChild = nullptr;

    bool isSeparator() const { return (flags & kSeparator) != 0; }
    bool isDisabled() const { return (flags & kDisabled) != 0; }
    bool isHighlighted() const { return (flags & kHighlighted) != 0; }
    // Whether the pointer can pick it.
    bool isSelectable() const { return !isSeparator() && !isDisabled(); }

    // Deletes `first`, its siblings and everything below them, without
    // recursion: a script may nest submenus as deeply as it likes.
    static void deleteTree(XtMenuItem* first);
    // The label with its mnemonic marks taken out: "&&" gives "&", "&"
    // before another character gives that character, a "&" at the end
    // ends the label. A null label stays null.
    static SOM_STR withoutMnemonics(const SOM_STR& label);
};

#endif // XT_MENU_ITEM_H
