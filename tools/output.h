// Where a report goes: standard output or a file, always as UTF-8. On a
// Windows console the text is handed over as UTF-16 (WriteConsoleW), the
// one way every console shows it right whatever its code page; redirected,
// it stays UTF-8 bytes, as on Linux.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class Output {
 public:
  static std::unique_ptr<Output> ToStandardOutput();
  // Creates or replaces the file with the first text written, so that a run
  // that has nothing to write leaves an existing file alone.
  static std::unique_ptr<Output> ToFile(const std::string& path);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Write(std::string_view text);
  // Writes what is left and closes; false, with `error`, when anything could
  // not be written.
  bool Finish();
  const std::string& error() const { return error_; }
  bool terminal() const { return terminal_; }
  // The terminal's width in columns; 0 when it is no terminal or says none.
  int TerminalColumns() const;
  // Readies the terminal for colour escapes (Windows needs it asked for);
  // false when it cannot show them.
  bool EnableColour();

 private:
  Output(std::FILE* file, bool owned);
  void Flush(bool all);
  bool Open();

  std::FILE* file_;
  bool owned_;
  bool terminal_ = false;
#ifdef _WIN32
  bool console_ = false;  // a console: written as UTF-16
#endif
  bool failed_ = false;
  std::string buffer_;
  std::string path_;  // a file not opened yet
  std::string error_;
};

// Whether the standard error stream is a terminal (for the colour of notices).
bool StandardErrorIsTerminal();
