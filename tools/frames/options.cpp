/*
 * Turns the program's arguments into an Options value, or into one line that says what was wrong
 * with them. ParseOptions splits each argument into a name and an optional value and passes it to
 * ApplyFlag or Apply, which fill in the options. Errors travel as strings, empty for success, and
 * the first one ends the loop. Limits that depend on another option wait for the end of the line:
 * the size settles the default of steps and the range of scale, and from is then held against
 * steps.
 */
#include "tools/frames/options.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvale::frames {

namespace {

// The limits and defaults are typed out by hand, so a change to kMaxSteps, kMinFps, kMaxFps or the
// defaults in Options has to be made in this text as well.
const char kUsage[] =
    "usage: quorvale-frames [--picture FILE] [--out DIR] [--size M] [--from K] [--steps N]\n"
    "                       [--fps F] [--scale S] [--label] [--no-animations]\n"
    "Renders steps 0..N of the cat map through the program's own renderer and writes steps K..N:\n"
    "DIR/step-NNN.png (the window, point-sampled to the chosen size), DIR/sheet.png (the states\n"
    "side by side, of one period at most: steps 0 to 96, or K to K+96, for the window's 128),\n"
    "DIR/period.webp (the same steps as a lossless animation), DIR/period.gif (the same again,\n"
    "exact when the run has at most 256 colours) and DIR/steps.tsv (a hash of each state and\n"
    "the share of pixels at their starting place). The sheet and the animations end where the\n"
    "picture is back.\n"
    "DIR must be new, empty, or written by an earlier run, whose files the new run replaces\n"
    "as a whole only once it is complete; other files in DIR are kept.\n"
    "  --picture FILE  the picture to fold (default: cat.bmp in the current directory)\n"
    "  --out DIR       the output folder, made if missing inside a folder that exists\n"
    "                  (default: ./frames)\n"
    "  --size M        a map of M x M, 2 to 2048 (default: 128, the window's)\n"
    "  --from K        the first step written, 0 to N (default: 0)\n"
    "  --steps N       the last step written, 0 to 9999 (default: the map's period for M,\n"
    "                  96 for 128)\n"
    "  --fps F         the animations' frames a second, 0.1 to 50 (default: 4); the first and\n"
    "                  the last frame are held for a second at least\n"
    "  --scale S       frames and animations of M*S pixels a side, S from 1 to the largest\n"
    "                  that keeps M*S within 512, or 1 (default: that largest, 4 for 128)\n"
    "  --label         the step and the picture's period, \"step 48 of 96\", in a corner of\n"
    "                  the animations' frames (the PNG frames stay as the window shows them)\n"
    "  --no-animations leaves out period.webp and period.gif, which keep a large map's frames\n"
    "                  in memory\n"
    "  --version       the tool's version\n"
    "  --help          this text\n"
    "Progress is shown only when stderr is a terminal.\n";

// Only plain decimal digits: no sign, no spaces, no exponent.
std::optional<long long> WholeNumber(std::string_view text) {
  // std::from_chars alone would take a leading minus and stop quietly at the first other
  // character, reading "12x" as 12, so the whole text is tested first.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too long for long long becomes 10000, one more than kMaxSteps, so that --steps
  // answers "at most 9999 steps" and not that a whole number was expected.
  return result.ec == std::errc{} ? value : kMaxSteps + 1LL;  // only too many digits fail here
}

// Digits with at most one point between them: no sign, no exponent, no "inf".
std::optional<double> DecimalNumber(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
  if (whole.empty() || fraction.empty() || !WholeNumber(whole) || !WholeNumber(fraction)) {
    return std::nullopt;
  }
  double value = 0;
  // The halves served to check the form; the value is read from the whole text in one go, whatever
  // the locale's decimal point is. Digits beyond the range of a double end in the error code.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Too large a number gets its own message, apart from text that is no number. On either failure
// steps keeps its value, and no test for less than 0 is needed because WholeNumber refuses a sign.
std::string ParseSteps(const std::string& text, int& steps) {
  const std::optional<long long> value = WholeNumber(text);
  if (!value) return "--steps: expected a whole number of steps, 0 or more, not '" + text + "'";
  if (*value > kMaxSteps) {
    return "--steps: at most " + std::to_string(kMaxSteps) + " steps, not '" + text + "'";
  }
  steps = static_cast<int>(*value);
  return {};
}

// Checked against --steps once the whole line is read, as the two may come in either order.
std::string ParseFrom(const std::string& text, int& from) {
  const std::optional<long long> value = WholeNumber(text);
  // This bound is the widest that --steps could allow; CheckRange applies the real one later.
  if (!value || *value > kMaxSteps) {
    return "--from: expected a whole number of steps from 0 to the last step (--steps), not '" +
           text + "'";
  }
  from = static_cast<int>(*value);
  return {};
}

std::string ParseFps(const std::string& text, double& fps) {
  const std::optional<double> value = DecimalNumber(text);
  // Both ends are allowed: "0.1" reads as the same double as kMinFps, so it passes.
  if (!value || *value < kMinFps || *value > kMaxFps) {
    return "--fps: expected frames a second from 0.1 to 50, such as 4 or 2.5, not '" + text + "'";
  }
  fps = *value;
  return {};
}

// A refused text leaves size as it was, so ParseOptions can still ask for the period of a valid
// size after an error.
std::string ParseSize(const std::string& text, int& size) {
  const std::optional<long long> value = WholeNumber(text);
  if (!value || *value < kMinMapSize || *value > kMaxMapSize) {
    return "--size: expected a whole number from " + std::to_string(kMinMapSize) + " to " +
           std::to_string(kMaxMapSize) + ", the map's side in pixels, not '" + text + "'";
  }
  size = static_cast<int>(*value);
  return {};
}

// "1, 2, 3 or 4 (128 to 512 pixels a side)" for 128; the range depends on --size, which may
// come later on the line.
std::string ScaleRange(int size) {
  // A size of 100 with a largest scale of 5 gives "1 to 5 (100 to 500 pixels a side)"; when the
  // largest is 1, there is just one size to name, as in "1 (2048 pixels a side)".
  const int most = MaxScale(size);
  const std::string pixels = std::to_string(size * most) + " pixels a side)";
  if (most == 1) return "1 (" + pixels;
  std::string scales;
  if (most > 4) {
    scales = "1 to " + std::to_string(most);
  } else {
    // For a largest scale of 4 the loop makes "1, 2, 3", with no comma after the 3 because " or 4"
    // follows.
    for (int s = 1; s < most; ++s) scales += std::to_string(s) + (s + 1 < most ? ", " : "");
    scales += " or " + std::to_string(most);
  }
  return scales + " (" + std::to_string(size) + " to " + pixels;
}

// Checked against --size once the whole line is read.
std::string ParseScale(const std::string& text, std::optional<std::string>& scale) {
  // Any text is accepted here, and a later --scale replaces an earlier one, so CheckScale judges
  // the last one given.
  scale = text;
  return {};
}

std::string CheckScale(const std::optional<std::string>& text, Options& options) {
  // The default is set first, from the final size; it stands when --scale is absent or refused.
  options.scale = MaxScale(options.size);
  if (!text) return {};
  const std::optional<long long> value = WholeNumber(*text);
  if (!value || *value < 1 || *value > MaxScale(options.size)) {
    return "--scale: expected " + ScaleRange(options.size) + ", not '" + *text + "'";
  }
  options.scale = static_cast<int>(*value);
  return {};
}

// An option's name and, when written as "--name=value", its value; without '=' the value is the
// next argument.
struct Argument {
  std::string name;
  std::optional<std::string> value;
};

// Cuts at the first '=', so "--out=a=b" has the value "a=b". "--out=" has a value that is present
// but empty, which keeps the next argument from being taken for it. Without the two dashes the
// text stays whole, as a name.
Argument Split(const std::string& arg) {
  const std::size_t equals = arg.find('=');
  if (arg.rfind("--", 0) != 0 || equals == std::string::npos) return {arg, std::nullopt};
  return {arg.substr(0, equals), arg.substr(equals + 1)};
}

// What is checked only once the whole line is read, against the size.
struct Deferred {
  std::optional<std::string> scale;
  // Needed because the value alone cannot tell a typed "--steps 96" from the default 96.
  bool steps_given = false;
};

std::string Apply(const std::string& name, const std::string& value, Options& options,
                  Deferred& deferred) {
  if (name == "--steps") {
    deferred.steps_given = true;
    return ParseSteps(value, options.steps);
  }
  if (name == "--size") return ParseSize(value, options.size);
  if (name == "--from") return ParseFrom(value, options.from);
  if (name == "--fps") return ParseFps(value, options.fps);
  if (name == "--scale") return ParseScale(value, deferred.scale);
  // ParseOptions calls this for names that TakesValue accepts, so --picture and --out are what is
  // left here. An option added to TakesValue without a branch above would end up stored as the
  // picture. The number parsers refuse empty text themselves.
  if (value.empty()) {
    return name + ": expected a " + (name == "--out" ? "folder" : "file") + " name";
  }
  if (name == "--picture") options.picture_given = true;
  (name == "--out" ? options.out : options.picture) = value;
  return {};
}

bool TakesValue(const std::string& name) {
  return name == "--picture" || name == "--out" || name == "--steps" || name == "--from" ||
         name == "--fps" || name == "--scale" || name == "--size";
}

// Empty, or why a flag was not understood; sets what the flag asks for.
std::string ApplyFlag(const Argument& arg, ParsedOptions& parsed) {
  // Even "--label=" is refused, since its value is present though empty; the flag is then left
  // unset.
  if (arg.value) return arg.name + ": takes no value, not '" + *arg.value + "'";
  if (arg.name == "--label") parsed.options.label = true;
  if (arg.name == "--no-animations") parsed.options.animations = false;
  if (arg.name == "--version") parsed.options.version = true;
  if (arg.name == "--help" || arg.name == "-h") parsed.options.help = true;
  return {};
}

// Has to list the same names as ApplyFlag: a name added here alone would be accepted and do
// nothing.
bool IsFlag(const std::string& name) {
  return name == "--label" || name == "--no-animations" || name == "--version" ||
         name == "--help" || name == "-h";
}

std::string UnknownArgument(const std::string& name) {
  return name.rfind('-', 0) == 0 ? "unknown option '" + name + "'; see --help"
                                 : "unexpected argument '" + name + "'; see --help";
}

std::string CheckRange(const Options& options) {
  // Equal values pass and leave one step to write. With the default of 96 steps for a size of 128,
  // "--from 100" is refused here though ParseFrom let it through.
  if (options.from <= options.steps) return {};
  return "--from: expected a whole number of steps from 0 to the last step (--steps " +
         std::to_string(options.steps) + "), not '" + std::to_string(options.from) + "'";
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Deferred deferred;
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const Argument arg = Split(args[i]);
    if (IsFlag(arg.name)) {
      parsed.error = ApplyFlag(arg, parsed);
      // What was asked for is answered whatever else the line holds.
      if (parsed.options.help || parsed.options.version) return parsed;
    } else if (!TakesValue(arg.name)) {
      parsed.error = UnknownArgument(arg.name);
    } else if (arg.value) {
      parsed.error = Apply(arg.name, *arg.value, parsed.options, deferred);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as it stands, even if it begins with a dash, and the increment
      // keeps the loop from reading it again as an option.
      parsed.error = Apply(arg.name, args[++i], parsed.options, deferred);
    } else {
      parsed.error = arg.name + ": expected a value; see --help";
    }
  }
  // This has to come after the loop, when the size is final, and before CheckRange, which compares
  // from with the resulting steps.
  if (!deferred.steps_given) parsed.options.steps = MapPeriod(parsed.options.size);
  if (parsed.error.empty()) parsed.error = CheckScale(deferred.scale, parsed.options);
  if (parsed.error.empty()) parsed.error = CheckRange(parsed.options);
  return parsed;
}

const char* Usage() { return kUsage; }

}  // namespace quorvale::frames
