// The object-model methods of the animation elements (ElementTimeControl):
// scripts begin and end animations through them.
#ifndef ANIMATION_BINDINGS_H
#define ANIMATION_BINDINGS_H

#include <cstddef>

// Registers the methods (again when already registered); the number of
// bindings refused.
size_t AnimationInstallBindings();

#endif // ANIMATION_BINDINGS_H
