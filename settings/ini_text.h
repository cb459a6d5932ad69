// IniText: the settings file's text in memory, read and edited by the rules of
// the Windows profile functions (the contract in profile.h).
//
// profile_ini.cpp is the caller: it has the file side (profile_file.h) read
// the file's bytes, asks Lookup or ReadInt, or has Compose build the new text
// that the file side puts in place. Nothing here touches a file, so it builds
// on every platform and its tests run both natively and under Wine. Nothing
// here throws either: VEK.EXE links it without the C++ library's strings.
//
// The text is any bytes (`data` may be null when `size` is 0). Lines end with
// CR LF, LF or CR; a UTF-8 mark before the first line is skipped (a UTF-16
// file is read through FileText, below). Blanks are space, tab, VT, FF and
// Ctrl-Z (an old end-of-file mark). Section and key names end at a NUL, are
// trimmed of blanks and match without regard to ASCII case; only the first
// section of a name counts and the first of its keys wins, even a key on a
// line without '=' (it has no value: a read gives the fallback). The lines
// before the first header are the section of the empty name. A null name
// finds nothing.
#pragma once
#include <cstddef>
#include <string_view>

namespace IniText {

// Bytes built in memory: grows with malloc and never throws; a failed
// allocation marks it failed, and it takes no more bytes after that.
class Bytes {
 public:
  Bytes() = default;
  ~Bytes();
  Bytes(Bytes&& other) noexcept;
  Bytes& operator=(Bytes&& other) noexcept;
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;

  const char* data() const { return data_; }
  size_t size() const { return size_; }
  std::string_view view() const { return std::string_view(data_, size_); }
  bool failed() const { return failed_; }

  // Room for `capacity` bytes in all; false (and failed) without it.
  bool Reserve(size_t capacity);
  void Append(const char* bytes, size_t count);
  void Append(std::string_view text) { Append(text.data(), text.size()); }
  void Append(char c) { Append(&c, 1); }
  // `count` more bytes for the caller to fill, or null; ShrinkTo gives back
  // what it did not fill.
  char* Extend(size_t count);
  void ShrinkTo(size_t size);

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool failed_ = false;
};

// True when the section holds the key with a value; `value` then points into
// `data`: the value trimmed, cut at a NUL, one pair of matching quotes
// removed.
bool Lookup(const char* data, size_t size, const char* section, const char* key,
            std::string_view& value);

// The key's value as a decimal integer (0 without digits, clamped to the int
// range), or `fallback` when the key is absent.
int ReadInt(const char* data, size_t size, const char* section, const char* key, int fallback);

// What a read gives for an absent key: the fallback (null is the empty
// text) without its trailing spaces, though never shorter than one byte,
// and with one pair of matching quotes removed, as the Windows functions
// give it.
std::string_view FallbackValue(const char* fallback);

// Whether Compose takes these: no null, no blank key. The file side asks
// first, so a refused write touches no file at all.
bool WriteAccepted(const char* section, const char* key, const char* value);

enum class Edit {
  Changed,    // `text` holds the new text
  Unchanged,  // the key already has this value; `text` is left alone
  Refused,    // a null name or value, or a blank key; `text` is left alone
  Failed,     // no memory for the new text
};

// The text with the key set to `value` (trimmed). A key is updated where it
// stands, keeping its spelling and the blanks around '=' (a key on a line
// without '=' gets '=' and the value right after its name); a new key goes
// after the last line of its section that is not blank, a new section at the
// end (a key of the empty section name: among the lines before the first
// header). Lines written end with CR LF; every other byte is kept.
Edit Compose(const char* data, size_t size, const char* section, const char* key,
             const char* value, Bytes& text);

// A settings file's bytes as the text the rules above read. A file that
// starts with a UTF-16 mark (FF FE little-endian, FE FF big-endian) reads as
// its characters in UTF-8 behind a UTF-8 mark, the text of the Linux program;
// every other file is its bytes as they are, without a copy. Unicode()
// tells the two apart: a file with either mark holds characters, which a
// program whose text is a code page must convert.
//
// Reading UTF-16: a lone last byte is a character whose other half is
// missing and taken as zero. A unit DC80-DCFF standing alone is the byte
// 80-FF it stands for (below); any other unpaired half reads as the three
// bytes of its UTF-8 form, which a write puts back as three such units.
// Writing: the text goes back in the file's order behind its mark; each byte
// that is not part of a UTF-8 character becomes the lone unit DC00 + byte,
// so a value written reads back byte for byte whatever it holds.
class FileText {
 public:
  FileText(const char* data, size_t size);
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;

  // True when there was no memory to decode the file.
  bool failed() const { return decoded_.failed(); }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  bool Unicode() const;

  // The bytes of the file that holds `text` (Compose's result on this text);
  // failed() on them when memory ran out.
  Bytes FileBytes(Bytes&& text) const;

 private:
  enum class Encoding { Plain, Utf16Le, Utf16Be };
  Encoding encoding_ = Encoding::Plain;
  Bytes decoded_;
  const char* data_;
  size_t size_;
};

}  // namespace IniText
