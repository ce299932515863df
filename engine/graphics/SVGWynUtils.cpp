/*
 * Keeps font names in one process-wide hash table, reached through static functions. The base
 * table sees untyped pointers, so the entries are made, cast and deleted here. Reading and storing
 * names assert that the Zyg lock is held, while Init and Cleanup move a reference count whose
 * return to zero empties the table.
 */
#include "SVGWynUtils.h"

#include "TImmortal.h"
#include "XPMemory.h"
#include "ZygLocker.h"

#include <new>

struct SVGWynNameTable::Entry : public XPAllocated {
    explicit Entry(const XPString& text) : name(text) {}
    XPString name;
};

namespace {
TImmortal<SVGWynNameTable> s_nameTable;
} // namespace

int32_t SVGWynUtils::s_refCount = 0;
SVGWynNameTable& SVGWynUtils::s_hashTable = s_nameTable.get();

SVGWynNameTable::~SVGWynNameTable()
{
    forgetAll();
}

void SVGWynNameTable::store(const char* menuName, const XPString& postScriptName)
{
    if (!menuName)
        return;
    // The lookup spares a full table when a held name is replaced: with 4096 names, a held one is
    // overwritten in place, while a new one clears them and leaves a count of 1.
    if (getCount() >= kMaxNames && !lookup(menuName, nullptr, kWholeKey))
        forgetAll();
    Entry* entry = new (std::nothrow) Entry(postScriptName);
    if (!entry)
        return;
    // put hands back the value it displaced, which nothing else owns by then.
    delete static_cast<Entry*>(put(menuName, entry));
    // put answers null both for a new key and when memory ran out.
    if (get(menuName) != entry)
        delete entry;
}

const XPString* SVGWynNameTable::find(const char* menuName) const
{
    const auto* entry = menuName ? static_cast<const Entry*>(get(menuName)) : nullptr;
    return entry ? &entry->name : nullptr;
}

void SVGWynNameTable::forgetAll()
{
    for (unsigned long slot = 0; slot < getSize(); ++slot)
        delete static_cast<Entry*>(getValue(slot));
    removeAll();
}

void SVGWynUtils::Init()
{
    ++s_refCount;
}

void SVGWynUtils::Cleanup()
{
    // A release that was never taken must not push the count below zero.
    if (s_refCount <= 0)
        return;
    if (--s_refCount == 0)
        s_hashTable.forgetAll();
}

bool SVGWynUtils::PostScriptNameFromCache(const char* menuName, XPString& postScriptName)
{
    ZygLocker::assertLocked();
    const XPString* cached = s_hashTable.find(menuName);
    if (!cached)
        return false;
    postScriptName = *cached;
    return true;
}

void SVGWynUtils::RegisterMenuNamePostScriptNamePair(const char* menuName, const char* postScriptName)
{
    ZygLocker::assertLocked();
    // A null PostScript name is stored as empty, so it reads back as an unknown font.
    s_hashTable.store(menuName, XPString(postScriptName ? postScriptName : ""));
}

void SVGWynUtils::RegisterUnknownFont(const char* menuName)
{
    ZygLocker::assertLocked();
    s_hashTable.store(menuName, XPString::emptyNonNullXPString());
}
