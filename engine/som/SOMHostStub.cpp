#include "SOMHostStub.h"

#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "SOMPackageTables.h"
#include "SOMVariantConversion.h"

SOMHostLink::SOMHostLink(const SOMFramework_s* framework)
    : m_framework(framework)
    , m_id(framework ? framework->id : 0)
    , m_registration(0)
{
    // Registrations are never 0, so a stub made for a framework that is
    // not registered never finds one live.
    const SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(m_id);
    if (record && record->framework == framework)
        m_registration = record->registration;
}

const SOMFramework_s* SOMHostLink::live() const
{
    const SOMFrameworkRecord_s* record = SOMGetLiveFrameworkRecord(m_id, m_registration);
    return record && record->framework == m_framework ? m_framework : nullptr;
}

SOMHostCall::SOMHostCall(SOMObject* stub, const SOMHostLink& link, int method,
                         SOMVariant_s* arguments)
    : m_stub(stub)
    , m_framework(link.live())
    , m_id(link.frameworkId())
    , m_method(method)
    , m_row(s_SOMMethodTable[SOMIsMethodId(method) ? method : 0])
    , m_parameterCount(SOMIsMethodId(method) ? SOMGetMethodParameterCount(method) : 0)
    , m_arguments(arguments)
{
    if (!SOMIsMethodId(method))
        throw SOMErrorInfo_s{9, method, nullptr};
    if (!m_framework)
        throw SOMErrorInfo_s{5, m_id, m_row.name};
}

SOMHostCall::~SOMHostCall()
{
    releaseArguments();
    // A string answer belongs to the engine, whatever type was asked for.
    XPString::releaseStringVariant(&m_result);
}

SOMVariant_s& SOMHostCall::nextArgument()
{
    // The generated forwarders pass exactly the row's parameters.
    if (m_count >= m_parameterCount)
        throw SOMErrorInfo_s{2, m_parameterCount, m_row.name};
    SOMVariant_s& argument = m_arguments[m_count];
    argument = SOMVariant_s{};
    argument.type = m_row.types[m_count + 1];
    ++m_count;
    return argument;
}

void SOMHostCall::addWord(int32_t value)
{
    nextArgument().value.i = value;
}

void SOMHostCall::addString(const XPString& value)
{
    SOMVariant_s& argument = nextArgument();
    if (!value.toStringVariant(&argument, m_framework->stringEncoding)) {
        // Nothing was made that needs releasing.
        argument.type = kSOMTypeNullObject;
        throw SOMErrorInfo_s{1, 0, m_row.name};
    }
}

void SOMHostCall::addBinary(SOMBinary_s value)
{
    nextArgument().value.bin = value;
}

void SOMHostCall::addObject(SOMObject* object)
{
    // The object's handle in the calling framework: its existing one, else
    // a new one.
    nextArgument().value.handle = SOMGetObjectHandle(m_id, object);
}

void SOMHostCall::releaseArguments()
{
    for (int i = 0; i < m_count; ++i)
        XPString::releaseStringVariant(&m_arguments[i]);
    m_count = 0;
}

void SOMHostCall::dispatch()
{
    if (m_count != m_parameterCount)
        throw SOMErrorInfo_s{2, m_parameterCount, m_row.name};
    SOMHandle_s handle = SOMGetObjectHandle(m_id, m_stub);
    m_error = SOMErrorInfo_s{0, 0, m_row.name};
    // A framework without a dispatch procedure runs no method at all.
    if (!m_framework->dispatch)
        throw SOMErrorInfo_s{kSOMErrorMethodNotFound, 0, m_row.name};
    const bool answered = m_framework->dispatch(m_framework, handle, m_method, m_count,
                                                m_count ? m_arguments : nullptr, &m_result,
                                                &m_error);
    releaseArguments();
    if (!answered)
        throw SOMErrorInfo_s(m_error);
}

void SOMHostCall::wrongResult()
{
    m_error.code = 4;
    throw SOMErrorInfo_s(m_error);
}

bool SOMHostCall::booleanResult()
{
    bool value = false;
    if (!SOMVariantToBoolean(&m_result, &value))
        wrongResult();
    return value;
}

short SOMHostCall::shortResult()
{
    short value = 0;
    if (!SOMVariantToShort(&m_result, &value))
        wrongResult();
    return value;
}

XPString SOMHostCall::stringResult()
{
    XPString value;
    if (!SOMVariantToXPString(&m_result, &value))
        wrongResult();
    return value;
}

SOMObject* SOMHostCall::objectResult()
{
    SOMObject* object = nullptr;
    if (!SOMVariantToObject(&m_result, m_id, m_row.types[0], &object))
        wrongResult();
    // A handle the object does not remember is not kept for it.
    if (object && !object->getPeer(m_id))
        SOMFreeHandle(m_id, m_result.value.handle, false);
    return object;
}
