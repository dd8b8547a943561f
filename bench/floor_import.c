/* The floor of a safe import: a static C program that only writes the files
 * of the sizes given, flushed to the disk as the import flushes them, and
 * does nothing else. An import that keeps its files safe cannot end sooner
 * than this. In the import's order:
 *   - the key file's and the extras file's temporaries written beside their
 *     names and flushed, each on a thread of its own, while
 *   - the save's journal is written into record 1 of the data file, flushed;
 *   - the records written, flushed;
 *   - the key file's temporary (once flushed) renamed over it, and the
 *     directory flushed;
 *   - record 1 blank again (not flushed: a journal left behind is finished
 *     by the next copy);
 *   - the extras file's temporary (once flushed) renamed over it, and the
 *     directory flushed.
 * With "serial" last, the order before the temporaries were flushed beside
 * the data file: each temporary written and flushed where it is renamed.
 *
 *   floor_import DIRECTORY DATA_BYTES KEY_BYTES EXTRAS_BYTES [serial] */
#define _GNU_SOURCE
#include <fcntl.h>
#include <pthread.h>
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

/* A temporary written whole and flushed. */
static int write_temporary(const char *temp, size_t bytes) {
  int fd = open(temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 || write_all(fd, bytes) != 0 || fsync(fd) != 0) return -1;
  return close(fd);
}

/* The temporary, written, renamed over name, and the directory flushed. */
static int put_in_place(const char *dir, const char *name, const char *temp) {
  if (rename(temp, name) != 0) return -1;
  int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) return -1;
  return close(fd);
}

struct temporary {
  const char *path;
  size_t bytes;
  int result;
  pthread_t thread;
};

static void *write_beside(void *p) {
  struct temporary *t = p;
  t->result = write_temporary(t->path, t->bytes);
  return NULL;
}

/* Begun beside the caller's writes. */
static int begin(struct temporary *t) { return pthread_create(&t->thread, NULL, write_beside, t); }

/* Waited for (serial: written and flushed now), then put in place. */
static int finish(struct temporary *t, int serial, const char *dir, const char *name) {
  if (serial ? write_temporary(t->path, t->bytes) : pthread_join(t->thread, NULL)) return -1;
  return t->result != 0 ? -1 : put_in_place(dir, name, t->path);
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
  struct temporary keyFile = {keyTemp, strtoul(argv[3], NULL, 10), 0, 0};
  struct temporary extrasFile = {extrasTemp, strtoul(argv[4], NULL, 10), 0, 0};
  if (!serial && (begin(&extrasFile) != 0 || begin(&keyFile) != 0)) return 1;
  static char record[kRecordBytes];
  memset(record, ' ', sizeof record);
  int fd = open(data, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || pwrite(fd, record, sizeof record, 0) != (ssize_t)sizeof record || fsync(fd) != 0) return 1;
  if (lseek(fd, 0, SEEK_SET) != 0 || write_all(fd, dataBytes) != 0 || fsync(fd) != 0) return 1;
  if (finish(&keyFile, serial, argv[1], key) != 0) return 1;
  if (pwrite(fd, record, sizeof record, 0) != (ssize_t)sizeof record) return 1;
  close(fd);
  if (finish(&extrasFile, serial, argv[1], extras) != 0) return 1;
  return 0;
}
