// A private Xvfb for one test: started on a free display number of its own
// choosing at the given depth and size (with any further arguments), with
// MIT-SHM, and ended with the test.
#ifndef XVFB_SERVER_H
#define XVFB_SERVER_H

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

class XvfbServer {
public:
    explicit XvfbServer(int depth, const std::string& size = "64x48", const std::vector<std::string>& extra = {})
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ends[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(ends[1]);
            const std::string screen = size + "x" + std::to_string(depth);
            std::vector<const char*> arguments = {"Xvfb",     "-displayfd", fd.c_str(),  "-screen", "0",
                                                  screen.c_str(), "-nolisten", "tcp", "+extension", "MIT-SHM"};
            for (const std::string& argument : extra)
                arguments.push_back(argument.c_str());
            arguments.push_back(nullptr);
            execvp("Xvfb", const_cast<char* const*>(arguments.data()));
            _exit(127);
        }
        close(ends[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        char c;
        while (read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    ~XvfbServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

#endif // XVFB_SERVER_H
