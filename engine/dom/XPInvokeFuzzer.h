// A hostile script for the document model: random invoke calls over the
// dom and events methods with any arguments (live, released and collected
// handles, objects of the wrong class, odd strings, extreme numbers),
// interleaved with handle releases, garbage collection and listeners that
// call back in while an event is dispatched. It only checks that nothing
// crashes, corrupts or leaks, which the sanitizers and the teardown judge.
// The choices come from a source the caller picks: a seeded generator in
// the unit test, the fuzzer's input in a longer local campaign. Defining
// INVOKE_FUZZ_TRACE prints every call, to replay a failing input. Header
// only: no part of the library.
#ifndef XP_INVOKE_FUZZER_H
#define XP_INVOKE_FUZZER_H

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DOMTestSupport.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "SOMPackageTables.h"
#include "XPAttr.h"
#include "XPBranchWalk.h"
#include "XPDOMBindings.h"
#include "XPEvent.h"
#include "XPEventListener.h"
#include "XPDocumentType.h"
#include "XPEntity.h"
#include "XPMutationEvent.h"
#include "XPNamedNodeMap.h"
#include "XPNotation.h"
#include "XPStringVariant.h"
#include "XPText.h"
#include "XPUIEvent.h"

namespace invokefuzz {

// Where the fuzzer's decisions come from.
class Choices {
public:
    virtual ~Choices() = default;
    // A number in 0 .. bound - 1 (bound > 0).
    virtual uint32_t below(uint32_t bound) = 0;
    // False once the source has nothing more to say.
    virtual bool more() const = 0;

    bool chance(uint32_t percent) { return below(100) < percent; }
};

class SeededChoices : public Choices {
public:
    SeededChoices(uint32_t seed, uint32_t budget) : m_engine(seed), m_budget(budget) {}
    uint32_t below(uint32_t bound) override
    {
        if (m_budget)
            --m_budget;
        return static_cast<uint32_t>(m_engine() % bound);
    }
    bool more() const override { return m_budget > 0; }

private:
    std::mt19937 m_engine;
    uint32_t m_budget;
};

// Reads decisions from the bytes of one fuzzer input; zeros after its end.
class ByteChoices : public Choices {
public:
    ByteChoices(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint32_t below(uint32_t bound) override
    {
        uint32_t value = 0;
        for (int i = 0; i < 2 && m_offset < m_size; ++i)
            value = (value << 8) | m_data[m_offset++];
        return value % bound;
    }
    bool more() const override { return m_offset < m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

// Elements of this class are event targets, as SVG group elements are.
class TargetElement : public XPElement {
public:
    TargetElement(XPDocument* document, const XPString& name, XPNamedNodeMap* attributes,
                  const XPString& localName, const XPString& prefix, const XPNamespace* ns)
        : XPElement(document, name, attributes, localName, prefix, ns, 0)
    {
    }
    TargetElement(const TargetElement&) = default;
    int getClass() const override { return 54; }
    XPNode* cloneNodeShallow() const override { return new TargetElement(*this); }
};

// Elements whose local name starts with "g" are event targets.
class TargetFactory : public XPElementFactory {
public:
    explicit TargetFactory(XPDocument* document) : XPElementFactory(document) {}
    XPElement* createElement(const XPString& localName, XPNamedNodeMap* attributes,
                             const XPString& prefix, const XPNamespace* ns) override
    {
        if (!getDocument() || localName.empty() || localName.c_str()[0] != 'g')
            return XPElementFactory::createElement(localName, attributes, prefix, ns);
        XPString name(prefix);
        if (!prefix.empty())
            name += ':';
        name += localName;
        return new TargetElement(getDocument(), name, attributes, localName, prefix, ns);
    }
};

class FuzzDocument : public XPDocument {
public:
    explicit FuzzDocument(XPContext* context) : XPDocument(context), m_factory(this)
    {
        getNamespaceCatalog()->addFamiliarNamespace(XPString::emptyNonNullXPString(),
                                                    XPString(domtest::kRootURI),
                                                    kNamespaceTypeRootElement, 1);
        setDefaultXPElementFactory(&m_factory);
    }
    ~FuzzDocument() override { setDefaultXPElementFactory(nullptr); }

private:
    TargetFactory m_factory;
};

class InvokeFuzzer;

// A script listener: while an event is dispatched it calls back into the
// document model like any other script would.
class HostileListener : public XPEventListenerImpl {
public:
    explicit HostileListener(InvokeFuzzer& fuzzer) : m_fuzzer(fuzzer) {}
    void handleEvent(XPEvent* event) override;

private:
    InvokeFuzzer& m_fuzzer;
};

// What the calls came to, so a test can tell that the script reached the
// members and did not only bounce off the argument checks.
struct Outcome {
    uint32_t calls = 0;
    uint32_t succeeded = 0;
    uint32_t listenerCalls = 0;
    uint32_t byCode[20] = {};
    uint32_t domExceptions = 0;
    uint32_t unexpected = 0;
    // Calls that tried to set an entity or notation into an element's
    // attribute map, by how they ended.
    uint32_t declarationsRefused = 0;
    uint32_t declarationsAccepted = 0;
    // Delete procedures called, and the handles of the dead object in other
    // frameworks that they released (each must have named nothing).
    uint32_t deleteNotices = 0;
    uint32_t releasesFromDeleteProcedures = 0;
    uint32_t liveHandlesOfDeadObjects = 0;
};

class InvokeFuzzer {
public:
    explicit InvokeFuzzer(Choices& choices) : m_choices(choices)
    {
        XPInstallDOMBindings();
        SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
        s_active = this;
        m_plugin = makeFramework("C++ Import", 0, kSOMStringUTF8, 0);
        m_script = makeFramework("JavaScript", 0x10000000u, kSOMStringUTF16, 30);
        // One live handle at most, and a freed value comes back at once.
        m_tiny = makeFramework("Tiny", 0, kSOMStringUTF8, 1);
        for (int i = 0; i < 2; ++i) {
            m_documents.push_back(std::make_unique<FuzzDocument>(&m_context));
            XPDocument* document = m_documents.back().get();
            XPElement* root = document->createElement(XPString("g"));
            document->appendChild(root);
            root->appendChild(document->createElement(XPString("g")));
            root->appendChild(document->createTextNode(XPString("text")));
            remember(m_script, document);
            remember(m_script, root);
            remember(m_plugin, root);
        }
        // A document type with an entity and a notation, as the parser
        // leaves them.
        XPDocument* first = m_documents[0].get();
        auto* doctype = new XPDocumentType(first, XPString("g"), XPString("-//P"), XPString("s"),
                                           XPString("<!ENTITY e 'x'>"));
        first->setDoctype(doctype);
        auto* entity = new XPEntity(first, XPString("e"), nullptr, nullptr, nullptr);
        entity->appendChild(first->createTextNode(XPString("x")));
        doctype->addEntity(entity);
        const XPString publicId("-//N");
        doctype->addNotation(new XPNotation(first, XPString("n"), &publicId, nullptr));
        remember(m_script, doctype);
        remember(m_script, &m_context.implementation);
        for (int i = 0; i < 3; ++i) {
            m_listeners.push_back(std::make_unique<HostileListener>(*this));
            remember(m_script, m_listeners.back().get());
            remember(m_plugin, m_listeners.back().get());
        }
    }

    // Hands every handle back, deletes events and documents: whatever the
    // calls did, this must leave nothing behind.
    ~InvokeFuzzer()
    {
        for (Held& held : m_held)
            SOMReleaseHandle(held.framework, held.handle);
        m_held.clear();
        m_events.clear();
        SOMUnregisterAllFrameworks();
        m_documents.clear();
        m_listeners.clear();
        s_active = nullptr;
    }

    InvokeFuzzer(const InvokeFuzzer&) = delete;
    InvokeFuzzer& operator=(const InvokeFuzzer&) = delete;

    const Outcome& outcome() const { return m_outcome; }

    // Whether every map holds only what it may: an element's attribute map
    // attribute nodes of that element, a document type's maps the
    // declarations of their kind; and whether the first document type
    // still has the entity it was made with.
    bool mapsHoldOnlyTheirOwnKind()
    {
        for (auto& document : m_documents) {
            if (XPDocumentType* doctype = document->getXPDoctype()) {
                if (!holdsOnly(doctype->getEntities(), ENTITY_NODE, nullptr)
                    || !holdsOnly(doctype->getNotations(), NOTATION_NODE, nullptr))
                    return false;
            }
            for (XPNode* node = document->getXPFirstChild(); node;
                 node = XPNextInBranch(node, document.get(), true)) {
                auto* element = dynamic_cast<XPElement*>(node);
                if (element && !holdsOnly(element->getXPAttributes(), ATTRIBUTE_NODE, element))
                    return false;
            }
        }
        XPDocumentType* first = m_documents[0]->getXPDoctype();
        return first && first->getEntities() && first->getEntities()->getLength() == 1;
    }

    void run()
    {
        while (m_choices.more())
            step();
    }

    // One action of the script.
    void step()
    {
        const uint32_t pick = m_choices.below(100);
        if (pick < 66)
            randomInvoke();
        else if (pick < 70)
            randomInvokeV();
        else if (pick < 78)
            releaseOne();
        else if (pick < 82)
            m_documents[m_choices.below(2)]->garbageCollect();
        else if (pick < 90)
            makeEvent();
        else if (pick < 96)
            dispatchOne();
        else if (pick < 97)
            dispatchDeeply();
        else
            dropEvent();
    }

    // Every listener sends the event on again until invoke refuses to
    // nest any deeper.
    void dispatchDeeply()
    {
        m_redispatch = true;
        dispatchOne();
        m_redispatch = false;
    }

    void listenerCalled(XPEvent* event)
    {
        ++m_outcome.listenerCalls;
        // Scripts may call handleEvent themselves, with anything.
        if (!event || m_depth >= 60)
            return;
        ++m_depth;
        // The script reads the event and takes its target out of the tree
        // now and then, then goes on with anything at all.
        SOMHandle_s handle = SOMGetObjectHandle(m_script, event);
        if (m_redispatch) {
            SOMVariant_s arg{};
            arg.type = event->getClass();
            arg.value.handle = handle;
            XPNode* node = event->getCurrentNode();
            if (node && !invoke(m_script, SOMGetObjectHandle(m_script, node), 102, {arg}, nullptr))
                m_redispatch = false;
        }
        if (m_choices.chance(40))
            detachTargetOf(handle);
        const uint32_t steps = m_choices.below(4);
        for (uint32_t i = 0; i < steps && m_choices.more(); ++i)
            step();
        if (m_choices.chance(30))
            SOMReleaseHandle(m_script, SOMGetObjectHandle(m_script, event));
        --m_depth;
    }

private:
    struct Held {
        int framework;
        SOMHandle_s handle;
        int classId = 0;
        // The object's address when the handle was kept: the binding's way
        // to know its other wrappers of the same object.
        void* identity = nullptr;
    };

    int makeFramework(const char* name, uint32_t flags, uint32_t encoding, uint32_t bits)
    {
        m_frameworks.push_back(std::make_unique<SOMFramework_s>());
        SOMFramework_s& framework = *m_frameworks.back();
        framework = SOMFramework_s{};
        framework.size = sizeof framework;
        framework.name = name;
        framework.flags = flags;
        framework.stringEncoding = encoding;
        framework.handleBits = bits;
        framework.deleteProc = &InvokeFuzzer::objectGone;
        return SOMRegisterFramework(&framework);
    }

    // A framework's delete procedure: the object behind one of its handles
    // died. Like a binding dropping its other wrappers of that object, it
    // lets go of the object's handles in the other frameworks (which must
    // name nothing by now), calls a method on one of them, and now and then
    // lets go of some other object too, which may destroy more.
    static void objectGone(const SOMFramework_s* framework, void*, void* data)
    {
        if (s_active && data)
            s_active->releaseOtherWrappers(framework->id, data);
    }

    void releaseOtherWrappers(int framework, void* identity)
    {
        ++m_outcome.deleteNotices;
        if (m_depth >= 60)
            return;
        ++m_depth;
        // A copy: releasing may destroy objects whose procedures run here
        // too. Entries stay in the script's list, stale, as a careless
        // script's would.
        const std::vector<Held> held = m_held;
        for (const Held& other : held) {
            if (other.identity != identity || other.framework == framework)
                continue;
            // (A framework without generation bits gives a freed value to
            // the next object at once, maybe one at the same address.)
            if (other.framework != m_tiny && SOMGetHandleClass(other.framework, other.handle) != 0
                && SOMConvertHandle(other.framework, other.handle, 0) == identity)
                ++m_outcome.liveHandlesOfDeadObjects;
            SOMReleaseHandle(other.framework, other.handle);
            ++m_outcome.releasesFromDeleteProcedures;
            if (m_choices.chance(20))
                invoke(other.framework, other.handle, methodFor(other.framework, other.handle),
                       {}, nullptr);
        }
        if (!held.empty() && m_choices.chance(10)) {
            const Held& any = held[m_choices.below(static_cast<uint32_t>(held.size()))];
            SOMReleaseHandle(any.framework, any.handle);
        }
        --m_depth;
    }

    void remember(int framework, SOMObject* object)
    {
        if (SOMHandle_s handle = SOMGetObjectHandle(framework, object))
            keep(framework, handle);
    }

    // A script keeps one wrapper per object.
    void keep(int framework, SOMHandle_s handle)
    {
        for (const Held& held : m_held) {
            if (held.framework == framework && held.handle == handle)
                return;
        }
        if (m_held.size() >= 300)
            releaseOne();
        void* identity = SOMConvertHandle(framework, handle, 0);
        SOMSetHandleData(framework, handle, identity);
        m_held.push_back({framework, handle, SOMGetHandleClass(framework, handle), identity});
    }

    // The script lets go of one of its objects; the stale value stays
    // around to be passed again.
    void releaseOne()
    {
        if (m_held.size() < 12) {
            // The script can always reach its documents and listeners again.
            XPDocument* document = m_documents[m_choices.below(2)].get();
            remember(anyFramework(), document);
            remember(anyFramework(), document->getDocumentElement());
            remember(anyFramework(), m_listeners[m_choices.below(3)].get());
            return;
        }
        const size_t index = m_choices.below(static_cast<uint32_t>(m_held.size()));
        const Held held = m_held[index];
        m_held[index] = m_held.back();
        m_held.pop_back();
        SOMReleaseHandle(held.framework, held.handle);
        rememberStale(held);
    }

    void rememberStale(const Held& held)
    {
        if (m_stale.size() < 64)
            m_stale.push_back(held);
        else
            m_stale[m_choices.below(64)] = held;
    }

    int anyFramework()
    {
        const uint32_t pick = m_choices.below(100);
        return pick < 65 ? m_script : pick < 90 ? m_plugin : m_tiny;
    }

    // A handle as a script might pass it: usually one it holds, sometimes
    // one it released, one of another framework, or a made-up value.
    Held anyHandle(int framework)
    {
        const uint32_t pick = m_choices.below(100);
        if (pick < 88 && !m_held.empty()) {
            Held held = m_held[m_choices.below(static_cast<uint32_t>(m_held.size()))];
            if (held.framework != framework && m_choices.chance(90))
                held.handle = SOMConvertHandle(held.framework, held.handle, framework);
            return {framework, held.handle};
        }
        if (pick < 96 && !m_stale.empty())
            return {framework, m_stale[m_choices.below(static_cast<uint32_t>(m_stale.size()))].handle};
        static const uintptr_t kMadeUp[] = {0, 1, 2, 63, 64, 65, 0x3FFFFF, 0x400001, 0x3FFFFFFF,
                                            0x40000000, 0xFFFFFFFF, 0x100000001ull};
        return {framework, SOMHandleFromValue(kMadeUp[m_choices.below(12)])};
    }

    // A node the script holds, preferably an event target.
    XPNode* liveNode(bool target = false)
    {
        XPNode* found = nullptr;
        for (int attempt = 0; attempt < 12 && !m_held.empty(); ++attempt) {
            const Held& held = m_held[m_choices.below(static_cast<uint32_t>(m_held.size()))];
            SOMObject* object
                = reinterpret_cast<SOMObject*>(SOMConvertHandle(held.framework, held.handle, 0));
            XPNode* node = object ? dynamic_cast<XPNode*>(object) : nullptr;
            if (node && (!target || dynamic_cast<TargetElement*>(node)))
                return node;
            if (node && !found)
                found = node;
        }
        return found;
    }

    SOMVariant_s stringArgument()
    {
        static const char* const kTexts[] = {
            "", "g", "gx", "e", "svg:g", "g:g", ":", "a:", ":b", "a:b:c", "click", "*",
            "id", "fill", "xmlns", "xmlns:a", "xml:lang", "http://www.w3.org/2000/xmlns/",
            "http://www.w3.org/XML/1998/namespace", domtest::kRootURI, "urn:other", "0",
            "false", "-1", "4294967296", "1e39", "nan", " 12x", "\xff\xfe", "\xc0\x80",
            "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf0\x9f\x98\x80", "a\xe2\x82", "&<>\"'",
            "xml", "core", "2.0", "key", "keyup", "DOMNodeInserted"};
        const uint32_t count = sizeof kTexts / sizeof kTexts[0];
        SOMVariant_s variant{};
        const uint32_t pick = m_choices.below(100);
        if (pick < 70) {
            SOMMakeStringVariantUTF8(&variant, kTexts[m_choices.below(count)], -1);
        } else if (pick < 76) {
            static const char kWithNul[] = {'a', '\0', 'b', '\xff'};
            SOMMakeStringVariantUTF8(&variant, kWithNul, 4);
        } else if (pick < 80) {
            static const std::string kLong(70000, 'g');
            SOMMakeStringVariantUTF8(&variant, kLong.c_str(), -1);
        } else if (pick < 90) {
            static const unsigned short kUnits[][4] = {
                {0xD800, 0}, {0xDFFF, 'g', 0}, {0xFFFF, 0xFFFE, 0}, {'g', 0xDBFF, 0xDC00, 0}, {0}};
            variant.type = kSOMTypeString;
            variant.encoding = kSOMStringUTF16;
            variant.value.str = const_cast<unsigned short*>(kUnits[m_choices.below(5)]);
        } else if (pick < 94) {
            variant.type = kSOMTypeString;
            variant.encoding = m_choices.chance(50) ? kSOMStringUTF16 : kSOMStringUTF8;
            variant.value.str = nullptr;
        } else if (pick < 97) {
            static char kPlatform[] = "plat\xe9";
            variant.type = kSOMTypeString;
            variant.encoding = kSOMStringPlatform;
            variant.value.str = kPlatform;
        } else {
            // An encoding no framework declares reads as a null string.
            variant.type = kSOMTypeString;
            variant.encoding = 3 + m_choices.below(100);
            variant.value.str = nullptr;
        }
        return variant;
    }

    SOMVariant_s numberArgument(int32_t type)
    {
        static const double kDoubles[] = {0.0, -0.0, 1.0, -1.0, NAN, INFINITY, -INFINITY,
                                          1e300, -1e300, 4294967295.0, 4294967296.0,
                                          2147483648.0, -2147483649.0, 0.5, DBL_MIN, 65536.7};
        static const int32_t kWords[] = {0, 1, 2, 3, -1, INT32_MIN, INT32_MAX, 0x7FFF, 0x8000,
                                         0xFFFF, 0x10000, 100, 70000};
        SOMVariant_s variant{};
        variant.type = type;
        switch (type) {
        case kSOMTypeDouble:
            variant.value.d = kDoubles[m_choices.below(16)];
            break;
        case kSOMTypeFloat:
            variant.value.f = static_cast<float>(kDoubles[m_choices.below(9)]);
            break;
        case kSOMTypeInt64:
        case kSOMTypeUnsignedInt64:
            variant.value.i64 = m_choices.chance(50) ? INT64_MIN : INT64_MAX;
            break;
        default:
            variant.value.i = kWords[m_choices.below(13)];
            break;
        }
        return variant;
    }

    SOMVariant_s objectArgument(int framework, int32_t declared)
    {
        SOMVariant_s variant{};
        const Held held = anyHandle(framework);
        variant.value.handle = held.handle;
        const uint32_t pick = m_choices.below(100);
        if (pick < 70)
            variant.type = SOMGetHandleClass(framework, held.handle);
        else if (pick < 85)
            variant.type = declared > 0 ? declared : 1;
        else
            variant.type = 1 + static_cast<int32_t>(m_choices.below(kSOMClassCount));
        if (variant.type == 0 && held.handle && m_choices.chance(50))
            variant.type = 3;
        return variant;
    }

    SOMVariant_s anyArgument(int framework, int32_t declared)
    {
        const uint32_t pick = m_choices.below(100);
        if (pick < 60) {
            if (declared > 0)
                return objectArgument(framework, declared);
            if (declared == kSOMTypeString)
                return stringArgument();
            return numberArgument(declared);
        }
        if (pick < 72)
            return stringArgument();
        if (pick < 82)
            return objectArgument(framework, 3);
        if (pick < 92) {
            static const int32_t kTypes[] = {kSOMTypeBoolean, kSOMTypeInt8, kSOMTypeShort,
                                             kSOMTypeUnsignedShort, kSOMTypeLong,
                                             kSOMTypeUnsignedLong, kSOMTypeInt64,
                                             kSOMTypeUnsignedInt64, kSOMTypeFloat,
                                             kSOMTypeDouble};
            return numberArgument(kTypes[m_choices.below(10)]);
        }
        SOMVariant_s variant{};
        static const int32_t kOdd[] = {kSOMTypeNullObject, kSOMTypeVoid, kSOMTypeNoValue2,
                                       kSOMTypeNoValue4, kSOMTypeBinary, -16, 138, 1000,
                                       INT32_MIN};
        variant.type = kOdd[m_choices.below(9)];
        if (variant.type == kSOMTypeBinary) {
            static const char kBytes[] = "bytes";
            variant.value.bin = SOMBinary_s{kBytes, 5};
        } else {
            variant.value.i64 = static_cast<int64_t>(m_choices.below(70000));
        }
        return variant;
    }

    int anyMethod()
    {
        const uint32_t pick = m_choices.below(100);
        if (pick < 94)
            return 1 + static_cast<int>(m_choices.below(137));
        static const int kOutside[] = {0, -1, 138, 200, 471, 472, INT_MIN, INT_MAX};
        return kOutside[m_choices.below(8)];
    }

    // Calls a method and keeps what it answers, as a script would.
    bool invoke(int framework, SOMHandle_s handle, int method, std::vector<SOMVariant_s> args,
                SOMVariant_s* result)
    {
        SOMErrorInfo_s error{};
        SOMVariant_s answer{};
        ++m_outcome.calls;
        const bool declarationIntoAttributes = setsDeclarationIntoAttributes(framework, handle, method, args);
#ifdef INVOKE_FUZZ_TRACE
        std::fprintf(stderr, "invoke fw %d handle %#lx method %d (%s) argc %zu\n", framework,
                     static_cast<unsigned long>(SOMHandleValue(handle)), method,
                     SOMIsMethodId(method) ? s_SOMMethodTable[method].name : "?", args.size());
#endif
        const bool ok = SOMInvoke(framework, handle, method, static_cast<int>(args.size()),
                                  args.empty() ? nullptr : args.data(), &answer, &error,
                                  nullptr);
        for (SOMVariant_s& arg : args) {
            if (arg.type == kSOMTypeString && arg.encoding == kSOMStringUTF8)
                XPString::releaseStringVariant(&arg);
        }
#ifdef INVOKE_FUZZ_TRACE
        std::fprintf(stderr, "  -> %s type %d value %#lx\n", ok ? "ok" : "failed",
                     ok ? answer.type : static_cast<int>(error.code),
                     ok ? static_cast<unsigned long>(answer.value.i64) : 0ul);
#endif
        if (declarationIntoAttributes) {
            if (ok)
                ++m_outcome.declarationsAccepted;
            else if (error.code == 0x80000001u && error.extra == HIERARCHY_REQUEST_ERR)
                ++m_outcome.declarationsRefused;
        }
        if (!ok) {
            if (error.code < 20)
                ++m_outcome.byCode[error.code];
            else if (error.code == 0x80000001u)
                ++m_outcome.domExceptions;
            else
                ++m_outcome.unexpected;
            // Every failure must format.
            SOMVariant_s message{};
            if (SOMGetErrorMessage(framework, &error, nullptr, nullptr, &message))
                XPString::releaseStringVariant(&message);
            return false;
        }
        ++m_outcome.succeeded;
        if (answer.type == kSOMTypeString)
            XPString::releaseStringVariant(&answer);
        else if (answer.type > 0 && answer.value.handle)
            keep(framework, answer.value.handle);
        if (result)
            *result = answer;
        return true;
    }

    static bool holdsOnly(XPNamedNodeMap* map, uint16_t nodeType, XPElement* owner)
    {
        if (!map)
            return true;
        for (uint32_t i = 0; i < map->getLength(); ++i) {
            XPNode* node = map->itemXP(i);
            if (!node || node->getXPNodeType() != nodeType)
                return false;
            if (owner && static_cast<XPAttr*>(node)->getXPOwnerElement() != owner)
                return false;
        }
        return true;
    }

    static SOMObject* objectBehind(int framework, SOMHandle_s handle)
    {
        return reinterpret_cast<SOMObject*>(SOMConvertHandle(framework, handle, 0));
    }

    // setNamedItem or setNamedItemNS on an element's attribute map with an
    // entity or notation.
    static bool setsDeclarationIntoAttributes(int framework, SOMHandle_s handle, int method,
                                              const std::vector<SOMVariant_s>& args)
    {
        static const int kSetNamedItem = SOMFindMethod(5, "setNamedItem", kSOMMethod);
        static const int kSetNamedItemNS = SOMFindMethod(5, "setNamedItemNS", kSOMMethod);
        if ((method != kSetNamedItem && method != kSetNamedItemNS) || args.empty()
            || args[0].type <= 0 || !SOMGetFrameworkRecord(framework))
            return false;
        SOMObject* target = objectBehind(framework, handle);
        auto* map = target ? dynamic_cast<XPNamedNodeMap*>(target) : nullptr;
        SOMObject* argument = objectBehind(framework, args[0].value.handle);
        auto* node = argument ? dynamic_cast<XPNode*>(argument) : nullptr;
        return map && map->getOwnerElement() && node
            && (node->getXPNodeType() == ENTITY_NODE || node->getXPNodeType() == NOTATION_NODE);
    }

    // Mostly a method the target's class has, so that calls reach the
    // members; now and then any id at all.
    int methodFor(int framework, SOMHandle_s target)
    {
        SOMObject* object
            = reinterpret_cast<SOMObject*>(SOMConvertHandle(framework, target, 0));
        if (!object || m_choices.chance(25))
            return anyMethod();
        for (int attempt = 0; attempt < 40; ++attempt) {
            const int method = 1 + static_cast<int>(m_choices.below(137));
            if (SOMCast(object, s_SOMMethodTable[method].declaringClass))
                return method;
        }
        return anyMethod();
    }

    void randomInvoke()
    {
        int framework = anyFramework();
        Held target = anyHandle(framework);
        const int method = methodFor(framework, target.handle);
        if (m_choices.chance(2))
            framework = static_cast<int>(m_choices.below(6)) - 1;
        int count = SOMIsMethodId(method) ? SOMGetMethodParameterCount(method) : 0;
        if (m_choices.chance(15))
            count = static_cast<int>(m_choices.below(static_cast<uint32_t>(count) + 3));
        std::vector<SOMVariant_s> args;
        for (int i = 0; i < count; ++i) {
            const int32_t declared = SOMIsMethodId(method) && i < SOMGetMethodParameterCount(method)
                ? s_SOMMethodTable[method].types[i + 1]
                : kSOMTypeString;
            args.push_back(anyArgument(framework, declared));
        }
        invoke(framework, target.handle, method, std::move(args), nullptr);
    }

    // One argument of the variable-argument form, in the C type that its
    // declared type is read as.
    struct VArg {
        int kind = 0;  // 0 word, 1 pointer, 2 double, 3 binary
        int word = 0;
        const void* pointer = nullptr;
        double number = 0;
        SOMBinary_s binary{nullptr, 0};
    };

    template <class... A>
    bool callV(int framework, SOMHandle_s target, int method, int argc, SOMVariant_s* out,
               SOMErrorInfo_s* error, A... args)
    {
        return SOMInvokeV(framework, target, method, argc, out, error, nullptr, args...);
    }

    template <class... A>
    bool withVArgs(int framework, SOMHandle_s target, int method, int argc, SOMVariant_s* out,
                   SOMErrorInfo_s* error, const VArg* rest, int left, A... done)
    {
        if (left == 0)
            return callV(framework, target, method, argc, out, error, done...);
        if constexpr (sizeof...(A) < 2) {
            switch (rest->kind) {
            case 1:
                return withVArgs(framework, target, method, argc, out, error, rest + 1, left - 1,
                                 done..., rest->pointer);
            case 2:
                return withVArgs(framework, target, method, argc, out, error, rest + 1, left - 1,
                                 done..., rest->number);
            case 3:
                return withVArgs(framework, target, method, argc, out, error, rest + 1, left - 1,
                                 done..., rest->binary);
            default:
                return withVArgs(framework, target, method, argc, out, error, rest + 1, left - 1,
                                 done..., rest->word);
            }
        }
        return false;
    }

    // The variable-argument form, for methods of up to two parameters:
    // arguments in the C types their declared types are read as.
    void randomInvokeV()
    {
        const int framework = anyFramework();
        const Held target = anyHandle(framework);
        const int method = methodFor(framework, target.handle);
        if (!SOMIsMethodId(method) || SOMGetMethodParameterCount(method) > 2)
            return;
        const int count = SOMGetMethodParameterCount(method);
        VArg args[2];
        SOMVariant_s strings[2]{};
        for (int i = 0; i < count; ++i) {
            const int32_t declared = s_SOMMethodTable[method].types[i + 1];
            if (declared > 0) {
                args[i].kind = 1;
                args[i].pointer = anyHandle(framework).handle;
            } else if (declared == kSOMTypeString) {
                args[i].kind = 1;
                strings[i] = stringArgument();
                args[i].pointer = m_choices.chance(90) ? &strings[i] : nullptr;
            } else if (declared == kSOMTypeFloat || declared == kSOMTypeDouble) {
                args[i].kind = 2;
                args[i].number = numberArgument(kSOMTypeDouble).value.d;
            } else if (declared == kSOMTypeBinary) {
                args[i].kind = 3;
            } else {
                args[i].word = numberArgument(kSOMTypeLong).value.i;
            }
        }
        ++m_outcome.calls;
        SOMVariant_s out{};
        SOMErrorInfo_s error{};
        const int argc = m_choices.chance(5) ? count + 1 : count;
#ifdef INVOKE_FUZZ_TRACE
        std::fprintf(stderr, "invokeV fw %d handle %#lx method %d (%s) argc %d\n", framework,
                     static_cast<unsigned long>(SOMHandleValue(target.handle)), method,
                     s_SOMMethodTable[method].name, argc);
        for (int i = 0; i < count; ++i)
            std::fprintf(stderr, "  arg kind %d word %d pointer %p\n", args[i].kind, args[i].word,
                         args[i].pointer);
#endif
        const bool ok = withVArgs(framework, target.handle, method, argc,
                                  m_choices.chance(10) ? nullptr : &out, &error, args, count);
        for (SOMVariant_s& text : strings) {
            if (text.type == kSOMTypeString && text.encoding == kSOMStringUTF8)
                XPString::releaseStringVariant(&text);
        }
        if (ok) {
            ++m_outcome.succeeded;
            const int32_t resultType = s_SOMMethodTable[method].types[0];
            if (resultType == kSOMTypeString && out.type == kSOMTypeString)
                XPString::releaseStringVariant(&out);
            else if (resultType > 0) {
                // An object result is written as the bare handle.
                SOMHandle_s handle = nullptr;
                std::memcpy(&handle, &out, sizeof handle);
                if (handle)
                    keep(framework, handle);
            }
        }
    }

    void makeEvent()
    {
        if (m_events.size() >= 12)
            return;
        XPNode* node = liveNode(m_choices.chance(60));
        if (!node)
            return;
        static const char* const kTypes[] = {"click", "keyup", "mousedown", "load", "g"};
        const XPString type(kTypes[m_choices.below(5)]);
        XPNode* other = liveNode();
        XPEvent* event = nullptr;
        switch (m_choices.below(5)) {
        case 0:
            event = node->createErrorEvent();
            break;
        case 1:
            event = node->createUIEvent(type, m_choices.chance(70), m_choices.chance(50), 0, 0);
            break;
        case 2:
            event = node->createUIEvent(type, -1, 2, INT32_MAX, INT32_MIN, true, false, true,
                                        UINT32_MAX, 65, -1, -32768, m_choices.chance(70), true,
                                        dynamic_cast<TargetElement*>(other), 0, 0);
            break;
        case 3:
            event = node->createMutationEvent(type, other);
            break;
        default:
            // An event the script already holds, sent on to another node.
            if (!m_events.empty())
                node->createUIEvent(m_events[m_choices.below(static_cast<uint32_t>(m_events.size()))].get(),
                                    type, true, true, 0, 0);
            return;
        }
        if (!event)
            return;
        m_events.emplace_back(event);
        remember(anyFramework(), event);
    }

    // The engine dispatches one of its events to a node the script named;
    // scripts dispatch the events they hold through invoke.
    void dispatchOne()
    {
        if (m_events.empty())
            return;
        XPEvent* event = m_events[m_choices.below(static_cast<uint32_t>(m_events.size()))].get();
        const int framework = anyFramework();
        SOMVariant_s arg{};
        arg.type = event->getClass();
        arg.value.handle = SOMGetObjectHandle(framework, event);
        if (!arg.value.handle)
            return;
        keep(framework, arg.value.handle);
        if (m_choices.chance(50)) {
            // Listeners first, on nodes the script knows.
            for (auto& listener : m_listeners) {
                if (auto* target = dynamic_cast<TargetElement*>(liveNode(true)))
                    target->addEventListener(event->getType(), listener.get(), m_choices.chance(30));
            }
        }
        SOMHandle_s target = anyHandle(framework).handle;
        if (m_choices.chance(80)) {
            XPNode* node = liveNode(true);
            if (!dynamic_cast<TargetElement*>(node))
                node = m_documents[m_choices.below(2)]->getDocumentElement();
            if (node)
                target = SOMGetObjectHandle(framework, node);
        }
        invoke(framework, target, 102, {arg}, nullptr);
    }

    // Only the engine deletes events, and never one it is dispatching.
    void dropEvent()
    {
        if (m_events.empty() || m_depth > 0)
            return;
        const size_t index = m_choices.below(static_cast<uint32_t>(m_events.size()));
        m_events[index] = std::move(m_events.back());
        m_events.pop_back();
        // Most wrappers of the event go with it; the rest stay stale.
        for (size_t i = m_held.size(); i-- > 0;) {
            if (!SOMGetHandleClass(m_held[i].framework, m_held[i].handle) && m_choices.chance(80)) {
                rememberStale(m_held[i]);
                m_held[i] = m_held.back();
                m_held.pop_back();
            }
        }
    }

    void detachTargetOf(SOMHandle_s event)
    {
        SOMVariant_s target{};
        if (!invoke(m_script, event, 105 + m_choices.below(2), {}, &target)
            || !target.value.handle)
            return;
        SOMVariant_s parent{};
        if (invoke(m_script, target.value.handle, 8, {}, &parent) && parent.value.handle) {
            SOMVariant_s child{};
            child.type = target.type;
            child.value.handle = target.value.handle;
            invoke(m_script, parent.value.handle, 18, {child}, nullptr);
        }
        // The script's collector drops the wrappers before the listener
        // returns.
        for (size_t i = m_held.size(); i-- > 0;) {
            if (m_held[i].framework == m_script
                && (m_held[i].handle == target.value.handle
                    || m_held[i].handle == parent.value.handle)) {
                SOMReleaseHandle(m_script, m_held[i].handle);
                m_held[i] = m_held.back();
                m_held.pop_back();
            }
        }
        if (m_choices.chance(50))
            m_documents[m_choices.below(2)]->garbageCollect();
    }

    Choices& m_choices;
    domtest::RecordingContext m_context;
    std::vector<std::unique_ptr<SOMFramework_s>> m_frameworks;
    int m_plugin = 0;
    int m_script = 0;
    int m_tiny = 0;
    // Listeners outlive the documents whose lists hold them.
    std::vector<std::unique_ptr<HostileListener>> m_listeners;
    std::vector<std::unique_ptr<FuzzDocument>> m_documents;
    std::vector<std::unique_ptr<XPEvent>> m_events;
    std::vector<Held> m_held;
    std::vector<Held> m_stale;
    int m_depth = 0;
    bool m_redispatch = false;
    Outcome m_outcome;
    // The fuzzer whose frameworks are registered, for their procedures.
    static inline InvokeFuzzer* s_active = nullptr;
};

inline void HostileListener::handleEvent(XPEvent* event)
{
    m_fuzzer.listenerCalled(event);
}

} // namespace invokefuzz

#endif // XP_INVOKE_FUZZER_H
