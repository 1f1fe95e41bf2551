// What the program's lines say about the stand-in, and what the user should read instead: the
// program names cat.bmp, and the loader names the folder it looked in, both of which are the
// launcher's private ones when a picture was given by name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quorvale::entry {

struct StandInNames {
  std::string folder;        // the private folder, spelled as the loader spells it
  char separator = '/';      // between a folder and a name on this system
  std::string picture;       // the user's picture as given on the command line
  std::string picture_path;  // the same, absolute
  std::string picture_folder;
};

// One line of the program's stderr, without its line end, as the user should read it.
std::string NameTheUsersFile(const std::string& line, const StandInNames& names);

// Cuts a stream of bytes into lines and hands each on rewritten, line end included; a last line
// without an end is handed on by Finish.
class LineRewriter {
 public:
  using Sink = std::function<void(const std::string& text)>;
  // Turns a whole line of the program's into UTF-8, where its narrow text is not.
  using Decode = std::function<std::string(const std::string& line)>;
  LineRewriter(StandInNames names, Sink sink, Decode decode = nullptr)
      : names_(std::move(names)), sink_(std::move(sink)), decode_(std::move(decode)) {}
  void Feed(const char* bytes, std::size_t count);
  void Finish();

 private:
  void Emit(const std::string& line, const std::string& end);

  StandInNames names_;
  Sink sink_;
  Decode decode_;
  std::string pending_;
};

}  // namespace quorvale::entry
