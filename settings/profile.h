// The profile seam: the only way the program touches its settings file.
//
// SettingsFile (settings_file.cpp) is the sole caller. On every system our own
// INI layer reads and writes the file format of the Windows private-profile
// functions: profile_ini.cpp implements these three, ini_text.h holds the
// text rules in memory, profile_file.h the file side that reads the file and
// replaces it in one step (one per system). linux/README.md lists where the
// layer differs from the Windows functions, and why.
//
// Contract, as the Windows functions behave:
//  - Section and key names match without regard to ASCII case; names and values
//    are trimmed of surrounding blanks; one pair of matching quotes around a
//    value is removed; the first of duplicate keys wins.
//  - ProfileReadString copies at most size - 1 bytes and always terminates
//    (size 0 copies nothing). An absent file, section or key yields `fallback`
//    (a null fallback is the empty text); a key present with an empty value
//    yields the empty text. Returns the number of bytes copied.
//  - ProfileReadInt returns the value as a decimal integer, `fallback` when the
//    key is absent, 0 when the value holds no digits.
//  - ProfileWriteString creates the file, section and key as needed, updates a
//    key where it stands and keeps every other line. A later read returns the
//    value. Returns false when the file could not be written; nothing changed.
//    A write killed at any moment leaves the old or the new text.
//  - Values cross the seam in the program's text: the ANSI code page on
//    Windows, UTF-8 elsewhere (which matters only in a file with a mark).
// Nothing is cached or held open between calls.
#pragma once

int ProfileReadString(const char* section, const char* key, const char* fallback,
                      char* buffer, int size, const char* path);
int ProfileReadInt(const char* section, const char* key, int fallback, const char* path);
bool ProfileWriteString(const char* section, const char* key, const char* value,
                        const char* path);
