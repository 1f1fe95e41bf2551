// The program's own code, run headless over one picture: its device for a window without a
// presentation target (so Present lands in the headless sink), its scene resources, its frame
// bracket under a fake clock, and its teardown. The program's loader reads "cat.bmp" from the
// current directory, so a private folder whose cat.bmp is the picture becomes the current
// directory while it loads.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tools/frames/image.h"
#include "tools/frames/map_size.h"
#include "tools/frames/signal_cleanup.h"
#include "tools/frames/sized_map.h"

namespace quorvale::frames {

class ProgramSession {
 public:
  ProgramSession();   // the fake clock in, the program's schedule at its start
  ~ProgramSession();  // the program's teardown, then the real clock back
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // Each gives one line for the user when it fails, empty otherwise.
  std::string StartDevice();
  // InitSceneResources, which reads cat.bmp from the current directory; picture names it.
  std::string LoadScene(const std::string& picture);

  // One frame of the main loop with the clock reading now.
  void RenderAt(DWORD now);
  // The current render target, and the last frame the window was shown.
  bool ReadState(Image& state) const;
  bool ReadPresented(Image& frame) const;

 private:
  DWORD now_ = 0;
};

// Where the picture's folders are made: TMPDIR, or /tmp when it is unset or empty.
std::filesystem::path PictureFolderBase();

// The picture's folder's name, before mkdtemp's six characters.
inline constexpr char kPictureFolderPrefix[] = "quorvale-frames-";

class PictureFolder {
 public:
  // A folder under TMPDIR whose cat.bmp links to the picture file; error() says why, naming
  // TMPDIR, when the folder or the link could not be made.
  explicit PictureFolder(const std::filesystem::path& picture);
  // The same, with the picture itself written there as a 24-bit BMP; name stands for it in a
  // failure.
  PictureFolder(const Image& picture, const std::string& name);
  // Removes the folder with what is in it; a linked picture is not touched. A signal that ends
  // the run removes it too, and a later run removes it after SIGKILL: the folder is locked for as
  // long as this lives, so that a folder nobody holds is known to be a dead run's.
  ~PictureFolder();
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return folder_; }

 private:
  bool Make();  // false, with error_ set, when there is no folder

  std::string where_;  // TMPDIR, as the messages name it
  std::filesystem::path folder_;
  int lock_fd_ = -1;  // holds the folder's lock
  std::optional<SignalCleanup> cleanup_;
  std::string error_;
};

// Gets each step in order with the state and what the display showed of it (at the window's size,
// the presented 512x512 frame); returns empty to go on, or one line for the user to stop.
using StepSink = std::function<std::string(int step, const Image& state, const Image& frame)>;

// Renders steps 0..N of the map through the program's own start-up, frame bracket and teardown:
// the clock passes a little more than the program's interval between frames, so the first frame
// shows the seed and each later frame exactly one more step. A map of another size than the
// window's is drawn by the program's draws on targets of that size, in the same device.
class PeriodRenderer {
 public:
  // A map of size x size, to be shown scale times larger; with a scale of 0, away from the
  // window's size, only the states are drawn.
  explicit PeriodRenderer(int size = kWindowMapSize, int scale = kWindowScale);

  // The device and the picture, decoded once; empty, or one line for the user. One of them is
  // called once, before Render. The picture's private folder lasts as long as this does.
  std::string Start(const std::string& picture);
  // A picture of the tool's own, which name stands for in a failure.
  std::string Start(const Image& picture, const std::string& name);
  // Empty when every step reached the sink; otherwise one line for the user. Each call starts
  // from the picture again.
  std::string Render(int steps, const StepSink& sink);

 private:
  std::string Load(const std::string& name);
  std::string RenderThroughTheProgram(int steps, const StepSink& sink);
  std::string RenderAtItsSize(int steps, const StepSink& sink);

  int size_;
  int scale_;
  ProgramSession session_;
  std::optional<PictureFolder> folder_;
  std::optional<SizedMap> sized_;  // released before the session's teardown
  DWORD start_ms_ = 0;             // the clock at the next Render's first frame
};

}  // namespace quorvale::frames
