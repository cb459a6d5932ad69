/* Holds a key combination on an X display, as another program's hotkey
 * would: a passive grab of KEYSYM with MODIFIERS (X11's mask, e.g. 12 for
 * Control+Mod1) on the root window, also with NumLock and CapsLock. Prints
 * "ready" once the X server has taken the grab, "pressed" for each press,
 * and runs until it is ended.
 * Built for the host by the end-to-end harness when the X headers exist. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: grabkey KEYSYM MODIFIERS\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "grabkey: cannot open the display\n");
    return 1;
  }
  KeySym symbol = XStringToKeysym(argv[1]);
  KeyCode code = XKeysymToKeycode(display, symbol);
  unsigned modifiers = (unsigned)strtoul(argv[2], NULL, 10);
  if (code == 0) {
    fprintf(stderr, "grabkey: no key for %s\n", argv[1]);
    return 1;
  }
  Window root = DefaultRootWindow(display);
  unsigned extras[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
  for (int i = 0; i < 4; ++i) {
    XGrabKey(display, code, modifiers | extras[i], root, True, GrabModeAsync, GrabModeAsync);
  }
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == KeyPress) {
      printf("pressed\n");
      fflush(stdout);
    }
  }
}
