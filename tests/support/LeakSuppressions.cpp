/*
 * Writes a suppression file once and hands out the environment entry that points to it.
 */
#include "support/LeakSuppressions.h"

#include "support/TempDir.h"

namespace test {

const std::string& LeakSuppressionsEnvironment() {
    // Built before environment, whose initialiser writes the file into it.
    static const TempDir folder;
    static const std::string environment =
        "LSAN_OPTIONS=suppressions='" +
        folder
            .Write("lsan.supp",
                   "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:libX11.so\nleak:libepoxy.so\nleak:libGLX\n"
                   "leak:libGLdispatch\nleak:swrast_dri\nleak:libLLVM\n")
            .string() +
        "'";
    return environment;
}

}  // namespace test
