#include "tools/frames/options.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvale::frames {

namespace {

const char kUsage[] =
    "usage: quorvale-frames [--picture FILE] [--out DIR] [--steps N]\n"
    "Renders steps 0..N of the cat map through the program's own renderer and writes\n"
    "DIR/step-NNN.png (the 512x512 window), DIR/sheet.png (the states of steps 0 to 96 at\n"
    "most, side by side: every picture is back by step 96), DIR/period.webp (the same steps as\n"
    "a lossless animation of the window) and DIR/steps.tsv (a hash of each state and the\n"
    "share of pixels at their starting place).\n"
    "DIR must be new, empty, or written by an earlier run, whose files the new run replaces\n"
    "as a whole only once it is complete; other files in DIR are kept.\n"
    "  --picture FILE  the picture to fold (default: cat.bmp in the current directory)\n"
    "  --out DIR       the output folder, made if missing (default: ./frames)\n"
    "  --steps N       the last step to render, 0 to 9999 (default: 96)\n"
    "  --help          this text\n"
    "Progress is shown only when stderr is a terminal.\n";

// Only plain decimal digits: no sign, no spaces, no exponent.
std::optional<long long> WholeNumber(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc{} ? value : kMaxSteps + 1LL;  // only too many digits fail here
}

std::string ParseSteps(const std::string& text, int& steps) {
  const std::optional<long long> value = WholeNumber(text);
  if (!value) return "--steps: expected a whole number of steps, 0 or more, not '" + text + "'";
  if (*value > kMaxSteps) {
    return "--steps: at most " + std::to_string(kMaxSteps) + " steps, not '" + text + "'";
  }
  steps = static_cast<int>(*value);
  return {};
}

// An option's name and, when written as "--name=value", its value; without '=' the value is the
// next argument.
struct Argument {
  std::string name;
  std::optional<std::string> value;
};

Argument Split(const std::string& arg) {
  const std::size_t equals = arg.find('=');
  if (arg.rfind("--", 0) != 0 || equals == std::string::npos) return {arg, std::nullopt};
  return {arg.substr(0, equals), arg.substr(equals + 1)};
}

std::string Apply(const std::string& name, const std::string& value, Options& options) {
  if (name == "--steps") return ParseSteps(value, options.steps);
  if (value.empty()) {
    return name + ": expected a " + (name == "--out" ? "folder" : "file") + " name";
  }
  (name == "--out" ? options.out : options.picture) = value;
  return {};
}

bool TakesValue(const std::string& name) {
  return name == "--picture" || name == "--out" || name == "--steps";
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const Argument arg = Split(args[i]);
    if (arg.name == "--help" || arg.name == "-h") {
      parsed.options.help = true;
      return parsed;
    }
    if (!TakesValue(arg.name)) {
      parsed.error = arg.name.rfind('-', 0) == 0
                         ? "unknown option '" + arg.name + "'; see --help"
                         : "unexpected argument '" + arg.name + "'; see --help";
    } else if (arg.value) {
      parsed.error = Apply(arg.name, *arg.value, parsed.options);
    } else if (i + 1 < args.size()) {
      parsed.error = Apply(arg.name, args[++i], parsed.options);
    } else {
      parsed.error = arg.name + ": expected a value; see --help";
    }
  }
  return parsed;
}

const char* Usage() { return kUsage; }

}  // namespace quorvale::frames
