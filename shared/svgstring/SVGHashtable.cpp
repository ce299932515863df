/*
 * Defines the virtual destructor out of line, so its code is emitted in this one translation unit.
 */
#include "SVGHashtable.h"

SVGHashtable::~SVGHashtable() {}
