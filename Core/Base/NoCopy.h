/*
 * Deletes copying for derived classes; the protected destructor bars deletion through this base.
 */
#pragma once

namespace base {

class NoCopy {
public:
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;

protected:
    NoCopy() = default;
    ~NoCopy() = default;
};

}  // namespace base
