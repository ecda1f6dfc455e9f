#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread is held to the files' permissions even when the tests run as
// root: its effective capabilities to read or write past them are lowered, and raised again at the
// end. Without such capabilities it changes nothing.
class ScopedFilePermissionsApply {
public:
    ScopedFilePermissionsApply() {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~ScopedFilePermissionsApply() {
        if (m_lowered) {
            ::syscall(SYS_capset, &m_header, m_saved);
        }
    }
    ScopedFilePermissionsApply(const ScopedFilePermissionsApply&) = delete;
    ScopedFilePermissionsApply& operator=(const ScopedFilePermissionsApply&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};
