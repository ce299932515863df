// Build-time generator of the package tables: reads the contents file and
// writes the C++ source of the module, exception, class, method, constant
// and signature tables. Every inconsistency in the contents (ids out of
// order, unknown class names, a signature not in the list or bound to a
// different number of rows) stops the build with a message naming the line.
//
// Usage: som_tablegen <contents file> <output .cpp>
//        som_tablegen --host-interfaces <contents file> <interfaces .h> <stubs .h> <stubs .cpp>
// The second form writes the host interfaces (abstract classes of the host
// interface classes) and their engine stubs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Param {
    std::string type;
    std::string defaultName;   // empty when the parameter has no default
    std::string defaultValue;
};

enum Kind { kMethod = 1, kSetter = 2, kGetter = 4 };

struct Method {
    std::string name;
    Kind kind;
    int declaringClass;
    std::string result;
    std::vector<Param> params;
    int line;
};

struct Constant {
    std::string name;
    int owner;                 // class id, or -module
    std::string type;
    std::string value;
    int line;
};

struct ClassInfo {
    int id;
    std::string name;
    int module;
    std::vector<std::string> baseNames;
    std::vector<int> bases;
    int firstMethod = 0;
    int methodCount = 0;
    int firstConstant = 0;
    int constantCount = 0;
    std::vector<std::pair<std::string, std::string>> tags;
    std::string stub;
    std::string engineClass;   // the C++ class that implements it, when named
    bool factory = false;
    bool cInterface = false;
    int line;
};

struct Module {
    int id;
    std::string name;
    int firstClass = 0, classCount = 0;
    int firstConstant = 0, constantCount = 0;
    int firstException = 0, exceptionCount = 0;
};

struct Exception {
    std::string name;
    int module;
    bool hasMessage;
};

struct SignatureEntry {
    std::string letters;
    int expectedRows;
    int rows = 0;
    int line;
};

std::vector<Module> g_modules;
std::vector<Exception> g_exceptions;
std::vector<ClassInfo> g_classes;
std::vector<Method> g_methods;
std::vector<Constant> g_constants;
std::vector<SignatureEntry> g_signatures;
std::map<std::string, int> g_classIds;
std::string g_path;

[[noreturn]] void fail(int line, const std::string& message)
{
    std::cerr << g_path << ":" << line << ": " << message << "\n";
    std::exit(1);
}

std::string trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

int toInt(const std::string& s, int line)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end)
        fail(line, "not a number: " + s);
    return static_cast<int>(v);
}

bool isPrimitive(const std::string& type)
{
    static const std::set<std::string> kTypes = {"void", "boolean", "short", "ushort", "long",
                                                 "ulong", "float", "string", "binary"};
    return kTypes.count(type) != 0;
}

int typeCode(const std::string& type, int line)
{
    static const std::map<std::string, int> kCodes = {
        {"void", -1}, {"boolean", -3}, {"string", -6}, {"short", -7}, {"ushort", -8},
        {"long", -9}, {"ulong", -10}, {"float", -13}, {"binary", -15}};
    auto it = kCodes.find(type);
    if (it != kCodes.end())
        return it->second;
    auto cls = g_classIds.find(type);
    if (cls == g_classIds.end())
        fail(line, "unknown type: " + type);
    return cls->second;
}

char letter(const std::string& type)
{
    static const std::map<std::string, char> kLetters = {
        {"void", 'V'}, {"boolean", 'Z'}, {"string", 'S'}, {"short", 'H'}, {"ushort", 'H'},
        {"long", 'I'}, {"ulong", 'I'}, {"float", 'F'}, {"binary", 'Y'}};
    auto it = kLetters.find(type);
    return it != kLetters.end() ? it->second : 'P';
}

int letterCode(char c)
{
    switch (c) {
    case 'V': return -1;
    case 'Z': return -3;
    case 'S': return -6;
    case 'H': return -7;
    case 'I': return -9;
    case 'F': return -13;
    case 'Y': return -15;
    default: return 1;
    }
}

std::string signatureOf(const Method& m)
{
    std::string s(1, letter(m.result));
    for (const Param& p : m.params)
        s += letter(p.type);
    return s;
}

std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// "name(type, type p=default): result"
void parseMethod(const std::string& text, int classId, int line)
{
    const size_t open = text.find('(');
    const size_t close = text.find(')');
    const size_t colon = text.find(':', close == std::string::npos ? 0 : close);
    if (open == std::string::npos || close == std::string::npos || close < open || colon == std::string::npos)
        fail(line, "method needs name(params): result");
    Method m{trim(text.substr(0, open)), kMethod, classId, trim(text.substr(colon + 1)), {}, line};
    std::string list = text.substr(open + 1, close - open - 1);
    std::istringstream in(list);
    std::string item;
    bool defaults = false;
    while (std::getline(in, item, ',')) {
        item = trim(item);
        if (item.empty())
            fail(line, "empty parameter");
        Param p;
        const size_t space = item.find(' ');
        p.type = item.substr(0, space);
        if (space != std::string::npos) {
            const std::string def = trim(item.substr(space + 1));
            const size_t eq = def.find('=');
            if (eq == std::string::npos)
                fail(line, "a named parameter needs a default: " + item);
            p.defaultName = def.substr(0, eq);
            p.defaultValue = def.substr(eq + 1);
            defaults = true;
        } else if (defaults) {
            fail(line, "parameters with defaults must be the last ones");
        }
        m.params.push_back(p);
    }
    g_methods.push_back(m);
}

void parse(std::istream& in)
{
    std::string raw;
    int line = 0;
    Module* module = nullptr;
    ClassInfo* cls = nullptr;
    while (std::getline(in, raw)) {
        ++line;
        const std::string text = trim(raw);
        if (text.empty() || text[0] == '#')
            continue;
        const std::vector<std::string> w = words(text);
        const std::string& key = w[0];
        if (key == "module") {
            if (w.size() != 3)
                fail(line, "module <id> <name>");
            if (toInt(w[1], line) != static_cast<int>(g_modules.size()) + 1)
                fail(line, "module ids must run from 1 without gaps");
            g_modules.push_back(Module{toInt(w[1], line), w[2]});
            module = &g_modules.back();
            cls = nullptr;
        } else if (key == "exception") {
            if (w.size() < 3 || w.size() > 4 || (w.size() == 4 && w[3] != "message") || !module)
                fail(line, "exception <id> <name> [message] inside a module");
            if (toInt(w[1], line) != static_cast<int>(g_exceptions.size()) + 1)
                fail(line, "exception ids must run from 1 without gaps");
            if (!module->firstException)
                module->firstException = toInt(w[1], line);
            else if (module->firstException + module->exceptionCount != toInt(w[1], line))
                fail(line, "a module's exceptions must be contiguous");
            ++module->exceptionCount;
            g_exceptions.push_back(Exception{w[2], module->id, w.size() == 4});
        } else if (key == "class") {
            if (w.size() < 3 || (w.size() > 3 && w[3] != ":"))
                fail(line, "class <id> <name> [: bases]");
            const int id = toInt(w[1], line);
            if (id != static_cast<int>(g_classes.size()) + 1)
                fail(line, "class ids must run from 1 without gaps");
            if (g_classIds.count(w[2]))
                fail(line, "duplicate class " + w[2]);
            ClassInfo c;
            c.id = id;
            c.name = w[2];
            c.module = module ? module->id : 0;
            c.line = line;
            for (size_t i = 4; i < w.size(); ++i)
                c.baseNames.push_back(w[i]);
            g_classIds[c.name] = id;
            g_classes.push_back(c);
            cls = &g_classes.back();
            if (module) {
                if (!module->firstClass)
                    module->firstClass = id;
                ++module->classCount;
            }
        } else if (key == "method" || key == "attribute" || key == "getter") {
            if (!cls)
                fail(line, "member outside a class");
            if (!cls->firstMethod)
                cls->firstMethod = static_cast<int>(g_methods.size()) + 1;
            else if (cls->firstMethod + cls->methodCount != static_cast<int>(g_methods.size()) + 1)
                fail(line, "a class's members must be contiguous");
            const std::string rest = trim(text.substr(key.size()));
            if (key == "method") {
                parseMethod(rest, cls->id, line);
                cls->methodCount += 1;
            } else {
                const size_t colon = rest.find(':');
                if (colon == std::string::npos)
                    fail(line, "attribute needs name: type");
                const std::string name = trim(rest.substr(0, colon));
                const std::string type = trim(rest.substr(colon + 1));
                if (key == "attribute") {
                    g_methods.push_back(Method{name, kSetter, cls->id, "void", {Param{type, "", ""}}, line});
                    cls->methodCount += 1;
                }
                g_methods.push_back(Method{name, kGetter, cls->id, type, {}, line});
                cls->methodCount += 1;
            }
        } else if (key == "const") {
            if (w.size() != 4)
                fail(line, "const <type> <NAME> <value>");
            const int id = static_cast<int>(g_constants.size()) + 1;
            int owner;
            if (cls) {
                owner = cls->id;
                if (!cls->firstConstant)
                    cls->firstConstant = id;
                else if (cls->firstConstant + cls->constantCount != id)
                    fail(line, "a class's constants must be contiguous");
                ++cls->constantCount;
            } else if (module) {
                owner = -module->id;
                if (!module->firstConstant)
                    module->firstConstant = id;
                ++module->constantCount;
            } else {
                fail(line, "constant outside a module or class");
            }
            g_constants.push_back(Constant{w[2], owner, w[1], w[3], line});
        } else if (key == "engine-class") {
            if (!cls || w.size() != 2)
                fail(line, "engine-class <C++ class> inside a class");
            cls->engineClass = w[1];
        } else if (key == "host-interface" || key == "factory" || key == "c-interface" || key == "tag") {
            if (!cls)
                fail(line, key + " outside a class");
            if (key == "host-interface") {
                if (w.size() != 2)
                    fail(line, "host-interface <stub class>");
                cls->stub = w[1];
            } else if (key == "factory") {
                cls->factory = true;
            } else if (key == "c-interface") {
                cls->cInterface = true;
            } else {
                if (w.size() < 3)
                    fail(line, "tag <key> <value>");
                const size_t at = text.find(w[2], text.find(w[1]) + w[1].size());
                cls->tags.emplace_back(w[1], text.substr(at));
            }
        } else if (key == "signature") {
            if (w.size() != 3)
                fail(line, "signature <letters> <row count>");
            g_signatures.push_back(SignatureEntry{w[1], toInt(w[2], line), 0, line});
            module = nullptr;
            cls = nullptr;
        } else {
            fail(line, "unknown line: " + text);
        }
    }
}

void check()
{
    for (ClassInfo& c : g_classes) {
        for (const std::string& b : c.baseNames) {
            auto it = g_classIds.find(b);
            if (it == g_classIds.end() || it->second >= c.id)
                fail(c.line, "base " + b + " must be a class declared earlier");
            c.bases.push_back(it->second);
        }
    }
    std::map<std::string, SignatureEntry*> byLetters;
    for (SignatureEntry& s : g_signatures) {
        if (!byLetters.emplace(s.letters, &s).second)
            fail(s.line, "duplicate signature " + s.letters);
    }
    for (const Method& m : g_methods) {
        typeCode(m.result, m.line);
        for (const Param& p : m.params) {
            if (p.type == "void")
                fail(m.line, "void parameter");
            typeCode(p.type, m.line);
            if (p.defaultName.empty())
                continue;
            const bool ok = (p.type == "boolean" && (p.defaultValue == "false" || p.defaultValue == "true"))
                || (p.type == "string" && p.defaultValue == "null")
                || (!isPrimitive(p.type) && p.defaultValue == "null")
                || ((p.type == "short" || p.type == "ushort" || p.type == "long" || p.type == "ulong")
                    && !p.defaultValue.empty());
            if (!ok)
                fail(m.line, "unsupported default " + p.defaultValue + " for " + p.type);
        }
        auto it = byLetters.find(signatureOf(m));
        if (it == byLetters.end())
            fail(m.line, "signature " + signatureOf(m) + " of " + m.name + " is not listed");
        ++it->second->rows;
    }
    for (const SignatureEntry& s : g_signatures) {
        if (s.rows != s.expectedRows)
            fail(s.line, "signature " + s.letters + " is bound to " + std::to_string(s.rows)
                 + " rows, listed as " + std::to_string(s.expectedRows));
    }
    for (const Constant& c : g_constants) {
        if (c.type == "string" || c.type == "float" || c.type == "binary" || !isPrimitive(c.type))
            fail(c.line, "constants are integral");
        toInt(c.value, c.line);
    }
}

std::string intList(const std::vector<int>& v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + std::to_string(v[i]);
    return s;
}

void write(std::ostream& out)
{
    out << "// Generated by som_tablegen from SOMPackageContents.txt. Do not edit.\n"
        << "#include \"SOMPackageTables.h\"\n"
        << "#include \"SOMCallThunks.h\"\n\n"
        << "namespace {\n\n";

    // Shared type lists: many rows have the same result and parameters.
    std::map<std::vector<int>, std::string> typeLists;
    std::vector<std::string> methodTypes;
    for (const Method& m : g_methods) {
        std::vector<int> codes{typeCode(m.result, m.line)};
        for (const Param& p : m.params)
            codes.push_back(typeCode(p.type, m.line));
        auto it = typeLists.find(codes);
        if (it == typeLists.end()) {
            const std::string name = "kTypes" + std::to_string(typeLists.size());
            out << "const int32_t " << name << "[] = {" << intList(codes) << "};\n";
            it = typeLists.emplace(codes, name).first;
        }
        methodTypes.push_back(it->second);
    }
    out << "\n";

    for (size_t i = 0; i < g_signatures.size(); ++i) {
        std::vector<int> codes;
        for (char c : g_signatures[i].letters)
            codes.push_back(letterCode(c));
        out << "const int32_t kSignatureCodes" << i << "[] = {" << intList(codes) << "};\n";
    }
    out << "\n";

    for (size_t i = 0; i < g_methods.size(); ++i) {
        const Method& m = g_methods[i];
        std::string defaults;
        for (const Param& p : m.params) {
            if (p.defaultName.empty())
                continue;
            // Booleans and integers store the value; strings and objects
            // default to null, which is the word 0.
            std::string word = "0";
            if (p.defaultValue == "true")
                word = "1";
            else if (p.defaultValue != "false" && p.defaultValue != "null")
                word = p.defaultValue;
            defaults += "    {" + quoted(p.defaultName) + ", {" + word + "}},\n";
        }
        if (!defaults.empty())
            out << "const SOMDefault_s kDefaults" << i + 1 << "[] = {\n" << defaults << "};\n";
    }
    out << "\n";

    for (const ClassInfo& c : g_classes) {
        if (!c.bases.empty()) {
            out << "const int32_t kBases" << c.id << "[] = {" << intList(c.bases) << "};\n";
            out << "int32_t gBaseOffsets" << c.id << "[] = {" << intList(std::vector<int>(c.bases.size(), 0))
                << "};\n";
        }
        if (!c.tags.empty()) {
            out << "const SOMAttribute_s kClassAttributes" << c.id << "[] = {\n";
            for (const auto& tag : c.tags)
                out << "    {" << quoted(tag.first) << ", " << quoted(tag.second) << "},\n";
            out << "    {nullptr, nullptr},\n};\n";
        }
    }
    out << "\n} // namespace\n\n";

    out << "const SOMModuleInfo_s s_SOMModuleTable[] = {\n"
        << "    {\"Null\", 0, 0, 0, 0, 0, 0, nullptr},\n";
    for (const Module& m : g_modules)
        out << "    {" << quoted(m.name) << ", " << m.firstClass << ", " << m.classCount << ", "
            << m.firstConstant << ", " << m.constantCount << ", " << m.firstException << ", "
            << m.exceptionCount << ", nullptr},\n";
    out << "};\n\n";

    // The texts come with the exception classes themselves, which register
    // them with SOMExceptionMessage at load.
    out << "const SOMExceptionInfo_s s_SOMExceptionTable[] = {\n"
        << "    {\"Null\", 0, nullptr, nullptr},\n";
    for (const Exception& e : g_exceptions)
        out << "    {" << quoted(e.name) << ", " << e.module << ", nullptr, "
            << (e.hasMessage ? "reinterpret_cast<void*>(&SOMExceptionMessage)" : "nullptr")
            << "},\n";
    out << "};\n\n";

    // Stub, factory and C-interface procedures are filled in by the code
    // that implements them; until then the rows say the class has none.
    out << "SOMClassInfo_s s_SOMClassTable[] = {\n"
        << "    {\"Null\", 0, 0, nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},\n";
    for (const ClassInfo& c : g_classes) {
        const std::string id = std::to_string(c.id);
        out << "    {" << quoted(c.name) << ", " << c.module << ", " << c.bases.size() << ", "
            << (c.bases.empty() ? "nullptr, nullptr" : "kBases" + id + ", gBaseOffsets" + id) << ", "
            << c.firstMethod << ", " << c.methodCount << ", " << c.firstConstant << ", " << c.constantCount
            << ", " << (c.tags.empty() ? "nullptr" : "kClassAttributes" + id)
            << ", nullptr, nullptr, nullptr, nullptr},\n";
    }
    out << "};\n\n";

    out << "const uint8_t s_SOMClassRoles[] = {\n    0,\n";
    for (const ClassInfo& c : g_classes) {
        std::string roles;
        if (c.factory)
            roles += "kSOMRoleFactory";
        if (!c.stub.empty())
            roles += std::string(roles.empty() ? "" : " | ") + "kSOMRoleHostInterface";
        if (c.cInterface)
            roles += std::string(roles.empty() ? "" : " | ") + "kSOMRoleCInterface";
        out << "    " << (roles.empty() ? "0" : roles) << ", // " << c.name << "\n";
    }
    out << "};\n\n";

    out << "const char* const s_SOMClassStubNames[] = {\n    nullptr,\n";
    for (const ClassInfo& c : g_classes)
        out << "    " << (c.stub.empty() ? "nullptr" : quoted(c.stub)) << ",\n";
    out << "};\n\n";

    // Each signature's call thunk is the instance of SOMCallThunk for its
    // letters (SOMCallThunks.cpp instantiates all of them).
    out << "const SOMSignature_s s_SOMSignatureTable[] = {\n";
    std::map<std::string, size_t> signatureIndex;
    for (size_t i = 0; i < g_signatures.size(); ++i) {
        const std::string& l = g_signatures[i].letters;
        signatureIndex[l] = i;
        std::string thunkArguments;
        for (char c : l)
            thunkArguments += std::string(thunkArguments.empty() ? "" : ", ") + "'" + c + "'";
        out << "    {" << l.size() << ", " << quoted(l) << ", kSignatureCodes" << i
            << ", reinterpret_cast<void*>(&SOMCallThunk<" << thunkArguments << ">)},\n";
    }
    out << "};\n\n";

    // Bound members come with the invoke machinery; until then rows have none.
    out << "const SOMMethodInfo_s s_SOMMethodTable[] = {\n"
        << "    {\"Null\", 0, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr},\n";
    for (size_t i = 0; i < g_methods.size(); ++i) {
        const Method& m = g_methods[i];
        int defaultCount = 0;
        for (const Param& p : m.params)
            defaultCount += p.defaultName.empty() ? 0 : 1;
        out << "    {" << quoted(m.name) << ", " << m.kind << ", " << m.declaringClass
            << ", &s_SOMSignatureTable[" << signatureIndex[signatureOf(m)] << "], " << methodTypes[i] << ", "
            << defaultCount << ", " << (defaultCount ? "kDefaults" + std::to_string(i + 1) : "nullptr")
            << ", nullptr, nullptr}, // " << i + 1 << "\n";
    }
    out << "};\n\n";

    out << "const SOMConstantInfo_s s_SOMConstantTable[] = {\n"
        << "    {\"Null\", 0, nullptr, 0, {0}},\n";
    for (size_t i = 0; i < g_constants.size(); ++i) {
        const Constant& c = g_constants[i];
        out << "    {" << quoted(c.name) << ", " << c.owner << ", nullptr, " << typeCode(c.type, c.line)
            << ", {" << c.value << "}}, // " << i + 1 << "\n";
    }
    out << "};\n";
}

// --- Host interfaces and their stubs ---------------------------------------

const std::string kStubSuffix = "_StubImpl";

// The C++ class behind a package class: the engine class the contents
// name, the interface of a host interface, or the object base while the
// engine has no class of its own for it yet.
std::string cppClassOf(const ClassInfo& c)
{
    if (!c.engineClass.empty())
        return c.engineClass;
    if (!c.stub.empty())
        return c.stub.substr(0, c.stub.size() - kStubSuffix.size());
    return "SOMObject";
}

std::string cppType(const std::string& type, bool parameter, int line)
{
    static const std::map<std::string, std::string> kTypes = {
        {"void", "void"},   {"boolean", "bool"},        {"short", "short"},
        {"ushort", "unsigned short"}, {"long", "long"}, {"ulong", "unsigned long"},
        {"float", "float"}, {"binary", "SOMBinary_s"}};
    if (type == "string")
        return parameter ? "const XPString&" : "XPString";
    auto it = kTypes.find(type);
    if (it != kTypes.end())
        return it->second;
    return cppClassOf(g_classes[static_cast<size_t>(typeCode(type, line) - 1)]) + "*";
}

std::string parameterList(const Method& m, bool named)
{
    std::string list;
    for (size_t i = 0; i < m.params.size(); ++i) {
        list += (i ? ", " : "") + cppType(m.params[i].type, true, m.line);
        if (named)
            list += " a" + std::to_string(i);
    }
    return list;
}

std::vector<const ClassInfo*> hostInterfaces()
{
    std::vector<const ClassInfo*> out;
    for (const ClassInfo& c : g_classes) {
        if (c.stub.empty())
            continue;
        if (c.stub.size() <= kStubSuffix.size()
            || c.stub.compare(c.stub.size() - kStubSuffix.size(), kStubSuffix.size(), kStubSuffix) != 0)
            fail(c.line, "a stub class is named after its interface with " + kStubSuffix);
        out.push_back(&c);
    }
    return out;
}

// The engine classes named in the host interfaces' methods, declared
// elsewhere in the engine.
std::set<std::string> engineClassesUsed(const std::vector<const ClassInfo*>& interfaces)
{
    std::set<std::string> used;
    for (const ClassInfo* c : interfaces) {
        if (!c->engineClass.empty())
            used.insert(c->engineClass);
        for (int id = c->firstMethod; id && id < c->firstMethod + c->methodCount; ++id) {
            const Method& m = g_methods[static_cast<size_t>(id - 1)];
            if (m.kind != kMethod)
                fail(m.line, "host interfaces have methods only");
            std::vector<std::string> types{m.result};
            for (const Param& p : m.params) {
                if (!p.defaultName.empty())
                    fail(m.line, "host interface methods have no defaults");
                types.push_back(p.type);
            }
            for (const std::string& t : types) {
                if (isPrimitive(t))
                    continue;
                const ClassInfo& target = g_classes[static_cast<size_t>(typeCode(t, m.line) - 1)];
                if (!target.engineClass.empty())
                    used.insert(target.engineClass);
            }
        }
    }
    return used;
}

const char kGeneratedNote[] = "// Generated by som_tablegen from SOMPackageContents.txt. Do not edit.\n";

void writeInterfaces(std::ostream& out, const std::vector<const ClassInfo*>& interfaces)
{
    out << kGeneratedNote
        << "// The host interfaces: what the engine asks of its host, each an abstract\n"
        << "// class of the object model with one operation per method row.\n"
        << "#ifndef HOST_INTERFACES_H\n#define HOST_INTERFACES_H\n\n"
        << "#include \"SOMObject.h\"\n#include \"SOMRecords.h\"\n#include \"XPString.h\"\n\n";
    for (const std::string& name : engineClassesUsed(interfaces))
        out << "class " << name << ";\n";
    for (const ClassInfo* c : interfaces) {
        if (c->engineClass.empty())
            out << "class " << cppClassOf(*c) << ";\n";
    }
    for (const ClassInfo* c : interfaces) {
        if (!c->engineClass.empty())
            continue;  // declared with the engine class
        out << "\n// " << c->name << " (class " << c->id << ")\n"
            << "class " << cppClassOf(*c) << " : public SOMObject {\npublic:\n"
            << "    enum { kClassId = " << c->id << " };\n";
        for (int id = c->firstMethod; id && id < c->firstMethod + c->methodCount; ++id) {
            const Method& m = g_methods[static_cast<size_t>(id - 1)];
            out << "    virtual " << cppType(m.result, false, m.line) << " " << m.name << "("
                << parameterList(m, false) << ") = 0;\n";
        }
        out << "};\n";
    }
    out << "\n#endif // HOST_INTERFACES_H\n";
}

void writeStubDeclarations(std::ostream& out, const std::vector<const ClassInfo*>& interfaces)
{
    out << kGeneratedNote
        << "// The engine stubs of the host interfaces: each method forwards to the\n"
        << "// foreign framework's dispatch procedure (see SOMHostStub.h).\n"
        << "#ifndef HOST_INTERFACE_STUBS_H\n#define HOST_INTERFACE_STUBS_H\n\n"
        << "#include <cstddef>\n\n#include \"HostInterfaces.h\"\n#include \"SOMHostStub.h\"\n";
    for (const ClassInfo* c : interfaces) {
        if (!c->engineClass.empty())
            out << "#include \"" << c->engineClass << ".h\"\n";
    }
    for (const ClassInfo* c : interfaces) {
        out << "\nclass " << c->stub << " : public SOMHostStub<" << cppClassOf(*c) << ", " << c->id
            << "> {\npublic:\n"
            << "    // The class's stub-create procedure: a new stub for the framework's peer.\n"
            << "    static void* create_(const SOMFramework_s* framework, void* peer);\n";
        for (int id = c->firstMethod; id && id < c->firstMethod + c->methodCount; ++id) {
            const Method& m = g_methods[static_cast<size_t>(id - 1)];
            out << "    " << cppType(m.result, false, m.line) << " " << m.name << "("
                << parameterList(m, false) << ") override;\n";
        }
        out << "\nprivate:\n    " << c->stub
            << "(const SOMFramework_s* framework, void* peer) : SOMHostStub(framework, peer) {}\n};\n";
    }
    out << "\n// Installs every stub's create procedure in the class table and binds the\n"
        << "// method rows of the interfaces declared here to their operations; answers\n"
        << "// the number of bindings refused. Installing again changes nothing.\n"
        << "size_t installHostInterfaceStubs();\n"
        << "\n#endif // HOST_INTERFACE_STUBS_H\n";
}

void writeStubDefinitions(std::ostream& out, const std::vector<const ClassInfo*>& interfaces)
{
    out << kGeneratedNote << "#include \"HostInterfaceStubs.h\"\n\n"
        << "#include \"SOMCallThunks.h\"\n#include \"SOMPackageTables.h\"\n";
    for (const std::string& name : engineClassesUsed(interfaces))
        out << "#include \"" << name << ".h\"\n";
    std::string bindings;
    std::string installs;
    for (const ClassInfo* c : interfaces) {
        out << "\nvoid* " << c->stub << "::create_(const SOMFramework_s* framework, void* peer)\n{\n"
            << "    return static_cast<SOMObject*>(new " << c->stub << "(framework, peer));\n}\n";
        installs += "    SOMSetClassStubCreate(" + std::to_string(c->id) + ", &" + c->stub + "::create_);\n";
        for (int id = c->firstMethod; id && id < c->firstMethod + c->methodCount; ++id) {
            const Method& m = g_methods[static_cast<size_t>(id - 1)];
            out << "\n" << cppType(m.result, false, m.line) << " " << c->stub << "::" << m.name << "("
                << parameterList(m, true) << ")\n{\n    return forward<" << cppType(m.result, false, m.line)
                << ">(" << id;
            for (size_t i = 0; i < m.params.size(); ++i)
                out << ", a" << i;
            out << ");\n}\n";
            // An interface declared with its engine class is bound there.
            if (c->engineClass.empty())
                bindings += "    SOMBind<&" + cppClassOf(*c) + "::" + m.name + ">(" + std::to_string(id) + "),\n";
        }
    }
    out << "\nnamespace {\n\nconst SOMMethodBinding_s kBindings[] = {\n" << bindings << "};\n\n"
        << "} // namespace\n\n"
        << "size_t installHostInterfaceStubs()\n{\n" << installs
        << "    return SOMRegisterMethodBindings(kBindings, sizeof kBindings / sizeof kBindings[0]);\n}\n";
}

// Rewrites the file only when its text changes, so that an unchanged
// output costs no rebuild.
bool writeIfChanged(const char* path, const std::string& text)
{
    std::ifstream old(path);
    std::stringstream oldText;
    oldText << old.rdbuf();
    if (old && oldText.str() == text)
        return true;
    old.close();
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

bool readContents(const char* path)
{
    g_path = path;
    std::ifstream in(path);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        return false;
    }
    parse(in);
    check();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "--host-interfaces") {
        if (!readContents(argv[2]))
            return 1;
        const std::vector<const ClassInfo*> interfaces = hostInterfaces();
        std::ostringstream header, stubs, definitions;
        writeInterfaces(header, interfaces);
        writeStubDeclarations(stubs, interfaces);
        writeStubDefinitions(definitions, interfaces);
        return writeIfChanged(argv[3], header.str()) && writeIfChanged(argv[4], stubs.str())
                       && writeIfChanged(argv[5], definitions.str())
                   ? 0
                   : 1;
    }
    if (argc != 3) {
        std::cerr << "usage: som_tablegen <contents file> <output .cpp>\n"
                  << "       som_tablegen --host-interfaces <contents file> <interfaces .h> <stubs .h> <stubs .cpp>\n";
        return 2;
    }
    if (!readContents(argv[1]))
        return 1;
    std::ostringstream text;
    write(text);
    return writeIfChanged(argv[2], text.str()) ? 0 : 1;
}
