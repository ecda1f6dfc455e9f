#pragma once

#include <clocale>
#include <string>
#include <vector>

// Switches the C library's global locale for the life of the object and puts the old one back.
// Number texts must not change with it; tests run them under each of TestLocales().
class ScopedLocale {
public:
    explicit ScopedLocale(const std::string& name) {
        if (const char* old = std::setlocale(LC_ALL, nullptr)) {
            m_old = old;
        }
        m_active = std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // False when the locale is not installed (test.sh generates de_DE.UTF-8).
    [[nodiscard]] bool Active() const { return m_active; }
    // The decimal point that printf would use now: "," under de_DE.UTF-8.
    [[nodiscard]] static std::string DecimalPoint() { return std::localeconv()->decimal_point; }

private:
    std::string m_old = "C";
    bool m_active = false;
};

// "C" and a locale with a decimal comma.
inline std::vector<std::string> TestLocales() {
    return {"C", "de_DE.UTF-8"};
}
