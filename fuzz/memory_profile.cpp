#include "memory_profile.h"

#include <cstring>
#include <string_view>

#include "ini_text.h"
#include "profile.h"

namespace memory_profile {

std::string& Text() {
  static std::string text;
  return text;
}

bool& WritesFail() {
  static bool fail = false;
  return fail;
}

}  // namespace memory_profile

using memory_profile::Text;

int ProfileReadString(const char* section, const char* key, const char* fallback, char* buffer,
                      int size, const char*) {
  if (buffer == nullptr || size <= 0) return 0;
  std::string_view value;
  if (!IniText::Lookup(Text().data(), Text().size(), section, key, value)) {
    value = IniText::FallbackValue(fallback);
  }
  size_t length = value.size() < static_cast<size_t>(size - 1) ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

int ProfileReadInt(const char* section, const char* key, int fallback, const char*) {
  return IniText::ReadInt(Text().data(), Text().size(), section, key, fallback);
}

bool ProfileWriteString(const char* section, const char* key, const char* value, const char*) {
  if (memory_profile::WritesFail()) return false;
  IniText::Bytes after;
  IniText::Edit edit =
      IniText::Compose(Text().data(), Text().size(), section, key, value, after);
  if (edit == IniText::Edit::Changed) Text().assign(after.view());
  return edit == IniText::Edit::Changed || edit == IniText::Edit::Unchanged;
}
