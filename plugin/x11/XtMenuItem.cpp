/*
 * Frees a whole menu tree in one flat loop, and strips the "&" marks from labels before they are
 * shown.
 */
#include "XtMenuItem.h"

#include <cstring>
#include <string>

void XtMenuItem::deleteTree(XtMenuItem* first)
{
    // Children are spliced in front of their parent's next sibling, so the
    // walk visits every item once and deletes it right away.
    XtMenuItem* item = first;
    while (item) {
        if (XtMenuItem* child = item->firstChild) {
            XtMenuItem* last = child;
            while (last->next)
                last = last->next;
            // The rest of the list is hung behind the last child before `next` is overwritten;
            // otherwise the later siblings would be lost.
            last->next = item->next;
            item->next = child;
            item->firstChild = nullptr;
        }
        XtMenuItem* following = item->next;
        delete item;
        item = following;
    }
}

SOM_STR XtMenuItem::withoutMnemonics(const SOM_STR& label)
{
    SOM_STR copy(label);
    const char* text = copy.getUTF8Str();
    if (!text || !std::strchr(text, '&'))
        return copy;
    const int length = copy.getUTF8Strlen();
    std::string plain;
    plain.reserve(static_cast<std::size_t>(length));
    // "Save && E&xit&" becomes "Save & Exit". Working byte by byte is sound in UTF-8, where "&"
    // never occurs inside a longer character.
    for (int i = 0; i < length; ++i) {
        if (text[i] != '&') {
            plain += text[i];
            continue;
        }
        if (++i >= length)
            break;
        plain += text[i];
    }
    return SOM_STR(plain.data(), static_cast<int>(plain.size()));
}
