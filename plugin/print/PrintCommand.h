// Hands a finished print file to the print command: one program, found
// along PATH and run without a shell, reading the file as its standard
// input. The viewer neither waits for it nor leaves it behind as a zombie,
// and the file's name is gone once the command holds the file open.
#ifndef PRINT_COMMAND_H
#define PRINT_COMMAND_H

// Starts `program` on the file and removes the file's name. A program
// that cannot be started prints nothing; the file is removed all the
// same.
void startPrintCommand(const char* program, const char* path);

#endif // PRINT_COMMAND_H
