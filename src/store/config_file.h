// The configuration file and its 64-byte record buffer.
#pragma once

namespace vel {

struct ConfigFile {};

}  // namespace vel
