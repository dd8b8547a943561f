// The run-time error number a statement raises, or 0 when it raises none.
#pragma once
#include "platform/core/run_time_error.h"

namespace vel::test {

template <typename F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace vel::test
