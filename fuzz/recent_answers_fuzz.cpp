// Promotion of recent answers, on the real settings module over a text in
// memory. From an empty list the answers behave as a model list says: at most
// ten, distinct ignoring case, the newest first. From any hand-made file the
// promoted answer still comes first and the list never exceeds ten.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_text.h"
#include "memory_profile.h"
#include "recent_answers.h"
#include "settings_file.h"
#include "text.h"

namespace {

std::vector<std::string> Loaded() {
  RecentAnswers::List list = RecentAnswers::Load();
  return std::vector<std::string>(list.entries, list.entries + list.count);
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
  SettingsFile::UsePath("memory.ini");
  bool handMade = data.ConsumeBool();
  memory_profile::Text() = handMade ? data.ConsumeRandomLengthString(2000) : "";
  std::vector<std::string> model;
  while (data.remaining_bytes() > 0) {
    std::string answer = fuzz_text::Value(data, 79);
    if (answer.empty()) continue;  // an empty answer hides the list by design
    RecentAnswers::Promote(answer.c_str(), AsciiCompareNoCase);
    std::vector<std::string> list = Loaded();
    if (list.empty() || list.size() > RecentAnswers::kSlots || list[0] != answer) {
      __builtin_trap();
    }
    if (!handMade) {
      ModelPromote(model, answer);
      if (list != model) __builtin_trap();
    }
  }
  return 0;
}
