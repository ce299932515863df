/*
 * A table ties numeric method ids to member functions of the engine's DOM and event classes, and
 * one install function hands it to the package together with the handling of DOM exceptions. The
 * install runs during static initialisation and may be called again later. Some members serve two
 * ids: getCurrentNode answers 106 and 107, and the MouseEvent and KeyEvent rows share XPUIEvent
 * getters. Where a member is overloaded, as createDocument is, the row names a single-signature
 * forwarder such as createDocument_som. When a bound member throws, the translator records the DOM
 * code, and XPDOMException_toString later turns that record into text.
 */
#include "XPDOMBindings.h"

#include <cstdio>

#include "SOMCallThunks.h"
#include "XPAttr.h"
#include "XPCharacterData.h"
#include "XPComment.h"
#include "XPDOMException.h"
#include "XPDOMImplementation.h"
#include "XPDocument.h"
#include "XPDocumentFragment.h"
#include "XPDocumentType.h"
#include "XPElement.h"
#include "XPEntity.h"
#include "XPEntityReference.h"
#include "XPNotation.h"
#include "XPEvent.h"
#include "XPEventListener.h"
#include "XPEventTarget.h"
#include "XPMutationEvent.h"
#include "XPNamedNodeMap.h"
#include "XPNodeList.h"
#include "XPProcessingInstruction.h"
#include "XPTagList.h"
#include "XPText.h"
#include "XPUIEvent.h"

namespace {

// The translator and the message function are registered under this same number, which is how a
// translated DOM exception finds its text again. It shows up in the low bits of the error code,
// 0x80000001, so both registrations have to change together.
enum { kDOMExceptionId = 1 };

// Method ids are the rows of the package's dom and events modules.
const SOMMethodBinding_s g_bindings[] = {
    // DOMImplementation
    SOMBind<&XPDOMImplementation::hasFeature>(1),
    SOMBind<&XPDOMImplementation::createDocumentType>(2),
    SOMBind<&XPDOMImplementation::createDocument_som>(3),
    // Node
    SOMBind<&XPNode::getNodeName>(4),
    SOMBind<&XPNode::setNodeValue>(5),
    SOMBind<&XPNode::getNodeValue>(6),
    SOMBind<&XPNode::getNodeType>(7),
    SOMBind<&XPNode::getParentNode>(8),
    SOMBind<&XPNode::getChildNodes>(9),
    SOMBind<&XPNode::getFirstChild>(10),
    SOMBind<&XPNode::getLastChild>(11),
    SOMBind<&XPNode::getPreviousSibling>(12),
    SOMBind<&XPNode::getNextSibling>(13),
    SOMBind<&XPNode::getAttributes>(14),
    SOMBind<&XPNode::getOwnerDocument>(15),
    SOMBind<&XPNode::insertBefore>(16),
    SOMBind<&XPNode::replaceChild>(17),
    SOMBind<&XPNode::removeChild>(18),
    SOMBind<&XPNode::appendChild>(19),
    SOMBind<&XPNode::hasChildNodes>(20),
    SOMBind<&XPNode::cloneXPNode_som>(21),
    SOMBind<&XPNode::normalize>(22),
    SOMBind<&XPNode::supports>(23),
    SOMBind<&XPNode::getNamespaceURI>(24),
    SOMBind<&XPNode::setPrefix>(25),
    SOMBind<&XPNode::getPrefix>(26),
    SOMBind<&XPNode::getLocalName>(27),
    SOMBind<&XPNode::hasAttributes>(28),
    // NodeList
    SOMBind<&XPNodeList::item>(29),
    SOMBind<&XPNodeList::getLength>(30),
    // NamedNodeMap
    SOMBind<&XPNamedNodeMap::getNamedItem>(31),
    SOMBind<&XPNamedNodeMap::setNamedItem>(32),
    SOMBind<&XPNamedNodeMap::removeNamedItem>(33),
    SOMBind<&XPNamedNodeMap::item>(34),
    SOMBind<&XPNamedNodeMap::getLength>(35),
    SOMBind<&XPNamedNodeMap::getXPNamedItemNS_som>(36),
    SOMBind<&XPNamedNodeMap::setNamedItemNS>(37),
    SOMBind<&XPNamedNodeMap::removeNamedItemNS>(38),
    // CharacterData
    SOMBind<&XPCharacterData::setData>(39),
    SOMBind<&XPCharacterData::getData>(40),
    SOMBind<&XPCharacterData::getLength>(41),
    SOMBind<&XPCharacterData::substringData>(42),
    SOMBind<&XPCharacterData::appendData>(43),
    SOMBind<&XPCharacterData::insertData>(44),
    SOMBind<&XPCharacterData::deleteData>(45),
    SOMBind<&XPCharacterData::replaceData>(46),
    // Attr
    SOMBind<&XPAttr::getName>(47),
    SOMBind<&XPAttr::getSpecified>(48),
    SOMBind<&XPAttr::setValue>(49),
    SOMBind<&XPAttr::getValue>(50),
    SOMBind<&XPAttr::getOwnerElement>(51),
    // Element
    SOMBind<&XPElement::getTagName>(52),
    SOMBind<&XPElement::getAttribute_som>(53),
    SOMBind<&XPElement::setAttribute>(54),
    SOMBind<&XPElement::removeAttribute>(55),
    SOMBind<&XPElement::getAttributeNode>(56),
    SOMBind<&XPElement::setAttributeNode>(57),
    SOMBind<&XPElement::removeAttributeNode>(58),
    SOMBind<&XPElement::getElementsByTagName>(59),
    SOMBind<&XPElement::getAttributeNS_som>(60),
    SOMBind<&XPElement::setAttributeNS>(61),
    SOMBind<&XPElement::removeAttributeNS>(62),
    SOMBind<&XPElement::getAttributeNodeNS_som>(63),
    SOMBind<&XPElement::setAttributeNodeNS>(64),
    SOMBind<&XPElement::getElementsByTagNameNS>(65),
    SOMBind<&XPElement::hasAttribute>(66),
    SOMBind<&XPElement::hasAttributeNS>(67),
    // Text
    SOMBind<&XPText::splitText>(68),
    // DocumentType
    SOMBind<&XPDocumentType::getName>(69),
    SOMBind<&XPDocumentType::getEntities>(70),
    SOMBind<&XPDocumentType::getNotations>(71),
    SOMBind<&XPDocumentType::getPublicId>(72),
    SOMBind<&XPDocumentType::getSystemId>(73),
    SOMBind<&XPDocumentType::getInternalSubset>(74),
    // Notation
    SOMBind<&XPNotation::getPublicId>(75),
    SOMBind<&XPNotation::getSystemId>(76),
    // Entity
    SOMBind<&XPEntity::getPublicId>(77),
    SOMBind<&XPEntity::getSystemId>(78),
    SOMBind<&XPEntity::getNotationName>(79),
    // ProcessingInstruction
    SOMBind<&XPProcessingInstruction::getTarget>(80),
    SOMBind<&XPProcessingInstruction::setData>(81),
    SOMBind<&XPProcessingInstruction::getData>(82),
    // Document
    SOMBind<&XPDocument::getDoctype>(83),
    SOMBind<&XPDocument::getImplementation>(84),
    SOMBind<&XPDocument::getDocumentElement>(85),
    SOMBind<&XPDocument::createElement>(86),
    SOMBind<&XPDocument::createDocumentFragment>(87),
    SOMBind<&XPDocument::createTextNode>(88),
    SOMBind<&XPDocument::createComment>(89),
    SOMBind<&XPDocument::createCDATASection>(90),
    SOMBind<&XPDocument::createProcessingInstruction>(91),
    SOMBind<&XPDocument::createAttribute>(92),
    SOMBind<&XPDocument::createEntityReference>(93),
    SOMBind<&XPDocument::getElementsByTagName>(94),
    SOMBind<&XPDocument::importNode>(95),
    SOMBind<&XPDocument::createElementNS>(96),
    SOMBind<&XPDocument::createAttributeNS>(97),
    SOMBind<&XPDocument::getElementsByTagNameNS>(98),
    SOMBind<&XPDocument::getElementById>(99),
    // EventTarget
    SOMBind<&XPEventTarget::addEventListener>(100),
    SOMBind<&XPEventTarget::removeEventListener_som>(101),
    SOMBind<&XPEventTarget::dispatchEvent>(102),
    // EventListener
    SOMBind<&XPEventListener::handleEvent>(103),
    // Event
    SOMBind<&XPEvent::getType>(104),
    SOMBind<&XPEvent::getTarget>(105),
    SOMBind<&XPEvent::getCurrentNode>(106),
    SOMBind<&XPEvent::getCurrentNode>(107),
    SOMBind<&XPEvent::getEventPhase>(108),
    SOMBind<&XPEvent::getBubbles>(109),
    SOMBind<&XPEvent::getCancelable>(110),
    SOMBind<&XPEvent::stopPropagation>(111),
    SOMBind<&XPEvent::preventDefault>(112),
    // UIEvent
    SOMBind<&XPUIEvent::getDetail>(113),
    // MouseEvent
    SOMBind<&XPUIEvent::getScreenX>(114),
    SOMBind<&XPUIEvent::getScreenY>(115),
    SOMBind<&XPUIEvent::getClientX>(116),
    SOMBind<&XPUIEvent::getClientY>(117),
    SOMBind<&XPUIEvent::getCtrlKey>(118),
    SOMBind<&XPUIEvent::getShiftKey>(119),
    SOMBind<&XPUIEvent::getAltKey>(120),
    SOMBind<&XPUIEvent::getMetaKey>(121),
    SOMBind<&XPUIEvent::getButton>(122),
    SOMBind<&XPUIEvent::getRelatedTarget>(123),
    // KeyEvent
    SOMBind<&XPUIEvent::getScreenX>(124),
    SOMBind<&XPUIEvent::getScreenY>(125),
    SOMBind<&XPUIEvent::getClientX>(126),
    SOMBind<&XPUIEvent::getClientY>(127),
    SOMBind<&XPUIEvent::getCtrlKey>(128),
    SOMBind<&XPUIEvent::getShiftKey>(129),
    SOMBind<&XPUIEvent::getAltKey>(130),
    SOMBind<&XPUIEvent::getMetaKey>(131),
    SOMBind<&XPUIEvent::getCharCode>(132),
    SOMBind<&XPUIEvent::getKeyCode>(133),
    // MutationEvent
    SOMBind<&XPMutationEvent::getRelatedNode>(134),
    SOMBind<&XPMutationEvent::getPrevValue>(135),
    SOMBind<&XPMutationEvent::getNewValue>(136),
    SOMBind<&XPMutationEvent::getAttrName>(137),
};

// The initialiser is here for its side effect: it installs the bindings before main runs. It has
// to stay below g_bindings, because globals of one source file are initialised in the order they
// are defined, and the install reads that table. The order against globals of other source files
// is not fixed, so the registration functions called from here must work that early.
const size_t g_refusedAtLoad = XPInstallDOMBindings();

} // namespace

// The texts here are the readable ones; XPDOMException::getMessage gives symbolic names instead.
// The code comes from the record's extra field alone, so the caller must pass a record that came
// from a DOM exception.
XPString XPDOMException_toString(const SOMErrorInfo_s* error)
{
    // The position is the code minus one, in the order of XPDOMExceptionCode: NOT_FOUND_ERR is 8
    // and reads entry 7, "Not found". A text inserted or dropped in the middle would shift the
    // meaning of every later code.
    static const char* const kTexts[] = {
        "Index error",
        "DOMString size error",
        "Hierarchy error",
        "Wrong document",
        "Invalid character",
        "No data allowed",
        "No modification allowed",
        "Not found",
        "Not supported",
        "AttributeNode already in use",
        "Invalid state",
        "Syntax error",
        "Invalid modification",
        "Namespace error",
        "Invalid access error",
        "Not implemented",
    };
    // A null record counts as code 0, which lies outside the table and so ends in the "Unknown"
    // text.
    const int32_t code = error ? error->extra : 0;
    // Codes 1 to 16 pass. The lower bound keeps 0 and negative codes from indexing before the
    // table, and the upper one stops 17. The cast keeps the comparison signed, as extra can be
    // negative.
    if (code >= 1 && code <= static_cast<int32_t>(sizeof kTexts / sizeof kTexts[0]))
        return XPString(kTexts[code - 1]);
    // The fixed part takes 26 characters, a 32-bit number at most 11 with its sign, and the
    // terminator one, so 38 of the 64 bytes are the most that can be used.
    char text[64];
    std::snprintf(text, sizeof text, "Unknown DOMException code %d", static_cast<int>(code));
    return XPString(text);
}

// Exceptions are registered before the methods that can raise them. The result counts refused
// method rows only; the two exception registrations do not contribute to it.
size_t XPInstallDOMBindings()
{
    // The template arguments tie the C++ type to its id. A removeChild that throws NOT_FOUND_ERR
    // thereby reaches the caller as a failed call with code 0x80000001 and extra 8.
    SOMRegisterExceptionTranslator(&SOMTranslateCodedException<XPDOMException, kDOMExceptionId>);
    SOMRegisterExceptionMessage(kDOMExceptionId, &XPDOMException_toString);
    // The row count is taken from the array itself, so a new row needs no other change here.
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}
