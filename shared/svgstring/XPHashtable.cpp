/*
 * Defines the virtual destructor out of line, with nothing of its own to free.
 */
#include "XPHashtable.h"

XPHashtable::~XPHashtable() {}
