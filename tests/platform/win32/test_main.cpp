// The window layer's tests run headless: SDL's offscreen driver, asked for by name, which is what
// lets the layer accept a driver that draws nowhere.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
