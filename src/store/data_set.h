// The open data set: data file, key list and the record buffer.
#pragma once

namespace vel {

struct DataSet {};

}  // namespace vel
