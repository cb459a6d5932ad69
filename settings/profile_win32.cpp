// The profile seam on Windows: the system's own private-profile functions.
// The one file of the settings module that includes <windows.h>.
#include "profile.h"

#include <windows.h>

int ProfileReadString(const char* section, const char* key, const char* fallback,
                      char* buffer, int size, const char* path) {
  // A negative size would reach the function as a huge unsigned one.
  if (buffer == nullptr || size <= 0) return 0;
  return static_cast<int>(GetPrivateProfileStringA(section, key, fallback, buffer,
                                                   static_cast<DWORD>(size), path));
}

int ProfileReadInt(const char* section, const char* key, int fallback, const char* path) {
  return static_cast<int>(GetPrivateProfileIntA(section, key, fallback, path));
}

bool ProfileWriteString(const char* section, const char* key, const char* value,
                        const char* path) {
  return WritePrivateProfileStringA(section, key, value, path) != FALSE;
}
