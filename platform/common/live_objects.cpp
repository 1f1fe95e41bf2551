#include "platform/common/ref_counted.h"

namespace quorvale::platform {
namespace {
int live_objects = 0;  // the platform is single-threaded, as the program is
}

namespace detail {
void ObjectBorn() { ++live_objects; }
void ObjectDied() { --live_objects; }
}  // namespace detail

}  // namespace quorvale::platform

int quorvale::seams::LiveObjectCount() { return platform::live_objects; }
