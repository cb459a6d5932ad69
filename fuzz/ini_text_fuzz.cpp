// The INI text rules under any file's bytes, read as the INI layer reads them
// (a UTF-16 file decoded, and written back in its encoding): a key written
// reads back as written, no other key changes, and the text read from the
// written file is the text that was composed.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_text.h"
#include "ini_text.h"

namespace {

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The value a read gives, or a marker for an absent key.
std::string Read(const std::string& text, const std::string& section, const std::string& key) {
  std::string_view value;
  if (!IniText::Lookup(text.data(), text.size(), section.c_str(), key.c_str(), value)) {
    return "<absent>";
  }
  return std::string(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::string section = fuzz_text::Name(data);
  const std::string key = fuzz_text::Name(data);
  const std::string value = fuzz_text::Value(data, 300);
  const std::string otherSection = fuzz_text::Name(data);
  const std::string otherKey = fuzz_text::Name(data);
  const std::string file = data.ConsumeRemainingBytesAsString();

  const IniText::FileText before(file.data(), file.size());
  const std::string text(before.data(), before.size());
  const std::string otherBefore = Read(text, otherSection, otherKey);
  IniText::Bytes built;
  IniText::Edit edit = IniText::Compose(text.data(), text.size(), section.c_str(), key.c_str(),
                                        value.c_str(), built);
  if (edit == IniText::Edit::Refused || edit == IniText::Edit::Failed) __builtin_trap();
  if (edit == IniText::Edit::Unchanged) built.Append(text);
  const std::string composed(built.view());

  const IniText::Bytes writtenBytes = before.FileBytes(std::move(built));
  const std::string written(writtenBytes.view());
  const IniText::FileText reread(written.data(), written.size());
  const std::string after(reread.data(), reread.size());
  if (after != composed) __builtin_trap();

  if (Read(after, section, key) != value) __builtin_trap();
  bool same = SameName(section, otherSection) && SameName(key, otherKey);
  if (!same && Read(after, otherSection, otherKey) != otherBefore) __builtin_trap();
  // Writing the same value again changes nothing.
  IniText::Bytes again;
  if (IniText::Compose(after.data(), after.size(), section.c_str(), key.c_str(), value.c_str(),
                       again) != IniText::Edit::Unchanged) {
    __builtin_trap();
  }
  return 0;
}
