#include "startup/start_up.h"

namespace vel {

int RunProgram(int, char**) { return 0; }

}  // namespace vel
