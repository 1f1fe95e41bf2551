#include "platform/win32/x11/message_box_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "platform/win32/quit_signals.h"

namespace quorvale::win32 {
namespace {

constexpr int kMargin = 16;
constexpr int kMinTextWidth = 240;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kPollMs = 100;  // how late a quit signal that came just before the wait is seen

// Every charset the text may need, from the server's core fonts: fixed first, then anything.
constexpr char kFontSetNames[] =
    "-misc-fixed-medium-r-normal--13-*-*-*-*-*-*-*,-*-fixed-medium-r-normal--*-*-*-*-*-*-*-*,"
    "-*-*-medium-r-normal--*-120-*-*-*-*-*-*,-*-*-*-*-*--*-*-*-*-*-*-*-*";

// Split at every line break; CR LF is one break.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

// A font set follows LC_CTYPE, and only a UTF-8 one lets it draw the whole of the text; the
// program's own locale comes back when the box has gone.
class Utf8CType {
 public:
  Utf8CType() {
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    saved_ = now != nullptr ? now : "C";
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  ~Utf8CType() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  Utf8CType(const Utf8CType&) = delete;
  Utf8CType& operator=(const Utf8CType&) = delete;

 private:
  std::string saved_;
};

// One character of UTF-8 text: its code point and its bytes. A broken sequence reads as one
// byte of code point 0xFFFD.
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 1;
};

Utf8Character NextCharacter(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return {0xFFFD, 1};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFD, 1};
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  return {code, length};
}

// The text with every character beyond Latin-1 as '?', in UTF-8 or in Latin-1 bytes.
std::string WithinLatin1(const std::string& text, bool as_utf8) {
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = NextCharacter(text, at);
    if (c.code > 0xFF) {
      kept += '?';
    } else if (as_utf8) {
      kept.append(text, at, c.length);
    } else {
      kept += static_cast<char>(c.code);
    }
    at += c.length;
  }
  return kept;
}

// The text's font: a font set where the server has one, else the core "fixed" font. A font set
// without a Unicode font draws the characters of a charset it has no font for as bytes of
// another's, so beyond Latin-1 it shows '?' then, as "fixed" does. With neither, the box still
// has its button.
class BoxFont {
 public:
  explicit BoxFont(Display* display) : display_(display) {
    if (XSupportsLocale()) OpenFontSet();
    if (set_ == nullptr) font_ = XLoadQueryFont(display, "fixed");
  }
  ~BoxFont() {
    if (set_ != nullptr) XFreeFontSet(display_, set_);
    if (font_ != nullptr) XFreeFont(display_, font_);
  }
  BoxFont(const BoxFont&) = delete;
  BoxFont& operator=(const BoxFont&) = delete;

  int Width(const std::string& s) const {
    const std::string shown = Shown(s);
    const int length = static_cast<int>(shown.size());
    if (set_ != nullptr) {
      XRectangle ink, logical;
      Xutf8TextExtents(set_, shown.c_str(), length, &ink, &logical);
      return logical.width;
    }
    return font_ != nullptr ? XTextWidth(font_, shown.c_str(), length) : 0;
  }
  int Ascent() const {
    if (set_ != nullptr) return -XExtentsOfFontSet(set_)->max_logical_extent.y;
    return font_ != nullptr ? font_->ascent : 12;
  }
  int LineHeight() const {
    if (set_ != nullptr) return XExtentsOfFontSet(set_)->max_logical_extent.height + 2;
    return font_ != nullptr ? font_->ascent + font_->descent + 2 : 14;
  }
  void Draw(Window window, GC gc, int x, int baseline, const std::string& s) const {
    const std::string shown = Shown(s);
    const int length = static_cast<int>(shown.size());
    if (set_ != nullptr) {
      Xutf8DrawString(display_, window, set_, gc, x, baseline, shown.c_str(), length);
    } else if (font_ != nullptr) {
      XSetFont(display_, gc, font_->fid);
      XDrawString(display_, window, gc, x, baseline, shown.c_str(), length);
    }
  }

 private:
  void OpenFontSet() {
    char** missing = nullptr;
    int missing_count = 0;
    char* fallback = nullptr;
    set_ = XCreateFontSet(display_, kFontSetNames, &missing, &missing_count, &fallback);
    for (int i = 0; i < missing_count; ++i) {
      if (std::string(missing[i]) == "ISO10646-1") latin1_only_ = true;
    }
    if (missing != nullptr) XFreeStringList(missing);
  }
  std::string Shown(const std::string& s) const {
    if (set_ != nullptr) return latin1_only_ ? WithinLatin1(s, true) : s;
    return WithinLatin1(s, false);
  }

  Display* display_;
  XFontSet set_ = nullptr;
  XFontStruct* font_ = nullptr;
  bool latin1_only_ = false;  // the set has no Unicode font
};

struct Layout {
  int width = 0;
  int height = 0;
  XRectangle button{};
};

Layout LayOut(const BoxFont& font, const std::vector<std::string>& lines) {
  int text_width = kMinTextWidth;
  for (const std::string& line : lines) text_width = std::max(text_width, font.Width(line));
  Layout layout;
  layout.width = text_width + 2 * kMargin;
  const int text_height = static_cast<int>(lines.size()) * font.LineHeight();
  layout.height = kMargin + text_height + kMargin + kButtonHeight + kMargin;
  layout.button = {static_cast<short>((layout.width - kButtonWidth) / 2),
                   static_cast<short>(kMargin + text_height + kMargin), kButtonWidth,
                   kButtonHeight};
  return layout;
}

void SetAtomProperty(Display* display, Window window, const char* name, const char* value) {
  Atom atom = XInternAtom(display, value, False);
  XChangeProperty(display, window, XInternAtom(display, name, False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&atom), 1);
}

// What a window manager reads: the caption, a fixed size, a dialog over its owner, whose process
// it is, and that a close is asked for rather than done.
void DescribeToWindowManager(Display* display, Window window, const Layout& layout,
                             const std::string& caption, unsigned long owner) {
  XStoreName(display, window, caption.c_str());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()),
                  static_cast<int>(caption.size()));
  XSizeHints* size = XAllocSizeHints();
  size->flags = PMinSize | PMaxSize;
  size->min_width = size->max_width = layout.width;
  size->min_height = size->max_height = layout.height;
  XSetWMNormalHints(display, window, size);
  XFree(size);
  SetAtomProperty(display, window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
  long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
  if (owner != 0) XSetTransientForHint(display, window, owner);
  Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &close, 1);
}

Window CreateBoxWindow(Display* display, const Layout& layout) {
  const int screen = DefaultScreen(display);
  const int x = std::max(0, (DisplayWidth(display, screen) - layout.width) / 2);
  const int y = std::max(0, (DisplayHeight(display, screen) - layout.height) / 2);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), x, y,
                          static_cast<unsigned>(layout.width), static_cast<unsigned>(layout.height),
                          0, BlackPixel(display, screen), WhitePixel(display, screen));
  XSelectInput(display, window,
               ExposureMask | KeyPressMask | ButtonReleaseMask | StructureNotifyMask);
  return window;
}

void Draw(Display* display, Window window, GC gc, const BoxFont& font,
          const std::vector<std::string>& lines, const Layout& layout) {
  XClearWindow(display, window);
  int baseline = kMargin + font.Ascent();
  for (const std::string& line : lines) {
    font.Draw(window, gc, kMargin, baseline, line);
    baseline += font.LineHeight();
  }
  const XRectangle& b = layout.button;
  XDrawRectangle(display, window, gc, b.x, b.y, b.width, b.height);
  const std::string ok = "OK";
  font.Draw(window, gc, b.x + (b.width - font.Width(ok)) / 2,
            b.y + (b.height + font.Ascent()) / 2 - 1, ok);
}

bool InButton(const XButtonEvent& click, const Layout& layout) {
  const XRectangle& b = layout.button;
  return click.button == Button1 && click.x >= b.x && click.x < b.x + b.width && click.y >= b.y &&
         click.y < b.y + b.height;
}

bool IsAnswerKey(XKeyEvent& key) {
  const KeySym symbol = XLookupKeysym(&key, 0);
  return symbol == XK_Return || symbol == XK_KP_Enter || symbol == XK_Escape || symbol == XK_space;
}

struct Box {
  Display* display;
  Window window;
  GC gc;
  const BoxFont& font;
  const std::vector<std::string>& lines;
  Layout layout;
  Atom close;
  bool destroyed = false;
};

// Whether the event answers the box; an exposure is drawn on the way.
bool Answers(Box& box, XEvent& event) {
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0) {
        Draw(box.display, box.window, box.gc, box.font, box.lines, box.layout);
      }
      return false;
    case ButtonRelease:
      return InButton(event.xbutton, box.layout);
    case KeyPress:
      return IsAnswerKey(event.xkey);
    case ClientMessage:
      return static_cast<Atom>(event.xclient.data.l[0]) == box.close;
    case DestroyNotify:
      box.destroyed = event.xdestroywindow.window == box.window;
      return box.destroyed;
    default:
      return false;
  }
}

// A quit signal interrupts the poll, and is the close request of this window as of every other.
void WaitForAnswer(Box& box) {
  for (;;) {
    while (XPending(box.display) > 0) {
      XEvent event;
      XNextEvent(box.display, &event);
      if (Answers(box, event)) return;
    }
    if (QuitSignalCame()) return;
    pollfd connection{ConnectionNumber(box.display), POLLIN, 0};
    poll(&connection, 1, kPollMs);
  }
}

}  // namespace

bool ShowX11MessageBox(const std::string& caption, const std::string& text, unsigned long owner) {
  const Utf8CType ctype;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  {
    const BoxFont font(display);
    const std::vector<std::string> lines = LinesOf(text);
    const Layout layout = LayOut(font, lines);
    const Window window = CreateBoxWindow(display, layout);
    DescribeToWindowManager(display, window, layout, caption, owner);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
    XMapRaised(display, window);
    Box box{
        display, window, gc, font, lines, layout, XInternAtom(display, "WM_DELETE_WINDOW", False)};
    WaitForAnswer(box);
    XFreeGC(display, gc);
    if (!box.destroyed) XDestroyWindow(display, window);
  }
  XCloseDisplay(display);
  return true;
}

}  // namespace quorvale::win32
