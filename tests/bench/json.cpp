/*
 * Parses JSON by recursive descent and collects benchmark names from the result. A Reader walks
 * one text with a single cursor, at_: Value looks at the next character and hands over to Object,
 * Array, String or Number, and the first two call Value again for what they hold. Failure travels
 * up as an empty optional and the cursor is not put back, so a Reader serves one parse.
 */
#include "tests/bench/json.h"

#include <cstdlib>
#include <cstring>

namespace quorvale::testing {

namespace {

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  std::optional<Json> Document() {
    std::optional<Json> value = Value();
    SkipSpace();
    // In {"a": 1} trailing, the cursor stops at the t, short of the end, and the whole text is
    // refused.
    if (!value || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void SkipSpace() {
    while (at_ < text_.size() && std::strchr(" \t\r\n", text_[at_]) != nullptr) ++at_;
  }
  bool Take(char c) {
    SkipSpace();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool TakeWord(const char* word) {
    const std::size_t length = std::strlen(word);
    if (text_.compare(at_, length, word) != 0) return false;
    at_ += length;
    return true;
  }

  std::optional<Json> Value() {
    SkipSpace();
    if (at_ >= text_.size()) return std::nullopt;
    Json value;
    const char c = text_[at_];
    if (c == '{') return Object();
    if (c == '[') return Array();
    if (c == '"') {
      value.kind = Json::Kind::kString;
      return String(value.text) ? std::optional<Json>(value) : std::nullopt;
    }
    // A new Json is already of kind kNull, so nothing needs setting.
    if (TakeWord("null")) return value;
    value.kind = Json::Kind::kBool;
    value.boolean = true;
    if (TakeWord("true")) return value;
    value.boolean = false;
    if (TakeWord("false")) return value;
    // A word that did not match left the cursor in place, so Number starts at the value's first
    // character; tru fails there for want of a digit.
    return Number();
  }

  std::size_t Digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ - start;
  }

  // -?digits(.digits)?([eE][+-]?digits)?, checked by hand: strtod alone takes inf, nan and hex.
  std::optional<Json> Number() {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (Digits() == 0) return std::nullopt;
    // The comma operator steps over the point before counting, so 1. is refused.
    if (at_ < text_.size() && text_[at_] == '.' && (++at_, Digits() == 0)) return std::nullopt;
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (Digits() == 0) return std::nullopt;
    }
    Json value;
    value.kind = Json::Kind::kNumber;
    value.number = std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
    return value;
  }

  // Escapes are checked but kept as written: the tests compare plain names only.
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size() && text_[at_] != '"') {
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
      // text would be refused as control characters.
      if (static_cast<unsigned char>(text_[at_]) < 0x20) return false;
      if (text_[at_] == '\\') {
        if (++at_ >= text_.size() || std::strchr("\"\\/bfnrtu", text_[at_]) == nullptr) {
          return false;
        }
        // The escaped character is added below without being tested as a closing quote: x\"y is
        // kept as four characters.
        out += '\\';
      }
      out += text_[at_++];
    }
    return Take('"');
  }

  std::optional<Json> Array() {
    Json value;
    value.kind = Json::Kind::kArray;
    Take('[');
    // The loop below demands a value after each comma, so the empty array is settled here and [1,]
    // fails.
    if (Take(']')) return value;
    do {
      std::optional<Json> item = Value();
      if (!item) return std::nullopt;
      value.items.push_back(std::move(*item));
    } while (Take(','));
    return Take(']') ? std::optional<Json>(value) : std::nullopt;
  }

  std::optional<Json> Object() {
    Json value;
    value.kind = Json::Kind::kObject;
    Take('{');
    if (Take('}')) return value;
    do {
      std::string name;
      SkipSpace();
      if (!String(name) || !Take(':')) return std::nullopt;
      std::optional<Json> member = Value();
      if (!member) return std::nullopt;
      value.members.emplace_back(std::move(name), std::move(*member));
    } while (Take(','));
    return Take('}') ? std::optional<Json>(value) : std::nullopt;
  }

  // Not a copy: the text must outlive the Reader.
  const std::string& text_;
  std::size_t at_ = 0;
};

}  // namespace

// The first of duplicate names wins. The pointer leads into this Json and lasts no longer than its
// members do.
const Json* Json::Find(const std::string& name) const {
  for (const auto& [member_name, member] : members) {
    if (member_name == name) return &member;
  }
  return nullptr;
}

std::optional<Json> ParseJson(const std::string& text) { return Reader(text).Document(); }

std::optional<std::set<std::string>> BenchmarkNames(const std::string& text) {
  const std::optional<Json> document = ParseJson(text);
  const Json* benchmarks = document ? document->Find("benchmarks") : nullptr;
  if (benchmarks == nullptr) return std::nullopt;
  std::set<std::string> names;
  for (const Json& benchmark : benchmarks->items) {
    // Entries without a name are skipped, and repeated names become one.
    if (const Json* name = benchmark.Find("name")) names.insert(name->text);
  }
  return names;
}

}  // namespace quorvale::testing
