/* The floor of a safe import: a static C program that only writes the files
 * of the sizes given, flushed to the disk as the import flushes them, and
 * does nothing else. An import that keeps its files safe cannot end sooner
 * than this. In the import's order:
 *   - the save's journal written into record 1 of the data file, flushed;
 *   - the records written, flushed;
 *   - the key file written beside its name, flushed, renamed over it, and
 *     the directory flushed;
 *   - record 1 blank again (not flushed: a journal left behind is finished
 *     by the next copy);
 *   - the extras file written beside its name, flushed, renamed over it,
 *     and the directory flushed.
 *
 *   floor_import DIRECTORY DATA_BYTES KEY_BYTES EXTRAS_BYTES */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kRecordBytes = 295 };

static int write_all(int fd, size_t bytes) {
  static char block[65536];
  memset(block, ' ', sizeof block);
  while (bytes > 0) {
    size_t n = bytes < sizeof block ? bytes : sizeof block;
    if (write(fd, block, n) != (ssize_t)n) return -1;
    bytes -= n;
  }
  return 0;
}

/* name written whole beside itself as temp, flushed, renamed over name, and
 * the directory flushed. */
static int replace_file(const char *dir, const char *name, const char *temp, size_t bytes) {
  int fd = open(temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 || write_all(fd, bytes) != 0 || fsync(fd) != 0) return -1;
  close(fd);
  if (rename(temp, name) != 0) return -1;
  fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) return -1;
  close(fd);
  return 0;
}

int main(int argc, char **argv) {
  if (argc != 5) return 2;
  char data[4096], key[4096], keyTemp[4096], extras[4096], extrasTemp[4096];
  snprintf(data, sizeof data, "%s/VELLAMOR.DAT", argv[1]);
  snprintf(key, sizeof key, "%s/VELLAMOR.KEY", argv[1]);
  snprintf(keyTemp, sizeof keyTemp, "%s/.VELLAMOR.KEY.floor", argv[1]);
  snprintf(extras, sizeof extras, "%s/VELLAMOR.DAT.extras", argv[1]);
  snprintf(extrasTemp, sizeof extrasTemp, "%s/.VELLAMOR.DAT.extras.floor", argv[1]);
  const size_t dataBytes = strtoul(argv[2], NULL, 10);
  static char record[kRecordBytes];
  memset(record, ' ', sizeof record);
  int fd = open(data, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || pwrite(fd, record, sizeof record, 0) != (ssize_t)sizeof record || fsync(fd) != 0) return 1;
  if (lseek(fd, 0, SEEK_SET) != 0 || write_all(fd, dataBytes) != 0 || fsync(fd) != 0) return 1;
  if (replace_file(argv[1], key, keyTemp, strtoul(argv[3], NULL, 10)) != 0) return 1;
  if (pwrite(fd, record, sizeof record, 0) != (ssize_t)sizeof record) return 1;
  close(fd);
  if (replace_file(argv[1], extras, extrasTemp, strtoul(argv[4], NULL, 10)) != 0) return 1;
  return 0;
}
