#pragma once
// The headless runner behind `./x sim`: boots the real game without a window and steps it with
// a fixed frame time, optionally driven by a script. Returns the process exit code
// (0 done, 1 a scripted step failed while running, 2 bad options or script).
#include <iosfwd>

int RunSim(int argc, char** argv, std::ostream& out, std::ostream& err);
