// Draws the program's picture, a 128 x 128 cat, and writes it as a 24-bit Windows bitmap.
//
// The cat map folds this picture and brings it back after 96 steps, so the picture is built to
// make that visible: bold flat colours on a contrasting ground, a clearly lopsided layout (a mirror
// image or a half-turn must look wrong), and 1-pixel details that only come back if every pixel
// does. Everything is integer arithmetic, so the output is the same byte for byte everywhere.

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSize = 128;

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kSky{0, 0, 255};
constexpr Rgb kFur{255, 128, 0};
constexpr Rgb kTabby{128, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kPink{255, 0, 128};
constexpr Rgb kEye{0, 255, 0};
constexpr Rgb kYarn{255, 0, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kGrass{0, 192, 0};

// Row 0 is the top row, as the texture sees it; the writer turns it bottom-up.
class Canvas {
 public:
  void Plot(int x, int y, Rgb colour) {
    if (x >= 0 && x < kSize && y >= 0 && y < kSize) pixels_[Index(x, y)] = colour;
  }
  Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }

 private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * kSize + x); }
  std::array<Rgb, kSize * kSize> pixels_{};
};

struct Point {
  int x, y;
};

// Pixel centres are the integer points; a shape holds the centres inside or on its border.
struct Ellipse {
  int cx, cy, rx, ry;
  bool Contains(int x, int y) const {
    const std::int64_t dx = x - cx, dy = y - cy;
    const std::int64_t a = rx, b = ry;
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
  }
};

struct Triangle {
  Point a, b, c;
  bool Contains(int x, int y) const {
    const int e0 = Edge(a, b, x, y), e1 = Edge(b, c, x, y), e2 = Edge(c, a, x, y);
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
  }
  static int Edge(Point p, Point q, int x, int y) {
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
  }
};

struct Rect {
  int x0, y0, x1, y1;  // inclusive
  bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A paint gives the colour of each covered pixel, so one shape can carry a pattern.
template <typename Shape, typename Paint>
void Fill(Canvas& canvas, const Shape& shape, Paint paint) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (shape.Contains(x, y)) canvas.Plot(x, y, paint(x, y));
    }
  }
}

auto Solid(Rgb colour) {
  return [colour](int, int) { return colour; };
}

// True modulo, so the stripes keep their rhythm on both sides of the diagonal x = y.
int Mod(int value, int period) { return ((value % period) + period) % period; }

auto DiagonalStripes(Rgb base, Rgb stripe, int period, int width) {
  return [=](int x, int y) { return Mod(x - y, period) < width ? stripe : base; };
}

auto Checker(Rgb first, Rgb second) {
  return [=](int x, int y) { return Mod(x + y, 2) == 0 ? first : second; };
}

// Bresenham, every step one pixel: a 1-pixel line that is easy to follow through the folding.
template <typename Stamp>
void Trace(Point from, Point to, Stamp stamp) {
  const int dx = to.x > from.x ? to.x - from.x : from.x - to.x;
  const int dy = to.y > from.y ? from.y - to.y : to.y - from.y;
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  for (Point p = from;;) {
    stamp(p.x, p.y);
    if (p.x == to.x && p.y == to.y) return;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, p.x += sx;
    if (twice <= dx) error += dx, p.y += sy;
  }
}

void Line(Canvas& canvas, Point from, Point to, Rgb colour) {
  Trace(from, to, [&](int x, int y) { canvas.Plot(x, y, colour); });
}

void ThickLine(Canvas& canvas, Point from, Point to, int radius, Rgb colour) {
  Trace(from, to, [&](int x, int y) {
    const Ellipse dot{x, y, radius, radius};
    for (int v = y - radius; v <= y + radius; ++v) {
      for (int u = x - radius; u <= x + radius; ++u) {
        if (dot.Contains(u, v)) canvas.Plot(u, v, colour);
      }
    }
  });
}

// A 5-row pixel font for the few letters the picture writes; '#' is ink.
std::vector<std::string_view> Glyph(char letter) {
  switch (letter) {
    case 'M':
      return {"#...#", "##.##", "#.#.#", "#...#", "#...#"};
    case 'E':
      return {"####", "#...", "###.", "#...", "####"};
    case 'O':
      return {".##.", "#..#", "#..#", "#..#", ".##."};
    case 'W':
      return {"#...#", "#...#", "#.#.#", "##.##", "#...#"};
    default:
      return {};
  }
}

void Text(Canvas& canvas, Point origin, std::string_view text, Rgb ink) {
  int x = origin.x;
  for (const char letter : text) {
    const auto rows = Glyph(letter);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
        if (rows[row][col] == '#') canvas.Plot(x + col, origin.y + row, ink);
      }
    }
    x += static_cast<int>(rows.empty() ? 0 : rows[0].size()) + 1;
  }
}

void DrawGround(Canvas& canvas) {
  Fill(canvas, Rect{0, 0, kSize - 1, kSize - 1}, Solid(kSky));
  Fill(canvas, Rect{0, 118, kSize - 1, kSize - 1}, Solid(kGrass));
  for (int x = 1; x < kSize; x += 3) Line(canvas, {x, 118}, {x + 1, 115}, kGrass);
  // A 1-pixel checker in the top-left corner: it survives only an exact return.
  Fill(canvas, Rect{0, 0, 11, 11}, Checker(kWhite, kBlack));
}

void DrawTail(Canvas& canvas) {
  const std::array<Point, 7> path{
      {{104, 104}, {116, 96}, {121, 84}, {121, 70}, {117, 58}, {110, 52}, {106, 55}}};
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    ThickLine(canvas, path[i], path[i + 1], 3, i % 2 == 0 ? kFur : kTabby);
  }
}

void DrawBody(Canvas& canvas) {
  DrawTail(canvas);
  Fill(canvas, Ellipse{78, 97, 30, 20}, DiagonalStripes(kFur, kTabby, 9, 3));
  Fill(canvas, Ellipse{66, 116, 7, 4}, Solid(kWhite));
  Fill(canvas, Ellipse{86, 117, 7, 4}, Solid(kWhite));
  for (const int toe : {63, 67, 83, 87}) Line(canvas, {toe, 115}, {toe, 119}, kBlack);
}

void DrawEars(Canvas& canvas) {
  Fill(canvas, Triangle{{17, 46}, {20, 12}, {42, 34}}, Solid(kFur));
  Fill(canvas, Triangle{{27, 40}, {26, 21}, {38, 34}}, Solid(kPink));
  Fill(canvas, Triangle{{52, 32}, {74, 16}, {74, 48}}, Solid(kFur));
  Fill(canvas, Triangle{{57, 33}, {71, 23}, {71, 42}}, Solid(kPink));
  // The left ear has a bite out of its outer edge.
  Fill(canvas, Triangle{{10, 20}, {24, 28}, {10, 36}}, Solid(kSky));
}

void DrawHead(Canvas& canvas) {
  DrawEars(canvas);
  Fill(canvas, Ellipse{46, 56, 30, 24}, Solid(kFur));
  for (const int x : {38, 46, 54}) ThickLine(canvas, {x, 33}, {x, 41}, 1, kTabby);
  ThickLine(canvas, {17, 52}, {24, 54}, 1, kTabby);
  ThickLine(canvas, {18, 60}, {24, 60}, 1, kTabby);
  // A white patch over the right eye only.
  Fill(canvas, Ellipse{61, 50, 12, 10}, Solid(kWhite));
}

void DrawEye(Canvas& canvas, Point centre) {
  Fill(canvas, Ellipse{centre.x, centre.y, 7, 6}, Solid(kEye));
  // The pupils look to the right, towards the speech bubble.
  Fill(canvas, Ellipse{centre.x + 3, centre.y, 2, 5}, Solid(kBlack));
  canvas.Plot(centre.x + 2, centre.y - 3, kWhite);
}

void DrawFace(Canvas& canvas) {
  DrawEye(canvas, {33, 52});
  DrawEye(canvas, {60, 51});
  Fill(canvas, Triangle{{43, 62}, {51, 62}, {47, 66}}, Solid(kPink));
  Line(canvas, {47, 66}, {47, 69}, kBlack);
  Line(canvas, {47, 69}, {44, 72}, kBlack);
  Line(canvas, {44, 72}, {41, 71}, kBlack);
  Line(canvas, {47, 69}, {50, 72}, kBlack);
  Line(canvas, {50, 72}, {53, 71}, kBlack);
  Fill(canvas, Ellipse{50, 75, 2, 2}, Solid(kPink));  // the tip of the tongue
  for (const Point end : {Point{2, 58}, Point{1, 66}, Point{4, 75}}) {
    Line(canvas, {37, 66}, end, kWhite);
  }
  for (const Point end : {Point{95, 59}, Point{97, 67}, Point{93, 76}}) {
    Line(canvas, {57, 66}, end, kWhite);
  }
}

void DrawSpeechBubble(Canvas& canvas) {
  Fill(canvas, Triangle{{80, 26}, {92, 26}, {70, 44}}, Solid(kWhite));
  Fill(canvas, Ellipse{101, 18, 25, 11}, Solid(kWhite));
  Text(canvas, {89, 16}, "MEOW", kBlack);
}

void DrawYarn(Canvas& canvas) {
  const Ellipse ball{13, 112, 11, 11};
  Fill(canvas, ball, Solid(kYarn));
  for (const int offset : {-6, -1, 4}) {
    Line(canvas, {3, 112 + offset}, {23, 108 + offset}, kWhite);
  }
  Line(canvas, {8, 102}, {16, 122}, kWhite);
  // The loose thread runs to the cat's paw.
  Line(canvas, {24, 114}, {40, 122}, kYarn);
  Line(canvas, {40, 122}, {60, 117}, kYarn);
}

Canvas DrawCat() {
  Canvas canvas;
  DrawGround(canvas);
  DrawBody(canvas);
  DrawHead(canvas);
  DrawFace(canvas);
  DrawSpeechBubble(canvas);
  DrawYarn(canvas);
  Fill(canvas, Ellipse{119, 121, 3, 3}, Solid(kYellow));  // a lone flower by the tail
  return canvas;
}

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits, no compression, rows bottom-up and padded to 4.
std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas) {
  constexpr std::uint32_t kHeaders = 14 + 40;
  constexpr std::uint32_t kRowBytes = (kSize * 3 + 3) / 4 * 4;
  constexpr std::uint32_t kPixelBytes = kRowBytes * kSize;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLe(out, kHeaders + kPixelBytes, 4);
  PutLe(out, 0, 4);  // reserved
  PutLe(out, kHeaders, 4);
  PutLe(out, 40, 4);
  PutLe(out, kSize, 4);
  PutLe(out, kSize, 4);  // positive height: bottom-up
  PutLe(out, 1, 2);      // planes
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);  // BI_RGB
  PutLe(out, kPixelBytes, 4);
  PutLe(out, 2835, 4);  // 72 dpi
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);  // colours used
  PutLe(out, 0, 4);  // important colours
  for (int y = kSize - 1; y >= 0; --y) {
    for (int x = 0; x < kSize; ++x) {
      const Rgb c = canvas.At(x, y);
      out.insert(out.end(), {c.b, c.g, c.r});
    }
    out.resize(out.size() + (kRowBytes - kSize * 3), 0);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cat OUTPUT.bmp\n");
    return 2;
  }
  const std::vector<std::uint8_t> bytes = EncodeBmp(DrawCat());
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "make_cat: %s: cannot write the picture\n", argv[1]);
    return 1;
  }
  return 0;
}
