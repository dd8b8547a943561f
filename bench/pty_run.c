/* One run of a terminal program on a pseudo-terminal of 80 x 25, or of a
 * command without a terminal, measured from outside. Written in C and kept
 * small so that its own fork and start cost next to nothing beside the
 * programs it times.
 *
 *   pty_run [-k KEYS] [-m TEXT] [-i SECONDS] [-a KEYS] [-p KEYS] [-b KEYS] [-q KEYS] -- PROGRAM [ARG...]
 *   pty_run -c [-o FILE] -- PROGRAM [ARG...]
 *
 * On the terminal: KEYS are typed ahead before the program starts (-k); the
 * time from the fork to the first output that holds TEXT is the first
 * screen (-m); then the program is left alone for SECONDS and its context
 * switches and the bytes it writes meanwhile are counted (-i); the bytes the
 * program answers -a and -b with are counted, each until it falls quiet (-p
 * is typed before -b, its answer not counted: to reach where -b is meant); its
 * peak resident memory (VmHWM) is read before -q ends it (then SIGTERM).
 * With -c the command runs without a terminal (standard output to FILE or
 * /dev/null) and only its wall and CPU time and peak memory are measured.
 *
 * One line of NAME=VALUE pairs: first_ms, wakeups, idle_bytes, a_bytes,
 * b_bytes, vmhwm_kib; with -c wall_ms, cpu_ms (user and system), maxrss_kib,
 * status.
 * Escapes in KEYS: \e ESC, \r CR, \n LF, \\ a backslash. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static size_t unescape(const char *in, char *out) {
  size_t n = 0;
  for (; *in; ++in) {
    if (*in != '\\' || in[1] == '\0') {
      out[n++] = *in;
      continue;
    }
    ++in;
    out[n++] = *in == 'e' ? 27 : *in == 'r' ? '\r' : *in == 'n' ? '\n' : *in;
  }
  return n;
}

static void type_keys(int fd, const char *keys) {
  char buf[256];
  size_t n = unescape(keys, buf);
  if (write(fd, buf, n) != (ssize_t)n) exit(3);
}

/* A field of /proc/PID/status as a number, or -1. */
static long status_field(pid_t pid, const char *name) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE *f = fopen(path, "r");
  long v = -1;
  size_t len = strlen(name);
  if (!f) return -1;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, name, len) == 0 && line[len] == ':') v = strtol(line + len + 1, NULL, 10);
  fclose(f);
  return v;
}

static long switches(pid_t pid) {
  return status_field(pid, "voluntary_ctxt_switches") + status_field(pid, "nonvoluntary_ctxt_switches");
}

/* The output seen so far, kept whole up to a bound, for the marker search. */
static char seen[1 << 20];
static size_t seen_len;

/* Reads what is there within wait_ms (-1: until quiet_ms of silence after
 * the first byte); the bytes read. Stops at the marker when one is given. */
static long read_for(int fd, int wait_ms, int quiet_ms, const char *marker) {
  long total = 0;
  double end = now_ms() + wait_ms;
  char buf[8192];
  for (;;) {
    int timeout = wait_ms >= 0 ? (int)(end - now_ms()) : quiet_ms;
    if (timeout < 0) timeout = 0;
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, timeout) <= 0) return total;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return total;
    total += n;
    if (seen_len + (size_t)n < sizeof seen) {
      memcpy(seen + seen_len, buf, (size_t)n);
      seen_len += (size_t)n;
      seen[seen_len] = '\0';
    }
    if (marker && memmem(seen, seen_len, marker, strlen(marker))) return total;
  }
}

static int run_command(char **argv, const char *out) {
  double start = now_ms();
  pid_t pid = fork();
  if (pid < 0) return 3;
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int o = open(out ? out : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open("/dev/null", O_WRONLY);
    if (in < 0 || o < 0 || e < 0) _exit(126);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  struct rusage ru;
  if (wait4(pid, &status, 0, &ru) < 0) return 3;
  const double wall = now_ms() - start;
  const double cpu =
      (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
  printf("wall_ms=%.3f cpu_ms=%.3f maxrss_kib=%ld status=%d\n", wall, cpu, ru.ru_maxrss,
         WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}

int main(int argc, char **argv) {
  const char *ahead = NULL, *marker = NULL, *key_a = NULL, *key_b = NULL, *before_b = NULL, *quit = NULL,
             *out = NULL;
  int idle_s = 0, command = 0, opt;
  while ((opt = getopt(argc, argv, "+k:m:i:a:p:b:q:co:")) != -1) {
    switch (opt) {
      case 'k': ahead = optarg; break;
      case 'm': marker = optarg; break;
      case 'i': idle_s = atoi(optarg); break;
      case 'a': key_a = optarg; break;
      case 'p': before_b = optarg; break;
      case 'b': key_b = optarg; break;
      case 'q': quit = optarg; break;
      case 'c': command = 1; break;
      case 'o': out = optarg; break;
      default: return 2;
    }
  }
  if (optind >= argc) return 2;
  if (command) return run_command(argv + optind, out);

  struct winsize ws = {25, 80, 0, 0};
  int master;
  double start = now_ms();
  pid_t pid = forkpty(&master, NULL, NULL, &ws);
  if (pid < 0) return 3;
  if (pid == 0) {
    execvp(argv[optind], argv + optind);
    _exit(127);
  }
  if (ahead) type_keys(master, ahead);
  read_for(master, 10000, 0, marker ? marker : "");
  double first = now_ms() - start;
  if (marker && !memmem(seen, seen_len, marker, strlen(marker))) {
    fprintf(stderr, "pty_run: \"%s\" never appeared\n", marker);
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    return 4;
  }
  read_for(master, -1, 200, NULL); /* the rest of the first screen */

  long wakeups = -1, idle_bytes = -1, a_bytes = -1, b_bytes = -1;
  if (idle_s > 0) {
    long before = switches(pid);
    idle_bytes = read_for(master, idle_s * 1000, 0, NULL);
    wakeups = switches(pid) - before;
  }
  if (key_a) {
    type_keys(master, key_a);
    a_bytes = read_for(master, -1, 200, NULL);
  }
  if (before_b) {
    type_keys(master, before_b);
    read_for(master, -1, 200, NULL);
  }
  if (key_b) {
    type_keys(master, key_b);
    b_bytes = read_for(master, -1, 200, NULL);
  }
  long hwm = status_field(pid, "VmHWM");
  if (quit) type_keys(master, quit);
  double bound = now_ms() + 2000;
  int status;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (now_ms() > bound) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
      break;
    }
    read_for(master, 20, 0, NULL);
  }
  printf("first_ms=%.3f wakeups=%ld idle_bytes=%ld a_bytes=%ld b_bytes=%ld vmhwm_kib=%ld\n", first, wakeups,
         idle_bytes, a_bytes, b_bytes, hwm);
  return 0;
}
