/*
 * Keeps a zone's start within CourseLimits::MAX_LENGTH px of 0 on either side.
 */
#include "data/SurfaceZone.h"

#include "data/CourseLimits.h"
#include "data/RecordCheck.h"

namespace zk {

bool SurfaceZone::check(std::string& why) const {
    return RecordCheck(why).within("start_x", start_x, {-CourseLimits::MAX_LENGTH, CourseLimits::MAX_LENGTH}).ok();
}

}  // namespace zk
