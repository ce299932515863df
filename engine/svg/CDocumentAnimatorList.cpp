/*
 * Logs removed elements in call order, repeats and nulls included.
 */
#include "CDocumentAnimatorList.h"

void CDocumentAnimatorList::targetRemoved(SVGElementImpl* element)
{
    // The raw pointer is stored without taking ownership.
    m_removedTargets.push_back(element);
}
