// The host's record of every call between it and the plug-in, one line a
// call, written at once so that a host that dies leaves what happened.
// Bytes outside printable ASCII are written as \n, \r, \t, \\ or \xHH.
#ifndef PLOVER_HOST_CALL_LOG_H
#define PLOVER_HOST_CALL_LOG_H

#include <cstdio>
#include <string>

class CallLog {
public:
    CallLog() = default;
    ~CallLog();
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    // False when the file cannot be made; an empty path logs nothing.
    bool open(const std::string& path);
    void line(const char* format, ...) __attribute__((format(printf, 2, 3)));

    static std::string escaped(const char* bytes, std::size_t length);
    static std::string escaped(const char* text) { return text ? escaped(text, std::char_traits<char>::length(text)) : "(null)"; }

private:
    std::FILE* m_file = nullptr;
};

#endif // PLOVER_HOST_CALL_LOG_H
