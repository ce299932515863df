// A hook to set a debugger breakpoint on; it only says it was reached.
#ifndef XP_DEBUG_H
#define XP_DEBUG_H

// Writes "Debug() called" and CR LF to standard error.
void Debug();

#endif // XP_DEBUG_H
