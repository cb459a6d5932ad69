# VEK.EXE stays small: one file of at most VEK_EXE_LIMIT bytes (120 KB with
# its tray menu, its windows and the working day; it was 96 KB before the
# working day's hours, pause, away time and hotkey). A static library drags
# in every object a symbol is taken from, so one call into a part of the C
# runtime or libstdc++ built with exceptions or printf makes the program
# tens of kilobytes larger: this catches it.
file(SIZE "${VEK_EXE}" size)
if(size GREATER VEK_EXE_LIMIT)
  message(FATAL_ERROR "VEK.EXE is ${size} bytes, more than ${VEK_EXE_LIMIT}")
endif()
message(STATUS "VEK.EXE is ${size} bytes (at most ${VEK_EXE_LIMIT})")
