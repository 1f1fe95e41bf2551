/*
 * Draws a grid of small pictures, each with its step number beneath, and encodes it as a PNG. A
 * font is looked up and opened first, and the sheet borrows it by reference, so the font has to
 * outlive the sheet. Tiles are collected as the states arrive, but nothing is laid out until
 * Encode, when the number of tiles is known. Labels therefore come out at whatever size the font
 * has at that moment. Failures come back as text, with an empty string for success.
 */
#include "tools/frames/sheet.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>

#include "tools/frames/animation_frame.h"
#include "tools/frames/frames.h"

namespace quorvale::frames {

namespace {

constexpr int kColumns = 10;
constexpr int kGap = 8;         // between tiles and around the sheet
constexpr int kLabelBand = 22;  // below each tile, for its step number
constexpr Uint8 kBackground = 32;

constexpr SDL_Color kLabelColour = {224, 224, 224, 255};

const char kWantedFont[] = "DejaVu Sans:style=Bold";
// Tried in this order, so the bold face wins when both are installed.
const char* const kDebianFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// fontconfig always answers with some font, so only an answer that is DejaVu Sans counts.
bool IsDejaVuSans(const std::filesystem::path& file) {
  // Prefix test on the file name: DejaVuSans-Bold.ttf passes, DejaVuSerif.ttf and
  // DejaVuSansMono.ttf do not. The error_code overload turns an unreadable path into false instead
  // of an exception.
  const std::string name = file.filename().string();
  std::error_code error;
  return name.rfind("DejaVuSans", 0) == 0 && name.find("Mono") == std::string::npos &&
         std::filesystem::is_regular_file(file, error);
}

template <auto Destroy>
struct FcDeleter {
  // A template, so that the deleter takes its pointer type from the unique_ptr that calls it; the
  // function to call is fixed at compile time and takes no room in the pointer.
  template <typename T>
  void operator()(T* object) const {
    Destroy(object);
  }
};
using FcConfigPtr = std::unique_ptr<FcConfig, FcDeleter<FcConfigDestroy>>;
using FcPatternPtr = std::unique_ptr<FcPattern, FcDeleter<FcPatternDestroy>>;

// A configuration of its own, released afterwards, so that nothing of fontconfig stays behind.
std::string AskFontconfig() {
  const FcConfigPtr config(FcInitLoadConfigAndFonts());
  const FcPatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(kWantedFont)));
  if (config == nullptr || pattern == nullptr) return {};
  // FcFontMatch expects both substitutions to have been made on the pattern beforehand; without
  // them the match may be wrong.
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const FcPatternPtr match(FcFontMatch(config.get(), pattern.get(), &result));
  FcChar8* file = nullptr;
  if (match == nullptr || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return {};
  }
  // The string belongs to match, so it is copied before match is destroyed on return.
  const std::string found = reinterpret_cast<const char*>(file);
  return IsDejaVuSans(found) ? found : std::string();
}

std::string FindLabelFont() {
  const std::string found = AskFontconfig();
  if (!found.empty()) return found;
  for (const char* file : kDebianFonts) {
    if (IsDejaVuSans(file)) return file;
  }
  return {};
}

}  // namespace

LabelFont::LabelFont(int point_size) {
  const std::string file = FindLabelFont();
  if (file.empty()) {
    error_ = "no DejaVu Sans font for the labels (install fonts-dejavu-core)";
    return;
  }
  // Remembered so that the destructor calls TTF_Quit only for an initialisation that succeeded.
  // When it fails, font_ stays null and the error below reports it as it would a font that does
  // not open.
  initialised_ = TTF_Init() == 0;
  if (initialised_) font_.reset(TTF_OpenFont(file.c_str(), point_size));
  if (font_ == nullptr) error_ = file + ": " + TTF_GetError();
}

LabelFont::~LabelFont() {
  // Closed by hand because members are destroyed only after this body, and a font must be closed
  // before TTF_Quit.
  font_.reset();
  if (initialised_) TTF_Quit();
}

SurfacePtr LabelFont::Render(const std::string& text) const {
  return SurfacePtr(TTF_RenderUTF8_Blended(font_.get(), text.c_str(), kLabelColour));
}

int LabelFont::Width(const std::string& text) const {
  int width = 0;
  return TTF_SizeUTF8(font_.get(), text.c_str(), &width, nullptr) == 0 ? width : 0;
}

int LabelFont::LineHeight() const { return TTF_FontHeight(font_.get()); }

bool LabelFont::Resize(int point_size) {
  return font_ != nullptr && TTF_SetFontSize(font_.get(), point_size) == 0;
}

ContactSheet::ContactSheet(int first_step, int last_step, int tile, const LabelFont& font)
    : font_(font), first_step_(first_step), last_step_(last_step), tile_(tile) {}

SDL_Rect ContactSheet::TilePlace(int index, int columns) const {
  // With tiles of 256 and 10 columns, index 12 is column 2, row 1: x = 8 + 2 * 264 = 536, y = 8 +
  // 286 = 294.
  const int column = index % columns;
  const int row = index / columns;
  return {kGap + column * (tile_ + kGap), kGap + row * (tile_ + kLabelBand + kGap), tile_, tile_};
}

void ContactSheet::Add(int step, const Image& state) {
  if (step < first_step_ || step > last_step_) return;
  // The tile is stored without its step, so Encode can number it only by position: states must be
  // added in step order from first_step_, with none left out.
  tiles_.push_back(PointSampled(state, tile_));
}

// Centred on the band below the tile.
std::string ContactSheet::Label(SDL_Surface* sheet, int step, const SDL_Rect& tile) const {
  const SurfacePtr text = font_.Render(std::to_string(step));
  if (text == nullptr) return std::string("cannot draw a label (") + TTF_GetError() + ")";
  // A text 20 x 16 under a 256-pixel tile starts 118 to the right of the tile's edge and 3 below
  // its bottom. A text taller than the band gets a negative offset and reaches up into the tile.
  SDL_Rect place = {tile.x + (tile.w - text->w) / 2, tile.y + tile.h + (kLabelBand - text->h) / 2,
                    text->w, text->h};
  SDL_BlitSurface(text.get(), nullptr, sheet, &place);
  return {};
}

std::string ContactSheet::Encode(std::vector<std::uint8_t>& png) const {
  // EndAt may have moved the end after tiles beyond it were kept; those are dropped here.
  const int tiles = std::min(static_cast<int>(tiles_.size()), last_step_ - first_step_ + 1);
  // The clamp keeps the division below from being by zero. 23 tiles give 10 columns and (23 + 9) /
  // 10 = 3 rows; no tiles give a blank sheet with room for one.
  const int columns = std::clamp(tiles, 1, kColumns);
  const int rows = std::max(1, (tiles + columns - 1) / columns);
  const int width = kGap + columns * (tile_ + kGap);
  const int height = kGap + rows * (tile_ + kLabelBand + kGap);
  const SurfacePtr sheet(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  if (sheet == nullptr)
    return std::string("cannot make the contact sheet (") + SDL_GetError() + ")";
  SDL_FillRect(sheet.get(), nullptr,
               SDL_MapRGB(sheet->format, kBackground, kBackground, kBackground));
  for (int index = 0; index < tiles; ++index) {
    const SDL_Rect tile_place = TilePlace(index, columns);
    SDL_Rect place = tile_place;  // the blit clips it
    const SurfacePtr tile = WrapImage(tiles_[static_cast<std::size_t>(index)]);
    if (tile == nullptr || SDL_BlitSurface(tile.get(), nullptr, sheet.get(), &place) != 0) {
      return std::string("cannot put a tile on the contact sheet (") + SDL_GetError() + ")";
    }
    // Takes tile_place, not place, which the blit may have changed.
    const std::string error = Label(sheet.get(), first_step_ + index, tile_place);
    if (!error.empty()) return error;
  }
  return EncodePng(sheet.get(), png);
}

}  // namespace quorvale::frames
