// What the view layer gives the package: the factories of the byte block,
// the engine's script engine and the view object, the C interfaces of the
// byte block and the view object, the methods of the view object, the
// window, the navigator and a request's status, and the engine stubs of every host interface.
// Installed at library load; installing again changes nothing.
#ifndef VIEW_BINDINGS_H
#define VIEW_BINDINGS_H

#include <cstddef>

// Answers the number of method bindings the package refused.
size_t ViewInstallBindings();

#endif // VIEW_BINDINGS_H
