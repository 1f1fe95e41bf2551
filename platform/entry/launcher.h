// The launcher in front of the program: main hands it the arguments, it answers --help and
// --version itself and runs the program, on cat.bmp as it always did or on a picture given by
// name. The system's half (linux/, windows/) does what differs: printing, and standing the
// picture in for cat.bmp.
#pragma once

#include <string>
#include <vector>

namespace quorvale::entry {

// arguments: what follows the program's name, in UTF-8. Gives the process's exit code.
int Launch(const std::vector<std::string>& arguments);

// The system's half.
void PrintToStdout(const std::string& text);
void PrintToStderr(const std::string& text);
int RunProgramInCurrentFolder();
int RunProgramOnPicture(const std::string& picture);

}  // namespace quorvale::entry
