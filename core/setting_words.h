// Small readers for values a person types into the settings file: blanks
// around parts trimmed, ASCII letters compared without regard to case.
#pragma once
#include <string_view>

namespace SettingWords {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool Same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Whether `whole` begins with `start`.
inline bool BeginsWith(std::string_view whole, std::string_view start) {
  return start.size() <= whole.size() && Same(whole.substr(0, start.size()), start);
}

// The trimmed parts of a text between separators: "a, ,b" gives "a", ""
// and "b", and an empty text one empty part.
class Parts {
 public:
  Parts(std::string_view text, char separator) : rest_(text), separator_(separator) {}
  bool Next(std::string_view* part) {
    if (done_) return false;
    std::size_t at = rest_.find(separator_);
    if (at == std::string_view::npos) {
      *part = Trim(rest_);
      done_ = true;
    } else {
      *part = Trim(rest_.substr(0, at));
      rest_.remove_prefix(at + 1);
    }
    return true;
  }

 private:
  std::string_view rest_;
  char separator_;
  bool done_ = false;
};

}  // namespace SettingWords
