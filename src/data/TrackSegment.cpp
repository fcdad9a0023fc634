/*
 * Holds the limits one course piece must keep.
 */
#include "data/TrackSegment.h"

#include "data/CourseLimits.h"
#include "data/RecordCheck.h"

namespace zk {

bool TrackSegment::check(std::string& why) const {
    // The amount range reaches below 0 because a drop stores its fall as a negative rise, so -300
    // is a normal value.
    return RecordCheck(why)
        .within("length", length, {0.0, CourseLimits::MAX_SEGMENT_LENGTH})
        .within("amount", amount, {-CourseLimits::MAX_HEIGHT, CourseLimits::MAX_HEIGHT})
        .within("count", count, {0, CourseLimits::MAX_SHAPE_COUNT})
        .within("min_level", min_level, {0, CourseLimits::MAX_LEVEL})
        .ok();
}

}  // namespace zk
