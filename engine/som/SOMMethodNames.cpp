// Method lookup by name: each class gets, on first use, an open-addressing
// table of the names of its own methods and those of its bases, including
// the "get"/"set" alias names of attributes.
#include "SOMPackage.h"

#include <cstring>

#include "SOMPackageTables.h"
#include "XPMemory.h"

namespace {

// A name as 8-bit text or as UTF-16 units, hashed and compared alike.
struct Name {
    const char* narrow;
    const unsigned short* wide;

    uint32_t hash() const
    {
        uint32_t h = 0;
        if (narrow) {
            for (const char* p = narrow; *p; ++p)
                h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        } else {
            for (const unsigned short* p = wide; *p; ++p)
                h = h * 31u + *p;
        }
        return h;
    }

    bool equals(const char* stored) const
    {
        if (narrow)
            return std::strcmp(narrow, stored) == 0;
        const unsigned short* p = wide;
        for (; *p && *stored; ++p, ++stored) {
            if (*p != static_cast<unsigned char>(*stored))
                return false;
        }
        return *p == 0 && *stored == 0;
    }
};

int countNames(int classId)
{
    const SOMClassInfo_s& row = s_SOMClassTable[classId];
    int n = row.methodCount;
    for (int i = 0; i < row.baseCount; ++i)
        n += countNames(row.bases[i]);
    return n;
}

bool isPrime(uint32_t candidate)
{
    // Trial division by the odd numbers from 3, tried at least once: 3
    // itself is refused, so one name gives a table of 5.
    uint32_t divisor = 3;
    do {
        if (candidate % divisor == 0)
            return false;
        divisor += 2;
    } while (divisor * divisor <= candidate);
    return true;
}

uint32_t tableSize(int names)
{
    uint32_t candidate = 2u * static_cast<uint32_t>(names) + 1u;
    while (!isPrime(candidate))
        candidate += 2;
    return candidate;
}

// The entry holding `name`, or the empty entry where it would go. Null
// only when the table is full, which its sizing rules out.
SOMNameEntry_s* findSlot(const SOMNameTable_s& table, const Name& name)
{
    const uint32_t h = name.hash();
    uint32_t index = h % table.size;
    uint32_t step = 0;
    for (uint32_t probes = 0; probes < table.size; ++probes) {
        SOMNameEntry_s& entry = table.entries[index];
        if (!entry.name || name.equals(entry.name))
            return &entry;
        if (!step) {
            if (table.size < 2)
                return nullptr;
            step = h % (table.size - 1) + 1;
        }
        index = (index + step) % table.size;
    }
    return nullptr;
}

// Enters a name; a name already present takes the new method id, so later
// entries override earlier ones. `alias` < 0 keeps an existing entry's flag.
bool enter(SOMNameTable_s& table, const char* text, int method, int alias)
{
    SOMNameEntry_s* entry = findSlot(table, Name{text, nullptr});
    if (!entry)
        return false;
    if (!entry->name) {
        entry->name = svg_strdup(text);
        if (!entry->name)
            return false;
        entry->alias = 0;
    }
    entry->method = method;
    if (alias >= 0)
        entry->alias = static_cast<uint8_t>(alias);
    return true;
}

bool enterAlias(SOMNameTable_s& table, const char* prefix, const char* name, int method)
{
    char buffer[128];
    const size_t length = std::strlen(name);
    if (length == 0 || length + 4 > sizeof buffer)
        return false;
    std::memcpy(buffer, prefix, 3);
    std::memcpy(buffer + 3, name, length + 1);
    if (buffer[3] >= 'a' && buffer[3] <= 'z')
        buffer[3] = static_cast<char>(buffer[3] - 'a' + 'A');
    return enter(table, buffer, method, 1);
}

bool fill(SOMNameTable_s& table, int classId)
{
    const SOMClassInfo_s& row = s_SOMClassTable[classId];
    for (int i = 0; i < row.baseCount; ++i) {
        if (!fill(table, row.bases[i]))
            return false;
    }
    for (int k = 0; k < row.methodCount; ++k) {
        const int id = row.firstMethod + k;
        const SOMMethodInfo_s& method = s_SOMMethodTable[id];
        bool ok = true;
        if (method.kind == kSOMMethod)
            ok = enter(table, method.name, id, -1);
        else if (method.kind == kSOMGetter)
            ok = enter(table, method.name, id, -1) && enterAlias(table, "get", method.name, id);
        else if (method.kind == kSOMSetter)
            ok = enterAlias(table, "set", method.name, id);
        if (!ok)
            return false;
    }
    return true;
}

void freeTable(SOMNameTable_s* table)
{
    if (!table)
        return;
    if (table->entries) {
        for (uint32_t i = 0; i < table->size; ++i)
            svg_free(table->entries[i].name);
        svg_free(table->entries);
    }
    svg_free(table);
}

const SOMNameTable_s* nameTable(int classId)
{
    SOMClassInfo_s& row = s_SOMClassTable[classId];
    if (row.nameTable)
        return row.nameTable;
    SOMNameTable_s* table = static_cast<SOMNameTable_s*>(svg_calloc(1, sizeof(SOMNameTable_s)));
    if (!table)
        return nullptr;
    table->size = tableSize(countNames(classId));
    table->entries = static_cast<SOMNameEntry_s*>(svg_calloc(table->size, sizeof(SOMNameEntry_s)));
    if (!table->entries || !fill(*table, classId)) {
        freeTable(table);
        return nullptr;
    }
    row.nameTable = table;
    return table;
}

int findMethod(int classId, const Name& name, int kindMask)
{
    if (!SOMIsClassId(classId))
        return 0;
    const SOMNameTable_s* table = nameTable(classId);
    if (!table)
        return 0;
    const SOMNameEntry_s* entry = findSlot(*table, name);
    if (!entry || !entry->name)
        return 0;
    if (kindMask & (kSOMMethod | kSOMGetter))
        return entry->method;
    if (kindMask & kSOMSetter) {
        // A setter row always comes directly before its getter's row.
        const int setter = entry->method - 1;
        if (setter >= 1 && s_SOMMethodTable[setter].kind == kSOMSetter)
            return setter;
    }
    return 0;
}

} // namespace

int SOMFindMethod(int classId, const char* name, int kindMask)
{
    return name ? findMethod(classId, Name{name, nullptr}, kindMask) : 0;
}

int SOMFindMethodW(int classId, const unsigned short* name, int kindMask)
{
    return name ? findMethod(classId, Name{nullptr, name}, kindMask) : 0;
}

int SOMNextClassMethod(int classId, int previous)
{
    if (!SOMIsClassId(classId))
        return 0;
    const SOMNameTable_s* table = nameTable(classId);
    if (!table)
        return 0;
    // Resumes after the plain entry of `previous`. A previous id that has no
    // plain entry here (a setter, another class's method) ends the
    // enumeration: starting over would send a client that continues from
    // such an id round for ever.
    uint32_t start = 0;
    if (previous > 0) {
        start = table->size;
        for (uint32_t i = 0; i < table->size; ++i) {
            const SOMNameEntry_s& entry = table->entries[i];
            if (entry.name && entry.method == previous && entry.alias == 0) {
                start = i + 1;
                break;
            }
        }
    }
    for (uint32_t i = start; i < table->size; ++i) {
        const SOMNameEntry_s& entry = table->entries[i];
        if (entry.name && entry.method > 0 && entry.alias == 0)
            return entry.method;
    }
    return 0;
}

void SOMFreeMethodNameTables()
{
    for (int c = 1; c <= kSOMClassCount; ++c) {
        freeTable(s_SOMClassTable[c].nameTable);
        s_SOMClassTable[c].nameTable = nullptr;
    }
}
