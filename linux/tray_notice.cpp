#include "tray_notice.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

constexpr int kPollMs = 100;
constexpr int kGap = 4;           // between the icon and the notice
constexpr int kTextWidth = 320;

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

TrayNotice::TrayNotice(const QString& title, const QString& text, quintptr iconWindow)
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      iconWindow_(iconWindow) {
  setObjectName(QStringLiteral("tray-notice"));
  // What a window list or a test finds it by; a tooltip window shows none.
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameShape(QFrame::Box);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
  setAutoFillBackground(true);

  auto* icon = new QLabel;
  const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize, iconSize));
  auto* heading = new QLabel(title);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  auto* body = new QLabel(text);
  body->setWordWrap(true);
  body->setFixedWidth(kTextWidth);
  for (QLabel* label : {heading, body}) label->setForegroundRole(QPalette::ToolTipText);

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(heading, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(body);

  // The click is taken from the window itself: while the prompt is open,
  // Qt holds back clicks from every other widget, even this tooltip.
  create();
  windowHandle()->installEventFilter(this);

  dockPoll_.setInterval(kPollMs);
  connect(&dockPoll_, &QTimer::timeout, this, &TrayNotice::OnDockPoll);
}

void TrayNotice::ShowBesideIcon() {
  dockPoll_.start();
  OnDockPoll();
}

void TrayNotice::OnDockPoll() {
  const QRect icon = IconOnScreen();
  if (icon.isEmpty() && ++polls_ * kPollMs < kDockWaitMs) return;
  dockPoll_.stop();
  ShowAt(icon);
}

// Asked of the X server each time: the tray's panel may have moved since.
// An icon still a child of the root window has not been taken in yet.
QRect TrayNotice::IconOnScreen() const {
  xcb_connection_t* c = Connection();
  if (c == nullptr || iconWindow_ == 0) return QRect();
  const auto window = static_cast<xcb_window_t>(iconWindow_);
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
  xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  QRect result;
  if (tree != nullptr && size != nullptr && tree->parent != tree->root) {
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, tree->root, 0, 0), nullptr);
    // The X server counts device pixels; Qt places windows in its own.
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    if (at != nullptr) {
      result = QRect(QPoint(qRound(at->dst_x / ratio), qRound(at->dst_y / ratio)),
                     QSize(qRound(size->width / ratio), qRound(size->height / ratio)));
    }
    std::free(at);
  }
  std::free(tree);
  std::free(size);
  return result;
}

// Below an icon in the upper half of the screen, above one in the lower
// half; as close to its middle as the screen allows. With no icon found,
// the corner of the screen where trays usually are.
void TrayNotice::ShowAt(const QRect& icon) {
  adjustSize();
  QScreen* screen = icon.isEmpty() ? QGuiApplication::primaryScreen()
                                   : QGuiApplication::screenAt(icon.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen->geometry();
  QPoint at;
  if (icon.isEmpty()) {
    at = QPoint(area.right() - width() - kGap, area.top() + kGap);
  } else {
    at.setX(icon.center().x() - width() / 2);
    at.setY(icon.center().y() < area.center().y() ? icon.bottom() + 1 + kGap
                                                  : icon.top() - height() - kGap);
  }
  at.setX(qBound(area.left(), at.x(), area.right() + 1 - width()));
  at.setY(qBound(area.top(), at.y(), area.bottom() + 1 - height()));
  move(at);
  show();
  QTimer::singleShot(kShownMs, this, &QWidget::close);
}

bool TrayNotice::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress) {
    close();
    return true;
  }
  return false;
}
