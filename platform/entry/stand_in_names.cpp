#include "platform/entry/stand_in_names.h"

namespace quorvale::entry {

namespace {

constexpr char kStandInName[] = "cat.bmp";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string NameTheUsersFile(const std::string& line, const StandInNames& names) {
  const std::string prefix = std::string(kStandInName) + ": ";
  std::string rewritten = line;
  if (rewritten.rfind(prefix, 0) == 0) {
    rewritten.replace(0, prefix.size() - 2, names.picture);
  }
  ReplaceAll(rewritten, names.folder + names.separator + kStandInName, names.picture_path);
  ReplaceAll(rewritten, names.folder, names.picture_folder);
  return rewritten;
}

void LineRewriter::Feed(const char* bytes, std::size_t count) {
  pending_.append(bytes, count);
  // Every line ends in "\n", as the program's own do when it writes to stderr itself: a child's
  // C runtime on Windows writes "\r\n" into the pipe.
  for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
    const bool crlf = end > 0 && pending_[end - 1] == '\r';
    Emit(pending_.substr(0, crlf ? end - 1 : end), "\n");
    pending_.erase(0, end + 1);
  }
}

void LineRewriter::Finish() {
  if (!pending_.empty()) Emit(pending_, "");
  pending_.clear();
}

void LineRewriter::Emit(const std::string& line, const std::string& end) {
  sink_(NameTheUsersFile(decode_ ? decode_(line) : line, names_) + end);
}

}  // namespace quorvale::entry
