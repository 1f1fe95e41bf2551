// A strict reader of JSON text, enough to check that a tool's output is JSON and to look into it.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvale::testing {

struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;                            // of an array
  std::vector<std::pair<std::string, Json>> members;  // of an object, in order

  // The member of that name, or null when there is none.
  const Json* Find(const std::string& name) const;
};

// The value that is the whole text, surrounded by nothing but white space; nothing when the text
// is not JSON.
std::optional<Json> ParseJson(const std::string& text);

// The names of the benchmarks in Google Benchmark's JSON output; nothing when the text is not
// JSON or has no list of benchmarks.
std::optional<std::set<std::string>> BenchmarkNames(const std::string& text);

}  // namespace quorvale::testing
