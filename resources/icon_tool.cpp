// Build-time tool: turns a pixel map (resources/icons/*.txt) into a 16-colour
// .ico file for the resource compiler, or one of its images into a PNG for
// the Linux program and the desktop's icon theme, so both programs show the
// same artwork from one source. Runs on the build machine, not in either
// program, so it may use the standard library freely.
//
//   icon_tool [--embossed] MAP.txt OUT.ico
//   icon_tool [--embossed] --png SIZE MAP.txt OUT.png
//   icon_tool [--embossed] --svg SIZE MAP.txt OUT.svg
//
// The SVG draws the image's pixels as squares, so it scales to any size
// and stays the same picture.
//
// Pixel map format:
//   # comment             ignored, as are blank lines
//   halo                  every image of the map gets a halo (below)
//   size N                starts an N x N image; the next N lines are its rows
// Each row has exactly N characters, one per pixel, from this legend (the
// standard 16-colour VGA palette; lower case is the dark half of a hue):
//   K black       r dark red      g dark green   y dark yellow
//   b dark blue   m dark magenta  c dark cyan    L light grey
//   D dark grey   R red           G green        Y yellow
//   B blue        M magenta       C cyan         W white
//   . transparent
// Images go into the .ico in the order they appear in the map.
//
// --embossed derives the grey "busy" look from the normal picture, so the two
// icons never drift apart:
//   1. white and light grey become light grey (the face); black stays black
//      (outline, crown), so the shape holds on light panels; every other
//      opaque colour becomes dark grey (rim, hand, marks);
//   2. a pixel that is neither black nor dark grey and whose upper-left
//      neighbour is becomes white, even where it was transparent. That
//      light edge below and right of every line makes it look pressed into
//      the surface.
//
// A halo is a light-grey ring one pixel wide around the picture, in both
// looks: every transparent pixel next to an opaque one (also diagonally).
// With the black outline inside it, the shape holds on light and on dark
// panels alike.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int kTransparent = -1;
const int kBlack = 0;
const int kLightGrey = 7;
const int kDarkGrey = 8;
const int kWhite = 15;

// Index i of this string is palette entry i.
const char kLegend[] = "KrgybmcLDRGYBMCW";

const uint8_t kPalette[16][3] = {  // red, green, blue
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

struct Image {
  int size = 0;
  std::vector<int> pixels;  // row-major from the top, palette index or kTransparent
  int At(int x, int y) const { return pixels[y * size + x]; }
};

bool Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "icon_tool: %s: %s\n", where.c_str(), what.c_str());
  return false;
}

int ColourOf(char c) {
  if (c == '.') return kTransparent;
  const char* hit = std::strchr(kLegend, c);
  return (c != '\0' && hit != nullptr) ? static_cast<int>(hit - kLegend) : -2;
}

bool ReadMap(const char* path, std::vector<Image>& images, bool& halo) {
  std::ifstream in(path);
  if (!in) return Fail(path, "cannot open");
  std::string line;
  int line_no = 0;
  Image* open = nullptr;  // image whose rows are being read
  int rows_left = 0;
  while (std::getline(in, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = std::string(path) + ":" + std::to_string(line_no);
    if (rows_left > 0) {
      if (static_cast<int>(line.size()) != open->size)
        return Fail(where, "row must have " + std::to_string(open->size) + " pixels");
      for (char c : line) {
        int colour = ColourOf(c);
        if (colour == -2) return Fail(where, std::string("unknown colour '") + c + "'");
        open->pixels.push_back(colour);
      }
      --rows_left;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line == "halo") {
      halo = true;
      continue;
    }
    int size = 0;
    if (std::sscanf(line.c_str(), "size %d", &size) != 1 || size < 1 || size > 255)
      return Fail(where, "expected 'size N' (1 to 255)");
    images.push_back(Image{size, {}});
    open = &images.back();
    rows_left = size;
  }
  if (rows_left > 0) return Fail(path, "last image is missing rows");
  if (images.empty()) return Fail(path, "no images");
  return true;
}

Image Embossed(const Image& normal) {
  Image out = normal;
  for (int& p : out.pixels) {
    if (p == kTransparent || p == kBlack) continue;
    p = (p == kWhite || p == kLightGrey) ? kLightGrey : kDarkGrey;
  }
  auto dark = [](int p) { return p == kDarkGrey || p == kBlack; };
  Image result = out;
  for (int y = 1; y < out.size; ++y) {
    for (int x = 1; x < out.size; ++x) {
      if (!dark(out.At(x, y)) && dark(out.At(x - 1, y - 1)))
        result.pixels[y * out.size + x] = kWhite;
    }
  }
  return result;
}

Image Haloed(const Image& picture, int colour) {
  Image result = picture;
  const int n = picture.size;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (picture.At(x, y) != kTransparent) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < n && ny < n && picture.At(nx, ny) != kTransparent)
            result.pixels[y * n + x] = colour;
        }
      }
    }
  }
  return result;
}

void PutU16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// One icon image as Windows stores it: a BITMAPINFOHEADER of double height,
// the palette, the 4-bit colour rows and the 1-bit AND mask, both bottom-up
// with rows padded to four bytes. Transparent pixels are black in the colour
// rows and set in the mask.
std::vector<uint8_t> Encode(const Image& image) {
  const int n = image.size;
  const int colour_row = ((n * 4 + 31) / 32) * 4;
  const int mask_row = ((n + 31) / 32) * 4;
  std::vector<uint8_t> b;
  PutU32(b, 40);
  PutU32(b, n);
  PutU32(b, 2 * n);
  PutU16(b, 1);   // planes
  PutU16(b, 4);   // bits per pixel
  PutU32(b, 0);   // no compression
  PutU32(b, (colour_row + mask_row) * n);
  for (int i = 0; i < 4; ++i) PutU32(b, 0);
  for (const auto& rgb : kPalette) {
    b.push_back(rgb[2]);
    b.push_back(rgb[1]);
    b.push_back(rgb[0]);
    b.push_back(0);
  }
  for (int y = n - 1; y >= 0; --y) {
    std::vector<uint8_t> row(colour_row, 0);
    for (int x = 0; x < n; ++x) {
      int p = image.At(x, y);
      int index = p == kTransparent ? 0 : p;
      row[x / 2] |= (x % 2 == 0) ? index << 4 : index;
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  for (int y = n - 1; y >= 0; --y) {
    std::vector<uint8_t> row(mask_row, 0);
    for (int x = 0; x < n; ++x) {
      if (image.At(x, y) == kTransparent) row[x / 8] |= 0x80 >> (x % 8);
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

bool WriteIco(const char* path, const std::vector<Image>& images) {
  std::vector<std::vector<uint8_t>> encoded;
  for (const Image& image : images) encoded.push_back(Encode(image));
  std::vector<uint8_t> b;
  PutU16(b, 0);
  PutU16(b, 1);  // icon, not cursor
  PutU16(b, images.size());
  uint32_t offset = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const int n = images[i].size;
    b.push_back(n);
    b.push_back(n);
    b.push_back(16);  // colours
    b.push_back(0);
    PutU16(b, 1);
    PutU16(b, 4);
    PutU32(b, encoded[i].size());
    PutU32(b, offset);
    offset += encoded[i].size();
  }
  for (const auto& e : encoded) b.insert(b.end(), e.begin(), e.end());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), b.size());
  if (!out) return Fail(path, "cannot write");
  return true;
}

void PutU32BigEndian(std::vector<uint8_t>& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back((v >> shift) & 0xFF);
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutU32BigEndian(png, data.size());
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  PutU32BigEndian(png, Crc32(body.data(), body.size()));
}

// The image as an 8-bit RGBA PNG. The pixel data goes into zlib's stored
// (uncompressed) blocks: an icon is a few kilobytes, and no compression
// library is needed on the build machine.
std::vector<uint8_t> EncodePng(const Image& image) {
  const int n = image.size;
  std::vector<uint8_t> raw;
  for (int y = 0; y < n; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < n; ++x) {
      int p = image.At(x, y);
      for (int c = 0; c < 3; ++c) raw.push_back(p == kTransparent ? 0 : kPalette[p][c]);
      raw.push_back(p == kTransparent ? 0 : 0xFF);
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t done = 0;
  do {
    size_t block = std::min<size_t>(raw.size() - done, 65535);
    z.push_back(done + block == raw.size() ? 1 : 0);  // last block?, stored
    PutU16(z, block);
    PutU16(z, ~block & 0xFFFF);
    z.insert(z.end(), raw.begin() + done, raw.begin() + done + block);
    done += block;
  } while (done < raw.size());
  uint32_t a = 1, b = 0;  // Adler-32 of the uncompressed data
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  PutU32BigEndian(z, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutU32BigEndian(header, n);
  PutU32BigEndian(header, n);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", z);
  PutChunk(png, "IEND", {});
  return png;
}

const Image* ImageOfSize(const std::vector<Image>& images, int size, const char* path) {
  for (const Image& image : images) {
    if (image.size == size) return &image;
  }
  Fail(path, "the map has no image of size " + std::to_string(size));
  return nullptr;
}

bool WritePng(const char* path, const std::vector<Image>& images, int size) {
  const Image* image = ImageOfSize(images, size, path);
  if (image == nullptr) return false;
  std::vector<uint8_t> b = EncodePng(*image);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), b.size());
  if (!out) return Fail(path, "cannot write");
  return true;
}

// One square per run of equal pixels in a row, in the palette's colours.
bool WriteSvg(const char* path, const std::vector<Image>& images, int size) {
  const Image* image = ImageOfSize(images, size, path);
  if (image == nullptr) return false;
  const int n = image->size;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(n) +
                    "\" height=\"" + std::to_string(n) + "\" viewBox=\"0 0 " + std::to_string(n) +
                    " " + std::to_string(n) + "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n;) {
      const int colour = image->At(x, y);
      int run = 1;
      while (x + run < n && image->At(x + run, y) == colour) ++run;
      if (colour != kTransparent) {
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", kPalette[colour][0], kPalette[colour][1],
                      kPalette[colour][2]);
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(run) + "\" height=\"1\" fill=\"" + fill + "\"/>\n";
      }
      x += run;
    }
  }
  svg += "</svg>\n";
  std::ofstream out(path, std::ios::binary);
  out << svg;
  if (!out) return Fail(path, "cannot write");
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: icon_tool [--embossed] MAP.txt OUT.ico\n"
               "       icon_tool [--embossed] --png SIZE MAP.txt OUT.png\n"
               "       icon_tool [--embossed] --svg SIZE MAP.txt OUT.svg\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool embossed = false;
  int pngSize = 0;
  int svgSize = 0;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (std::strcmp(argv[i], "--embossed") == 0) {
      embossed = true;
    } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      pngSize = std::atoi(argv[++i]);
      if (pngSize < 1) return Usage();
    } else if (std::strcmp(argv[i], "--svg") == 0 && i + 1 < argc) {
      svgSize = std::atoi(argv[++i]);
      if (svgSize < 1) return Usage();
    } else {
      return Usage();
    }
  }
  if (argc - i != 2) return Usage();
  const char* map = argv[i];
  const char* out = argv[i + 1];
  std::vector<Image> images;
  bool halo = false;
  if (!ReadMap(map, images, halo)) return 1;
  for (Image& image : images) {
    if (embossed) image = Embossed(image);
    if (halo) image = Haloed(image, kLightGrey);
  }
  if (pngSize > 0) return WritePng(out, images, pngSize) ? 0 : 1;
  if (svgSize > 0) return WriteSvg(out, images, svgSize) ? 0 : 1;
  return WriteIco(out, images) ? 0 : 1;
}
