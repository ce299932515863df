/*
 * Keeps one counted block for each distinct text. Interning a text raises the count of the block
 * the map finds or allocates a new one, and the release that brings the count to zero unlists and
 * frees it. A second set holds the addresses handed out, and both addRef and release consult it
 * before they read an atom.
 */
#include "AtomTable.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <new>

namespace brix {

AtomTable::~AtomTable()
{
    for (auto& entry : m_atoms)
        std::free(entry.second);
}

BrixStringAtom* AtomTable::intern(const char* text)
{
    if (!text)
        return nullptr;
    return intern(std::string_view(text));
}

BrixStringAtom* AtomTable::intern(std::string_view text)
{
    if (text.size() >= UINT32_MAX)
        return nullptr;
    auto found = m_atoms.find(text);
    if (found != m_atoms.end()) {
        if (found->second->refCount == INT32_MAX)
            return nullptr;
        ++found->second->refCount;
        return found->second;
    }
    auto* atom = static_cast<BrixStringAtom*>(std::malloc(offsetof(BrixStringAtom, text) + text.size() + 1));
    if (!atom)
        return nullptr;
    atom->refCount = 1;
    atom->length = static_cast<uint32_t>(text.size());
    std::memcpy(atom->text, text.data(), text.size());
    atom->text[text.size()] = '\0';
    try {
        m_live.insert(atom);
        // The key views the atom's own copy of the text, so it stays valid after the caller's
        // buffer is gone.
        m_atoms.emplace(std::string_view(atom->text, atom->length), atom);
    } catch (const std::bad_alloc&) {
        // Either insertion may have thrown; erasing an atom that was not listed does nothing.
        m_live.erase(atom);
        std::free(atom);
        return nullptr;
    }
    return atom;
}

bool AtomTable::isLive(const BrixStringAtom* atom) const
{
    if (!atom)
        return false;
    // Only a pointer the table handed out is read; a stale or foreign one is
    // recognised without touching it.
    return atom && m_live.count(atom) != 0;
}

bool AtomTable::addRef(BrixStringAtom* atom)
{
    if (!isLive(atom) || atom->refCount == INT32_MAX)
        return false;
    ++atom->refCount;
    return true;
}

void AtomTable::release(BrixStringAtom* atom)
{
    if (!isLive(atom))
        return;
    if (--atom->refCount > 0)
        return;
    // The map's key points into the atom, so the entry must go before the block is freed.
    m_atoms.erase(std::string_view(atom->text, atom->length));
    m_live.erase(atom);
    std::free(atom);
}

}  // namespace brix
