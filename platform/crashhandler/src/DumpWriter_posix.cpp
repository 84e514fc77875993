/*
 * Builds a crash report as text in stack buffers and sends it through raw descriptors, so its own
 * code needs neither heap nor stdio. PrepareDumpWriter and OpenDumpFolder do the groundwork ahead
 * of a crash, the second giving the folder descriptor under which WriteDump creates its file.
 * WriteDump puts out header, call stack and memory map in that order, so trouble in a later part
 * leaves the earlier ones in the file.
 */
#include "DumpWriter_posix.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

// A fixed buffer that text and numbers are appended to without allocating.
class Text {
 public:
  // The size must be at least 1, since the terminator is stored at once.
  Text(char* buffer, size_t size) : buffer_(buffer), size_(size) { buffer_[0] = '\0'; }
  // Text that does not fit is cut without notice; one byte stays kept for the terminator, so a
  // 128-byte buffer holds 127 characters.
  Text& operator<<(const char* text) {
    while (*text && used_ + 1 < size_) buffer_[used_++] = *text++;
    buffer_[used_] = '\0';
    return *this;
  }
  // Digits come out lowest first and are then reversed: 26 in base 16 yields "a", "1" and so "1a".
  // The do-while makes 0 print as "0". The base may be 2 to 16, and 24 digits hold a 64-bit value
  // in base 10 or 16.
  Text& Number(unsigned long long value, unsigned base = 10) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[value % base];
      value /= base;
    } while (value && n < 24);
    char reversed[25];
    for (int i = 0; i < n; ++i) reversed[i] = digits[n - 1 - i];
    reversed[n] = '\0';
    return *this << reversed;
  }
  Text& Signed(long long value) {
    if (value < 0) *this << "-";
    return Number(static_cast<unsigned long long>(value < 0 ? -value : value));
  }
  const char* c_str() const { return buffer_; }
  size_t size() const { return used_; }

 private:
  char* buffer_;
  size_t size_;
  size_t used_ = 0;
};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    default: return "signal";
  }
}

// One write may take fewer bytes than asked, so the rest is sent again from where it stopped.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void CopyMaps(int fd) {
  int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return;
  char chunk[4096];
  for (ssize_t n; (n = ::read(maps, chunk, sizeof chunk)) > 0;) WriteAll(fd, chunk, static_cast<size_t>(n));
  ::close(maps);
}

}  // namespace

// The first backtrace() call may load a library and allocate memory, which must not happen inside
// a signal handler.
void PrepareDumpWriter() {
  void* frames[4];
  backtrace(frames, 4);
}

int OpenDumpFolder(const char* folder) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (::mkdir(folder, 0700) != 0 && errno != EEXIST) return -1;
    // A link or plain file here fails with ELOOP or ENOTDIR; it is then removed and the second
    // attempt makes the folder. Other errors return -1 at once.
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || (errno != ELOOP && errno != ENOTDIR)) return fd;
    ::unlink(folder);  // the link itself, not what it points to
  }
  return -1;
}

bool WriteDump(int folderFd, const char* folder, const char* name, int signal, const siginfo_t* info, char* path,
               size_t size) {
  char fileName[128];
  Text file(fileName, sizeof fileName);
  file << name << "_";
  file.Number(static_cast<unsigned long long>(getpid())) << "_";
  file.Number(static_cast<unsigned long long>(time(nullptr))) << ".dmp";
  // This path is for the caller to report; the file is created relative to folderFd, so renaming
  // the folder does not divert it.
  Text(path, size) << folder << "/" << fileName;
  constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(folderFd, fileName, kCreate, 0600);
  // A name clash needs the same process id and second. O_EXCL makes the second try fail too if the
  // name is taken again.
  if (fd < 0 && errno == EEXIST && ::unlinkat(folderFd, fileName, 0) == 0) fd = ::openat(folderFd, fileName, kCreate, 0600);
  if (fd < 0) return false;

  char buffer[512];
  Text head(buffer, sizeof buffer);
  head << name << " crash dump\nsignal: ";
  head.Number(static_cast<unsigned>(signal)) << " " << SignalName(signal) << "\ncode: ";
  head.Signed(info ? info->si_code : 0) << "\naddress: 0x";
  head.Number(reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr), 16) << "\npid: ";
  head.Number(static_cast<unsigned long long>(getpid())) << "\nthread: ";
  head.Number(static_cast<unsigned long long>(syscall(SYS_gettid))) << "\ntime: ";
  head.Number(static_cast<unsigned long long>(time(nullptr))) << "\nbacktrace:\n";
  WriteAll(fd, head.c_str(), head.size());

  void* frames[64];
  // Unlike backtrace_symbols, this variant writes straight to the descriptor without calling
  // malloc.
  backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
  WriteAll(fd, "maps:\n", 6);
  CopyMaps(fd);
  ::close(fd);
  return true;
}
