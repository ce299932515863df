// Build-time generator of the element trait tables: reads the readable
// table file and the atom table's texts, checks the tables against what
// the engine relies on, and writes the C++ that builds them at library
// load (one builder per list) and the header of the element value
// classes. Any inconsistency (a name that is no atom, a count that is not
// the expected one, a trait twice in one list, inherit bits out of order)
// stops the build with a message naming the line or the count.
//
// Usage: trait_tablegen <table file> <atom texts .cpp> <classes .h> <builders .cpp>
#include <cctype>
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

// What the engine is built around; the file must give exactly these.
const int kPropertyCount = 65;
const int kPropertyInheritBits = 63;
const int kGlobalContainerCount = 66;
const int kClassCount = 67;
const int kPropertyKeywordTableCount = 25;
const int kIdTypeCount = 17;
const int kFirstIdType = 2;
const int kPresentationAttributeBitCount = 14;
const size_t kLongestList = 24;
const int kInheritBitCount = 96;

// Namespace types of traits.
const int kNamespaceCSS = 1;
const int kNamespaceNone = 3;
const int kNamespaceXML = 4;
const int kNamespaceXLink = 5;
const int kNamespaceXMLNS = 6;
const int kNamespaceKelvo = 65;

// Flag bits the file's words stand for.
const unsigned kFlagCSSProperty = 0x01;
const unsigned kFlagAttribute = 0x02;
const unsigned kFlagFixed = 0x04;
const unsigned kFlagInheritable = 0x80;
const unsigned kFlagOneSetsBoth = 0x100;
const unsigned kFlagLengthPair = 0x200;
const unsigned kFlagWantsChangedTime = 0x400;
const unsigned kFlagDiscrete = 0x800;
const unsigned kFlagClassSpecific = 0x8000;

const int kNoAtom = -3;

std::string g_path;

[[noreturn]] void fail(int line, const std::string& message)
{
    std::cerr << g_path << ":" << line << ": " << message << "\n";
    std::exit(1);
}

[[noreturn]] void failCount(const std::string& message)
{
    std::cerr << g_path << ": " << message << "\n";
    std::exit(1);
}

struct Line {
    int number;
    bool indented;
    std::vector<std::string> words;
};

// Splits at blanks; double quotes keep blanks in a word; "#" outside
// quotes starts a comment.
std::vector<std::string> splitWords(const std::string& text, int line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
            continue;
        }
        if (c == '#')
            break;
        if (c == '"') {
            quoted = true;
            inWord = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    if (quoted)
        fail(line, "unterminated quote");
    if (inWord)
        words.push_back(word);
    return words;
}

std::vector<Line> readLines(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        failCount("cannot read the table file");
    std::vector<Line> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        Line line{number, !text.empty() && (text[0] == ' ' || text[0] == '\t'),
                  splitWords(text, number)};
        if (!line.words.empty())
            lines.push_back(line);
    }
    return lines;
}

// The atom table: its texts in id order, read from the C++ source that
// holds them ("text", // id).
std::map<std::string, int> readAtoms(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot read the atom texts\n";
        std::exit(1);
    }
    std::map<std::string, int> atoms;
    std::string text;
    int next = 0;
    while (std::getline(in, text)) {
        const size_t open = text.find_first_not_of(" \t");
        if (open == std::string::npos || text[open] != '"')
            continue;
        std::string atom;
        size_t i = open + 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] != '\\') {
                atom += text[i];
                continue;
            }
            const char escaped = ++i < text.size() ? text[i] : '\\';
            atom += escaped == 'r' ? '\r' : escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
        const size_t comment = text.find("// ", i);
        if (comment == std::string::npos || std::atoi(text.c_str() + comment + 3) != next) {
            std::cerr << path << ": atom " << next << " is out of place\n";
            std::exit(1);
        }
        atoms.emplace(atom, next++);
    }
    return atoms;
}

std::map<std::string, int> g_atoms;

int atomOf(const std::string& text, int line)
{
    auto it = g_atoms.find(text);
    if (it == g_atoms.end())
        fail(line, "\"" + text + "\" is not in the atom table");
    return it->second;
}

long toNumber(const std::string& text, int line)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end)
        fail(line, "not a number: " + text);
    return value;
}

// A float literal for the generated code.
std::string floatLiteral(const std::string& text, int line)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end)
        fail(line, "not a number: " + text);
    std::ostringstream out;
    out.precision(9);
    out << value;
    std::string literal = out.str();
    if (literal.find_first_of(".e") == std::string::npos)
        literal += ".0";
    return literal + "f";
}

std::string hex(unsigned value)
{
    std::ostringstream out;
    out << "0x" << std::hex << value << "u";
    return out.str();
}

std::string identifier(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

struct KeywordTable {
    std::string name;
    bool property;
    std::vector<std::pair<std::string, long>> entries;
    int line;
    bool used = false;
};

struct Row {
    int line = 0;
    std::string name;       // as written, or a hidden container's label
    bool hidden = false;
    std::string kind;
    std::vector<std::string> args;
    std::map<std::string, std::string> options;
    std::set<std::string> marks;
    // Resolved.
    int atom = kNoAtom;
    int namespaceType = kNamespaceNone;
    int defaultAtom = kNoAtom;
    unsigned flags = 0;
    unsigned mask = 0;
    int expectedBit = -1;   // properties and the global attribute
};

struct Group {
    std::string label;
    std::vector<Row> rows;
    int line;
};

struct ValueClass {
    std::string name;
    std::vector<std::string> elements;
    std::vector<Row> rows;
    int line;
};

std::map<std::string, int> g_idTypes;
std::map<std::string, unsigned> g_presentationMasks;   // property -> bit
std::set<std::string> g_neverPresentation;
std::set<unsigned> g_maskBits;
std::map<std::string, KeywordTable> g_tables;
int g_propertyTableCount = 0;
std::vector<Row> g_properties;
std::vector<Row> g_globals;
std::map<std::string, Group> g_groups;
std::vector<ValueClass> g_classes;

const std::set<std::string> kMarks = {"fixed", "discrete", "closed", "one-sets-both",
                                      "auto-reverse"};
const std::set<std::string> kOptions = {"table", "min", "max", "default-text", "linked",
                                        "shorthand", "tuple", "validator", "flags"};

// Positional arguments each container kind takes.
const std::map<std::string, int> kKinds = {
    {"number", 1}, {"number-shorthand", 1}, {"number-or-percent", 1}, {"repeat-count", 1},
    {"integer", 1}, {"linked-integer", 1}, {"boolean", 1}, {"length", 1}, {"font-size", 1},
    {"normal-or-length", 1}, {"length-keywords", 1}, {"length-pair", 0}, {"length-list", 0},
    {"number-list", 0}, {"string-list", 0}, {"string-list-shorthand", 0}, {"string-array", 0},
    {"keyword", 1}, {"keyword-shorthand", 1}, {"glyph-orientation", 1},
    {"keyword-with-time", 1}, {"linked-keyword", 1}, {"text", 0}, {"font", 0},
    {"reference", 1}, {"none-or-uri", 1}, {"marker", 1}, {"specific-marker", 1},
    {"transform", 0}, {"path", 0}, {"points", 0}, {"rectangle", 0}, {"clip-rect", 0},
    {"enable-background", 0}, {"dash-array", 0}, {"color", 4}, {"svg-color", 3}, {"paint", 2},
    {"text-decoration", 1}, {"rotate-angle", 0}, {"time-list", 0}, {"time-no-events", 1},
    {"namespace", 1}, {"unused", 0}};

// "<name> <kind> <args...> <options...>" from the words at `first`.
Row parseRow(const Line& line, size_t first)
{
    Row row;
    row.line = line.number;
    const auto& w = line.words;
    if (w.size() < first + 2)
        fail(line.number, "a row needs a name and a container");
    row.name = w[first];
    row.kind = w[first + 1];
    auto kind = kKinds.find(row.kind);
    if (kind == kKinds.end())
        fail(line.number, "unknown container \"" + row.kind + "\"");
    size_t i = first + 2;
    for (int n = 0; n < kind->second; ++n, ++i) {
        if (i >= w.size() || w[i].find('=') != std::string::npos || kMarks.count(w[i]))
            fail(line.number, "\"" + row.kind + "\" needs " + std::to_string(kind->second)
                                  + " value(s)");
        row.args.push_back(w[i]);
    }
    for (; i < w.size(); ++i) {
        const size_t equals = w[i].find('=');
        if (equals == std::string::npos) {
            if (!kMarks.count(w[i]))
                fail(line.number, "unknown word \"" + w[i] + "\"");
            row.marks.insert(w[i]);
            continue;
        }
        const std::string key = w[i].substr(0, equals);
        if (!kOptions.count(key))
            fail(line.number, "unknown option \"" + key + "\"");
        row.options[key] = w[i].substr(equals + 1);
    }
    return row;
}

// The atom and namespace type of a trait name.
void resolveName(Row& row, bool property)
{
    const std::string& name = row.name;
    if (row.hidden) {
        row.atom = kNoAtom;
        row.namespaceType = kNamespaceNone;
        return;
    }
    std::string atomText = name;
    if (name.compare(0, 2, ">:") == 0) {
        row.namespaceType = kNamespaceKelvo;
    } else if (property) {
        row.namespaceType = kNamespaceCSS;
    } else if (name.compare(0, 6, "xlink:") == 0) {
        row.namespaceType = kNamespaceXLink;
        atomText = name.substr(6);
    } else if (name.compare(0, 4, "xml:") == 0) {
        row.namespaceType = kNamespaceXML;
        atomText = name.substr(4);
    } else if (name == "xmlns") {
        row.namespaceType = kNamespaceXMLNS;
    } else {
        row.namespaceType = kNamespaceNone;
    }
    row.atom = atomOf(atomText, row.line);
}

KeywordTable& tableOf(Row& row)
{
    auto option = row.options.find("table");
    if (option == row.options.end())
        fail(row.line, "\"" + row.kind + "\" needs table=");
    auto it = g_tables.find(option->second);
    if (it == g_tables.end())
        fail(row.line, "no keyword table \"" + option->second + "\"");
    it->second.used = true;
    return it->second;
}

// The number of a default keyword ("(n)" gives n itself).
long keywordNumber(Row& row, const std::string& keyword)
{
    if (keyword.size() > 2 && keyword.front() == '(' && keyword.back() == ')') {
        const long number = toNumber(keyword.substr(1, keyword.size() - 2), row.line);
        for (const auto& entry : tableOf(row).entries) {
            if (entry.second == number)
                fail(row.line, "(" + std::to_string(number) + ") is the number of \""
                                   + entry.first + "\"");
        }
        return number;
    }
    for (const auto& entry : tableOf(row).entries) {
        if (entry.first == keyword)
            return entry.second;
    }
    fail(row.line, "\"" + keyword + "\" is not a keyword of its table");
}

// Properties and the global attribute give their flags; an element's
// attribute has the attribute flag and what its words add.
void resolveRow(Row& row, bool property, bool flagsGiven)
{
    resolveName(row, property);
    if (!flagsGiven)
        row.flags = kFlagAttribute;
    if (row.marks.count("fixed"))
        row.flags |= kFlagFixed;
    if (row.marks.count("discrete"))
        row.flags |= kFlagDiscrete;
    if (row.marks.count("closed"))
        row.flags |= kFlagClassSpecific;
    if (row.marks.count("one-sets-both"))
        row.flags |= kFlagOneSetsBoth;
    if (row.kind == "length-pair")
        row.flags |= kFlagLengthPair;
    // A keyword that keeps the time of its last change asks animations for
    // the exact instant of each change.
    if (row.kind == "keyword-with-time")
        row.flags |= kFlagWantsChangedTime;
    auto flags = row.options.find("flags");
    if (flags != row.options.end()) {
        if (!flagsGiven)
            fail(row.line, "the flags of an attribute follow from its words");
        row.flags |= unsigned(toNumber(flags->second, row.line));
    } else if (flagsGiven) {
        fail(row.line, "a property or global attribute needs flags=");
    }
    auto text = row.options.find("default-text");
    if (text != row.options.end())
        row.defaultAtom = atomOf(text->second, row.line);
    if (row.options.count("table"))
        tableOf(row);
}

std::string idTypeOf(const Row& row, const std::string& label)
{
    auto it = g_idTypes.find(label);
    if (it == g_idTypes.end())
        fail(row.line, "no id type \"" + label + "\"");
    return std::to_string(it->second);
}

std::string lengthDefault(const Row& row, const std::string& text, std::string* unit)
{
    std::string number = text;
    *unit = "kSVGLengthUserUnits";
    if (!number.empty() && number.back() == '%') {
        number.pop_back();
        *unit = "kSVGLengthPercentage";
    }
    return floatLiteral(number, row.line);
}

// The bounds of a number or length: any finite value unless given; a
// minimum alone keeps the maximum.
std::string bounds(const Row& row)
{
    auto min = row.options.find("min");
    auto max = row.options.find("max");
    const std::string low = min != row.options.end() ? floatLiteral(min->second, row.line)
                                                     : "-kUnbounded";
    const std::string high = max != row.options.end() ? floatLiteral(max->second, row.line)
                                                      : "kUnbounded";
    return low + ", " + high;
}

std::string tableArguments(Row& row)
{
    const KeywordTable& table = tableOf(row);
    return std::to_string(table.entries.size()) + ", kKeywords_" + identifier(table.name);
}

struct Construction {
    std::string cppClass;
    std::string arguments;   // after the six common ones
};

// The class and class-specific arguments of a row. `shared` names the
// shared defaults object for the element lists, or is empty for the
// property and global lists, which come before it and use temporaries.
Construction construction(Row& row, const std::string& shared,
                          const std::map<std::string, std::string>& hidden)
{
    const std::string& k = row.kind;
    const auto arg = [&](size_t i) { return row.args.at(i); };
    const auto use = [&](const std::string& member, const std::string& temporary) {
        return shared.empty() ? temporary : shared + "." + member;
    };
    const auto linked = [&]() {
        auto option = row.options.find("linked");
        if (option == row.options.end())
            fail(row.line, "\"" + k + "\" needs linked=");
        auto it = hidden.find(option->second);
        if (it == hidden.end())
            fail(row.line, "no hidden container \"" + option->second + "\" before this row");
        return it->second;
    };
    if (k == "number" || k == "number-shorthand" || k == "number-or-percent") {
        const char* cls = k == "number" ? "CFloatTraitContainer"
                          : k == "number-shorthand" ? "CFloatTraitContainerWithShorthand"
                                                    : "CFloatOrPercentTraitContainer";
        return {cls, floatLiteral(arg(0), row.line) + ", " + bounds(row)};
    }
    if (k == "repeat-count")
        return {"CRepeatCountTraitContainer", floatLiteral(arg(0), row.line)};
    if (k == "integer")
        return {"CIntTraitContainer", std::to_string(toNumber(arg(0), row.line))};
    if (k == "linked-integer")
        return {"CLinkedIntTraitContainer",
                std::to_string(toNumber(arg(0), row.line)) + ", " + linked()};
    if (k == "boolean") {
        const long value = toNumber(arg(0), row.line);
        if (value != 0 && value != 1)
            fail(row.line, "a boolean is 0 or 1");
        return {"CBoolTraitContainer", value ? "true" : "false"};
    }
    if (k == "length" || k == "font-size" || k == "normal-or-length") {
        std::string unit;
        const std::string value = lengthDefault(row, arg(0), &unit);
        const char* cls = k == "length" ? "CSVGLengthTraitContainer"
                          : k == "font-size" ? "CSVGFontSizeTraitContainer"
                                             : "CFloatNormalOrLengthTraitContainer";
        return {cls, value + ", " + unit + ", " + bounds(row)};
    }
    if (k == "length-keywords") {
        const std::string keyword = std::to_string(keywordNumber(row, arg(0)));
        return {"CSVGLengthTraitContainer", "SVGElementTraitTables::keywordLength(" + keyword
                                                + "), " + tableArguments(row) + ", " + bounds(row)};
    }
    if (k == "length-pair")
        return {"CSVGLengthPairTraitContainer", "0.0f, kSVGLengthUserUnits"};
    if (k == "length-list")
        return {"CSVGLengthArrayTraitContainer",
                use("lengths", "SVGObjectArray<SVGLength>()") + ", 0, nullptr"};
    if (k == "number-list") {
        std::string tuple = "0";
        auto option = row.options.find("tuple");
        if (option != row.options.end())
            tuple = std::to_string(toNumber(option->second, row.line));
        std::string validator = "nullptr";
        option = row.options.find("validator");
        if (option != row.options.end()) {
            if (option->second != "keyTimes" && option->second != "keySplines")
                fail(row.line, "no validator \"" + option->second + "\"");
            validator = "&CSVGFloatArrayTraitContainer::validate"
                        + std::string(1, char(std::toupper(option->second[0])))
                        + option->second.substr(1);
        }
        return {"CSVGFloatArrayTraitContainer",
                use("numbers", "SVGObjectArray<float>()") + ", " + tuple + ", " + validator};
    }
    if (k == "string-list" || k == "string-list-shorthand")
        return {k == "string-list" ? "CSVGStringListTraitContainer"
                                   : "CSVGStringListTraitContainerWithShorthand",
                use("names", "SVGStringList()")};
    if (k == "string-array")
        return {"CStringArrayTraitContainer",
                use("texts", "SVGObjectArray<XPString>()") + ", nullptr"};
    if (k == "keyword" || k == "keyword-shorthand" || k == "glyph-orientation"
        || k == "keyword-with-time" || k == "linked-keyword") {
        const char* cls = k == "keyword" ? "CEnumTraitContainer"
                          : k == "keyword-shorthand" ? "CEnumTraitContainerWithShorthand"
                          : k == "glyph-orientation" ? "CGlyphOrientationTraitContainer"
                          : k == "keyword-with-time" ? "CEnumWithTimeTraitContainer"
                                                     : "CLinkedEnumTraitContainer";
        std::string arguments =
            std::to_string(keywordNumber(row, arg(0))) + "u, " + tableArguments(row);
        if (k == "linked-keyword")
            arguments += ", " + linked();
        return {cls, arguments};
    }
    if (k == "text")
        return {"CXPStringTraitContainer", use("text", "XPString()")};
    if (k == "font")
        return {"CXPFontTraitContainer", "XPString()"};
    if (k == "reference")
        return {"CObjectReferenceTraitContainer", idTypeOf(row, arg(0))};
    if (k == "none-or-uri" || k == "marker" || k == "specific-marker") {
        const char* cls = k == "none-or-uri" ? "CXPStringCSSValueNoneOrURITraitContainer"
                          : k == "marker" ? "CXPMarkerContainer"
                                          : "CXPSpecificMarkerContainer";
        return {cls, "XPString(), " + idTypeOf(row, arg(0))};
    }
    if (k == "transform")
        return {"CTransformTraitContainer", "SVGElementTraitTables::identity()"};
    if (k == "path" || k == "points")
        return {k == "path" ? "CPathPathTraitContainer" : "CPathPolyTraitContainer",
                use("path", "SVGPathType()")};
    if (k == "rectangle")
        return {"CSVGRectangleTraitContainer", use("zeroRectangle", "SVGRectangle{0, 0, 0, 0}")};
    if (k == "clip-rect")
        return {"CSVGRectTraitContainer", "SVGRectType()"};
    if (k == "enable-background")
        return {"CEnableBackgroundContainer", "CEnableBackground()"};
    if (k == "dash-array")
        return {"CDashArrayTraitContainer", "SVGDashArray()"};
    if (k == "color") {
        std::string quad = "SVGRGBAQuad{";
        for (size_t i = 0; i < 4; ++i) {
            const long channel = toNumber(arg(i), row.line);
            if (channel < 0 || channel > 255)
                fail(row.line, "a colour channel is 0 to 255");
            quad += (i ? ", " : "") + std::to_string(channel);
        }
        return {"CColorTraitContainer", quad + "}"};
    }
    if (k == "svg-color") {
        std::string channels;
        for (size_t i = 0; i < 3; ++i) {
            const long channel = toNumber(arg(i), row.line);
            if (channel < 0 || channel > 255)
                fail(row.line, "a colour channel is 0 to 255");
            channels += std::string(i ? ", " : "") + "(unsigned char)" + std::to_string(channel);
        }
        return {"CSVGColorTraitContainer", "SVGColor(" + channels + ")"};
    }
    if (k == "paint") {
        if (arg(0) != "none" && arg(0) != "black")
            fail(row.line, "a paint defaults to none or black");
        return {"CSVGPaintTraitContainer",
                std::string(arg(0) == "none" ? "SVGPaint()" : "SVGPaint(0, 0, 0)") + ", "
                    + idTypeOf(row, arg(1))};
    }
    if (k == "text-decoration")
        return {"CTextDecorationTraitContainer", std::to_string(toNumber(arg(0), row.line))};
    if (k == "rotate-angle")
        return {"CRotateAngleContainer",
                std::string("CRotateAngle(), ")
                    + (row.marks.count("auto-reverse") ? "true" : "false")};
    if (k == "time-list")
        return {"CAnimTimeArrayTraitContainer", use("times", "SVGObjectArray<SVGSpecifiedTime>()")};
    if (k == "time-no-events") {
        const std::string type = std::to_string(toNumber(arg(0), row.line));
        return {"CAnimTimeNoEventsTraitContainer",
                "SVGElementTraitTables::timeOfType(" + type + ")"};
    }
    if (k == "namespace")
        return {"CNamespaceTraitContainer", std::to_string(toNumber(arg(0), row.line))};
    if (k == "unused")
        return {"CUnusedAttributeTraitContainer", ""};
    fail(row.line, "unknown container \"" + k + "\"");
}

// The statements that build one list into `list`.
std::string builderBody(std::vector<Row>& rows, const std::string& shared)
{
    std::ostringstream out;
    std::map<std::string, std::string> hidden;
    for (Row& row : rows) {
        const Construction c = construction(row, shared, hidden);
        std::string statement = "SVGElementTraitTables::make<" + c.cppClass + ">(list, "
                                + std::to_string(row.atom) + ", " + std::to_string(row.defaultAtom)
                                + ", " + hex(row.flags) + ", " + std::to_string(row.namespaceType)
                                + ", " + hex(row.mask)
                                + (c.arguments.empty() ? "" : ", " + c.arguments) + ")";
        auto shorthand = row.options.find("shorthand");
        out << "    // " << row.name << "\n";
        if (row.hidden) {
            const std::string variable = "hidden_" + identifier(row.name);
            hidden[row.name] = variable;
            out << "    CTraitContainer* " << variable << " = " << statement << ";\n";
        } else if (shorthand != row.options.end()) {
            out << "    " << statement << "->setShorthandAtom("
                << atomOf(shorthand->second, row.line) << ");\n";
        } else {
            out << "    " << statement << ";\n";
        }
    }
    return out.str();
}

void parseKeywordTable(const Line& line, bool property)
{
    const auto& w = line.words;
    if (w.size() < 3)
        fail(line.number, "a keyword table needs a name and keywords");
    KeywordTable table{w[1], property, {}, line.number};
    if (g_tables.count(table.name))
        fail(line.number, "keyword table \"" + table.name + "\" given twice");
    for (size_t i = 2; i < w.size(); ++i) {
        const size_t equals = w[i].rfind('=');
        if (equals == std::string::npos || equals == 0)
            fail(line.number, "a keyword is written keyword=number");
        const std::string keyword = w[i].substr(0, equals);
        atomOf(keyword, line.number);
        if (property) {
            for (char c : keyword) {
                if (std::isupper(static_cast<unsigned char>(c)))
                    fail(line.number, "property keywords are matched in lower case: " + keyword);
            }
        }
        table.entries.emplace_back(keyword, toNumber(w[i].substr(equals + 1), line.number));
    }
    if (property)
        ++g_propertyTableCount;
    g_tables.emplace(table.name, table);
}

// Reads the rows of a group or class up to its "end".
std::vector<Row> readRows(const std::vector<Line>& lines, size_t& i, const std::string& owner)
{
    std::vector<Row> rows;
    for (++i; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const auto& w = line.words;
        if (w[0] == "end" && w.size() == 1)
            return rows;
        if (w[0] == "use") {
            if (w.size() < 2)
                fail(line.number, "use needs a group");
            auto group = g_groups.find(w[1]);
            if (group == g_groups.end())
                fail(line.number, "no group \"" + w[1] + "\" before this line");
            std::set<std::string> except;
            if (w.size() > 2) {
                if (w[2] != "except" || w.size() < 4)
                    fail(line.number, "use <group> [except <name>...]");
                except.insert(w.begin() + 3, w.end());
            }
            for (const Row& row : group->second.rows) {
                if (!except.erase(row.name))
                    rows.push_back(row);
            }
            if (!except.empty())
                fail(line.number, "group " + w[1] + " has no row \"" + *except.begin() + "\"");
            continue;
        }
        if (w[0] == "hidden") {
            Row row = parseRow(line, 1);
            row.hidden = true;
            rows.push_back(row);
            continue;
        }
        rows.push_back(parseRow(line, 0));
    }
    fail(lines.back().number, owner + " has no end");
}

void parse(const std::vector<Line>& lines)
{
    // An indented line outside groups and classes continues the line
    // before it.
    std::vector<Line> joined;
    bool inBlock = false;
    for (const Line& line : lines) {
        const std::string& first = line.words[0];
        if (!inBlock && line.indented && !joined.empty()) {
            auto& words = joined.back().words;
            words.insert(words.end(), line.words.begin(), line.words.end());
            continue;
        }
        if (first == "group" || first == "class")
            inBlock = true;
        else if (first == "end" && line.words.size() == 1)
            inBlock = false;
        joined.push_back(line);
    }

    for (size_t i = 0; i < joined.size(); ++i) {
        const Line& line = joined[i];
        const auto& w = line.words;
        const std::string& directive = w[0];
        if (directive == "idtype") {
            if (w.size() != 3)
                fail(line.number, "idtype <n> <label>");
            const int expected = kFirstIdType + int(g_idTypes.size());
            if (toNumber(w[1], line.number) != expected)
                fail(line.number,
                     "id types run from 2 in order; expected " + std::to_string(expected));
            if (!g_idTypes.emplace(w[2], expected).second)
                fail(line.number, "id type \"" + w[2] + "\" given twice");
        } else if (directive == "pa") {
            if (w.size() < 3)
                fail(line.number, "pa <bit|none> <property>...");
            unsigned bit = 0;
            if (w[1] != "none") {
                bit = unsigned(toNumber(w[1], line.number));
                if (bit == 0 || (bit & (bit - 1)))
                    fail(line.number, "a presentation-attribute group is one bit");
                g_maskBits.insert(bit);
            }
            for (size_t p = 2; p < w.size(); ++p) {
                if (g_presentationMasks.count(w[p]) || g_neverPresentation.count(w[p]))
                    fail(line.number, "\"" + w[p] + "\" is in two presentation-attribute groups");
                if (bit)
                    g_presentationMasks[w[p]] = bit;
                else
                    g_neverPresentation.insert(w[p]);
            }
        } else if (directive == "property-keywords" || directive == "keywords") {
            parseKeywordTable(line, directive == "property-keywords");
        } else if (directive == "property" || directive == "global") {
            if (w.size() < 4)
                fail(line.number, directive + " <bit|-> <name> <container>...");
            Row row = parseRow(line, 2);
            row.expectedBit = w[1] == "-" ? -1 : int(toNumber(w[1], line.number));
            resolveRow(row, directive == "property", true);
            if (directive == "property") {
                auto mask = g_presentationMasks.find(row.name);
                if (mask != g_presentationMasks.end())
                    row.mask = mask->second;
                else if (!g_neverPresentation.count(row.name))
                    fail(line.number, "\"" + row.name + "\" is in no presentation-attribute group");
                g_properties.push_back(row);
            } else {
                g_globals.push_back(row);
            }
        } else if (directive == "group") {
            if (w.size() != 2)
                fail(line.number, "group <label>");
            Group group{w[1], readRows(joined, i, "group " + w[1]), line.number};
            if (!g_groups.emplace(group.label, group).second)
                fail(line.number, "group \"" + w[1] + "\" given twice");
        } else if (directive == "class") {
            if (w.size() < 3 || w[1].back() != ':')
                fail(line.number, "class <C++ class>: <element>...");
            ValueClass valueClass{w[1].substr(0, w[1].size() - 1),
                                  std::vector<std::string>(w.begin() + 2, w.end()),
                                  {},
                                  line.number};
            valueClass.rows = readRows(joined, i, "class " + valueClass.name);
            g_classes.push_back(valueClass);
        } else {
            fail(line.number, "unknown line \"" + directive + "\"");
        }
    }
}

// Everything the engine relies on; any miss stops the build.
void check()
{
    if (int(g_idTypes.size()) != kIdTypeCount)
        failCount("expected " + std::to_string(kIdTypeCount) + " id types, found "
                  + std::to_string(g_idTypes.size()));
    if (int(g_maskBits.size()) != kPresentationAttributeBitCount)
        failCount("expected " + std::to_string(kPresentationAttributeBitCount)
                  + " presentation-attribute bits, found " + std::to_string(g_maskBits.size()));
    if (g_propertyTableCount != kPropertyKeywordTableCount)
        failCount("expected " + std::to_string(kPropertyKeywordTableCount)
                  + " property keyword tables, found " + std::to_string(g_propertyTableCount));
    if (int(g_properties.size()) != kPropertyCount)
        failCount("expected " + std::to_string(kPropertyCount) + " CSS properties, found "
                  + std::to_string(g_properties.size()));

    // Inherit bits go out in order: the properties' first, then the global
    // attribute's.
    int bit = 0;
    int global = 0;
    std::set<int> globalAtoms;
    std::vector<Row*> inheriting;
    for (Row& row : g_properties)
        inheriting.push_back(&row);
    for (Row& row : g_globals)
        inheriting.push_back(&row);
    for (Row* row : inheriting) {
        const bool inheritable = row->flags & kFlagInheritable;
        if (inheritable != (row->expectedBit >= 0))
            fail(row->line, "the bit column and the inheritable flag 0x80 disagree");
        if (inheritable && row->expectedBit != bit)
            fail(row->line, "inherit bit " + std::to_string(bit) + " comes here, not "
                                + std::to_string(row->expectedBit));
        if (inheritable)
            ++bit;
        if (row->flags & (kFlagCSSProperty | kFlagInheritable)) {
            ++global;
            if (!globalAtoms.insert(row->atom).second)
                fail(row->line, "\"" + row->name + "\" is in the global table twice");
        }
    }
    int propertyBits = 0;
    for (const Row& row : g_properties)
        propertyBits += (row.flags & kFlagInheritable) ? 1 : 0;
    if (propertyBits != kPropertyInheritBits)
        failCount("expected " + std::to_string(kPropertyInheritBits)
                  + " inheritable CSS properties, found " + std::to_string(propertyBits));
    if (bit > kInheritBitCount)
        failCount("only " + std::to_string(kInheritBitCount) + " inherit bits exist, "
                  + std::to_string(bit) + " are asked for");
    for (const Row& row : g_properties) {
        if (!(row.flags & kFlagCSSProperty))
            fail(row.line, "a property needs the flag 0x01");
    }
    for (const Row& row : g_globals) {
        if (!(row.flags & kFlagAttribute) || (row.flags & kFlagCSSProperty))
            fail(row.line, "a global attribute is an attribute, not a property");
    }

    if (int(g_classes.size()) != kClassCount)
        failCount("expected " + std::to_string(kClassCount) + " element value classes, found "
                  + std::to_string(g_classes.size()));
    std::set<std::string> classNames;
    std::map<std::string, std::string> elementOwners;
    for (ValueClass& valueClass : g_classes) {
        if (!classNames.insert(valueClass.name).second)
            fail(valueClass.line, "class " + valueClass.name + " given twice");
        for (const std::string& element : valueClass.elements) {
            if (element == "*")
                continue;
            atomOf(element, valueClass.line);
            auto owner = elementOwners.emplace(element, valueClass.name);
            if (!owner.second)
                fail(valueClass.line, "element " + element + " is already in "
                                          + owner.first->second);
        }
        std::map<int, const Row*> atoms;
        std::set<std::string> hiddenLabels;
        size_t listed = 0;
        bool transform = false;
        for (Row& row : valueClass.rows) {
            resolveRow(row, false, false);
            if (row.flags & (kFlagCSSProperty | kFlagInheritable))
                fail(row.line, "an element's attribute takes no global flag");
            if (row.hidden) {
                if (!hiddenLabels.insert(row.name).second)
                    fail(row.line, "hidden container \"" + row.name + "\" given twice");
                continue;
            }
            ++listed;
            auto seen = atoms.emplace(row.atom, &row);
            if (!seen.second)
                fail(row.line, "\"" + row.name + "\" is in " + valueClass.name
                                   + " twice (also line " + std::to_string(seen.first->second->line)
                                   + ")");
            transform = transform || row.name == "transform";
        }
        if (listed > kLongestList)
            fail(valueClass.line, valueClass.name + " lists " + std::to_string(listed)
                                      + " traits, more than " + std::to_string(kLongestList));
        const bool noTransform = valueClass.name == "SVGSVGElementValues"
                                 || valueClass.name == "SVGGlyphRefElementValues";
        if (transform == noTransform)
            fail(valueClass.line, valueClass.name
                                      + (noTransform ? " has no transform" : " needs a transform"));
    }
    if (global != kGlobalContainerCount)
        failCount("expected " + std::to_string(kGlobalContainerCount)
                  + " containers in the global table, found " + std::to_string(global));
    for (const auto& table : g_tables) {
        if (!table.second.used)
            fail(table.second.line, "keyword table \"" + table.first + "\" is not used");
    }
}

std::string keywordTables()
{
    std::ostringstream out;
    for (const auto& entry : g_tables) {
        const KeywordTable& table = entry.second;
        out << "const CTraitContainer::EnumValue kKeywords_" << identifier(table.name)
            << "[] = {\n";
        for (const auto& keyword : table.entries)
            out << "    {" << g_atoms[keyword.first] << ", " << keyword.second << "}, // "
                << keyword.first << "\n";
        out << "};\n";
    }
    return out.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    // Unchanged output keeps its time stamp, so nothing rebuilds for it.
    std::ifstream old(path);
    std::stringstream existing;
    existing << old.rdbuf();
    if (old && existing.str() == text)
        return;
    std::ofstream out(path);
    out << text;
    if (!out) {
        std::cerr << path << ": cannot write\n";
        std::exit(1);
    }
}

const char kBanner[] =
    "// Generated by trait_tablegen from SVGElementTraitTables.txt; do not edit.\n";

std::string header()
{
    std::ostringstream out;
    out << kBanner
        << "// The element value classes: each keeps the attribute list of the element\n"
           "// types whose factories give it, built once at library load.\n"
           "#ifndef SVG_ELEMENT_VALUE_CLASSES_H\n#define SVG_ELEMENT_VALUE_CLASSES_H\n\n"
           "#include \"SVGElementValues.h\"\n\n";
    for (const ValueClass& valueClass : g_classes) {
        out << "// ";
        for (size_t i = 0; i < valueClass.elements.size(); ++i)
            out << (i ? ", " : "")
                << (valueClass.elements[i] == "*" ? "the elements without a factory of their own"
                                                  : valueClass.elements[i]);
        out << "\nclass " << valueClass.name << " : public SVGElementValues {\npublic:\n"
            << "    static CTraitContainer* m_pClassTraitList;\n"
            << "    static CTraitContainer* BuildTraitList();\n};\n\n";
    }
    out << "// One element value class: its name, the element names whose factories\n"
           "// give it (none for the fallback's), and its list.\n"
           "struct SVGElementValueClass {\n"
           "    const char* name;\n"
           "    const char* const* elementNames;\n"
           "    unsigned int elementNameCount;\n"
           "    CTraitContainer* const* traitList;\n"
           "};\n\n"
           "// In the order the lists are built.\n"
           "const unsigned int kSVGElementValueClassCount = "
        << g_classes.size()
        << ";\nextern const SVGElementValueClass "
           "gSVGElementValueClasses[kSVGElementValueClassCount];\n\n"
           "#endif // SVG_ELEMENT_VALUE_CLASSES_H\n";
    return out.str();
}

std::string source()
{
    std::ostringstream out;
    out << kBanner
        << "#include \"SVGElementValueClasses.h\"\n\n"
           "#include <limits>\n\n"
           "#include \"CColorTraitContainers.h\"\n"
           "#include \"CEnumTraitContainers.h\"\n"
           "#include \"CGeometryTraitContainers.h\"\n"
           "#include \"CLengthTraitContainers.h\"\n"
           "#include \"CListTraitContainers.h\"\n"
           "#include \"CPathTraitContainers.h\"\n"
           "#include \"CScalarTraitContainers.h\"\n"
           "#include \"CShorthandTraitContainers.h\"\n"
           "#include \"CStringTraitContainers.h\"\n"
           "#include \"CStrokeAndTextTraitContainers.h\"\n"
           "#include \"CTimeTraitContainers.h\"\n"
           "#include \"SVGElementTraitTables.h\"\n\n"
           "namespace {\n\n"
           "const float kUnbounded = std::numeric_limits<float>::max();\n\n"
        << keywordTables() << "\n} // namespace\n\n";

    out << "CTraitContainer* SVGElementValues::BuildCSSPropertyTraitContainers()\n{\n"
           "    CTraitContainer* list = nullptr;\n"
           "    if (!SVGElementTraitTables::claimBuilder(0))\n        return list;\n"
        << builderBody(g_properties, "") << "    return list;\n}\n\n";
    out << "CTraitContainer* SVGElementValues::BuildGlobalAttributeTraitContainerList()\n{\n"
           "    CTraitContainer* list = nullptr;\n"
           "    if (!SVGElementTraitTables::claimBuilder(1))\n        return list;\n"
        << builderBody(g_globals, "") << "    return list;\n}\n\n";

    int builder = 2;
    for (ValueClass& valueClass : g_classes) {
        const std::string body = builderBody(valueClass.rows, "shared");
        out << "CTraitContainer* " << valueClass.name << "::m_pClassTraitList = nullptr;\n\n"
            << "CTraitContainer* " << valueClass.name << "::BuildTraitList()\n{\n"
            << "    CTraitContainer* list = nullptr;\n"
            << "    if (!SVGElementTraitTables::claimBuilder(" << builder++ << "))\n"
            << "        return list;\n";
        if (body.find("shared.") != std::string::npos)
            out << "    const SVGTraitTableDefaults& shared = SVGElementTraitTables::defaults();\n";
        out << body << "    return list;\n}\n\n";
    }

    out << "namespace {\n\n";
    for (const ValueClass& valueClass : g_classes) {
        out << "const char* const k" << valueClass.name << "Names[] = {";
        bool any = false;
        for (const std::string& element : valueClass.elements) {
            if (element == "*")
                continue;
            out << (any ? ", " : "") << "\"" << element << "\"";
            any = true;
        }
        out << (any ? "" : "nullptr") << "};\n";
    }
    out << "\n} // namespace\n\n"
           "const SVGElementValueClass gSVGElementValueClasses[kSVGElementValueClassCount] = {\n";
    for (const ValueClass& valueClass : g_classes) {
        size_t names = 0;
        for (const std::string& element : valueClass.elements)
            names += element == "*" ? 0 : 1;
        out << "    {\"" << valueClass.name << "\", k" << valueClass.name << "Names, " << names
            << ", &" << valueClass.name << "::m_pClassTraitList},\n";
    }
    out << "};\n\n"
           "const unsigned int SVGElementTraitTables::kBuilderCount = "
        << builder << ";\n\n"
           "void SVGElementTraitTables::buildClassTraitLists()\n{\n";
    for (const ValueClass& valueClass : g_classes)
        out << "    " << valueClass.name << "::m_pClassTraitList = " << valueClass.name
            << "::BuildTraitList();\n";
    out << "}\n\nvoid SVGElementTraitTables::forgetClassTraitLists()\n{\n";
    for (const ValueClass& valueClass : g_classes)
        out << "    " << valueClass.name << "::m_pClassTraitList = nullptr;\n";
    out << "}\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: trait_tablegen <table file> <atom texts .cpp> <classes .h> "
                     "<builders .cpp>\n";
        return 2;
    }
    g_path = argv[1];
    g_atoms = readAtoms(argv[2]);
    parse(readLines(argv[1]));
    check();
    const std::string classes = header();
    const std::string builders = source();
    writeFile(argv[3], classes);
    writeFile(argv[4], builders);
    return 0;
}
