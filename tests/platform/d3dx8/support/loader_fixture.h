// A fixture for the loader's tests: a private working folder (the loader reads relative names
// against it, as the program does), a software device, and a check that every platform object
// made during the test is gone at its end.
#pragma once

#include <gtest/gtest.h>

#include <d3dx8.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3dx8/picture.h"
#include "platform/seams/adapter_seam.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/pixels.h"
#include "tests/support/scratch_folder.h"

namespace quorvale::d3dx8::testing {

// The file writers and the scratch folder are the ones every test shares.
using namespace ::quorvale::testing;

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A device of the given profile in place of the default one.
  void UseDevice(const seams::AdapterProfile& profile);

  // The program's own call, with the program's arguments, for the file name given.
  HRESULT LoadAsTheProgramDoes(const char* file, IDirect3DTexture8** texture);

  // What D3DXGetErrorStringA says for hr.
  static std::string ErrorString(HRESULT hr);

  // Loads cat.bmp as the program does and expects it refused with result, no texture, no large
  // allocation on the way (a header must not buy memory the file cannot fill), and each of words
  // in the reason, one after another.
  void ExpectRefusedCheaply(HRESULT result, const std::vector<std::string>& words);

  // Level level of texture, read back with LockRect.
  static Picture ReadLevel(IDirect3DTexture8* texture, UINT level);

  IDirect3DDevice8* device_ = nullptr;
  const ScratchFolder scratch_;
  const std::filesystem::path folder_ = scratch_.path();

 private:
  void CreateDevice();
  void ReleaseDevice();

  std::filesystem::path previous_folder_;
  int objects_before_ = 0;
};

// A decoded picture as the tests' own pictures, for Difference, which leaves both behind on
// failure.
Pixels AsPixels(const Picture& picture);

}  // namespace quorvale::d3dx8::testing
