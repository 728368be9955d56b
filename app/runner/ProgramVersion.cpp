#include "app/runner/ProgramVersion.h"

// The build defines both for this file alone (so a new commit recompiles only it).
#ifndef ORBIT_VERSION
#define ORBIT_VERSION "0.0.0"
#endif
#ifndef ORBIT_GIT_COMMIT
#define ORBIT_GIT_COMMIT ""
#endif

std::string ProgramVersion::Text() {
    const std::string commit = ORBIT_GIT_COMMIT;
    return commit.empty() ? std::string(ORBIT_VERSION)
                          : std::string(ORBIT_VERSION) + " (commit " + commit + ")";
}

std::string ProgramVersion::Line(const std::string& program) {
    return program + " " + Text();
}
