/*
 * Clamps numbers to the nearest limit, so a volume of 1.5 becomes 1.0 and an opacity of 0 becomes
 * 0.1; levels match exactly, so "a1" becomes "A1".
 */
#include "save/PlayerSettings.h"

#include "engine/math/MathUtil.h"

#include <algorithm>

namespace zk {

void PlayerSettings::repair() {
    for (double* volume : {&vol_master, &vol_music, &vol_sfx, &vol_engine, &vol_ui, &vol_env}) {
        *volume = clampd(*volume, VOLUME_MIN, VOLUME_MAX);
    }
    touch_opacity = clampd(touch_opacity, TOUCH_OPACITY_MIN, TOUCH_OPACITY_MAX);
    if (std::find(ENGLISH_LEVELS.begin(), ENGLISH_LEVELS.end(), english_level) == ENGLISH_LEVELS.end()) {
        english_level = std::string(ENGLISH_LEVELS[0]);
    }
}

}  // namespace zk
