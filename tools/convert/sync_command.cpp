#include "convert_commands.h"
#include "input_error.h"

namespace vel::convert {

Outcome RunSync(const Options&, const std::string&) { throw InputError("sync: not yet"); }

}  // namespace vel::convert
