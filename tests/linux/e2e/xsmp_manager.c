/* A small X session manager for the end-to-end tests: it speaks XSMP as a
 * desktop's session manager does, so the program's own session handling
 * (Qt's, on libSM) is what the test sees.
 *
 *   xsmp_manager ADDRESS_FILE
 *
 * Listens on a local ICE socket and writes its address (the value for
 * SESSION_MANAGER) to ADDRESS_FILE. It registers every client and, as the
 * protocol asks for a new one, sends it a first SaveYourself (local, no
 * shutdown). SIGUSR1 ends the session: SaveYourself with shutdown (both
 * kinds, any interaction), and once every client is done, Die. It prints
 * one line per event on stdout:
 *   registered ID
 *   save-yourself shutdown=0|1
 *   property NAME VALUE...     (a CARD8 as a number)
 *   save-yourself-done success=0|1
 *   die
 *   closed ID
 */
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define MAX_CLIENTS 8
#define MAX_LISTEN 8

typedef struct {
  SmsConn sms;
  IceConn ice;
  char* id;
  int saving; /* a SaveYourself of the shutdown is under way */
} Client;

static Client clients[MAX_CLIENTS];
static int shutdown_pipe[2];
static int shutting_down;

static void OnUsr1(int sig) {
  (void)sig;
  char byte = 1;
  if (write(shutdown_pipe[1], &byte, 1) < 0) { /* one byte is enough */ }
}

static Client* Find(SmsConn sms) {
  for (int i = 0; i < MAX_CLIENTS; ++i)
    if (clients[i].sms == sms) return &clients[i];
  return NULL;
}

static Client* FindIce(IceConn ice) {
  for (int i = 0; i < MAX_CLIENTS; ++i)
    if (clients[i].ice == ice) return &clients[i];
  return NULL;
}

static void Drop(Client* c) {
  printf("closed %s\n", c->id ? c->id : "-");
  if (c->sms) SmsCleanUp(c->sms);
  IceSetShutdownNegotiation(c->ice, False);
  IceCloseConnection(c->ice);
  free(c->id);
  memset(c, 0, sizeof *c);
}

static void DieIfAllSaved(void) {
  if (!shutting_down) return;
  for (int i = 0; i < MAX_CLIENTS; ++i)
    if (clients[i].sms && clients[i].saving) return;
  for (int i = 0; i < MAX_CLIENTS; ++i)
    if (clients[i].sms) SmsDie(clients[i].sms);
  printf("die\n");
  shutting_down = 0;
}

static Status RegisterClient(SmsConn sms, SmPointer data, char* previous) {
  (void)data;
  Client* c = Find(sms);
  free(previous);
  c->id = SmsGenerateClientID(sms);
  SmsRegisterClientReply(sms, c->id);
  printf("registered %s\n", c->id);
  /* What the protocol asks of a manager for a client new to the session. */
  SmsSaveYourself(sms, SmSaveLocal, False, SmInteractStyleNone, False);
  printf("save-yourself shutdown=0\n");
  return 1;
}

static void InteractRequest(SmsConn sms, SmPointer data, int type) {
  (void)data, (void)type;
  SmsInteract(sms);
}

static void InteractDone(SmsConn sms, SmPointer data, Bool cancel) {
  (void)sms, (void)data;
  printf("interact-done cancel=%d\n", cancel ? 1 : 0);
}

static void SaveYourselfRequest(SmsConn sms, SmPointer data, int type, Bool shutdown, int style,
                                Bool fast, Bool global) {
  (void)data, (void)type, (void)shutdown, (void)style, (void)fast, (void)global;
  SmsSaveYourself(sms, SmSaveLocal, False, SmInteractStyleNone, False);
}

static void Phase2Request(SmsConn sms, SmPointer data) {
  (void)data;
  SmsSaveYourselfPhase2(sms);
}

static void SaveYourselfDone(SmsConn sms, SmPointer data, Bool success) {
  (void)data;
  printf("save-yourself-done success=%d\n", success ? 1 : 0);
  Client* c = Find(sms);
  if (c) c->saving = 0;
  DieIfAllSaved();
}

static void CloseConnection(SmsConn sms, SmPointer data, int count, char** reasons) {
  (void)data;
  SmFreeReasons(count, reasons);
  Client* c = Find(sms);
  if (c) Drop(c);
}

static void SetProperties(SmsConn sms, SmPointer data, int count, SmProp** props) {
  (void)sms, (void)data;
  for (int i = 0; i < count; ++i) {
    SmProp* p = props[i];
    printf("property %s", p->name);
    for (int v = 0; v < p->num_vals; ++v) {
      /* Qt sends a CARD8 in the bytes of an int: its first byte counts. */
      if (strcmp(p->type, SmCARD8) == 0 && p->vals[v].length >= 1) {
        printf(" %d", *(unsigned char*)p->vals[v].value);
      } else {
        printf(" %.*s", p->vals[v].length, (char*)p->vals[v].value);
      }
    }
    printf("\n");
    SmFreeProperty(p);
  }
  free(props);
}

static void DeleteProperties(SmsConn sms, SmPointer data, int count, char** names) {
  (void)sms, (void)data;
  for (int i = 0; i < count; ++i) free(names[i]);
  free(names);
}

static void GetProperties(SmsConn sms, SmPointer data) {
  (void)data;
  SmsReturnProperties(sms, 0, NULL);
}

static Status NewClient(SmsConn sms, SmPointer data, unsigned long* mask, SmsCallbacks* cb,
                        char** failure) {
  (void)data, (void)failure;
  Client* c = FindIce(SmsGetIceConnection(sms));
  if (c == NULL) return 0;
  c->sms = sms;
  memset(cb, 0, sizeof *cb);
  cb->register_client.callback = RegisterClient;
  cb->interact_request.callback = InteractRequest;
  cb->interact_done.callback = InteractDone;
  cb->save_yourself_request.callback = SaveYourselfRequest;
  cb->save_yourself_phase2_request.callback = Phase2Request;
  cb->save_yourself_done.callback = SaveYourselfDone;
  cb->close_connection.callback = CloseConnection;
  cb->set_properties.callback = SetProperties;
  cb->delete_properties.callback = DeleteProperties;
  cb->get_properties.callback = GetProperties;
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
          SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
          SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
  return 1;
}

/* A client gone is an event, not a reason to end (libICE's default). */
static void KeepRunning(IceConn ice) { (void)ice; }

/* Local test sockets only: any client that reaches them may connect. */
static Bool AnyHost(char* host) {
  (void)host;
  return True;
}

static void BeginShutdown(void) {
  shutting_down = 1;
  for (int i = 0; i < MAX_CLIENTS; ++i) {
    if (!clients[i].sms) continue;
    clients[i].saving = 1;
    SmsSaveYourself(clients[i].sms, SmSaveBoth, True, SmInteractStyleAny, False);
    printf("save-yourself shutdown=1\n");
  }
  DieIfAllSaved();
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: xsmp_manager ADDRESS_FILE\n");
    return 2;
  }
  setvbuf(stdout, NULL, _IOLBF, 0);
  IceSetIOErrorHandler(KeepRunning);
  char error[256];
  if (!SmsInitialize("vek-tests", "1.0", NewClient, NULL, AnyHost, sizeof error, error)) {
    fprintf(stderr, "xsmp_manager: %s\n", error);
    return 1;
  }
  int count;
  IceListenObj* listen;
  if (!IceListenForConnections(&count, &listen, sizeof error, error)) {
    fprintf(stderr, "xsmp_manager: %s\n", error);
    return 1;
  }
  if (count > MAX_LISTEN) count = MAX_LISTEN;
  for (int i = 0; i < count; ++i) IceSetHostBasedAuthProc(listen[i], AnyHost);
  /* Only the local socket: the tests run on one machine. */
  char* ids = IceComposeNetworkIdList(count, listen);
  char* local = NULL;
  for (char* id = strtok(ids, ","); id; id = strtok(NULL, ","))
    if (strncmp(id, "local/", 6) == 0) local = id;
  if (local == NULL) {
    fprintf(stderr, "xsmp_manager: no local socket\n");
    return 1;
  }
  char temp[4096];
  snprintf(temp, sizeof temp, "%s.new", argv[1]);
  FILE* out = fopen(temp, "w");
  if (!out || fprintf(out, "%s\n", local) < 0 || fclose(out) != 0 || rename(temp, argv[1]) != 0) {
    fprintf(stderr, "xsmp_manager: cannot write %s\n", argv[1]);
    return 1;
  }

  if (pipe(shutdown_pipe) != 0) return 1;
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnUsr1;
  sigaction(SIGUSR1, &action, NULL);

  for (;;) {
    struct pollfd fds[MAX_LISTEN + MAX_CLIENTS + 1];
    Client* owner[MAX_LISTEN + MAX_CLIENTS + 1];
    int n = 0;
    for (int i = 0; i < count; ++i, ++n) {
      fds[n].fd = IceGetListenConnectionNumber(listen[i]);
      fds[n].events = POLLIN;
      owner[n] = NULL;
    }
    fds[n].fd = shutdown_pipe[0];
    fds[n].events = POLLIN;
    owner[n++] = NULL;
    for (int i = 0; i < MAX_CLIENTS; ++i) {
      if (!clients[i].ice) continue;
      fds[n].fd = IceConnectionNumber(clients[i].ice);
      fds[n].events = POLLIN;
      owner[n++] = &clients[i];
    }
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    for (int k = 0; k < n; ++k) {
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (k < count) {
        IceAcceptStatus status;
        IceConn ice = IceAcceptConnection(listen[k], &status);
        if (ice == NULL) continue;
        IceConnectStatus state;
        while ((state = IceConnectionStatus(ice)) == IceConnectPending) {
          if (IceProcessMessages(ice, NULL, NULL) == IceProcessMessagesIOError) break;
        }
        Client* c = FindIce(NULL);
        if (state != IceConnectAccepted || c == NULL) {
          IceCloseConnection(ice);
        } else {
          c->ice = ice;
        }
      } else if (k == count) {
        char byte;
        if (read(shutdown_pipe[0], &byte, 1) == 1) BeginShutdown();
      } else if (owner[k]->ice) {
        IceConn ice = owner[k]->ice;
        if (IceProcessMessages(ice, NULL, NULL) == IceProcessMessagesIOError) Drop(owner[k]);
      }
    }
  }
}
