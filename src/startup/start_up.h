// The program entry: start-up, then the main loop.
#pragma once

namespace vel {

int RunProgram(int argc, char** argv);

}  // namespace vel
