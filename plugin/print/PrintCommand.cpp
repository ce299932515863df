#include "PrintCommand.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The command's own process, in a session of its own: it reads the file
// as standard input. Between fork and exec only calls that are safe in a
// child of a threaded process are made.
[[noreturn]] void runProgram(const char* program, int input)
{
    setsid();
    // The file was opened close-on-exec; its copy as standard input is not.
    const bool ready = input == STDIN_FILENO ? fcntl(input, F_SETFD, 0) == 0
                                             : dup2(input, STDIN_FILENO) == STDIN_FILENO;
    if (!ready)
        _exit(127);
    char* const arguments[] = {const_cast<char*>(program), nullptr};
    execvp(program, arguments);
    _exit(127);
}

} // namespace

void startPrintCommand(const char* program, const char* path)
{
    const int input = open(path, O_RDONLY | O_CLOEXEC);
    if (input >= 0 && program && *program) {
        // The first child only starts the command and ends at once, so that
        // the command belongs to init and no one has to wait for it.
        const pid_t starter = fork();
        if (starter == 0) {
            if (fork() == 0)
                runProgram(program, input);
            _exit(0);
        }
        if (starter > 0) {
            while (waitpid(starter, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    // The command, when it started, holds the file open: the name can go.
    if (input >= 0)
        close(input);
    unlink(path);
}
