# VEK.EXE stays small: one file of at most VEK_EXE_LIMIT bytes (96 KB with
# its tray menu and windows). A static
# library drags in every object a symbol is taken from, so one std::string
# in a layer below the front end makes the program five times larger.
file(SIZE "${VEK_EXE}" size)
if(size GREATER VEK_EXE_LIMIT)
  message(FATAL_ERROR "VEK.EXE is ${size} bytes, more than ${VEK_EXE_LIMIT}")
endif()
message(STATUS "VEK.EXE is ${size} bytes (at most ${VEK_EXE_LIMIT})")
