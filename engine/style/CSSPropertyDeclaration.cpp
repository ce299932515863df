/*
 * Keeps a property name, its value and its priority together and writes them as CSS text. The
 * declaration owns the value: copying clones it, destruction deletes it, and
 * deleteAndRemoveCSSValue is the way to get it out alive.
 */
#include "CSSPropertyDeclaration.h"

#include "CSSValue.h"

CSSPropertyDeclaration::CSSPropertyDeclaration(const XPString& property, CSSValue* value,
                                               const XPString& priority)
    : m_property(property), m_priority(priority), m_value(value)
{
}

CSSPropertyDeclaration::CSSPropertyDeclaration(const CSSPropertyDeclaration& other)
    : CSSObject(other),
      m_property(other.m_property),
      m_priority(other.m_priority),
      m_value(other.m_value ? new CSSValue(*other.m_value) : nullptr)
{
}

CSSPropertyDeclaration::~CSSPropertyDeclaration()
{
    // Called while m_value still exists.
    retirePeers();
    delete m_value;
}

XPString CSSPropertyDeclaration::getValue() const
{
    return m_value ? m_value->getCSSText() : XPString();
}

XPString CSSPropertyDeclaration::getCSSText() const
{
    XPString text(m_property);
    text += ":";
    if (m_value != nullptr)
        text += m_value->getCSSText();
    // With an empty priority the text ends after the value, without a stray "!".
    if (!m_priority.empty()) {
        text += " !";
        text += m_priority;
    }
    return text;
}

CSSValue* CSSPropertyDeclaration::deleteAndRemoveCSSValue(CSSPropertyDeclaration* declaration)
{
    if (declaration == nullptr)
        return nullptr;
    CSSValue* value = declaration->m_value;
    // Cleared first, because the destructor would otherwise delete the value being returned.
    declaration->m_value = nullptr;
    delete declaration;
    return value;
}
