// The few pieces of the C++ runtime VEK.EXE needs, in place of the library's.
// VEK.EXE never throws: the layers it links are built without exceptions.
// Yet libstdc++'s operator new and its std::__throw_* helpers throw, and
// linking them brings in the whole exception runtime, tens of kilobytes
// more. Here they end the program instead: a failed allocation or
// a broken container invariant ends it as a crash would.
//
// The program's entry is here too, in place of the mingw runtime's start-up
// code (VEK.EXE links with -nostartfiles): that code serves what VEK.EXE
// never uses (argv, TLS callbacks, signal-style exception handlers, x87
// precision for long double, pseudo-relocations) and cost it some ten
// kilobytes. msvcrt.dll sets itself up when it is loaded; what is left is
// to run the static constructors, to run what they registered with atexit
// once WinMain returns, and to end through exit(), which flushes the files.
// atexit is our own: the library's is reached through a pseudo-relocation
// the start-up code would have applied (without it the call jumps into the
// import table), and the relocation code costs more than this table.
#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" void __main();             // libgcc: the static constructors, once
extern "C" void __set_app_type(int);  // msvcrt: how it reports a fatal error

namespace {
// The static destructors, each registered once; a handful in all.
constexpr int kAtExitSize = 32;
void (*g_atExit[kAtExitSize])();
int g_atExitCount = 0;
}  // namespace

extern "C" int atexit(void (*function)()) {
  if (g_atExitCount == kAtExitSize) return -1;
  g_atExit[g_atExitCount++] = function;
  return 0;
}

// The linker's bounds of the pseudo-relocations: none, as long as nothing
// the program links reaches a DLL's data.
extern "C" char __RUNTIME_PSEUDO_RELOC_LIST__[], __RUNTIME_PSEUDO_RELOC_LIST_END__[];

extern "C" void WinMainCRTStartup() {
  constexpr int kGuiApp = 2;  // a message box rather than stderr
  // Read through volatile: told apart as two objects, the two addresses
  // would be taken for different without a look.
  const char* volatile relocsEnd = __RUNTIME_PSEUDO_RELOC_LIST_END__;
  if (+__RUNTIME_PSEUDO_RELOC_LIST__ != relocsEnd) {
    // A build fault, not the user's: refused loudly rather than run astray.
    MessageBoxA(nullptr, "Built with pseudo-relocations its entry does not apply.", "VEK",
                MB_OK | MB_ICONERROR);
    ExitProcess(3);
  }
  __set_app_type(kGuiApp);
  __main();
  // WinMain reads neither its command line nor its show command.
  int code = WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWDEFAULT);
  // Last registered, first run, as the library does.
  while (g_atExitCount > 0) g_atExit[--g_atExitCount]();
  std::exit(code);
}

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace std {
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
}  // namespace std

void* operator new(std::size_t size) {
  void* memory = std::malloc(size != 0 ? size : 1);
  if (memory == nullptr) std::abort();
  return memory;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
