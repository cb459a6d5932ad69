// IniText: the settings file's text in memory, read and edited by the rules of
// the Windows profile functions (the contract in profile.h).
//
// profile_ini.cpp is the caller: it reads the file's bytes, asks Lookup or
// ReadInt, or has Compose build the new text and puts that in place. Nothing
// here touches a file, so it builds on every platform and its tests run both
// natively and under Wine.
//
// The text is any bytes (`data` may be null when `size` is 0). Lines end with
// CR LF, LF or CR; a UTF-8 mark before the first line is skipped (a UTF-16
// file is read through FileText, below). Section and
// key names are trimmed of blanks and match without regard to ASCII case; only
// the first section of a name counts and the first of its keys wins. A null
// name finds nothing.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace IniText {

// True when the section holds the key; `value` then points into `data`: the
// value trimmed, cut at a NUL, one pair of matching quotes removed.
bool Lookup(const char* data, size_t size, const char* section, const char* key,
            std::string_view& value);

// The key's value as a decimal integer (0 without digits, clamped to the int
// range), or `fallback` when the key is absent.
int ReadInt(const char* data, size_t size, const char* section, const char* key, int fallback);

// Whether Compose takes these: no null, no blank name. The file side asks
// first, so a refused write touches no file at all.
bool WriteAccepted(const char* section, const char* key, const char* value);

enum class Edit {
  Changed,    // `text` holds the new text
  Unchanged,  // the key already has this value; `text` is left alone
  Refused,    // a null or blank name, or a null value; `text` is left alone
};

// The text with the key set to `value` (trimmed). A key is updated where it
// stands, keeping its spelling and the blanks around '='; a new key goes
// after the last line of its section, a new section at the end. Lines written
// end with CR LF; every other byte is kept.
Edit Compose(const char* data, size_t size, const char* section, const char* key,
             const char* value, std::string& text);

// A settings file's bytes as the text the rules above read. A file that
// starts with a UTF-16 mark (FF FE little-endian, FE FF big-endian) reads as
// its characters in UTF-8 behind a UTF-8 mark, the text of the Linux program;
// every other file is its bytes as they are, without a copy.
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
  FileText(const char* data, size_t size);  // may throw std::bad_alloc
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;

  const char* data() const { return data_; }
  size_t size() const { return size_; }

  // The bytes of the file that holds `text` (Compose's result on this text).
  std::string FileBytes(std::string&& text) const;  // may throw std::bad_alloc

 private:
  enum class Encoding { Bytes, Utf16Le, Utf16Be };
  Encoding encoding_ = Encoding::Bytes;
  std::string decoded_;
  const char* data_;
  size_t size_;
};

}  // namespace IniText
