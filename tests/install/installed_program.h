// What the install and the package tests share: the files under a folder, the files an install
// gives, and an installed program run on a private X server.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quorvale::install {

// Every file and link under root, as paths relative to it; folders only by what they hold.
std::set<std::string> FilesUnder(const std::filesystem::path& root);

// What an install gives under its prefix.
std::set<std::string> InstalledFiles();

// Runs program with arguments in folder on a private Xvfb: its window must show the cat's seed
// exactly, then its first step, and end with exit code 0 when asked to close.
void ExpectTheCatAndItsFirstStep(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::filesystem::path& folder);

}  // namespace quorvale::install
