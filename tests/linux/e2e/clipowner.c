/* Puts one text on the clipboard of an X display, as a program the user
 * copied from would: owns CLIPBOARD and hands the text out (UTF-8) to
 * whoever pastes, until another owner takes over or it is ended. Prints
 * "ready" once it owns the selection. The text is argv[1], or with "-n N"
 * instead, N times "x" (a paste larger than anyone types).
 * Built for the host by the end-to-end harness when the X headers exist. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  char* text;
  if (argc == 3 && strcmp(argv[1], "-n") == 0) {
    size_t n = strtoul(argv[2], NULL, 10);
    text = malloc(n + 1);
    memset(text, 'x', n);
    text[n] = '\0';
  } else if (argc == 2) {
    text = argv[1];
  } else {
    fprintf(stderr, "usage: clipowner TEXT | clipowner -n COUNT\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "clipowner: cannot open the display\n");
    return 1;
  }
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  Atom targets = XInternAtom(display, "TARGETS", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom plain = XInternAtom(display, "text/plain;charset=utf-8", False);
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  if (XGetSelectionOwner(display, clipboard) != window) {
    fprintf(stderr, "clipowner: could not own the clipboard\n");
    return 1;
  }
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == SelectionClear) return 0;
    if (e.type != SelectionRequest) continue;
    XSelectionRequestEvent* request = &e.xselectionrequest;
    XSelectionEvent reply = {.type = SelectionNotify,
                             .display = display,
                             .requestor = request->requestor,
                             .selection = request->selection,
                             .target = request->target,
                             .property = request->property,
                             .time = request->time};
    if (reply.property == None) reply.property = request->target;
    if (request->target == targets) {
      Atom offered[] = {targets, utf8, plain, XA_STRING};
      XChangeProperty(display, request->requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                      (unsigned char*)offered, 4);
    } else if (request->target == utf8 || request->target == plain ||
               request->target == XA_STRING) {
      XChangeProperty(display, request->requestor, reply.property, request->target, 8,
                      PropModeReplace, (unsigned char*)text, (int)strlen(text));
    } else {
      reply.property = None;
    }
    XSendEvent(display, request->requestor, False, 0, (XEvent*)&reply);
    XFlush(display);
  }
}
