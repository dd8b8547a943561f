/* The floor of a safe import: a static C program that only writes the files
 * of the sizes given, flushed to the disk as the import flushes them, and
 * does nothing else. An import that keeps its files safe cannot end sooner
 * than this. In the import's order:
 *   - the save's journal written into record 1 of the data file, flushed
 *     (the import flushes it while it reads the cards; here nothing else
 *     goes on meanwhile);
 *   - the key file's temporary written beside its name, the records
 *     written, the extras file's temporary written, each file's writeback
 *     begun (sync_file_range) and none of them waited for yet;
 *   - the records flushed; the key file's temporary flushed, renamed over
 *     it, and the directory flushed;
 *   - record 1 blank again (not flushed: a journal left behind is finished
 *     by the next copy);
 *   - the extras file's temporary flushed, renamed over it, and the
 *     directory flushed.
 * With "serial" last, each file written and flushed where it is put in
 * place, one after the other, no writeback begun beforehand.
 *
 *   floor_import DIRECTORY DATA_BYTES KEY_BYTES EXTRAS_BYTES [serial] */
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

static void begin_writeback(int fd) { (void)sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

/* A temporary created and written whole; its descriptor, or -1. */
static int write_temporary(const char *temp, size_t bytes) {
  int fd = open(temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 || write_all(fd, bytes) != 0) return -1;
  return fd;
}

/* The temporary flushed, closed, renamed over name, and the directory flushed. */
static int put_in_place(int fd, const char *dir, const char *name, const char *temp) {
  if (fsync(fd) != 0 || close(fd) != 0 || rename(temp, name) != 0) return -1;
  int d = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0 || fsync(d) != 0) return -1;
  return close(d);
}

int main(int argc, char **argv) {
  if (argc != 5 && !(argc == 6 && strcmp(argv[5], "serial") == 0)) return 2;
  const int serial = argc == 6;
  char data[4096], key[4096], keyTemp[4096], extras[4096], extrasTemp[4096];
  snprintf(data, sizeof data, "%s/VELLAMOR.DAT", argv[1]);
  snprintf(key, sizeof key, "%s/VELLAMOR.KEY", argv[1]);
  snprintf(keyTemp, sizeof keyTemp, "%s/.VELLAMOR.KEY.floor", argv[1]);
  snprintf(extras, sizeof extras, "%s/VELLAMOR.DAT.extras", argv[1]);
  snprintf(extrasTemp, sizeof extrasTemp, "%s/.VELLAMOR.DAT.extras.floor", argv[1]);
  const size_t dataBytes = strtoul(argv[2], NULL, 10);
  const size_t keyBytes = strtoul(argv[3], NULL, 10), extrasBytes = strtoul(argv[4], NULL, 10);
  static char record[kRecordBytes];
  memset(record, ' ', sizeof record);
  int fd = open(data, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || pwrite(fd, record, sizeof record, 0) != (ssize_t)sizeof record || fsync(fd) != 0) return 1;
  if (serial) {
    if (lseek(fd, 0, SEEK_SET) != 0 || write_all(fd, dataBytes) != 0 || fsync(fd) != 0) return 1;
    int k = write_temporary(keyTemp, keyBytes);
    if (k < 0 || put_in_place(k, argv[1], key, keyTemp) != 0) return 1;
    if (pwrite(fd, record, sizeof record, 0) != (ssize_t)sizeof record) return 1;
    int e = write_temporary(extrasTemp, extrasBytes);
    if (e < 0 || put_in_place(e, argv[1], extras, extrasTemp) != 0) return 1;
    return close(fd) == 0 ? 0 : 1;
  }
  int k = write_temporary(keyTemp, keyBytes);
  if (k < 0) return 1;
  begin_writeback(k);
  if (lseek(fd, 0, SEEK_SET) != 0 || write_all(fd, dataBytes) != 0) return 1;
  begin_writeback(fd);
  int e = write_temporary(extrasTemp, extrasBytes);
  if (e < 0) return 1;
  begin_writeback(e);
  if (fsync(fd) != 0 || put_in_place(k, argv[1], key, keyTemp) != 0) return 1;
  if (pwrite(fd, record, sizeof record, 0) != (ssize_t)sizeof record) return 1;
  if (put_in_place(e, argv[1], extras, extrasTemp) != 0) return 1;
  return close(fd) == 0 ? 0 : 1;
}
