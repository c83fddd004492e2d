#pragma once

#include <cstdlib>
#include <string>

namespace test {

// Sets (or, with null, removes) an environment variable until the end of the scope, then restores it (SDL
// reads its drivers from these when a subsystem starts).
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name); old != nullptr) {
            mHadValue = true;
            mOldValue = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnvironment(const char* name, const std::string& value) : ScopedEnvironment(name, value.c_str()) {}
    ~ScopedEnvironment() {
        if (mHadValue) {
            setenv(mName.c_str(), mOldValue.c_str(), 1);
        } else {
            unsetenv(mName.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string mName;
    bool mHadValue = false;
    std::string mOldValue;
};

}  // namespace test
