// The hidden run folders that a run ended by SIGKILL (or a power cut) leaves beside the output
// folder, and the picture's folders it leaves in TMPDIR, where no signal handler could remove them.
// A live run holds a lock on its folder, so a folder of the tool's name that nobody holds, stamped
// as the tool's own and holding nothing but the tool's files, is a dead run's and may go.
#pragma once

#include <filesystem>
#include <string_view>

namespace quorvale::frames {

// A run's folder is this and six characters of mkdtemp's, then "-earlier" while an earlier run
// is set aside without renameat2.
inline constexpr char kRunFolderPrefix[] = ".quorvale-frames-run-";

bool IsRunFolderName(std::string_view name);

// Removes the dead runs' folders in parent; anything that is not clearly one is left alone.
void RemoveLeftoverRuns(const std::filesystem::path& parent);

// The same for the picture's folders in tmpdir: a folder of the picture folder's name that no
// live run holds, with nothing in it but the picture (a link, or the tool's own BMP, or that BMP
// being written).
void RemoveLeftoverPictureFolders(const std::filesystem::path& tmpdir);

}  // namespace quorvale::frames
