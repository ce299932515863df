#include "SVGWynUtils.h"

#include "ZygLocker.h"

#include <new>

int32_t SVGWynUtils::s_refCount = 0;
// Built before, and destroyed after, every default-priority static object,
// so clean-up at unload can still reach it.
__attribute__((init_priority(200))) SVGWynNameTable SVGWynUtils::s_hashTable;

SVGWynNameTable::~SVGWynNameTable()
{
    forgetValues();
}

void SVGWynNameTable::store(const char* menuName, XPString* postScriptName)
{
    if (!menuName || !postScriptName) {
        delete postScriptName;
        return;
    }
    delete static_cast<XPString*>(put(menuName, postScriptName));
    // put answers null both for a new key and when memory ran out.
    if (get(menuName) != postScriptName)
        delete postScriptName;
}

void SVGWynNameTable::forgetValues()
{
    for (unsigned long slot = 0; slot < getSize(); ++slot) {
        if (const char* key = getKey(slot))
            delete static_cast<XPString*>(put(key, nullptr));
    }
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
        s_hashTable.forgetValues();
}

bool SVGWynUtils::PostScriptNameFromCache(const char* menuName, XPString& postScriptName)
{
    ZygLocker::assertLocked();
    const auto* cached = menuName ? static_cast<const XPString*>(s_hashTable.get(menuName)) : nullptr;
    if (!cached)
        return false;
    postScriptName = *cached;
    return true;
}

void SVGWynUtils::RegisterMenuNamePostScriptNamePair(const char* menuName, const char* postScriptName)
{
    ZygLocker::assertLocked();
    s_hashTable.store(menuName, new (std::nothrow) XPString(postScriptName ? postScriptName : ""));
}

void SVGWynUtils::RegisterUnknownFont(const char* menuName)
{
    ZygLocker::assertLocked();
    s_hashTable.store(menuName, new (std::nothrow) XPString(XPString::emptyNonNullXPString()));
}
