#include "store/record_image.h"

#include <algorithm>

#include "platform/files/record_runs.h"
#include "store/key_list.h"

namespace vel {

void RecordImage::Read(RecordFile& f) {
  const int64_t length = FileLength(f);
  const int64_t whole = (length + kRecordBytes - 1) / kRecordBytes;
  records_ = static_cast<int>(std::min<int64_t>(whole, kMaxNames));
  // new char[] leaves the room as it is: the read fills it, and only what it
  // could not fill (a file cut meanwhile, its last part-record) is cleared.
  bytes_.reset(records_ > 0 ? new char[static_cast<size_t>(records_) * kRecordBytes] : nullptr);
  if (records_ > 0) ReadRecordRun(f, 1, records_, bytes_.get());
  read_ = true;
}

void RecordImage::Get(int r, ContactRecord& out) const {
  if (r < 1 || r > records_) {
    out.bytes.fill('\0');
    return;
  }
  const char* at = bytes_.get() + static_cast<size_t>(r - 1) * kRecordBytes;
  std::copy(at, at + kRecordBytes, out.bytes.begin());
}

void RecordImage::Forget() {
  bytes_.reset();
  records_ = 0;
  read_ = false;
}

}  // namespace vel
