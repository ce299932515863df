/*
 * Starts and stops the maker's libraries and counts the references to them. The first SVGBrixInit
 * becomes a client through the lookup it is given or, without one, starts the libraries as host
 * from the registered table, so registerVelmarFunctions must come first. Later calls raise the
 * count, and the last SVGBrixCleanup undoes the start. InitZygAndFontane and its clean-up move
 * this count together with that of the font name cache.
 */
#include "SVGZygPortStatics.h"

#include "BrixClient.h"
#include "BrixHost.h"
#include "SVGFontContextHolder.h"
#include "SVGWynMemory.h"
#include "SVGWynUtils.h"
#include "ZygLocker.h"

_SVGVelmarFunctionTable SVGZygPortStatics::s_VelmarFunctionTable{};
int32_t SVGZygPortStatics::s_SVGBrixRefCnt = 0;
bool SVGZygPortStatics::s_SVGBrixIsHost = true;
BrixGetProcAddressPtr SVGZygPortStatics::s_pBrixGetAddressProc = nullptr;
WynEncodingObj* SVGZygPortStatics::s_nativeUnicodeEncoding = nullptr;
SVGFontContextHolder* SVGZygPortStatics::s_pFontContextHolder = nullptr;

void SVGZygPortStatics::registerVelmarFunctions(const _SVGVelmarFunctionTable& table)
{
    s_VelmarFunctionTable = table;
    // An encoding obtained through the old table must not be used with the new one.
    s_nativeUnicodeEncoding = nullptr;
}

bool SVGZygPortStatics::isPimLoaded()
{
    // Needs both, so a library that could be started but not stopped counts as absent.
    return s_VelmarFunctionTable.PimInitialize && s_VelmarFunctionTable.PimTerminate;
}

bool SVGZygPortStatics::SVGBrixInit(BrixGetProcAddressPtr lookup, _SVGVelmarFunctionTable* table)
{
    ZygLocker lock;
    // Once started, the arguments are ignored: the first caller has settled host or client.
    if (s_SVGBrixRefCnt != 0) {
        ++s_SVGBrixRefCnt;
        return true;
    }
    if (lookup) {
        s_SVGBrixIsHost = false;
        s_pBrixGetAddressProc = lookup;
        if (table) {
            s_VelmarFunctionTable = *table;
            if (BrixClientInit(lookup)) {
                ++s_SVGBrixRefCnt;
                return true;
            }
        }
        s_pBrixGetAddressProc = nullptr;
        return false;
    }
    s_SVGBrixIsHost = true;
    if (!startAsHost())
        return false;
    ++s_SVGBrixRefCnt;
    return true;
}

// Starts the binder, the colour engine (when present), the graphics
// manager and the font engine. A library or start procedure that is
// missing fails the start like a start that answers 0; whatever started
// is stopped again in the reverse order.
bool SVGZygPortStatics::startAsHost()
{
    const _SVGVelmarFunctionTable& entries = s_VelmarFunctionTable;
    BrixGetProcAddressPtr lookup = BrixHostInit(nullptr, nullptr, &SVGBrixError);
    s_pBrixGetAddressProc = lookup;
    if (!lookup)
        return false;
    const bool withPim = isPimLoaded();
    if (!withPim || entries.PimInitialize(lookup, 0)) {
        if (entries.ZygInitialize && entries.ZygInitialize(lookup)) {
            if (entries.WynInitialize && entries.WynInitialize(lookup, &wynMemObj, 2, -1))
                return true;
            if (entries.ZygTerminate)
                entries.ZygTerminate();
        }
        if (withPim)
            entries.PimTerminate();
    }
    BrixHostTerminate();
    s_pBrixGetAddressProc = nullptr;
    return false;
}

void SVGZygPortStatics::SVGBrixCleanup()
{
    ZygLocker lock;
    if (s_SVGBrixRefCnt <= 0)
        return;
    if (--s_SVGBrixRefCnt != 0)
        return;
    // Comes before either kind of stop, because the holder still calls the font engine to delete
    // its context.
    if (s_pFontContextHolder)
        s_pFontContextHolder->releaseFontContext();
    s_nativeUnicodeEncoding = nullptr;
    if (!s_SVGBrixIsHost) {
        // A client ends its own connection and leaves the libraries running, since it did not
        // start them.
        BrixClientTerminate();
        return;
    }
    const _SVGVelmarFunctionTable& entries = s_VelmarFunctionTable;
    if (entries.WynTerminate)
        entries.WynTerminate();
    if (entries.ZygTerminate)
        entries.ZygTerminate();
    if (isPimLoaded())
        entries.PimTerminate();
    BrixHostTerminate();
    s_pBrixGetAddressProc = nullptr;
}

bool SVGZygPortStatics::InitZygAndFontane()
{
    // SVGBrixInit takes the lock again on the same thread, so the lock has to be re-entrant.
    ZygLocker lock;
    if (!SVGBrixInit(nullptr, nullptr))
        return false;
    // Taken only after a successful start, so a caller that got false must not call
    // CleanupZygAndFontane, which would drop someone else's references.
    SVGWynUtils::Init();
    return true;
}

void SVGZygPortStatics::CleanupZygAndFontane()
{
    ZygLocker lock;
    SVGWynUtils::Cleanup();
    SVGBrixCleanup();
}

void SVGZygPortStatics::setFontContextHolder(SVGFontContextHolder* holder)
{
    s_pFontContextHolder = holder;
}
