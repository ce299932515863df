// Run-time switches from the KELVO_SVG_OPTIONS environment variable: items
// separated by blanks, tabs, line breaks, commas or semicolons, each a name
// alone or a name, "=" and a value.
//
// The plug-in library compiles this file into itself as well; each library
// then caches its own verbose flag.
#ifndef XP_OPTIONS_H
#define XP_OPTIONS_H

// The value of the first item named exactly name: the empty text for a bare
// name, else the value copied into buffer (cut to bufferSize - 1 bytes and
// NUL-terminated) and buffer itself. defaultValue when the variable is not
// set, no item has the name, or a value cannot be stored (no buffer).
const char* getOptionValue(const char* name, const char* defaultValue, char* buffer, int bufferSize);

// False when the option's text starts with 0, F, N, f or n; true for any
// other text, including the empty text of a bare name.
bool getBooleanOptionValue(const char* name, bool defaultValue);

// A whole number (a count, or milliseconds) of at least `least`; one above
// `most` is held to `most`. defaultValue when the option is not set, is
// not all digits, or is below `least`.
long getWholeNumberOptionValue(const char* name, long defaultValue, long least, long most);

// The option "verbose" (default off), read at the first call and kept for
// the life of the library.
bool isVerboseOutput();

#endif // XP_OPTIONS_H
