// The layer's bounded wait for a new window to be mapped, against a played server: when it asks
// again, when it stops, and how long it waits in all, on a clock of its own.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/x11/x11_window_map.h"

namespace quorvale::win32 {
namespace {

using std::chrono::milliseconds;

// A server and a window manager: the request of number handled (from 1) is mapped after delay;
// the others are dropped. The window may be destroyed, or a quit signal come, at a given time.
struct Played {
  std::optional<int> handled = std::nullopt;
  milliseconds delay = milliseconds{0};
  std::optional<milliseconds> gone_at = std::nullopt;
  std::optional<milliseconds> quit_at = std::nullopt;
};

class PlayedWaiting final : public MapWaiting {
 public:
  explicit PlayedWaiting(const Played& played) : played_(played) {}

  void Request() override {
    requests.push_back(now);
    if (played_.handled == static_cast<int>(requests.size())) mapped_at_ = now + played_.delay;
  }
  MapState Poll() override {
    if (played_.gone_at && now >= *played_.gone_at) return MapState::kGone;
    return mapped_at_ && now >= *mapped_at_ ? MapState::kMapped : MapState::kUnmapped;
  }
  bool Interrupted() override { return played_.quit_at && now >= *played_.quit_at; }
  void Sleep(milliseconds duration) override { now += duration; }

  milliseconds now{0};
  std::vector<milliseconds> requests;  // when each request went out

 private:
  Played played_;
  std::optional<milliseconds> mapped_at_;
};

struct MapCase {
  const char* name;
  Played played;
  bool mapped;
  std::vector<milliseconds> requests;
  milliseconds ended;
};

const milliseconds kAllWaits = std::accumulate(kMapWaits.begin(), kMapWaits.end(), milliseconds{0});

class WaitForMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(WaitForMapTest, AsksAgainAfterEachWaitAndStopsOnceItIsSettled) {
  const MapCase& expected = GetParam();
  PlayedWaiting waiting(expected.played);
  EXPECT_EQ(WaitForMap(waiting, kMapWaits, kMapPoll), expected.mapped);
  EXPECT_EQ(waiting.requests, expected.requests);
  EXPECT_EQ(waiting.now, expected.ended);
}

// The waits are 250, 500, 1000 and 2000 ms, polled every 10 ms.
INSTANTIATE_TEST_SUITE_P(
    Servers, WaitForMapTest,
    ::testing::Values(
        // Without a window manager the server maps it at once: no wait at all.
        MapCase{"NoWindowManager", {.handled = 1}, true, {milliseconds{0}}, milliseconds{0}},
        MapCase{"ARunningWindowManager",
                {.handled = 1, .delay = milliseconds{35}},
                true,
                {milliseconds{0}},
                milliseconds{40}},
        // Slower than the first wait: asked again, and mapped by the first request all the same.
        MapCase{"ASlowWindowManager",
                {.handled = 1, .delay = milliseconds{300}},
                true,
                {milliseconds{0}, milliseconds{250}},
                milliseconds{300}},
        // Still starting when first asked: the request is dropped, a later one handled.
        MapCase{"TheSecondRequestHandled",
                {.handled = 2, .delay = milliseconds{20}},
                true,
                {milliseconds{0}, milliseconds{250}},
                milliseconds{270}},
        MapCase{"TheLastRequestHandled",
                {.handled = 4, .delay = milliseconds{1990}},
                true,
                {milliseconds{0}, milliseconds{250}, milliseconds{750}, milliseconds{1750}},
                milliseconds{3740}},
        MapCase{"NeverMapped",
                {},
                false,
                {milliseconds{0}, milliseconds{250}, milliseconds{750}, milliseconds{1750}},
                kAllWaits},
        MapCase{"MappedTooLate",
                {.handled = 4, .delay = milliseconds{2010}},
                false,
                {milliseconds{0}, milliseconds{250}, milliseconds{750}, milliseconds{1750}},
                kAllWaits},
        // Destroyed by another client meanwhile: nothing will map it, and SDL must not wait.
        MapCase{"GoneFromTheServer",
                {.gone_at = milliseconds{600}},
                false,
                {milliseconds{0}, milliseconds{250}},
                milliseconds{600}},
        // A quit signal ends the wait at the next poll, and no request follows it.
        MapCase{"AQuitSignalDuringAWait",
                {.quit_at = milliseconds{255}},
                false,
                {milliseconds{0}, milliseconds{250}},
                milliseconds{260}},
        MapCase{"AQuitSignalAtTheEndOfAWait",
                {.quit_at = milliseconds{250}},
                false,
                {milliseconds{0}},
                milliseconds{250}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace quorvale::win32
