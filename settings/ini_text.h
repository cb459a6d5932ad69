// IniText: the settings file's text in memory, read and edited by the rules of
// the Windows profile functions (the contract in profile.h).
//
// profile_ini.cpp is the caller: it reads the file's bytes, asks Lookup or
// ReadInt, or has Compose build the new text and puts that in place. Nothing
// here touches a file, so it builds on every platform and its tests run both
// natively and under Wine.
//
// The text is any bytes (`data` may be null when `size` is 0). Lines end with
// CR LF, LF or CR; a UTF-8 mark before the first line is skipped. Section and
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

}  // namespace IniText
