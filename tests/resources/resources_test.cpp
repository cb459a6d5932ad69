// Reads the compiled resources back out of this test program (which links
// vek_resources like VEK.EXE does) and checks them field by field. The
// resource compiler adds and drops style bits and sizes on its own (windres
// writes an ICON control without its size, for one), so the script's text is
// not proof of what the program gets.

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "build_settings.h"
#include "resource.h"

namespace {

const WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // 1033
const WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);        // 1031
// A dialog template can name a predefined window class by the word 0xFFFF and one of these numbers
// in place of a string. Reader::NameOrOrdinal turns that into text, so a button's class 0x0080
// reads back as "#128".
const WORD kStaticClass = 0x0082;
const WORD kButtonClass = 0x0080;
const WORD kComboBoxClass = 0x0085;

// Searches the running program itself (null module) and returns a copy of the resource's bytes. A
// resource that is not found gives an empty vector, which the callers' checks have to turn into a
// failure.
std::vector<BYTE> Resource(LPCSTR type, int id, WORD language) {
  HRSRC found = FindResourceExA(nullptr, type, MAKEINTRESOURCEA(id), language);
  if (found == nullptr) return {};
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  return std::vector<BYTE>(data, data + SizeofResource(nullptr, found));
}

// Walks a resource's words: the dialog template is a packed run of fields,
// strings and ordinals.
class Reader {
 public:
  // Keeps a reference, not a copy: the bytes must outlive the Reader, so never pass it a
  // temporary.
  explicit Reader(const std::vector<BYTE>& bytes) : bytes_(bytes) {}
  // Past the end this gives 0 but still moves on. A block that is cut short or empty therefore
  // reads as zeros and never outside the vector, and String stops there because 0 is its
  // terminator.
  WORD Word() {
    WORD w = 0;
    if (at_ + 2 <= bytes_.size()) std::memcpy(&w, &bytes_[at_], 2);
    at_ += 2;
    return w;
  }
  // The low word comes first in the data. It is read in a statement of its own because C++ leaves
  // the order of two Word() calls joined by | open. The words 0x00C2 and 0x90C0 make 0x90C000C2.
  DWORD Dword() {
    DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
  }
  short Short() { return static_cast<short>(Word()); }
  std::string String() {  // zero-terminated UTF-16, ASCII expected
    std::string s;
    for (WORD c = Word(); c != 0 && at_ <= bytes_.size(); c = Word()) s += static_cast<char>(c);
    return s;
  }
  // A name or an ordinal: an ordinal reads as "#<number>".
  std::string NameOrOrdinal() {
    WORD first = Word();
    if (first == 0) return "";
    if (first == 0xFFFF) return "#" + std::to_string(Word());
    // The word was already the string's first character, so step back for String to read it again.
    at_ -= 2;
    return String();
  }
  // Rounds the position up to a multiple of four, counted from the start of the resource: 18
  // becomes 20, and 20 stays.
  void AlignToDword() { at_ = (at_ + 3) & ~size_t{3}; }

 private:
  const std::vector<BYTE>& bytes_;
  size_t at_ = 0;
};

// One control, used both for what the template holds and for what a test expects. Position and
// size are in dialog units, not pixels.
struct Control {
  // Filled from an unsigned word, so the id -1 of a plain label shows up as 0xFFFF.
  int id;
  std::string class_name;  // "#<ordinal>" for the predefined classes
  std::string text;
  short x, y, cx, cy;
  DWORD style;
};

// The font fields keep their empty defaults when the template's style has no DS_SETFONT.
struct Dialog {
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::string menu, class_name, caption, font;
  WORD point_size = 0;
  std::vector<Control> controls;
};

// Reads the plain DLGTEMPLATE layout, not the extended one. The order of the statements is the
// format: a field of no interest must still be read, or everything after it shifts. Empty input
// yields a dialog without controls, which the tests catch by comparing the number of controls.
Dialog ReadDialog(const std::vector<BYTE>& bytes) {
  Reader r(bytes);
  Dialog d;
  d.style = r.Dword();
  r.Dword();  // extended style
  WORD count = r.Word();
  d.x = r.Short();
  d.y = r.Short();
  d.cx = r.Short();
  d.cy = r.Short();
  d.menu = r.NameOrOrdinal();
  d.class_name = r.NameOrOrdinal();
  d.caption = r.String();
  // The point size and typeface are in the data only when this bit is set; reading them regardless
  // would eat into the first control.
  if (d.style & DS_SETFONT) {
    d.point_size = r.Word();
    d.font = r.String();
  }
  for (WORD i = 0; i < count; ++i) {
    // Each control starts on a four-byte boundary, while the strings before it can end on any even
    // offset.
    r.AlignToDword();
    Control c;
    c.style = r.Dword();
    r.Dword();  // extended style
    c.x = r.Short();
    c.y = r.Short();
    c.cx = r.Short();
    c.cy = r.Short();
    c.id = r.Word();
    c.class_name = r.NameOrOrdinal();
    c.text = r.NameOrOrdinal();
    r.Word();  // size of creation data: none expected
    d.controls.push_back(c);
  }
  return d;
}

// Spells a number the way Reader::NameOrOrdinal does, so that expected and stored values compare
// as strings.
std::string Ordinal(int n) { return "#" + std::to_string(n); }

// What differs between the languages in the prompt dialog: the texts, and the width of the logo
// control.
struct Language {
  const char* name;
  WORD id;
  const char* question;
  const char* log_this;
  const char* dont_log;
  const char* stop;
  short logo_width;
  const char* not_away;
};

// The dialog tests loop over this table, so a new row puts one more language under the same
// checks.
const Language kLanguages[] = {
    {"English", kEnglish, "&What are you doing now?", "&Log this", "&Don't log this", "&Stop", 21,
     "&I was not away"},
    {"German", kGerman, "&Was machen Sie gerade?", "&Speichern", "&Ignorieren", "&Beenden", 20,
     "Ich war &nicht weg"},
};

// The table's order is the creation and tab order.
std::vector<Control> ExpectedControls(const Language& l) {
  // The two away controls leave out WS_VISIBLE and so must be stored hidden. The lower one spans y
  // 66 to 76, beyond the 65 units of height that the frame test expects.
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // Each row gives id, class, text, x, y, width, height and style. An icon control carries its
  // icon's number as its text, hence Ordinal(IDI_LOGO) in that place.
  return {
      {0xFFFF, Ordinal(kStaticClass), l.question, 2, 5, 225, 10, child | SS_LEFT | WS_GROUP},
      {IDC_ANSWER, Ordinal(kComboBoxClass), "", 4, 16, 232, 40,
       child | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_DISABLED},
      {IDC_LOG_THIS, Ordinal(kButtonClass), l.log_this, 26, 36, 52, 16,
       child | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED},
      {IDC_DONT_LOG, Ordinal(kButtonClass), l.dont_log, 94, 36, 52, 16,
       child | BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED},
      {IDC_STOP, Ordinal(kButtonClass), l.stop, 162, 36, 52, 16,
       child | BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED},
      {IDC_HOME_LINK, Ordinal(kStaticClass), VEK_HOME_PAGE_HOST, 22, 55, 68, 8,
       child | SS_LEFT | SS_NOTIFY | WS_GROUP},
      {IDC_LOGO, Ordinal(kStaticClass), Ordinal(IDI_LOGO), 0, 44, l.logo_width, 20,
       child | SS_ICON | SS_NOTIFY},
      // Shown only on the user's return, the dialog grown by their row.
      {IDC_AWAY, Ordinal(kStaticClass), "", 96, 55, 140, 8, WS_CHILD | SS_LEFT},
      {IDC_NOT_AWAY, Ordinal(kButtonClass), l.not_away, 96, 66, 140, 10,
       WS_CHILD | BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED},
  };
}

TEST(PromptDialogTemplate, FrameIsTheSameInBothLanguages) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    std::vector<BYTE> bytes = Resource(RT_DIALOG, IDD_PROMPT, l.id);
    ASSERT_FALSE(bytes.empty());
    Dialog d = ReadDialog(bytes);
    // The whole word is compared, so a single bit added or lost fails. It includes DS_SETFONT
    // (0x40), without which ReadDialog would leave the font fields checked below empty.
    EXPECT_EQ(d.style, 0x90C000C2u);  // no WS_SYSMENU: no close box
    EXPECT_EQ(d.x, 100);
    EXPECT_EQ(d.y, 100);
    EXPECT_EQ(d.cx, 240);
    EXPECT_EQ(d.cy, 65);
    EXPECT_EQ(d.menu, "");
    EXPECT_EQ(d.class_name, "");
    EXPECT_EQ(d.caption, "Vek");
    EXPECT_EQ(d.point_size, 8);
    EXPECT_EQ(d.font, "MS Sans Serif");
  }
}

TEST(PromptDialogTemplate, ControlsInTabOrderWithTextsOfTheLanguage) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    Dialog d = ReadDialog(Resource(RT_DIALOG, IDD_PROMPT, l.id));
    std::vector<Control> expected = ExpectedControls(l);
    // Must end the test on a mismatch, since the loop indexes both lists by the expected length.
    ASSERT_EQ(d.controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const Control& e = expected[i];
      const Control& a = d.controls[i];
      SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(e.id));
      EXPECT_EQ(a.id, e.id);
      EXPECT_EQ(a.class_name, e.class_name);
      EXPECT_EQ(a.text, e.text);
      EXPECT_EQ(a.x, e.x);
      EXPECT_EQ(a.y, e.y);
      EXPECT_EQ(a.cx, e.cx);
      EXPECT_EQ(a.cy, e.cy);
      EXPECT_EQ(a.style, e.style) << std::hex << "0x" << a.style << " vs 0x" << e.style;
    }
  }
}

// The options dialog: its controls in tab order, each field followed by the
// text its refusal goes into, and no letter picking two controls.
TEST(OptionsDialogTemplate, FieldsWithTheirMessagesAndDistinctLetters) {
  const int kIds[] = {0xFFFF,       IDC_MINUTES,   IDC_MINUTES_MSG, IDC_BEEPS,
                      0xFFFF,       IDC_LOG_FILE,  IDC_BROWSE,      IDC_LOG_FILE_MSG,
                      IDC_AUTOSTART, IDOK,         IDCANCEL};
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    Dialog d = ReadDialog(Resource(RT_DIALOG, IDD_OPTIONS, l.id));
    ASSERT_EQ(d.controls.size(), std::size(kIds));
    // Collects the letters of one dialog and starts afresh for each language, as the two dialogs
    // may reuse each other's letters.
    std::string letters;
    for (size_t i = 0; i < d.controls.size(); ++i) {
      EXPECT_EQ(d.controls[i].id, kIds[i]) << "control " << i;
      std::string::size_type amp = d.controls[i].text.find('&');
      if (amp == std::string::npos) continue;
      // Windows ignores case in these letters, so "&S" and "&s" would clash. The cast to unsigned
      // char is needed because tolower is undefined for negative values, which letters outside
      // ASCII can have as char.
      char letter = static_cast<char>(tolower(static_cast<unsigned char>(d.controls[i].text[amp + 1])));
      EXPECT_EQ(letters.find(letter), std::string::npos) << "&" << letter << " twice";
      letters += letter;
    }
    // Without this count, a dialog that had lost its ampersands would pass the check for
    // duplicates.
    EXPECT_EQ(letters.size(), 5u);
  }
}

// The refusals' messages, in both languages.
TEST(OptionsDialogTemplate, EveryRefusalHasItsMessage) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    for (int id : {IDS_NOT_WHOLE_NUMBER, IDS_OUT_OF_RANGE, IDS_TOO_LONG, IDS_NO_FILE_NAME,
                   IDS_FOLDER_GONE, IDS_LOG_FILE_TITLE}) {
      // A block of 16 strings, each its length in UTF-16 units, then those.
      std::vector<BYTE> block = Resource(RT_STRING, id / 16 + 1, l.id);
      size_t at = 0;
      // String number n is entry n % 16 of block n / 16 + 1; number 37, say, would be entry 5 of
      // block 3. Each turn jumps over one entry, two bytes of length and two per character, so a
      // text of 5 characters takes 12 bytes and an unused entry takes 2.
      for (int skip = id % 16; skip > 0 && at + 2 <= block.size(); --skip) {
        at += 2 + 2 * (block[at] | block[at + 1] << 8);
      }
      // Guards the two bytes read next. A block that was not found has size 0 and fails here; a
      // string missing from an existing block has length 0 and fails on the next line.
      ASSERT_LE(at + 2, block.size()) << id;
      EXPECT_GT(block[at] | block[at + 1] << 8, 0) << id;
    }
  }
}

// Sizes of the images in an icon group, in stored order; all must be 16-colour.
std::vector<int> IconSizes(int id) {
  std::vector<BYTE> group = Resource(RT_GROUP_ICON, id, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  Reader r(group);
  // The group starts with a reserved word and a type, both passed over, and then the number of
  // images.
  r.Word();
  r.Word();
  WORD count = r.Word();
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    // Width and height share one word with the width in the low byte; the colour count shares the
    // next with a reserved byte. A 32 by 32 image reads as 0x2020 and gives 32.
    BYTE width = LOBYTE(r.Word());
    BYTE colours = LOBYTE(r.Word());
    WORD planes = r.Word();
    WORD bits = r.Word();
    // The image's size in bytes and its resource id, read only to reach the next entry; one entry
    // is 14 bytes.
    r.Dword();
    r.Word();
    EXPECT_EQ(colours, 16) << "icon " << id;
    EXPECT_EQ(planes, 1) << "icon " << id;
    EXPECT_EQ(bits, 4) << "icon " << id;
    sizes.push_back(width);
  }
  return sizes;
}

TEST(Icons, EachHasItsImagesInSixteenColours) {
  EXPECT_EQ(IconSizes(IDI_LOGO), (std::vector<int>{32, 16}));
  EXPECT_EQ(IconSizes(IDI_STOPWATCH), (std::vector<int>{32, 16, 24}));
  EXPECT_EQ(IconSizes(IDI_STOPWATCH_BUSY), (std::vector<int>{32, 16, 24}));
  EXPECT_EQ(IconSizes(IDI_STOPWATCH_PAUSED), (std::vector<int>{32, 16, 24}));
}

// LoadImageA scales the nearest image when a size is missing, so this shows that the icons load;
// that each size is really stored is checked by the test above.
TEST(Icons, LoadAtEverySizeTheShellAsksFor) {
  const struct {
    int id;
    int size;
  } cases[] = {{IDI_LOGO, 32},      {IDI_LOGO, 16},      {IDI_STOPWATCH, 32}, {IDI_STOPWATCH, 16},
               {IDI_STOPWATCH, 24}, {IDI_STOPWATCH_BUSY, 32}, {IDI_STOPWATCH_BUSY, 16},
               {IDI_STOPWATCH_BUSY, 24}, {IDI_STOPWATCH_PAUSED, 32}, {IDI_STOPWATCH_PAUSED, 16},
               {IDI_STOPWATCH_PAUSED, 24}};
  for (const auto& c : cases) {
    HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.id),
                                               IMAGE_ICON, c.size, c.size, LR_DEFAULTCOLOR));
    EXPECT_NE(icon, nullptr) << "icon " << c.id << " at " << c.size;
    // An icon loaded without LR_SHARED belongs to the caller. Those from LoadIconA below are
    // shared and must not be destroyed.
    if (icon != nullptr) DestroyIcon(icon);
  }
  EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_STOPWATCH)), nullptr);
  EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_STOPWATCH_BUSY)), nullptr);
  EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_STOPWATCH_PAUSED)), nullptr);
}

// Palette indices of the opaque pixels of one stored 4-bit icon image.
std::vector<int> OpaqueColours(const std::vector<BYTE>& image) {
  // Expects a square, uncompressed image laid out as header, 16 palette entries, colour rows, mask
  // rows. The height is taken from biWidth because an icon's biHeight counts colour and mask rows
  // together, twice the visible height.
  BITMAPINFOHEADER header;
  std::memcpy(&header, image.data(), sizeof header);
  const int n = header.biWidth;
  // Rows are padded to four bytes. At 24 pixels the colours need 96 bits, which is 12 bytes, and
  // the mask needs 24 bits, padded to 4 bytes.
  const int colour_row = ((n * 4 + 31) / 32) * 4;
  const int mask_row = ((n + 31) / 32) * 4;
  const BYTE* colours = image.data() + header.biSize + 16 * sizeof(RGBQUAD);
  const BYTE* mask = colours + colour_row * n;
  std::vector<int> found;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // A set mask bit means transparent, and the leftmost pixel is the top bit: x = 10 is tested
      // in byte 1 with 0x20.
      if (mask[y * mask_row + x / 8] & (0x80 >> (x % 8))) continue;
      // One byte holds two pixels, the left one in the high half: 0x7F gives 7 for an even x and
      // 15 for an odd one. Rows are stored bottom up, which does not matter when only the colours
      // found count.
      BYTE pair = colours[y * colour_row + x / 2];
      found.push_back(x % 2 == 0 ? pair >> 4 : pair & 0x0F);
    }
  }
  return found;
}

// Walks the group as IconSizes does but keeps the last field of each entry, the number under which
// the image is stored as an RT_ICON resource.
std::vector<int> ImageIds(int group_id) {
  std::vector<BYTE> group =
      Resource(RT_GROUP_ICON, group_id, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  Reader r(group);
  r.Word();
  r.Word();
  WORD count = r.Word();
  std::vector<int> ids;
  for (WORD i = 0; i < count; ++i) {
    // Three Dwords cover the 12 bytes ahead of the id.
    r.Dword();
    r.Dword();
    r.Dword();
    ids.push_back(r.Word());
  }
  return ids;
}

// The grey look has no hue; its black outline and both looks' light-grey
// halo keep the shape on light and dark panels.
TEST(Icons, BusyStopwatchIsGreyAndTheNormalOneIsNot) {
  // These are positions in the palette, not colour values. The palette stored in the image is not
  // looked at, so the test holds only while the icons keep this palette order.
  const int kBlack = 0, kLightGrey = 7, kDarkGrey = 8, kWhite = 15, kBlue = 12;
  for (int image : ImageIds(IDI_STOPWATCH_BUSY)) {
    std::vector<int> colours =
        OpaqueColours(Resource(RT_ICON, image, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)));
    // ASSERT leaves the test at the first foreign pixel instead of reporting each one.
    for (int c : colours)
      ASSERT_TRUE(c == kBlack || c == kLightGrey || c == kDarkGrey || c == kWhite)
          << "image " << image << ": " << c;
    EXPECT_NE(std::find(colours.begin(), colours.end(), kBlack), colours.end()) << "image " << image;
  }
  for (int image : ImageIds(IDI_STOPWATCH)) {
    std::vector<int> colours =
        OpaqueColours(Resource(RT_ICON, image, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)));
    EXPECT_NE(std::find(colours.begin(), colours.end(), kBlue), colours.end()) << "image " << image;
  }
}

// The paused look: the same stopwatch (its outline and marks) with a red
// pause sign, which neither other look has.
TEST(Icons, PausedStopwatchHasTheRedSignAndTheOthersNot) {
  const int kBlack = 0, kRed = 9, kDarkBlue = 4;
  auto has = [](const std::vector<int>& colours, int c) {
    return std::find(colours.begin(), colours.end(), c) != colours.end();
  };
  for (int image : ImageIds(IDI_STOPWATCH_PAUSED)) {
    std::vector<int> colours =
        OpaqueColours(Resource(RT_ICON, image, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)));
    EXPECT_TRUE(has(colours, kRed)) << "image " << image;
    EXPECT_TRUE(has(colours, kBlack)) << "image " << image;
    EXPECT_TRUE(has(colours, kDarkBlue)) << "image " << image;
  }
  for (int group : {IDI_STOPWATCH, IDI_STOPWATCH_BUSY}) {
    for (int image : ImageIds(group)) {
      EXPECT_FALSE(has(OpaqueColours(Resource(RT_ICON, image, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL))),
                       kRed))
          << "image " << image;
    }
  }
}

std::string VersionString(const std::vector<BYTE>& record, const char* name) {
  std::vector<BYTE> copy = record;  // VerQueryValue may write into the block
  // 0409 is US English and 04E4 is code page 1252, both in hexadecimal. The German record is
  // searched under the same key, which fits the Translation value that the test below expects of
  // both records.
  std::wstring path = L"\\StringFileInfo\\040904E4\\";
  for (const char* p = name; *p; ++p) path += static_cast<wchar_t>(*p);
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(copy.data(), path.c_str(), &value, &length) || value == nullptr) return "<none>";
  std::string s;
  // The value points into copy, so the text has to be taken out before the function returns.
  for (const wchar_t* w = static_cast<const wchar_t*>(value); *w; ++w) s += static_cast<char>(*w);
  return s;
}

TEST(VersionRecords, SameInBothLanguagesButForTheComment) {
  const struct {
    const char* name;
    WORD language;
    const char* comments;
  } records[] = {
      {"English", kEnglish,
       "VEK activity diary\r\nAsks you every now and then what you are doing and logs it in a file."},
      {"German", kGerman,
       "VEK Arbeitstagebuch\r\nFragt Sie ab und zu, was Sie gerade tun und speichert es in eine Datei"},
  };
  for (const auto& rec : records) {
    SCOPED_TRACE(rec.name);
    std::vector<BYTE> record = Resource(RT_VERSION, 1, rec.language);
    ASSERT_FALSE(record.empty());

    // The pointers fetched below point into this copy, so it must live until the last check on
    // them.
    std::vector<BYTE> copy = record;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(copy.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first: MAKELONG(0, 1) is 0x00010000, major 1 and minor 0.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));  // 1.0.2.0
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 2));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(0, 2));
    EXPECT_EQ(fixed->dwFileFlags, static_cast<DWORD>(VS_FF_PRERELEASE));
    // A flag counts only when its bit is also set in the mask.
    EXPECT_TRUE(fixed->dwFileFlagsMask & VS_FF_PRERELEASE);

    DWORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(copy.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The language is in the low word and the code page in the high word; VersionString's path has
    // to name the same pair.
    EXPECT_EQ(*translation, MAKELONG(kEnglish, 1252));

    EXPECT_EQ(VersionString(record, "Comments"), rec.comments);
    EXPECT_EQ(VersionString(record, "FileVersion"), "1.0.3.0");
    EXPECT_EQ(VersionString(record, "ProductVersion"), "1.0.3.0");
    EXPECT_EQ(VersionString(record, "InternalName"), "VEK");
    EXPECT_EQ(VersionString(record, "ProductName"), "VEK");
    EXPECT_EQ(VersionString(record, "OriginalFilename"), "VEK.EXE");
    EXPECT_EQ(VersionString(record, "CompanyName"), VEK_COMPANY);
    EXPECT_EQ(VersionString(record, "LegalCopyright"), VEK_LEGAL_NOTICE);
  }
}

}  // namespace
