// The profile seam over our own INI layer, on every system: the text rules
// of IniText (ini_text.h) on the bytes the file side (profile_file.h) reads
// and puts in place. VEK.EXE and the Linux program read and write the same
// file the same way; where that differs from the Windows functions,
// linux/README.md has the table.
#include "profile.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "ini_text.h"
#include "profile_file.h"

namespace {

// As much of the value as fits, terminated; its length.
int Copy(std::string_view value, char* buffer, int size) {
  size_t length = value.size();
  if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
  if (length > 0) std::memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

int CopyFallback(const char* fallback, char* buffer, int size) {
  return Copy(IniText::FallbackValue(fallback), buffer, size);
}

struct WriteRequest {
  const char* section;
  const char* key;
  const char* value;
};

IniText::Edit ComposeWrite(const char* data, size_t size, void* context, IniText::Bytes& bytes) {
  const WriteRequest& request = *static_cast<const WriteRequest*>(context);
  IniText::FileText text(data, size);
  if (text.failed()) return IniText::Edit::Failed;
  const char* value = request.value;
  IniText::Bytes characters;
  if (text.Unicode()) {
    if (!ProfileFile::FileCharacters(value, characters)) return IniText::Edit::Failed;
    characters.Append('\0');
    if (characters.failed()) return IniText::Edit::Failed;
    value = characters.data();
  }
  IniText::Bytes composed;
  IniText::Edit edit =
      IniText::Compose(text.data(), text.size(), request.section, request.key, value, composed);
  if (edit != IniText::Edit::Changed) return edit;
  bytes = text.FileBytes(std::move(composed));
  return bytes.failed() ? IniText::Edit::Failed : IniText::Edit::Changed;
}

}  // namespace

int ProfileReadString(const char* section, const char* key, const char* fallback,
                      char* buffer, int size, const char* path) {
  if (buffer == nullptr || size <= 0) return 0;
  IniText::Bytes file;
  if (ProfileFile::Read(path, file) != ProfileFile::Load::Loaded) {
    return CopyFallback(fallback, buffer, size);
  }
  // A file too big to decode reads as absent.
  IniText::FileText text(file.data(), file.size());
  std::string_view value;
  if (text.failed() || !IniText::Lookup(text.data(), text.size(), section, key, value)) {
    return CopyFallback(fallback, buffer, size);
  }
  if (!text.Unicode()) return Copy(value, buffer, size);
  IniText::Bytes converted;
  if (!ProfileFile::ProgramText(value, converted)) return CopyFallback(fallback, buffer, size);
  return Copy(converted.view(), buffer, size);
}

int ProfileReadInt(const char* section, const char* key, int fallback, const char* path) {
  IniText::Bytes file;
  if (ProfileFile::Read(path, file) != ProfileFile::Load::Loaded) return fallback;
  IniText::FileText text(file.data(), file.size());
  if (text.failed()) return fallback;
  return IniText::ReadInt(text.data(), text.size(), section, key, fallback);
}

bool ProfileWriteString(const char* section, const char* key, const char* value,
                        const char* path) {
  if (path == nullptr || !IniText::WriteAccepted(section, key, value)) return false;
  WriteRequest request = {section, key, value};
  return ProfileFile::Update(path, ComposeWrite, &request);
}
