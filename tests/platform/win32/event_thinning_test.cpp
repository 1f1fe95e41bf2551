// How a run of X events is thinned before SDL reads it: input past the round's share dropped, and
// each state (its kind and what it is about) down to its latest event, the rest in order.
// Xlib's macros (None, Bool) would break the test framework's headers: those go first.
#include <gtest/gtest.h>

#include "platform/win32/x11/x11_event_thinning.h"

#include <string>
#include <vector>

namespace quorvale::win32 {
namespace {

// Builds runs of XEvents whose serial is their index, has CollapseEvents thin a run in place, and
// compares the serials left with those expected. Since the serial is the place in the input, one
// list shows both which events survived and that their order held. The table feeds one
// parameterised test; a separate test checks how StateKindOf sorts event types, with no run
// involved. The events are filled in by hand, so the tests open no display connection.
constexpr unsigned long kWindow = 0x400001;
constexpr unsigned long kOtherWindow = 0x400002;

// One event of a kind, told apart from the others of its kind by serial.
struct Made {
  int type;
  // The default lets a row give just a type: {FocusIn} is a focus event on kWindow. A second
  // window has to be named, as the focus row with kOtherWindow does.
  unsigned long window = kWindow;
  int request = MappingKeyboard;  // for a mapping event
};

std::vector<XEvent> Events(const std::vector<Made>& made) {
  std::vector<XEvent> events;
  for (std::size_t i = 0; i < made.size(); ++i) {
    XEvent event{};
    event.type = made[i].type;
    event.xany.serial = i;
    event.xany.window = made[i].window;
    // The members of XEvent share storage, so request is written just for the type that has it; in
    // another event those bytes belong to other fields.
    if (made[i].type == MappingNotify) event.xmapping.request = made[i].request;
    events.push_back(event);
  }
  return events;
}

std::vector<unsigned long> SerialsOf(const std::vector<XEvent>& events) {
  std::vector<unsigned long> serials;
  for (const XEvent& event : events) serials.push_back(event.xany.serial);
  return serials;
}

struct CollapseCase {
  const char* name;
  std::vector<Made> events;
  // How many input events may stay, counted across keys, buttons and motion together. The rows
  // with 256 hold fewer than that, so the limit plays no part in them.
  std::size_t keep_input;
  std::vector<unsigned long> kept;  // the serials, in order
};

class CollapsingEvents : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(CollapsingEvents, KeepsTheLatestOfEachStateAndTheRoundsShareOfInput) {
  const CollapseCase& c = GetParam();
  std::vector<XEvent> events = Events(c.events);
  CollapseEvents(events, c.keep_input);
  EXPECT_EQ(SerialsOf(events), c.kept);
}

// Two traces. In EachWindowHasItsOwnFocus, event 2 replaces event 0 on the same window, while
// event 1 is about the other window and stays: {1, 2}. In InputPastTheShareIsDropped, keys 0 and 1
// use up the share of 2, so button 3 and motion 4 go, yet Expose 2 stays because it is not input.
INSTANTIATE_TEST_SUITE_P(
    Runs, CollapsingEvents,
    ::testing::Values(
        CollapseCase{"FocusInAndOutAreOneState",
                     {{FocusIn}, {FocusOut}, {FocusIn}, {FocusOut}, {FocusIn}},
                     256,
                     {4}},
        CollapseCase{"EnterAndLeaveAreOneState", {{EnterNotify}, {LeaveNotify}}, 256, {1}},
        CollapseCase{"KeymapAndVisibility",
                     {{KeymapNotify}, {VisibilityNotify}, {KeymapNotify}, {VisibilityNotify}},
                     256,
                     {2, 3}},
        CollapseCase{"OtherEventsKeepTheirPlaces",
                     {{MotionNotify}, {FocusIn}, {Expose}, {FocusOut}, {ConfigureNotify}},
                     256,
                     {0, 2, 3, 4}},
        CollapseCase{"EachWindowHasItsOwnFocus",
                     {{FocusIn, kWindow}, {FocusIn, kOtherWindow}, {FocusOut, kWindow}},
                     256,
                     {1, 2}},
        CollapseCase{"EachMappingTableIsItsOwnState",
                     {{MappingNotify, kWindow, MappingKeyboard},
                      {MappingNotify, kWindow, MappingPointer},
                      {MappingNotify, kWindow, MappingKeyboard}},
                     256,
                     {1, 2}},
        CollapseCase{"InputPastTheShareIsDropped",
                     {{KeyPress}, {KeyRelease}, {Expose}, {ButtonPress}, {MotionNotify}},
                     2,
                     {0, 1, 2}},
        CollapseCase{"NoShareNoInput", {{KeyPress}, {FocusIn}}, 0, {1}},
        CollapseCase{"NothingToThin", {}, 256, {}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Which events carry only a state, and which of those tell one state: of two events on one window,
// the earlier goes exactly when both tell the same state, and any other two are both kept.
TEST(StateKinds, TwoEventsAreOneStateExactlyWhenTheyTellTheSameThing) {
  const std::vector<std::vector<int>> states = {{FocusIn, FocusOut},
                                                {EnterNotify, LeaveNotify},
                                                {KeymapNotify},
                                                {MappingNotify},
                                                {VisibilityNotify}};
  const std::vector<int> others = {Expose, ConfigureNotify, ClientMessage, KeyPress, DestroyNotify};
  std::vector<std::pair<int, int>> kinds;  // an event type, and its state's place in states or -1
  for (std::size_t s = 0; s < states.size(); ++s) {
    for (int type : states[s]) kinds.emplace_back(type, static_cast<int>(s));
  }
  for (int type : others) kinds.emplace_back(type, -1);
  for (const auto& [first, first_state] : kinds) {
    for (const auto& [second, second_state] : kinds) {
      std::vector<XEvent> events = Events({{first}, {second}});
      CollapseEvents(events, 256);
      const bool one_state = first_state >= 0 && first_state == second_state;
      const std::vector<unsigned long> kept =
          one_state ? std::vector<unsigned long>{1} : std::vector<unsigned long>{0, 1};
      EXPECT_EQ(SerialsOf(events), kept) << "event type " << first << " then " << second;
    }
  }
}

}  // namespace
}  // namespace quorvale::win32
