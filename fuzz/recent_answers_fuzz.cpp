// Promotion of recent answers, on the real settings module over a text in
// memory. From an empty list the answers behave as a model list says: at most
// ten, distinct ignoring case, the newest first. From any hand-made file the
// promoted answer still comes first and the list never exceeds ten. Writes
// fail at times (a read-only file, a full disk): the list shown stays the
// same, and once writes work again the file holds it.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_text.h"
#include "memory_profile.h"
#include "recent_answers.h"
#include "settings_file.h"
#include "text.h"

namespace {

std::vector<std::string> Loaded(const RecentAnswers& recent) {
  RecentAnswers::List list = recent.Load();
  return std::vector<std::string>(list.entries, list.entries + list.count);
}

// The slots as the file holds them, up to the first empty one.
std::vector<std::string> Stored(const SettingsFile& settings) {
  std::vector<std::string> slots;
  for (int slot = 0; slot < RecentAnswers::kSlots; ++slot) {
    char key[] = "JobX";
    key[3] = static_cast<char>('0' + slot);
    char value[kAnswerSize];
    settings.ReadText(SettingsFile::kRecentSection, key, "", value, sizeof value);
    if (value[0] == '\0') break;
    slots.push_back(value);
  }
  return slots;
}

// The rule in a few lines: the answer first, its earlier copy (ignoring case)
// gone, the oldest dropped past ten.
void ModelPromote(std::vector<std::string>& model, const std::string& answer) {
  for (size_t i = 0; i < model.size(); ++i) {
    if (AsciiCompareNoCase(model[i].c_str(), answer.c_str()) == 0) {
      model.erase(model.begin() + static_cast<long>(i));
      break;
    }
  }
  model.insert(model.begin(), answer);
  if (model.size() > RecentAnswers::kSlots) model.pop_back();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  // A list of its own for each input, over the text in memory.
  const SettingsFile settings("memory.ini");
  memory_profile::WritesFail() = false;
  bool handMade = data.ConsumeBool();
  memory_profile::Text() = handMade ? data.ConsumeRandomLengthString(2000) : "";
  RecentAnswers recent(settings);
  std::vector<std::string> model;
  while (data.remaining_bytes() > 0) {
    std::string answer = fuzz_text::Value(data, 79);
    if (answer.empty()) continue;  // an empty answer hides the list by design
    memory_profile::WritesFail() = data.ConsumeIntegralInRange<int>(0, 3) == 0;
    recent.Promote(answer.c_str(), AsciiCompareNoCase);
    std::vector<std::string> list = Loaded(recent);
    if (list.empty() || list.size() > RecentAnswers::kSlots || list[0] != answer) {
      __builtin_trap();
    }
    if (!handMade) {
      ModelPromote(model, answer);
      if (list != model) __builtin_trap();
    }
  }
  // The file takes writes again: the next promotion puts the whole list in.
  memory_profile::WritesFail() = false;
  recent.Promote("last", AsciiCompareNoCase);
  std::vector<std::string> shown = Loaded(recent);
  if (shown.empty() || shown[0] != "last") __builtin_trap();
  if (Stored(settings) != shown) __builtin_trap();
  return 0;
}
