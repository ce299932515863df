/*
 * Passes the engine's script questions on to the view. A load notice is recorded and starts the
 * document, and a type that equals a table entry byte for byte switches on the internal
 * interpreter. Without a view, neither call reaches further.
 */
#include "InternalScriptEngineLoader.h"

#include <cstring>

#include "BaseSVGRenderer.h"

namespace {

const char* const kInternalScriptTypes[] = {
    "text/ecmascript",
    "text/ecmascript; impl=Kelvo",
    "text/javascript",
    "text/javascript; impl=Kelvo",
    "text/ecmascript; Kelvo",
    "text/javascript; Kelvo",
};

} // namespace

bool InternalScriptEngineLoader::isInternalScriptType(const char* type, int length)
{
    if (!type || length < 0)
        return false;
    for (const char* known : kInternalScriptTypes) {
        // Comparing lengths first keeps memcmp within both strings and stops a mere prefix from
        // matching.
        if (std::strlen(known) == static_cast<size_t>(length) && std::memcmp(type, known, static_cast<size_t>(length)) == 0)
            return true;
    }
    return false;
}

bool InternalScriptEngineLoader::documentLoaded()
{
    // Set even without a view, so the flag records the notice, not that a document was started.
    m_documentLoaded = true;
    if (m_view)
        m_view->startDocument();
    return false;
}

void InternalScriptEngineLoader::loadScriptEngine(const SOM_STR& type)
{
    SOM_STR text(type);
    if (!m_view || text.isNull())
        return;
    const char* bytes = text.getUTF8Str();
    if (!isInternalScriptType(bytes, text.getUTF8Strlen()))
        return;
    // The engine keeps the interpreter; its proxy is not needed here.
    m_view->enableInternalECMAScriptEngine(type);
}
