// Costs of one settings access through our INI layer, each next to the cost
// of merely reading the file's bytes once (fopen, fread, fclose): a read of
// one key should stay within a few times that. A changing write also pays for
// the durable replace (temporary file, fsync, rename), shown on its own. The
// text rules alone (IniText on bytes in memory) show what of each access is
// parsing and what is the file.
//
// Files: the program's own (5 keys in [VEK], Job0..Job9 in [Latest], a
// comment) and a hand-edited one of 1,000 keys with comments and blank lines.
// Argument 0 is the program's file, 1 the hand-edited one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "ini_text.h"
#include "profile.h"

namespace {

std::string ProgramsOwnFile() {
  std::string text =
      "; VEK keeps its options and state here\r\n"
      "[VEK]\r\n"
      "Silent=0\r\n"
      "Minutes=60\r\n"
      "LastCheck=1766390400\r\n"
      "QuitTime=1766394000\r\n"
      "LogFile=C:\\Users\\someone\\Documents\\VEK.LOG\r\n"
      "\r\n"
      "[Latest]\r\n";
  for (int i = 0; i < 10; ++i) {
    text += "Job" + std::to_string(i) + "=Answering the mail about release " +
            std::to_string(i) + "\r\n";
  }
  return text;
}

// Keys spread over 20 sections, [Latest] last so a read of Job9 walks the file.
std::string HandEditedFile() {
  std::string text = "; settings shared with other tools\n[VEK]\nSilent = 0\nMinutes = 45\n"
                     "LastCheck=1766390400\nQuitTime=1766394000\nLogFile=\"D:\\Logs\\vek.log\"\n\n";
  int keys = 5;
  for (int section = 0; keys < 990; ++section) {
    text += "[Tool" + std::to_string(section) + "]\n; tuned by hand\n";
    for (int i = 0; i < 50 && keys < 990; ++i, ++keys) {
      text += "Option" + std::to_string(i) + " = value number " + std::to_string(keys) + "\n";
    }
    text += "\n";
  }
  text += "[Latest]\n";
  for (int i = 0; i < 10; ++i) text += "Job" + std::to_string(i) + "=Reading\n";
  return text;
}

class BenchFolder {
 public:
  BenchFolder() {
    char name[] = "/tmp/vek-settings-bench-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~BenchFolder() {
    for (const char* file : {"/program.ini", "/hand.ini", "/copy.ini", "/copy.ini.tmp"}) {
      unlink((path_ + file).c_str());
    }
    rmdir(path_.c_str());
  }
  std::string File(int which) const { return path_ + (which == 0 ? "/program.ini" : "/hand.ini"); }
  std::string Copy() const { return path_ + "/copy.ini"; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

void Prepare(int which) {
  std::string text = which == 0 ? ProgramsOwnFile() : HandEditedFile();
  std::FILE* file = std::fopen(Folder().File(which).c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

void Label(benchmark::State& state) {
  state.SetLabel(state.range(0) == 0 ? "program's file" : "1,000 keys");
}

const std::string& Text(int which) {
  static const std::string texts[] = {ProgramsOwnFile(), HandEditedFile()};
  return texts[which];
}

void BM_ReadFileBytes(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  const std::string path = Folder().File(static_cast<int>(state.range(0)));
  static char buffer[1 << 20];
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    size_t n = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    benchmark::DoNotOptimize(n);
  }
  Label(state);
}
BENCHMARK(BM_ReadFileBytes)->Arg(0)->Arg(1);

void BM_ReadKey(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  const std::string path = Folder().File(static_cast<int>(state.range(0)));
  char buffer[80];
  for (auto _ : state) {
    int n = ProfileReadString("Latest", "Job9", "", buffer, sizeof buffer, path.c_str());
    benchmark::DoNotOptimize(n);
  }
  Label(state);
}
BENCHMARK(BM_ReadKey)->Arg(0)->Arg(1);

void BM_ReadInt(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  const std::string path = Folder().File(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProfileReadInt("VEK", "Silent", 0, path.c_str()));
  }
  Label(state);
}
BENCHMARK(BM_ReadInt)->Arg(0)->Arg(1);

// What the program does every heartbeat: a new "QuitTime" each time.
void BM_WriteKey(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  const std::string path = Folder().File(static_cast<int>(state.range(0)));
  long long mark = 1766394000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ProfileWriteString("VEK", "QuitTime", std::to_string(++mark).c_str(), path.c_str()));
  }
  Label(state);
}
BENCHMARK(BM_WriteKey)->Arg(0)->Arg(1);

// A write of the value already there: read and compare only.
void BM_WriteKeyUnchanged(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  const std::string path = Folder().File(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProfileWriteString("VEK", "QuitTime", "1766394000", path.c_str()));
  }
  Label(state);
}
BENCHMARK(BM_WriteKeyUnchanged)->Arg(0)->Arg(1);

// The floor under a changing write: the same bytes written to a temporary
// file, flushed to disk and renamed into place, the folder flushed, with no
// parsing at all.
void BM_DurableReplaceBytes(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  const std::string path = Folder().File(static_cast<int>(state.range(0)));
  static char buffer[1 << 20];
  std::FILE* file = std::fopen(path.c_str(), "rb");
  size_t size = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  const std::string copy = Folder().Copy();
  const std::string temporary = copy + ".tmp";
  for (auto _ : state) {
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(write(fd, buffer, size));
    fsync(fd);
    close(fd);
    rename(temporary.c_str(), copy.c_str());
    int folder = open(Folder().Path().c_str(), O_RDONLY | O_DIRECTORY);
    fsync(folder);
    close(folder);
  }
  Label(state);
}
BENCHMARK(BM_DurableReplaceBytes)->Arg(0)->Arg(1);

// --- The text rules alone, on the file's bytes in memory -----------------

// The last key of the file, as BM_ReadKey.
void BM_LookupText(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  std::string_view value;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IniText::Lookup(text.data(), text.size(), "Latest", "Job9", value));
    benchmark::DoNotOptimize(value);
  }
  Label(state);
}
BENCHMARK(BM_LookupText)->Arg(0)->Arg(1);

// The first key of the file, as BM_ReadInt.
void BM_ReadIntText(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(IniText::ReadInt(text.data(), text.size(), "VEK", "Silent", 0));
  }
  Label(state);
}
BENCHMARK(BM_ReadIntText)->Arg(0)->Arg(1);

// The new text of a heartbeat's write, as BM_WriteKey before the replace.
void BM_ComposeText(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  IniText::Bytes composed;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IniText::Compose(text.data(), text.size(), "VEK", "QuitTime",
                                              "1766394001", composed));
    benchmark::DoNotOptimize(composed.data());
  }
  Label(state);
}
BENCHMARK(BM_ComposeText)->Arg(0)->Arg(1);

}  // namespace
