#include "tools/frames/program_session.h"

#include <d3d8.h>
#include <d3dx8.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "app/frame.h"
#include "gfx/device.h"
#include "gfx/globals.h"
#include "gfx/resources.h"
#include "map/renderer.h"
#include "platform/seams/clock_seam.h"
#include "platform/seams/presentation_seam.h"
#include "tools/frames/file_write.h"
#include "tools/frames/frames.h"
#include "tools/frames/map_size.h"

namespace quorvale::frames {

static_assert(kWindowMapSize == kMapSize, "the tool's default size is the program's");
static_assert(kAnimationSide == kWindowSize, "the frames' default side is the window's");

namespace {

// Any handle will do: the window layer never saw it, so it has no presentation target.
HWND const kHeadlessWindow = reinterpret_cast<HWND>(std::uintptr_t{0xF4A3E5});

constexpr char kLoadedName[] = "cat.bmp";
constexpr DWORD kFrameMs = kIterationIntervalMs + 1;  // the program steps only after more than this

// Asks the program's loader about the picture at the path the user gave when that path holds no
// regular file, so that the failure names the user's folder, not the private one the program
// loads from. The loader then fails before it decodes anything, so a picture is decoded once.
// Empty when the path holds a regular file; otherwise the loader's own reason.
std::string PictureOpenFailure(IDirect3DDevice8* device, const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) return {};
  // The program's own request, so that what passes here also passes there.
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = D3DXCreateTextureFromFileExA(
      device, path.c_str(), 0, 0, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
      D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &texture);
  if (texture != nullptr) texture->Release();
  return FAILED(hr) ? ErrorText(hr) : std::string();
}

// A 24-bit BMP file in the open folder, for the program's loader to read; empty, or the reason.
// Encoded in memory first, so that a failed write says why, as SDL's file writing would not.
std::string SaveBmp(const Image& image, int folder_fd, const char* name) {
  std::vector<std::uint8_t> bmp;
  const std::string error = EncodeBmp(image, bmp);
  return error.empty() ? WriteNewFile(folder_fd, name, bmp) : error;
}

std::string Link(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::error_code failure;
  std::filesystem::create_symlink(target, link, failure);
  return failure ? failure.message() : std::string();
}

// Another current directory for as long as this lives, then the one before.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& folder);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  const std::string& error() const { return error_; }

 private:
  std::filesystem::path previous_;
  std::string error_;
};

CurrentDirectory::CurrentDirectory(const std::filesystem::path& folder) {
  std::error_code failure;
  const std::filesystem::path previous = std::filesystem::current_path(failure);
  if (!failure) std::filesystem::current_path(folder, failure);
  if (failure) {
    error_ =
        "cannot enter the picture's folder " + folder.string() + " (" + failure.message() + ")";
    return;
  }
  previous_ = previous;
}

CurrentDirectory::~CurrentDirectory() {
  std::error_code ignored;
  if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
}

}  // namespace

ProgramSession::ProgramSession() {
  seams::SetClock([this] { return now_; });
  RestartMap();  // the next frame seeds, and the schedule starts from it
}

ProgramSession::~ProgramSession() {
  Teardown();
  seams::SetClock({});
  seams::ForgetHeadlessFrames();
}

std::string ProgramSession::StartDevice() {
  if (FAILED(InitDevice(kHeadlessWindow))) return "cannot create a device for rendering";
  return {};
}

std::string ProgramSession::LoadScene(const std::string& picture) {
  SceneStep failedStep = kSceneLoadPicture;
  const HRESULT hr = InitSceneResources(g_pDevice, &failedStep);
  if (SUCCEEDED(hr)) return {};
  const bool loaded = failedStep != kSceneLoadPicture;
  return (loaded ? std::string("cannot create the render targets") : picture) + ": " +
         ErrorText(hr);
}

void ProgramSession::RenderAt(DWORD now) {
  now_ = now;
  RenderOneFrame();
}

bool ProgramSession::ReadState(Image& state) const {
  return ReadTarget(g_pRenderSurface[g_CurrentIndex], state);
}

bool ProgramSession::ReadPresented(Image& frame) const {
  const seams::WindowFrame* presented = seams::LastHeadlessFrame(kHeadlessWindow);
  if (presented == nullptr) return false;
  frame.width = presented->width;
  frame.height = presented->height;
  frame.pixels = presented->pixels;
  return true;
}

PictureFolder::PictureFolder(const std::filesystem::path& picture) {
  std::error_code failure;
  // Resolved before the current directory changes, so that a relative name keeps its meaning.
  const std::filesystem::path target = std::filesystem::absolute(picture, failure);
  if (failure) {
    error_ = "cannot find the picture's folder (" + failure.message() + ")";
    return;
  }
  if (!Make()) return;
  const std::string unlinked = Link(target, folder_ / kLoadedName);
  if (!unlinked.empty()) error_ = "cannot link the picture into " + where_ + " (" + unlinked + ")";
}

PictureFolder::PictureFolder(const Image& picture, const std::string& name) {
  if (!Make()) return;
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string unsaved = fd < 0 ? std::strerror(errno) : SaveBmp(picture, fd, kLoadedName);
  if (fd >= 0) ::close(fd);
  if (!unsaved.empty()) error_ = "cannot write " + name + " into " + where_ + " (" + unsaved + ")";
}

std::filesystem::path PictureFolderBase() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

// The folder under TMPDIR, or /tmp when it is unset; where_ names which for the messages. It is
// locked before anything is put in it, and a later run removes only a folder that holds a
// picture, so that no run takes another's folder while it is being made.
bool PictureFolder::Make() {
  const char* tmpdir = std::getenv("TMPDIR");
  const bool given = tmpdir != nullptr && *tmpdir != '\0';
  const std::string base = PictureFolderBase().string();
  where_ = given ? "TMPDIR=" + base : base + " (TMPDIR is not set)";
  std::string name =
      (std::filesystem::path(base) / (std::string(kPictureFolderPrefix) + "XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) {
    error_ =
        "cannot make a folder for the picture in " + where_ + " (" + std::strerror(errno) + ")";
    return false;
  }
  folder_ = name;
  cleanup_.emplace(folder_);
  lock_fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_fd_ < 0 || ::flock(lock_fd_, LOCK_EX) != 0) {
    error_ = "cannot lock the picture's folder in " + where_ + " (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

PictureFolder::~PictureFolder() {
  std::error_code ignored;
  // remove_all removes a link itself, never what it points to.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::string PeriodRenderer::Start(const std::string& picture) {
  std::string error = session_.StartDevice();
  if (!error.empty()) return error;
  error = PictureOpenFailure(g_pDevice, picture);
  if (!error.empty()) return picture + ": " + error;
  folder_.emplace(std::filesystem::path(picture));
  return Load(picture);
}

std::string PeriodRenderer::Start(const Image& picture, const std::string& name) {
  std::string error = session_.StartDevice();
  if (!error.empty()) return error;
  folder_.emplace(picture, name);
  return Load(name);
}

// The program reads cat.bmp from the current directory, once.
std::string PeriodRenderer::Load(const std::string& name) {
  if (!folder_->error().empty()) return folder_->error();
  const CurrentDirectory inside(folder_->path());
  if (!inside.error().empty()) return inside.error();
  return session_.LoadScene(name);
}

PeriodRenderer::PeriodRenderer(int size, int scale) : size_(size), scale_(scale) {}

std::string PeriodRenderer::Render(int steps, const StepSink& sink) {
  return size_ == kWindowMapSize ? RenderThroughTheProgram(steps, sink)
                                 : RenderAtItsSize(steps, sink);
}

std::string PeriodRenderer::RenderThroughTheProgram(int steps, const StepSink& sink) {
  RestartMap();  // from the picture again, when it is not the first time
  Image state;
  Image frame;
  std::string error;
  for (int step = 0; step <= steps && error.empty(); ++step) {
    session_.RenderAt(start_ms_ + static_cast<DWORD>(step) * kFrameMs);
    if (!session_.ReadState(state) || !session_.ReadPresented(frame)) {
      return "step " + std::to_string(step) + ": the device gave no picture to read";
    }
    error = sink(step, state, frame);
  }
  start_ms_ += static_cast<DWORD>(steps + 1) * kFrameMs;
  return error;
}

// The program's draws on targets of the run's size, made once.
std::string PeriodRenderer::RenderAtItsSize(int steps, const StepSink& sink) {
  if (!sized_) {
    sized_.emplace();
    const int magnification = scale_ == 0 ? 0 : DeviceMagnification(size_, scale_);
    const std::string error = sized_->Create(g_pDevice, size_, magnification);
    if (!error.empty()) return error;
  }
  Image state;
  Image shown;
  std::string error;
  for (int step = 0; step <= steps && error.empty(); ++step) {
    step == 0 ? sized_->Seed(g_pImageTexture) : sized_->Step();
    sized_->Show();
    if (!sized_->ReadState(state) || !sized_->ReadShown(shown)) {
      return "step " + std::to_string(step) + ": the device gave no picture to read";
    }
    error = sink(step, state, shown);
  }
  return error;
}

}  // namespace quorvale::frames
