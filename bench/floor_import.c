/* The floor of a safe import: a static C program that only writes a data
 * file and a key file of the sizes given, flushed to the disk as the import
 * flushes them (the data file; the key file written beside its name,
 * flushed, renamed over it; the directory), and does nothing else. An
 * import that keeps its files safe cannot end sooner than this.
 *
 *   floor_import DIRECTORY DATA_BYTES KEY_BYTES */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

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

int main(int argc, char **argv) {
  if (argc != 4) return 2;
  char data[4096], key[4096], temp[4096];
  snprintf(data, sizeof data, "%s/VELLAMOR.DAT", argv[1]);
  snprintf(key, sizeof key, "%s/VELLAMOR.KEY", argv[1]);
  snprintf(temp, sizeof temp, "%s/.VELLAMOR.KEY.floor", argv[1]);
  int fd = open(data, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || write_all(fd, strtoul(argv[2], NULL, 10)) != 0 || fsync(fd) != 0) return 1;
  close(fd);
  fd = open(temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 || write_all(fd, strtoul(argv[3], NULL, 10)) != 0 || fsync(fd) != 0) return 1;
  close(fd);
  if (rename(temp, key) != 0) return 1;
  fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) return 1;
  close(fd);
  return 0;
}
