// For tests: switches the process to a locale whose decimal point is ','
// (the install script generates de_DE.UTF-8) and restores the previous
// locale afterwards. A host such as a browser may leave the process in
// such a locale; the engine must read numbers the same way regardless.
#ifndef COMMA_LOCALE_TEST_SUPPORT_H
#define COMMA_LOCALE_TEST_SUPPORT_H

#include <clocale>
#include <cstring>
#include <string>

class CommaLocale {
public:
    CommaLocale()
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        m_previous = current ? current : "C";
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr
                   && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when the locale is not installed: a test must then fail, not
    // pass vacuously.
    bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

#endif // COMMA_LOCALE_TEST_SUPPORT_H
