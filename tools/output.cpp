/*
 * Gathers a report's text in a buffer and passes it on in large pieces to standard output or a
 * file. Write calls Flush at the threshold, Flush opens a named file when first needed, and Finish
 * sends the rest and closes. A failure sets failed_ and leaves a message, so a caller can keep
 * writing and check the result of Finish.
 */
#include "output.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {
constexpr std::size_t kFlushAt = 1 << 16;
}

Output::Output(std::FILE* file, bool owned) : file_(file), owned_(owned) {
  buffer_.reserve(kFlushAt * 2);
  if (file == nullptr) return;
#ifdef _WIN32
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  DWORD mode;
  console_ = handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
  terminal_ = console_;
  // Bytes as written: no LF to CR LF translation behind our back.
  _setmode(_fileno(file), _O_BINARY);
#else
  terminal_ = isatty(fileno(file)) != 0;
#endif
}

Output::~Output() { Finish(); }

std::unique_ptr<Output> Output::ToStandardOutput() {
  return std::unique_ptr<Output>(new Output(stdout, false));
}

std::unique_ptr<Output> Output::ToFile(const std::string& path) {
  std::unique_ptr<Output> out(new Output(nullptr, true));
  out->path_ = path;
  return out;
}

// path_ is empty for standard output and after a successful open, so a finished output cannot
// reopen and truncate its file. A failed open is not tried again.
bool Output::Open() {
  if (file_ != nullptr) return true;
  if (path_.empty() || failed_) return false;
#ifdef _WIN32
  file_ = std::fopen(path_.c_str(), "wb");
#else
  // A report holds the diary's answers, and the log is the owner's alone:
  // a new report is too, whatever the umask lets others read. (A file that
  // is there already keeps the mode its owner gave it.)
  int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  file_ = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (fd >= 0 && file_ == nullptr) {
    // close may change errno, and the message below needs fdopen's reason.
    int why = errno;
    close(fd);
    errno = why;
  }
#endif
  if (file_ == nullptr) {
    failed_ = true;
    error_ = "cannot write '" + path_ + "': " + std::strerror(errno);
    return false;
  }
  path_.clear();
  return true;
}

void Output::Write(std::string_view text) {
  buffer_.append(text.data(), text.size());
  if (buffer_.size() >= kFlushAt) Flush(false);
}

// An empty buffer returns before Open, so a file is not created or truncated without text. `all`
// marks the last call, when nothing may be held back.
void Output::Flush(bool all) {
  if (buffer_.empty()) return;
  if (!Open()) {
    buffer_.clear();
    return;
  }
  std::size_t n = buffer_.size();
#ifdef _WIN32
  if (console_) {
    // Never split a UTF-8 sequence between two conversions.
    if (!all) {
      // If the buffer ends in E2 82, the start of a three-byte character, cut steps back over 82,
      // finds the lead byte E2, and n ends before it; both bytes wait for the next flush. A
      // complete multi-byte character at the end waits too.
      std::size_t cut = n;
      while (cut > 0 && (static_cast<unsigned char>(buffer_[cut - 1]) & 0xC0) == 0x80) --cut;
      if (cut > 0 && static_cast<unsigned char>(buffer_[cut - 1]) >= 0xC0) n = cut - 1;
    }
    int wide = MultiByteToWideChar(CP_UTF8, 0, buffer_.data(), static_cast<int>(n), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, buffer_.data(), static_cast<int>(n), &text[0], wide);
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)));
    DWORD written = 0;
    if (wide > 0 && !WriteConsoleW(handle, text.data(), static_cast<DWORD>(wide), &written, nullptr)) {
      failed_ = true;
      error_ = "writing to the console failed";
    }
    buffer_.erase(0, n);
    return;
  }
#endif
  (void)all;
  if (std::fwrite(buffer_.data(), 1, n, file_) != n && !failed_) {
    failed_ = true;
    error_ = std::string("writing the report failed: ") + std::strerror(errno);
  }
  buffer_.erase(0, n);
}

// The destructor calls this again after an explicit call; by then the buffer is empty and file_ is
// null, so it just repeats the result.
bool Output::Finish() {
  Flush(true);
  if (file_ == nullptr) return !failed_;
  if ((std::fflush(file_) != 0 || (owned_ && std::fclose(file_) != 0)) && !failed_) {
    failed_ = true;
    error_ = std::string("writing the report failed: ") + std::strerror(errno);
  }
  file_ = nullptr;
  return !failed_;
}

bool Output::EnableColour() {
#ifdef _WIN32
  if (!console_) return false;
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)));
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) return false;
  // ENABLE_VIRTUAL_TERMINAL_PROCESSING: consoles before Windows 10 refuse it.
  return SetConsoleMode(handle, mode | 0x0004) != 0;
#else
  // True even without a terminal, so RunReport checks terminal() itself for "auto".
  return true;
#endif
}

int Output::TerminalColumns() const {
  if (!terminal_ || file_ == nullptr) return 0;
#ifdef _WIN32
  // The visible window, not the buffer: the buffer is often far wider.
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)));
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(handle, &info)) return 0;
  // Both edges are inclusive: columns 0 to 79 make 80.
  return info.srWindow.Right - info.srWindow.Left + 1;
#else
  struct winsize size;
  if (ioctl(fileno(file_), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
#endif
}

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
  return isatty(2) != 0;
#endif
}
