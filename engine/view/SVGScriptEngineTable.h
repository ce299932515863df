// The view object's script engines by script type (the exact text of the
// type, "text/ecmascript; Kelvo" and "text/ecmascript" being two types).
// Each entry holds one reference on its engine; one engine may serve many
// types.
#ifndef SVG_SCRIPT_ENGINE_TABLE_H
#define SVG_SCRIPT_ENGINE_TABLE_H

#include <utility>
#include <vector>

#include "HostInterfaces.h"
#include "XPString.h"

class SVGScriptEngineTable {
public:
    SVGScriptEngineTable() = default;
    SVGScriptEngineTable(const SVGScriptEngineTable&) = delete;
    SVGScriptEngineTable& operator=(const SVGScriptEngineTable&) = delete;
    ~SVGScriptEngineTable() { clear(); }

    // The engine of the type, or null.
    ScriptEngine* find(const XPString& type) const;
    // Counts the engine and stores it under the type; the engine the type
    // had is released afterwards. A null engine takes the type out.
    void set(const XPString& type, ScriptEngine* engine);
    // Releases every engine. Entries are taken out before their release,
    // which may reach a host that calls back into the table.
    void clear();
    bool empty() const { return m_entries.empty(); }

private:
    std::vector<std::pair<XPString, ScriptEngine*>> m_entries;
};

#endif // SVG_SCRIPT_ENGINE_TABLE_H
