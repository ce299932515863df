/*
 * Keeps a flat list of type and engine pairs that is searched in order; changes to the list are
 * finished before any engine is released.
 */
#include "SVGScriptEngineTable.h"

ScriptEngine* SVGScriptEngineTable::find(const XPString& type) const
{
    for (const auto& entry : m_entries) {
        if (entry.first == type)
            return entry.second;
    }
    return nullptr;
}

void SVGScriptEngineTable::set(const XPString& type, ScriptEngine* engine)
{
    // Counted before the old engine is released, so setting the same engine again cannot drop its
    // last reference.
    if (engine)
        SOMAddRef(engine);
    ScriptEngine* previous = nullptr;
    bool stored = false;
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (entry->first != type)
            continue;
        previous = entry->second;
        if (engine)
            entry->second = engine;
        else
            m_entries.erase(entry);
        stored = true;
        // A type has one entry at most, and erase has made the iterator invalid.
        break;
    }
    if (!stored && engine)
        m_entries.emplace_back(type, engine);
    if (previous)
        SOMRelease(previous);
}

void SVGScriptEngineTable::clear()
{
    while (!m_entries.empty()) {
        ScriptEngine* engine = m_entries.back().second;
        m_entries.pop_back();
        SOMRelease(engine);
    }
}
